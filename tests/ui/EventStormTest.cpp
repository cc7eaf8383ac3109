// Seeded random streams of user input on the real main window. After every event the window
// must agree with the rules: the turn label shows the player to move, every press on a cell
// passed the turn (but one into the open editor), marks only appear by a press and vanish only
// by "Nová hra", and a placed mark stays visible until "Nová hra" or the cell's editor changes
// its text. Every so many events, and at the end, the screen must show ink exactly in the
// cells that hold text.
#include "tests/ui/BoardOnScreen.h"
#include "tests/ui/MainWindowFixture.h"

#include <QMouseEvent>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace {

using namespace user_input;

constexpr int EventsPerSeed = 10'000;
constexpr uint32_t Seeds = 10; // 100,000 events in all
constexpr int EventsPerScreenCheck = 50;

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
            static constexpr std::pair<Qt::Key, Qt::KeyboardModifiers> Keys[] = {
                {Qt::Key_Left, {}},   {Qt::Key_Right, {}},    {Qt::Key_Up, {}},     {Qt::Key_Down, {}},
                {Qt::Key_F2, {}},     {Qt::Key_Return, {}},   {Qt::Key_Escape, {}}, {Qt::Key_Backspace, {}},
                {Qt::Key_Tab, {}},    {Qt::Key_Backtab, Qt::ShiftModifier},         {Qt::Key_Space, {}},
                {Qt::Key_Home, {}},   {Qt::Key_End, Qt::ControlModifier}};
            const auto [key, modifiers] = Keys[Pick(0, std::size(Keys) - 1)];
            out << "key " << QKeySequence(key | modifiers).toString().toStdString();
            Key(Grid(), key, modifiers);
            break;
        }
        case 9: {
            if (Pick(0, 3) == 0) {
                // The program, or a screen reader through it, moves the focus.
                static constexpr const char* Targets[] = {"the grid", "Nová hra", "Konec", "nothing"};
                const int target = Pick(0, 3);
                out << "focus from code to " << Targets[target];
                QWidget* widget = target == 0 ? WidgetOf(Grid()) : target == 1 ? WidgetOf(Form2->Button1)
                                                               : target == 2 ? WidgetOf(Form2->Button2) : nullptr;
                if (widget)
                    widget->setFocus();
                else if (QWidget* focused = QApplication::focusWidget())
                    focused->clearFocus();
                break;
            }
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

// The rules' simple model of the game, kept from the presses the player makes: every press
// that lands on a cell of the grid's client area outside the open editor plays that cell, and
// so does every press while a press that began on the grid still holds the mouse.
class Referee : public QObject {
public:
    using Board = std::array<std::array<int32_t, BoardSize>, BoardSize>;

    explicit Referee(int32_t player) : player_(player) {}

    Board Marks{};
    std::set<std::pair<int, int>> EditedCells; // texts the grid's editor may have changed
    int32_t Player() const { return player_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (!press || !receiver->isWidgetType())
            return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        // A press that a widget leaves goes on to its parent: the same press again.
        if (mouse->timestamp() == lastPress_.first && event->type() == lastPress_.second)
            return false;
        lastPress_ = {mouse->timestamp(), event->type()};

        // In the grid's client coordinates, from the window's, by the board's geometry.
        const QPoint at = mouse->scenePosition().toPoint() - QPoint(board::ClientLeft, board::ClientTop);
        const int Col = board::CellAt(at.x()), Row = board::CellAt(at.y());
        const bool onCell = Col >= 0 && Row >= 0;
        const bool holding = (mouse->buttons() & ~mouse->button()) != Qt::NoButton;
        bool plays = false;
        if (holding) {
            plays = gridHolds_;
        } else {
            const QRect grid(board::GridLeft, board::GridTop, board::ClientSize + 2 * board::Border,
                             board::ClientSize + 2 * board::Border);
            const bool intoEditor = onCell && InEditor(at);
            gridHolds_ = grid.contains(mouse->scenePosition().toPoint()) && !intoEditor;
            plays = onCell && !intoEditor;
        }
        if (plays) {
            if (onCell && Marks[Col][Row] == EmptyCell) {
                Marks[Col][Row] = player_;
                EditedCells.erase({Col, Row});
            }
            player_ = player_ == 1 ? 2 : 1;
        }
        return false;
    }

private:
    // Whether a point in client coordinates lies in the editor that the grid says is open.
    static bool InEditor(QPoint at)
    {
        const TStringGrid* grid = Form2->StringGrid1;
        if (!grid->EditorMode())
            return false;
        const QRect cell(board::CellStart(grid->Col()), board::CellStart(grid->Row()), board::CellSize,
                         board::CellSize);
        return cell.contains(at);
    }

    int32_t player_;
    bool gridHolds_ = false;
    std::pair<quint64, QEvent::Type> lastPress_{0, QEvent::None};
};

struct StormFailure {
    int Event;
    std::string Disagreement;
};

class EventStorm : public MainWindow, public testing::WithParamInterface<uint32_t> {
protected:
    // Plays count events of the seed on a new game, checking the rules after each and the
    // screen after every screenEvery-th and the last; the first disagreement ends it.
    std::optional<StormFailure> Play(uint32_t seed, int count, int screenEvery, std::vector<std::string>& events)
    {
        Referee referee(Game.PlayerToMove);
        std::memcpy(referee.Marks.data(), Game.Board, sizeof Game.Board);
        const TNotifyEvent newGame = Form2->Button1->OnClick;
        Form2->Button1->OnClick = [&referee, newGame](TObject* Sender) {
            newGame(Sender);
            referee.Marks = {};
            referee.EditedCells.clear();
        };
        qApp->installEventFilter(&referee);
        Storm storm(seed);
        events.clear();
        std::optional<StormFailure> failure;
        for (int i = 0; i < count && !failure; ++i) {
            events.push_back(storm.Next());
            std::string disagreement = Disagreement(referee);
            if (disagreement.empty() && ((i + 1) % screenEvery == 0 || i + 1 == count))
                disagreement = board_on_screen::Disagreement(Grid());
            if (!disagreement.empty())
                failure = StormFailure{i, disagreement};
        }
        qApp->removeEventFilter(&referee);
        return failure;
    }

    // Empty when the window agrees with the rules.
    static std::string Disagreement(Referee& referee)
    {
        if (Grid()->EditorMode())
            referee.EditedCells.insert({Grid()->Col(), Grid()->Row()});
        std::ostringstream out;
        if (Game.PlayerToMove != referee.Player())
            out << "player to move is " << Game.PlayerToMove << ", expected " << referee.Player() << "; ";
        if (TurnLabel() != IntToStr(Game.PlayerToMove))
            out << "Label2 shows '" << TurnLabel() << "' for player " << Game.PlayerToMove << "; ";
        for (int Col = 0; Col < BoardSize; ++Col) {
            for (int Row = 0; Row < BoardSize; ++Row) {
                const int32_t mark = referee.Marks[Col][Row];
                if (Game.Board[Col][Row] != mark)
                    out << "Board[" << Col << "][" << Row << "] is " << Game.Board[Col][Row] << ", expected "
                        << mark << "; ";
                if (mark != EmptyCell && !referee.EditedCells.contains({Col, Row})
                    && CellText(Col, Row) != MarkText(mark))
                    out << "cell " << Col << "," << Row << " shows '" << CellText(Col, Row) << "'; ";
            }
        }
        return out.str();
    }
};

TEST_P(EventStorm, WindowAgreesWithTheRulesAfterEveryEvent)
{
    const uint32_t seed = GetParam();
    std::vector<std::string> events;
    std::optional<StormFailure> failure = Play(seed, EventsPerSeed, EventsPerScreenCheck, events);
    if (!failure)
        return;
    // The screen is read now and then; played again in a new window with the screen read after
    // every event, the storm stops at the shortest failing prefix.
    MainWindow::TearDown();
    MainWindow::SetUp();
    if (std::optional<StormFailure> first = Play(seed, failure->Event + 1, 1, events))
        failure = first;
    std::ostringstream end;
    for (std::size_t k = events.size() > 40 ? events.size() - 40 : 0; k < events.size(); ++k)
        end << "  #" << k << " " << events[k] << "\n";
    FAIL() << "seed " << seed << ", after event #" << failure->Event << ": " << failure->Disagreement
           << "\nthe shortest failing prefix is events #0 to #" << failure->Event << "; its end:\n"
           << end.str();
}

INSTANTIATE_TEST_SUITE_P(Window, EventStorm, testing::Range(uint32_t{1}, Seeds + 1));

} // namespace
