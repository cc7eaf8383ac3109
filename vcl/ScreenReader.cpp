/*
 * Passes a control's news and status bar role to the accessibility layer through its Qt widget;
 * news goes out only while a screen reader listens.
 */
#include "vcl/ScreenReader.h"

#include "vcl/Controls.h"
#include "vcl/accessibility/Announcements.h"
#include "vcl/qt/ControlWidget.h"
#include "vcl/qt/QtConversions.h"

#include <QWidget>

void Announce(const TControl& control, const String& text)
{
    if (ScreenReaderListening())
        AnnounceIn(WidgetOf(control)->window(), ToQString(text));
}

void ShowAsStatusBar(const TControl& control)
{
    MarkAsStatusBar(WidgetOf(control));
}
