// What a screen reader finds in the main window: a frame with the six controls by name, the
// board as a 15 x 15 table of cells with their marks, the focus on the current cell, and an
// announcement of every move with its place and the player to move.
#include "tests/ui/MainWindowFixture.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <ostream>
#include <utility>

// Messages in failures read as text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// What the screen reader bridge would have been handed.
struct Update {
    QAccessible::Event Type;
    QObject* Object;
    int Child;
    QString Text; // an announcement's message, read as it shows
    // What a screen reader speaks of the event, read as it happens (as Qt's bridge sends a
    // description with its change): "cell X" for a cell's focus, "description …" for a
    // cell's new description, "editor name | text | description" for the editor's focus,
    // "news …" for an announcement; empty for the rest.
    QString Heard;
};

QString HeardOf(QAccessibleEvent* event, const QString& news)
{
    if (!news.isEmpty())
        return "news " + news;
    QAccessibleInterface* object = event->accessibleInterface();
    if (!object)
        return {};
    if (event->type() == QAccessible::Focus && object->role() == QAccessible::Cell)
        return "cell " + object->text(QAccessible::Name);
    if (event->type() == QAccessible::Focus && object->role() == QAccessible::EditableText)
        return "editor " + object->text(QAccessible::Name) + " | " + object->text(QAccessible::Value) + " | "
               + object->text(QAccessible::Description);
    if (event->type() == QAccessible::DescriptionChanged && object->role() == QAccessible::Cell
        && !object->text(QAccessible::Description).isEmpty())
        return "description " + object->text(QAccessible::Description);
    return {};
}

std::vector<Update>* Recorded = nullptr;

void RecordUpdate(QAccessibleEvent* event)
{
    if (!Recorded)
        return;
    QString text;
    QAccessibleInterface* shown = event->type() == QAccessible::ObjectShow ? event->accessibleInterface() : nullptr;
    if (shown && shown->role() == QAccessible::Notification)
        text = shown->text(QAccessible::Name);
    Recorded->push_back({event->type(), event->object(), event->child(), text, HeardOf(event, text)});
}

class Accessibility : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // What the window's showing left to do, such as telling of the first focus, is done
        // before the recording starts.
        QCoreApplication::processEvents();
        // The offscreen platform has no screen reader bridge. Its stand-in is switched on, so
        // that Qt hands the updates a bridge would forward to the handler installed here.
        PlatformAccessibility()->setActive(true);
        QAccessible::installUpdateHandler(&RecordUpdate);
        Recorded = &events_;
    }

    void TearDown() override
    {
        Recorded = nullptr;
        QAccessible::installUpdateHandler(nullptr);
        PlatformAccessibility()->setActive(false);
        MainWindow::TearDown();
    }

    static QPlatformAccessibility* PlatformAccessibility()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static QAccessibleInterface* Of(const TControl* control)
    {
        return QAccessible::queryAccessibleInterface(WidgetOf(control));
    }

    bool Announced(QObject* object, int child = -1) const
    {
        return std::any_of(events_.begin(), events_.end(), [&](const Update& update) {
            return update.Type == QAccessible::NameChanged && update.Object == object && update.Child == child;
        });
    }

    // The messages shown for the screen reader to speak, oldest first; events handled first.
    std::vector<QString> Announcements()
    {
        QCoreApplication::processEvents();
        std::vector<QString> messages;
        for (const Update& update : events_)
            if (update.Type == QAccessible::ObjectShow && !update.Text.isEmpty())
                messages.push_back(update.Text);
        return messages;
    }

    // The board takes the focus from "Nová hra" while the screen reader listens, and so has
    // been heard of; what was heard till then is dropped.
    void IntroduceBoard()
    {
        WidgetOf(Form2->Button1)->setFocus();
        QCoreApplication::processEvents();
        user_input::Key(Form2->Button1, Qt::Key_Backtab);
        ASSERT_TRUE(WidgetOf(Grid())->hasFocus());
        Heard();
    }
    // What a screen reader would speak since the last call, in order; events handled first.
    std::vector<QString> Heard()
    {
        QCoreApplication::processEvents();
        std::vector<QString> heard;
        for (const Update& update : std::exchange(events_, {}))
            if (!update.Heard.isEmpty())
                heard.push_back(update.Heard);
        return heard;
    }
    // The cell index of the last focus event on the grid, or -1.
    int FocusedCell() const
    {
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if (it->Type == QAccessible::Focus && it->Object == WidgetOf(Grid()))
                return it->Child;
        return -1;
    }

    std::vector<Update> events_;
};

