// The least a Qt Widgets window of the game's kind can be: one window with a custom-painted
// 15 x 15 grid, a title, two labels and two buttons, built in code; a press marks an empty cell,
// repainting that cell, and shows the player to move. It is the floor that the game's start-up,
// memory and presses are measured against.
#include "bench/ReferenceChrome.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <array>

namespace {

class Board : public QWidget {
public:
    using QWidget::QWidget;

    // The label that shows the player to move after each press, as the game's does.
    void ShowTurnIn(QLabel* turn) { turn_ = turn; }

protected:
    // Only the cells that the event asks for, as a press asks for its own.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0xC0, 0xC0, 0xC0));
        for (std::size_t index = 0; index < marks_.size(); ++index) {
            const QRect cell = Cell(index);
            if (!event->rect().intersects(cell))
                continue;
            painter.fillRect(cell, Qt::white);
            if (marks_[index])
                painter.drawText(cell.adjusted(2, 2, 0, 0), marks_[index] == 1 ? "X" : "O");
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        if (at.x() >= 0 && at.y() >= 0 && at.x() < 285 && at.y() < 285) {
            const auto index = static_cast<std::size_t>(at.y() / 19 * 15 + at.x() / 19);
            if (marks_[index] == 0) {
                marks_[index] = player_;
                update(Cell(index));
            }
        }
        player_ = 3 - player_;
        if (turn_)
            turn_->setText(QString::number(player_));
    }

private:
    static QRect Cell(std::size_t index)
    {
        return {static_cast<int>(index % 15) * 19, static_cast<int>(index / 15) * 19, 17, 17};
    }

    QLabel* turn_ = nullptr;
    std::array<int, 225> marks_{};
    int player_ = 1;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    RegisterTahoma();

    QWidget window;
    AddHeading(window, "Reference");
    auto* board = new Board(&window);
    board->setFont(PixelFont("Arial", 16, true));
    board->setGeometry(10, 42, 285, 285);
    board->ShowTurnIn(AddControls(window));
    window.show();
    return QApplication::exec();
}
