// The least a Qt Widgets window of the game's kind can be: one window with a custom-painted
// 15 x 15 grid, a title, two labels and two buttons, built in code. It is the floor that the
// game's start-up and memory are measured against.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <array>

namespace {

class Board : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
        for (std::size_t index = 0; index < marks_.size(); ++index) {
            const int col = static_cast<int>(index % 15), row = static_cast<int>(index / 15);
            const QRect cell(col * 19, row * 19, 17, 17);
            painter.fillRect(cell, Qt::white);
            if (marks_[index])
                painter.drawText(cell.adjusted(2, 2, 0, 0), marks_[index] == 1 ? "X" : "O");
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        if (at.x() >= 0 && at.y() >= 0 && at.x() < 285 && at.y() < 285) {
            int& mark = marks_[static_cast<std::size_t>(at.y() / 19 * 15 + at.x() / 19)];
            if (mark == 0)
                mark = player_;
        }
        player_ = 3 - player_;
        update();
    }

private:
    std::array<int, 225> marks_{};
    int player_ = 1;
};

QFont PixelFont(const char* family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);

    QWidget window;
    window.setWindowTitle("Reference");
    window.resize(407, 376);
    auto* title = new QLabel(QString::fromUtf8("Mřížkovka"), &window);
    title->setFont(PixelFont("Tahoma", 32, false));
    title->move(88, 0);
    auto* board = new Board(&window);
    board->setFont(PixelFont("Arial", 16, true));
    board->setGeometry(10, 42, 285, 285);
    auto* newGame = new QPushButton(QString::fromUtf8("Nová hra"), &window);
    newGame->setFont(PixelFont("Tahoma", 12, true));
    newGame->setGeometry(304, 40, 81, 25);
    auto* end = new QPushButton("Konec", &window);
    end->setFont(PixelFont("Tahoma", 12, true));
    end->setGeometry(304, 72, 81, 25);
    auto* label = new QLabel(QString::fromUtf8("Hraje hráč:"), &window);
    label->setFont(PixelFont("Tahoma", 16, true));
    label->move(304, 112);
    auto* turn = new QLabel("1", &window);
    turn->setFont(PixelFont("Tahoma", 21, true));
    turn->move(336, 136);
    window.show();
    return QApplication::exec();
}