TEST_F(Accessibility, WindowIsAFrameThatListsTheSixControlsByName)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WidgetOf(Form2));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Form2");
    std::map<QString, QAccessible::Role> children;
    for (int i = 0; i < window->childCount(); ++i)
        children.emplace(window->child(i)->text(QAccessible::Name), window->child(i)->role());
    const std::map<QString, QAccessible::Role> expected = {
        {"Mřížkovka", QAccessible::StaticText}, {"1", QAccessible::StatusBar},
        {"Hraje hráč:", QAccessible::StaticText}, {"Nová hra", QAccessible::Button},
        {"Konec", QAccessible::Button},         {"Hrací plocha", QAccessible::Table}};
    EXPECT_EQ(children, expected);
    EXPECT_EQ(Of(Grid())->text(QAccessible::Description), "15 × 15 polí, hraje se stiskem myši");
}

// The turn is the window's status bar, labelled by its caption, which a screen reader's status
// bar command reads at any moment.
TEST_F(Accessibility, TurnNumberIsTheStatusBarLabelledByItsCaption)
{
    QAccessibleInterface* turn = Of(Form2->Label2);
    EXPECT_EQ(turn->role(), QAccessible::StatusBar);
    EXPECT_EQ(turn->text(QAccessible::Name), "1");
    PressCell(0, 0);
    EXPECT_EQ(turn->text(QAccessible::Name), "2");
    EXPECT_EQ(Of(Form2->Label3)->role(), QAccessible::StaticText);
    const auto labels = turn->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "Hraje hráč:");
    EXPECT_TRUE(Of(Form2->Label1)->relations(QAccessible::Label).isEmpty());
}

TEST_F(Accessibility, BoardIsATableOfCellsWithTheirMarksAndPlaces)
{
    PressCell(3, 7);
    PressCell(14, 0);
    QAccessibleInterface* grid = Of(Grid());
    ASSERT_NE(grid, nullptr);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 15);
    EXPECT_EQ(table->columnCount(), 15);
    EXPECT_EQ(grid->childCount(), 225);

    struct Expected {
        int Row, Col;
        QString Text;
    };
    for (const Expected& e : {Expected{7, 3, "X"}, Expected{0, 14, "O"}, Expected{3, 7, ""}}) {
        QAccessibleInterface* cell = table->cellAt(e.Row, e.Col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), e.Text) << e.Col << "," << e.Row;
        QAccessibleTextInterface* text = cell->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), e.Text.size());
        EXPECT_EQ(text->text(0, 10), e.Text);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->rowIndex(), e.Row);
        EXPECT_EQ(place->columnIndex(), e.Col);
        EXPECT_EQ(grid->child(e.Row * 15 + e.Col), cell);
        EXPECT_EQ(grid->indexOfChild(cell), e.Row * 15 + e.Col);
        // A cell offers no action: no key or assistive tool plays a cell.
        EXPECT_EQ(cell->actionInterface(), nullptr);
        EXPECT_EQ(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
}

TEST_F(Accessibility, CellNamesChangeWithThePressedCell)
{
    PressCell(3, 7);
    EXPECT_TRUE(Announced(WidgetOf(Form2->Label2))) << "the turn label's change";
    EXPECT_TRUE(Announced(WidgetOf(Grid()), 7 * 15 + 3)) << "the mark in cell 3, 7";
}

