// Qt's bridge to AT-SPI joins the accessibility bus when its session bus answers its question
// for the bus's address (Qt 6.4 and 6.8). The question goes out as the first widget sends an
// accessibility event, while the form description is read, and the answer comes in before the
// window's first frame: registering the application there costs more than anything else
// between the window's mapping and its first frame.
#pragma once

// Unless the session says that an assistive technology is on, holds the bridge's answer back
// until a window of the program has been drawn for the first time, and asks Qt's question again
// then, so that Qt joins as it would have, a frame later, where a screen reader started later
// finds the program; one that started meanwhile then hears of the window's activation and of
// the focus, which came before. With a screen reader on, Qt joins as it does, as bare Qt
// programs do there. Called once Qt's application exists, before any widget is made.
void JoinAccessibilityBusAfterFirstFrame();
