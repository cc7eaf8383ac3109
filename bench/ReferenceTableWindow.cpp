// The reference window with Qt's own table for its board: a QTableWidget of 15 x 15 cells,
// laid out where the game's cells are, with no headers, scroll bars or editing, and the
// current cell its one selected cell. A press on a cell makes it current, as in any Qt table,
// marks it if it is empty and shows the player to move. Under a screen reader it is what bare
// Qt's table of accessible cells costs, for the game's board to be measured against.
#include "bench/ReferenceChrome.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    RegisterTahoma();

    QWidget window;
    AddHeading(window, "Reference table");
    constexpr int Cells = 15, Pitch = 19; // a cell and the line after it, as on the game's board
    auto* board = new QTableWidget(Cells, Cells, &window);
    board->setFont(PixelFont("Arial", 16, true));
    board->setFrameShape(QFrame::NoFrame);
    board->setGeometry(10, 42, Cells * Pitch, Cells * Pitch);
    for (QHeaderView* header : {board->horizontalHeader(), board->verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(1);
        header->setDefaultSectionSize(Pitch);
    }
    board->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    board->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    board->setEditTriggers(QAbstractItemView::NoEditTriggers);
    board->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < Cells; ++row)
        for (int column = 0; column < Cells; ++column)
            board->setItem(row, column, new QTableWidgetItem);
    QLabel* turn = AddControls(window);
    int player = 1;
    QObject::connect(board, &QTableWidget::cellPressed, board, [board, turn, &player](int row, int column) {
        QTableWidgetItem* cell = board->item(row, column);
        if (cell->text().isEmpty())
            cell->setText(player == 1 ? "X" : "O");
        player = 3 - player;
        turn->setText(QString::number(player));
    });
    window.show();
    return QApplication::exec();
}