// A press on the current cell marks it and opens the editor on it. The cell's name change comes
// once the editor has the focus: before, while the cell is a screen reader's focus, it would be
// read again, and by its one child's name, the opening editor's news.
TEST_F(Accessibility, TheMarkOfAPressThatOpensTheEditorIsToldAfterTheEditorsFocus)
{
    IntroduceBoard();
    PressCell(0, 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Grid()->EditorMode());
    QObject* editor = QApplication::focusWidget();
    const auto first = [this](auto matches) {
        return std::find_if(events_.begin(), events_.end(), matches) - events_.begin();
    };
    const auto editorFocused = first([&](const Update& u) { return u.Type == QAccessible::Focus && u.Object == editor; });
    const auto cellNamed = first([&](const Update& u) {
        return u.Type == QAccessible::NameChanged && u.Object == WidgetOf(Grid()) && u.Child == 0;
    });
    const auto none = static_cast<std::ptrdiff_t>(events_.size());
    ASSERT_NE(editorFocused, none) << "the editor's focus";
    ASSERT_NE(cellNamed, none) << "the cell's name change";
    EXPECT_GT(cellNamed, editorFocused);
    EXPECT_EQ(Of(Grid())->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), "X");

    // Typed in the open editor, the cell's text is told at once.
    events_.clear();
    user_input::Type(Grid(), QStringLiteral("O"));
    EXPECT_TRUE(Announced(WidgetOf(Grid()), 0));
}

// Each step is heard once: the mark, the place and the player to move each once, by the object
// that the focus comes to, or, where the focus stays, as news of its own.
TEST_F(Accessibility, EachStepIsHeardOnceWithItsPlaceAndThePlayerToMove)
{
    IntroduceBoard();
    struct Step {
        const char* What;
        std::function<void()> Do;
        std::vector<QString> Heard;
    };
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        return [this, k, modifiers] { user_input::Key(Grid(), k, modifiers); };
    };
    const Step steps[] = {
        {"a press on another cell", [] { PressCell(3, 7); },
         {"cell X", "description sloupec 4, řádek 8. Hraje hráč: 2."}},
        {"a right press on the current, marked cell", [] { PressCell(3, 7, Qt::RightButton); },
         {"news Pole sloupec 4, řádek 8 už obsahuje X. Hraje hráč: 1."}},
        {"a middle press elsewhere", [] { PressCell(4, 0, Qt::MiddleButton); },
         {"news X, sloupec 5, řádek 1. Hraje hráč: 2."}},
        {"an arrow", key(Qt::Key_Right), {"cell ", "description Volné, sloupec 5, řádek 8."}},
        {"Ctrl+End", key(Qt::Key_End, Qt::ControlModifier), {"cell ", "description Volné, sloupec 15, řádek 15."}},
        {"an arrow at the edge", key(Qt::Key_Down), {}},
        {"a press on the current cell", [] { PressCell(14, 14); },
         {"editor sloupec 15, řádek 15. Hraje hráč: 1. | O | Escape vrátí plochu"}},
        {"Escape", key(Qt::Key_Escape), {"cell O", "description sloupec 15, řádek 15."}},
        {"a press on the current, marked cell", [] { PressCell(14, 14); },
         {"editor Znovu sloupec 15, řádek 15. Hraje hráč: 2. | O | "}},
        {"a press on another cell from the editor", [] { PressCell(13, 14); },
         {"cell O", "description sloupec 14, řádek 15. Hraje hráč: 1."}},
        {"away from the cell of that press", key(Qt::Key_Right), {"cell O", "description sloupec 15, řádek 15."}},
        {"and back", key(Qt::Key_Left), {"cell O", "description sloupec 14, řádek 15."}},
        {"Nová hra", [] { user_input::Click(Form2->Button1, user_input::CentreOf(Form2->Button1)); },
         {"news Všechna pole jsou prázdná. Hraje hráč: 1."}},
        {"Konec", [] { user_input::Click(Form2->Button2, user_input::CentreOf(Form2->Button2)); }, {}},
    };
    for (const Step& step : steps) {
        step.Do();
        EXPECT_EQ(Heard(), step.Heard) << step.What;
    }
}

