// Mouse and keyboard input sent the way a user's arrives: through the window, so that Qt
// routes it, grabs the mouse and recognises double clicks itself.
#pragma once

#include "tests/support/BoardGeometry.h"
#include "vcl/Controls.h"
#include "vcl/Grids.h"
#include "vcl/qt/ControlWidget.h"

#include <QFrame>
#include <QPoint>
#include <QWidget>
#include <QtTest/QTest>

namespace user_input {

inline QWindow* WindowOf(const TControl* control)
{
    return WidgetOf(control)->window()->windowHandle();
}

// A point in the grid's client coordinates, in its window's coordinates.
inline QPoint InWindow(const TStringGrid* grid, int X, int Y)
{
    const QWidget* view = WidgetOf(grid);
    const QPoint client = static_cast<const QFrame*>(view)->contentsRect().topLeft();
    return view->mapTo(view->window(), client + QPoint(X, Y));
}

inline QPoint CentreOf(const TControl* control)
{
    const QWidget* widget = WidgetOf(control);
    return widget->mapTo(widget->window(), widget->rect().center());
}

inline QPoint CellCentre(const TStringGrid* grid, int Col, int Row)
{
    return InWindow(grid, board::CellMiddle(Col), board::CellMiddle(Row));
}

// Each press or release happens later than the double-click interval after the last release,
// unless it is part of DoubleClick.
inline void Press(const TControl* control, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(WindowOf(control), button, modifiers, at);
}

inline void Release(const TControl* control, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseRelease(WindowOf(control), button, modifiers, at);
}

inline void Click(const TControl* control, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {})
{
    Press(control, at, button, modifiers);
    Release(control, at, button, modifiers);
}

// Press, release, press, release in quick succession: Qt makes the second press a double click.
inline void DoubleClick(const TControl* control, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseDClick(WindowOf(control), button, {}, at);
}

inline void Move(const TControl* control, QPoint to)
{
    QTest::mouseMove(WindowOf(control), to);
}

// A key typed into whatever has the keyboard focus in the control's window.
inline void Key(const TControl* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(WindowOf(control), key, modifiers);
}

inline void Type(const TControl* control, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, WindowOf(control), static_cast<Qt::Key>(c.toUpper().unicode()),
                            QString(c), {});
}

} // namespace user_input
