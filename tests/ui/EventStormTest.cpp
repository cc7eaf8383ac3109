// Seeded random streams of user input on the real main window. After every event the window
// must agree with the rules: the turn label shows the player to move, the turn passed once per
// press delivered, marks only appear by a press and vanish only by "Nová hra", and a placed
// mark stays visible until "Nová hra" or the cell's editor changes its text.
#include "tests/ui/MainWindowFixture.h"

#include <QLineEdit>

#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <sstream>

namespace {

using namespace user_input;

constexpr int EventsPerSeed = 10'000;
constexpr uint32_t Seeds = 10; // 100,000 events in all

class Storm {
    static TStringGrid* Grid() { return Form2->StringGrid1; }

public:
    explicit Storm(uint32_t seed) : random_(seed) {}

    // One user action, described for the failure report; returns its description.
    std::string Next()
    {
        std::ostringstream out;
        switch (Pick(0, 11)) {
        case 0:
        case 1:
        case 2: {
            const QPoint at = AnyPoint();
            const Qt::MouseButton button = AnyButton();
            out << "click " << ButtonName(button) << " at " << at.x() << "," << at.y();
            Click(Grid(), at, button);
            break;
        }
        case 3: {
            const QPoint first = AnyPoint(), second = AnyPoint();
            const Qt::MouseButton other = Pick(0, 1) ? Qt::RightButton : Qt::MiddleButton;
            out << "hold left at " << first.x() << "," << first.y() << ", press " << ButtonName(other)
                << " at " << second.x() << "," << second.y();
            Press(Grid(), first);
            Press(Grid(), second, other);
            Release(Grid(), second, other);
            Release(Grid(), second);
            break;
        }
        case 4: {
            const QPoint at = AnyPoint();
            out << "double click at " << at.x() << "," << at.y();
            DoubleClick(Grid(), at);
            break;
        }
        case 5: {
            const QPoint from = AnyPoint(), to = AnyPoint();
            out << "drag " << from.x() << "," << from.y() << " to " << to.x() << "," << to.y();
            Press(Grid(), from);
            Move(Grid(), to);
            Release(Grid(), to);
            break;
        }
        case 6: {
            const QPoint to = AnyPoint();
            out << "move to " << to.x() << "," << to.y();
            Move(Grid(), to);
            break;
        }
        case 7:
        case 8: {
            static constexpr Qt::Key Keys[] = {Qt::Key_Left,   Qt::Key_Right,     Qt::Key_Up,  Qt::Key_Down,
                                               Qt::Key_F2,     Qt::Key_Return,    Qt::Key_Escape,
                                               Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Space};
            const Qt::Key key = Keys[Pick(0, std::size(Keys) - 1)];
            out << "key " << QKeySequence(key).toString().toStdString();
            Key(Grid(), key);
            break;
        }
        case 9: {
            static const QString Letters = QStringLiteral("áčďéěíňóřšťúůýžxo");
            const QString letter = Letters.mid(Pick(0, Letters.size() - 1), 1);
            out << "type " << letter.toStdString();
            Type(Grid(), letter);
            break;
        }
        case 10: {
            TButton* button = Pick(0, 1) ? Form2->Button1 : Form2->Button2;
            out << "click " << String(button->Caption);
            Click(button, CentreOf(button));
            break;
        }
        default: {
            const QSize size(Pick(150, 900), Pick(150, 700));
            out << "resize to " << size.width() << "x" << size.height();
            WidgetOf(Form2)->resize(size);
            QCoreApplication::processEvents();
            break;
        }
        }
        return out.str();
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <typename T>
    int Pick(int low, T high) { return Pick(low, static_cast<int>(high)); }

    // Mostly on the grid with its border and a margin around it, else anywhere in the window.
    QPoint AnyPoint()
    {
        const QSize window = WidgetOf(Form2)->size();
        const QPoint at = Pick(0, 3) != 0 ? InWindow(Grid(), Pick(-8, board::ClientSize + 7), Pick(-8, board::ClientSize + 7))
                                          : QPoint(Pick(0, window.width() - 1), Pick(0, window.height() - 1));
        // A user presses only what the window shows.
        return {std::min(at.x(), window.width() - 1), std::min(at.y(), window.height() - 1)};
    }

    Qt::MouseButton AnyButton()
    {
        static constexpr Qt::MouseButton Buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                                      Qt::MiddleButton};
        return Buttons[Pick(0, 3)];
    }

