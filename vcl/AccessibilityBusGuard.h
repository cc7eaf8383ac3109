// Every process of the user's session can call the program's objects on the accessibility bus,
// with any arguments. The guard stands in front of Qt's AT-SPI adaptor: it answers the calls
// whose arguments that adaptor would use unchecked, refuses edits that the object does not
// allow, and passes every other call on. Each call gets an answer.
#pragma once

// Puts the guard in front of Qt's adaptor whenever Qt joins the accessibility bus, for as long
// as the application lives. Called once Qt's application exists.
void GuardAccessibilityBus();
