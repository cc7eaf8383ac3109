// What the player sees of the board: the window's pixels as the platform last received them,
// read cell by cell. The window itself is never asked to paint for it, so a cell the grid
// forgot to repaint, or a widget left over it, shows as it would to the player.
#pragma once

#include "tests/support/BoardGeometry.h"
#include "vcl/Grids.h"
#include "vcl/qt/ControlWidget.h"

#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtWidgets/private/qwidget_p.h>
#include <QtWidgets/private/qwidgetrepaintmanager_p.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace board_on_screen {

// The window's pixels once every repaint that is due has reached the screen. Qt may hold a
// repaint back for a while, after a resize for one: read before it, the pixels would be those of
// before, or whatever the new buffer's memory held.
inline QImage Shown(const QWidget* window)
{
    const QWidgetRepaintManager* repaints = QWidgetPrivate::get(window)->maybeRepaintManager();
    QCoreApplication::processEvents();
    if (!QTest::qWaitFor([repaints] { return !repaints || (repaints->dirtyRegion().isEmpty() && repaints->dirtyWidgetList().isEmpty()); }))
        ADD_FAILURE() << "the window's repaint never came";
    return window->screen()->grabWindow(window->winId()).toImage();
}

// Whether the inside of a cell, without its outermost pixels where the focus mark lies, holds
// any pixel other than the cell's background.
inline bool HasInk(const QImage& window, int Col, int Row)
{
    const int left = board::ClientLeft + board::CellStart(Col) + 1;
    const int top = board::ClientTop + board::CellStart(Row) + 1;
    const QRgb background = window.pixel(left, top);
    for (int y = top; y < top + board::CellSize - 2; ++y)
        for (int x = left; x < left + board::CellSize - 2; ++x)
            if (window.pixel(x, y) != background)
                return true;
    return false;
}

// Empty when every cell that the window is large enough to show shows ink exactly where the grid
// holds text other than spaces. A cell without such text that the open editor edits is left
// out: the editor's caret is ink of its own.
inline std::string Disagreement(const TStringGrid* grid)
{
    const QImage shown = Shown(WidgetOf(grid)->window());
    std::ostringstream out;
    for (int Row = 0; Row < board::Cells; ++Row) {
        for (int Col = 0; Col < board::Cells; ++Col) {
            const String text = grid->GetCell(Col, Row);
            const bool edited = grid->EditorMode() && grid->Col() == Col && grid->Row() == Row;
            // Spaces leave no ink.
            const bool inked = text.find_first_not_of(' ') != String::npos;
            const QPoint lastPixel(board::ClientLeft + board::CellStart(Col) + board::CellSize - 1,
                                   board::ClientTop + board::CellStart(Row) + board::CellSize - 1);
            if ((!inked && edited) || !shown.rect().contains(lastPixel))
                continue;
            if (HasInk(shown, Col, Row) != inked)
                out << "cell " << Col << "," << Row << " holds '" << text << "' but shows "
                    << (inked ? "none" : "ink") << "; ";
        }
    }
    return out.str();
}

} // namespace board_on_screen
