// The offscreen platform has no screen reader bridge: its stand-in, switched on for a scope,
// makes the layer act as it does while a screen reader listens.
#pragma once

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

class ScreenReaderStandIn {
public:
    ScreenReaderStandIn()
    {
        Platform()->setActive(true);
        QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    }
    ScreenReaderStandIn(const ScreenReaderStandIn&) = delete;
    ScreenReaderStandIn& operator=(const ScreenReaderStandIn&) = delete;
    ~ScreenReaderStandIn()
    {
        QAccessible::installUpdateHandler(nullptr);
        Platform()->setActive(false);
    }

private:
    static QPlatformAccessibility* Platform()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
};