    static const char* ButtonName(Qt::MouseButton button)
    {
        return button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle";
    }

    std::mt19937 random_;
};

class EventStorm : public MainWindow, public testing::WithParamInterface<uint32_t> {
protected:
    using Board = std::array<std::array<int32_t, BoardSize>, BoardSize>;

    void SetUp() override
    {
        MainWindow::SetUp();
        std::memcpy(board_.data(), Game.Board, sizeof Game.Board);
        player_ = Game.PlayerToMove;

        // Every press and every "Nová hra" is checked where it happens.
        const TMouseEvent play = Grid()->OnMouseDown;
        Grid()->OnMouseDown = [this, play](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                           int Y) {
            play(Sender, Button, Shift, X, Y);
            ExpectPlayed(X, Y);
        };
        const TNotifyEvent newGame = Form2->Button1->OnClick;
        Form2->Button1->OnClick = [this, newGame](TObject* Sender) {
            newGame(Sender);
            board_ = {};
            editedCells_.clear();
        };
    }

    void ExpectPlayed(int X, int Y)
    {
        // The cell under the point, from the board's geometry: a press that the grid maps to
        // the wrong cell shows here.
        const int Col = board::CellAt(X), Row = board::CellAt(Y);
        if (Col >= 0 && Row >= 0 && board_[Col][Row] == EmptyCell) {
            board_[Col][Row] = player_;
            editedCells_.erase({Col, Row});
        }
        player_ = player_ == 1 ? 2 : 1;
    }

    // Empty when the window agrees with the rules.
    std::string Disagreement()
    {
        if (Grid()->EditorMode())
            editedCells_.insert({Grid()->Col(), Grid()->Row()});
        std::ostringstream out;
        if (Game.PlayerToMove != player_)
            out << "player to move is " << Game.PlayerToMove << ", expected " << player_ << "; ";
        if (TurnLabel() != IntToStr(Game.PlayerToMove))
            out << "Label2 shows '" << TurnLabel() << "' for player " << Game.PlayerToMove << "; ";
        for (int Col = 0; Col < BoardSize; ++Col) {
            for (int Row = 0; Row < BoardSize; ++Row) {
                if (Game.Board[Col][Row] != board_[Col][Row])
                    out << "Board[" << Col << "][" << Row << "] is " << Game.Board[Col][Row] << ", expected "
                        << board_[Col][Row] << "; ";
                if (board_[Col][Row] != EmptyCell && !editedCells_.contains({Col, Row})
                    && CellText(Col, Row) != MarkText(board_[Col][Row]))
                    out << "cell " << Col << "," << Row << " shows '" << CellText(Col, Row) << "'; ";
            }
        }
        return out.str();
    }

    Board board_{};
    int32_t player_ = 0;
    std::set<std::pair<int, int>> editedCells_; // texts the grid's editor may have changed
};

TEST_P(EventStorm, WindowAgreesWithTheRulesAfterEveryEvent)
{
    const uint32_t seed = GetParam();
    Storm storm(seed);
    std::vector<std::string> events;
    for (int i = 0; i < EventsPerSeed; ++i) {
        events.push_back(storm.Next());
        const std::string disagreement = Disagreement();
        if (!disagreement.empty()) {
            // The check runs after every event, so the events so far are the shortest prefix.
            std::ostringstream prefix;
            for (std::size_t k = events.size() > 40 ? events.size() - 40 : 0; k < events.size(); ++k)
                prefix << "  #" << k << " " << events[k] << "\n";
            FAIL() << "seed " << seed << ", after event #" << i << ": " << disagreement
                   << "\nthe shortest failing prefix is events #0 to #" << i << "; its end:\n"
                   << prefix.str();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Window, EventStorm, testing::Range(uint32_t{1}, Seeds + 1));

} // namespace
