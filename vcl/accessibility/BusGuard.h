// Every process of the user's session can call the program's objects on the accessibility bus,
// with any names and arguments. The guard stands in front of Qt's AT-SPI adaptor: it passes on
// only the calls that the adaptor's own introspection lists for the object, with the arguments
// listed, and refuses the rest with the standard D-Bus error; of those, it answers itself the
// ones whose arguments the adaptor would use unchecked, and refuses edits that the object does
// not allow. Each call gets an answer. Where the guard cannot take its place, it says so in the
// logging category "mrizkovka.accessibility.guard".
#pragma once

// Puts the guard in front of Qt's adaptor whenever Qt joins the accessibility bus, for as long
// as the application lives. Called once Qt's application exists.
void GuardAccessibilityBus();