TEST_F(Accessibility, TheCurrentCellHasTheFocusAsTheKeysMoveIt)
{
    PressCell(6, 2);
    EXPECT_EQ(FocusedCell(), 2 * 15 + 6);
    user_input::Key(Grid(), Qt::Key_Home);
    EXPECT_EQ(FocusedCell(), 2 * 15 + 0);
    user_input::Key(Grid(), Qt::Key_PageDown);
    EXPECT_EQ(FocusedCell(), 14 * 15 + 0);
    QAccessibleTableInterface* table = Of(Grid())->tableInterface();
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* current = table->cellAt(14, 0);
    QAccessibleInterface* earlier = table->cellAt(2, 6);
    ASSERT_TRUE(current && earlier);
    EXPECT_TRUE(current->state().focused);
    EXPECT_FALSE(earlier->state().focused);
}

TEST_F(Accessibility, TheGridTakingTheFocusFocusesItsCurrentCellAfterQtTellsOfTheGrid)
{
    const auto backTabToTheGrid = [this] {
        WidgetOf(Form2->Button1)->setFocus();
        QCoreApplication::processEvents();
        events_.clear();
        user_input::Key(Form2->Button1, Qt::Key_Backtab);
        ASSERT_TRUE(WidgetOf(Grid())->hasFocus());
        QCoreApplication::processEvents();
    };
    backTabToTheGrid();
    EXPECT_EQ(FocusedCell(), -1) << "the first time, the board keeps the focus for its name and size to be heard";
    EXPECT_EQ(Announcements().back(), "Volné, sloupec 1, řádek 1.") << "and the current cell is told";

    PressCell(4, 9);
    backTabToTheGrid();
    EXPECT_EQ(FocusedCell(), 9 * 15 + 4) << "later, the last focus event on the grid names its current cell";

    user_input::Key(Grid(), Qt::Key_F2);
    user_input::Key(Grid(), Qt::Key_Escape);
    ASSERT_TRUE(WidgetOf(Grid())->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_EQ(FocusedCell(), 9 * 15 + 4) << "and so when the editor gives the focus back";
}

TEST_F(Accessibility, TheEditorIsTheChildOfItsCellAndEditsAsTypingDoes)
{
    IntroduceBoard();
    user_input::Key(Grid(), Qt::Key_PageDown);
    const std::vector<QString> announcedBefore = Announcements();
    user_input::Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Grid()->EditorMode());
    QWidget* editorWidget = QApplication::focusWidget();
    ASSERT_NE(editorWidget, WidgetOf(Grid()));
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(editorWidget);
    QAccessibleTableInterface* table = Of(Grid())->tableInterface();
    ASSERT_TRUE(editor && table);
    QAccessibleInterface* cell = table->cellAt(14, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(editor->role(), QAccessible::EditableText);
    EXPECT_EQ(editor->text(QAccessible::Name), "Pole sloupec 1, řádek 15");
    EXPECT_TRUE(editor->state().editable);
    EXPECT_TRUE(editor->state().focused);
    EXPECT_EQ(editor->parent(), cell);
    ASSERT_EQ(cell->childCount(), 1);
    EXPECT_EQ(cell->child(0), editor);
    EXPECT_EQ(cell->indexOfChild(editor), 0);
    EXPECT_EQ(cell->focusChild(), editor);
    EXPECT_EQ(Of(Grid())->indexOfChild(editor), -1) << "the table lists only cells";

    user_input::Type(Grid(), QStringLiteral("ř"));
    QAccessibleTextInterface* text = editor->textInterface();
    QAccessibleEditableTextInterface* editable = editor->editableTextInterface();
    ASSERT_TRUE(text && editable);
    EXPECT_EQ(text->text(0, text->characterCount()), "ř");
    EXPECT_EQ(text->cursorPosition(), 1);
    EXPECT_EQ(editor->text(QAccessible::Value), "ř");
    // A character lies inside the editor, which lies over its cell.
    EXPECT_TRUE(editor->rect().contains(text->characterRect(0).center()));
    EXPECT_TRUE(cell->rect().contains(editor->rect().center()));

    editable->insertText(0, QStringLiteral("X"));
    EXPECT_EQ(String(Grid()->Cells[0][14]), "Xř") << "an edit through the interface reaches the cell";
    editable->replaceText(1, 2, QStringLiteral("O"));
    EXPECT_EQ(String(Grid()->Cells[0][14]), "XO");
    editable->deleteText(0, 5);
    EXPECT_EQ(String(Grid()->Cells[0][14]), "") << "offsets past the end stop at it";

    EXPECT_EQ(Announcements(), announcedBefore) << "what the user types is the editor's to tell";

    user_input::Key(Grid(), Qt::Key_Escape);
    EXPECT_FALSE(Grid()->EditorMode());
    EXPECT_EQ(cell->childCount(), 0);
    EXPECT_EQ(cell->child(0), nullptr);
    const std::vector<QString> heard = Heard();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(std::vector<QString>(heard.end() - 2, heard.end()),
              (std::vector<QString>{"cell ", "description Volné, sloupec 1, řádek 15."}))
        << "the grid has the focus again";
    user_input::Type(Grid(), QStringLiteral("a")); // opens the editor with the typed text
    EXPECT_EQ(String(Grid()->Cells[0][14]), "a");
    EXPECT_EQ(Heard(), (std::vector<QString>{"editor Pole sloupec 1, řádek 15 | a | Escape vrátí plochu"}));
}

// Each opening makes an editor of its own; a closed one takes no edits until Qt deletes it.
TEST_F(Accessibility, TheEditorClosedTakesNoEditsForAnyCellAndGoes)
{
    WidgetOf(Grid())->setFocus();
    user_input::Key(Grid(), Qt::Key_F2);
    const QPointer<QWidget> editorWidget = QApplication::focusWidget();
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(editorWidget);
    ASSERT_TRUE(editor && editor->editableTextInterface());
    const QAccessible::Id id = QAccessible::uniqueId(editor);
    // Closed by Escape as the editor gets it, with nothing else handled yet.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editorWidget, &escape);
    ASSERT_FALSE(Grid()->EditorMode());

    EXPECT_FALSE(editor->state().editable);
    editor->editableTextInterface()->insertText(0, QStringLiteral("OX"));
    editor->editableTextInterface()->replaceText(0, 1, QStringLiteral("X"));
    editor->setText(QAccessible::Value, QStringLiteral("O"));
    EXPECT_EQ(CellText(0, 0), "");
    EXPECT_EQ(editor->parent(), Of(Grid())) << "a closed editor is no cell's child";

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editorWidget.isNull());
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    user_input::Key(Grid(), Qt::Key_F2);
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_NE(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(QApplication::focusWidget())), id)
        << "the next opening is a new editor";
    user_input::Key(Grid(), Qt::Key_Escape);
    PressCell(1, 1);
    ExpectWindowShowsGame();
}

TEST_F(Accessibility, PointsFarOutsideTheBoardAreUnderNoCell)
{
    QAccessibleInterface* table = Of(Grid());
    for (const QPoint point : {QPoint(INT_MIN, 0), QPoint(0, INT_MIN), QPoint(INT_MAX, INT_MAX), QPoint(INT_MIN, INT_MAX)})
        EXPECT_EQ(table->childAt(point.x(), point.y()), nullptr) << point.x() << "," << point.y();
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    QAccessibleInterface* expected = cells->cellAt(7, 3);
    ASSERT_NE(expected, nullptr);
    const QPoint inside = expected->rect().center();
    EXPECT_EQ(table->childAt(inside.x(), inside.y()), expected);
}

TEST_F(Accessibility, KeysPlayNoCell)
{
    WidgetOf(Grid())->setFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Right, Qt::Key_Return, Qt::Key_Select, Qt::Key_Home,
                        Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp})
        user_input::Key(Grid(), key);
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(Game.PlayerToMove, 1);
}

} // namespace
