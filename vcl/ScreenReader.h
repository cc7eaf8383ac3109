// Telling a screen reader what a user would otherwise only see: a program's own news.
#pragma once

#include "vcl/System.h"

class TControl;

// Has a screen reader speak text at once, whatever has the focus, as the news of control's
// window; news that follows cuts it short. Does nothing while no screen reader listens.
void Announce(const TControl& control, const String& text);

// Has screen readers know control as its window's status bar, which their command for the
// status bar reads at any moment: its text, with the label that labels it. Call it before the
// window first shows.
void ShowAsStatusBar(const TControl& control);
