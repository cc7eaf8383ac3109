// What the player sees of the board: the window's pixels as the platform last received them,
// read cell by cell. The window itself is never asked to paint for it, so a cell the grid
// forgot to repaint, or a widget left over it, shows as it would to the player.
#pragma once

#include "tests/support/BoardGeometry.h"
#include "vcl/ControlWidget.h"
#include "vcl/Grids.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <sstream>
#include <string>

namespace board_on_screen {

// The window's pixels once every repaint that is due has reached the screen.
inline QImage Shown(const QWidget* window)
{
    QCoreApplication::processEvents();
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

// Empty when every cell shows ink exactly where the grid holds text. An empty cell that the
// open editor edits is left out: the editor's caret is ink of its own.
inline std::string Disagreement(const TStringGrid* grid)
{
    const QImage shown = Shown(WidgetOf(grid)->window());
    std::ostringstream out;
    for (int Row = 0; Row < board::Cells; ++Row) {
        for (int Col = 0; Col < board::Cells; ++Col) {
            const String text = grid->GetCell(Col, Row);
            const bool edited = grid->EditorMode() && grid->Col() == Col && grid->Row() == Row;
            if (text.empty() && edited)
                continue;
            if (HasInk(shown, Col, Row) != !text.empty())
                out << "cell " << Col << "," << Row << " holds '" << text << "' but shows "
                    << (text.empty() ? "ink" : "none") << "; ";
        }
    }
    return out.str();
}

} // namespace board_on_screen
