// Text that reaches the board other than as plain keys: the platform's input method, which
// composes dead keys and shows preedits before the editor exists, and Tab and Shift+Tab out of
// the open editor.
#include "tests/ui/MainWindowFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace user_input;

// The steps in the case tables are plain lambdas outside the fixture and cannot use its protected
// Grid(). They run inside a test body, so Form2 is looked up when a step runs and not when the
// tables are built.
TStringGrid* TheGrid() { return Form2->StringGrid1; }
QWidget* Board() { return WidgetOf(TheGrid()); }
QWidget* FocusWidget() { return QApplication::focusWidget(); }

// Delivered as a platform's input method delivers it: to the application's focus object.
void SendToFocus(QInputMethodEvent& event)
{
    // The focus object is asked for anew with each event, because one event can move the focus: a
    // commit after a preedit may leave the editor focused where the board was before.
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &event);
}

void Commit(const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    SendToFocus(event);
}

void Preedit(const QString& text)
{
    // Carries composition text and no commit string. An empty text tells the receiver that the
    // composition was cancelled.
    QInputMethodEvent event(text, {});
    SendToFocus(event);
}

// Whether the focus object takes an input method's text: what the input method asks before it
// composes anything.
bool FocusTakesInputMethod()
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    return query.value(Qt::ImEnabled).toBool();
}

// The editor is looked for among the direct children of the board's widget, and the result is null
// if there is none.
QLineEdit* OpenEditor() { return Board()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }

struct InputMethodCase {
    const char* Name;
    std::function<void()> Steps; // on the focused board of a new game, cell (0, 0) current
    bool EditorOpen;
    bool EditorFocused; // else the board keeps the focus
    String CellText;    // of cell (0, 0), which the open editor shows
};

void PrintTo(const InputMethodCase& c, std::ostream* out) { *out << c.Name; }

class BoardInputMethod : public MainWindow, public testing::WithParamInterface<InputMethodCase> {};

// Each case starts on the board with the focus and no editor, runs its steps, and then compares
// editor, cell text and focus. The query beforehand matters: an input method that is refused there
// would never send the events that the steps imitate.
TEST_P(BoardInputMethod, StartsTheEditingWithTheComposedText)
{
    const InputMethodCase& c = GetParam();
    Board()->setFocus();
    ASSERT_TRUE(FocusTakesInputMethod()) << "no input method would compose on the board";
    c.Steps();
    EXPECT_EQ(Grid()->EditorMode(), c.EditorOpen);
    EXPECT_EQ(CellText(0, 0), c.CellText);
    // With the editing over, only the cell's text counts, and there is no open editor to look
    // into.
    if (!c.EditorOpen)
        return;
    QLineEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // findChild also returns hidden widgets, so finding the editor does not yet prove that it
    // shows.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(FocusWidget(), c.EditorFocused ? static_cast<QWidget*>(editor) : Board());
    EXPECT_EQ(editor->text(), QString::fromStdString(c.CellText));
}

INSTANTIATE_TEST_SUITE_P(
    Window, BoardInputMethod,
    testing::Values(
        InputMethodCase{"ACommitOpensTheEditorWithIt", [] { Commit(QStringLiteral("ó")); }, true, true, "ó"},
        InputMethodCase{"APreeditOpensAnEmptyEditorThatShowsItAndTheBoardKeepsTheFocus",
                        [] { Preedit(QStringLiteral("´")); }, true, false, ""},
        InputMethodCase{"TheCommitAfterAPreeditIsTheTextAndTheEditorTakesTheFocus",
                        [] {
                            // The preedit opens the editor while the board keeps the focus, so the
                            // commit still arrives at the board. It has to become the editor's
                            // text, and only then does the focus move over.
                            Preedit(QStringLiteral("´"));
                            Commit(QStringLiteral("é"));
                        },
                        true, true, "é"},
        InputMethodCase{"ACancelledPreeditLeavesTheEmptyEditorFocused",
                        [] {
                            // The empty preedit ends the composition without any text. The editor
                            // stays open and now gets the focus, ready for plain typing.
                            Preedit(QStringLiteral("ˇ"));
                            Preedit(QString());
                        },
                        true, true, ""},
        InputMethodCase{"AKeyThatTheInputMethodLetsThroughGoesToTheEditor",
                        [] {
                            Preedit(QStringLiteral("ˇ"));
                            Type(TheGrid(), QStringLiteral("x"));
                        },
                        true, true, "x"},
        InputMethodCase{"AModifierOnItsWayToTheNextLetterKeepsThePreeditGoing",
                        [] {
                            Preedit(QStringLiteral("ˇ"));
                            // Sent to the window and not to a widget, so Qt passes the key to
                            // whatever has the focus. A lone modifier must not be taken for the
                            // end of the composition, because the letter it belongs to is still to
                            // come.
                            QTest::keyPress(WidgetOf(Form2)->windowHandle(), Qt::Key_Shift);
                            QTest::keyPress(WidgetOf(Form2)->windowHandle(), Qt::Key_CapsLock);
                        },
                        true, false, ""},
        InputMethodCase{"TheFocusLeavingDuringAPreeditEndsTheEditing",
                        [] {
                            Preedit(QStringLiteral("´"));
                            // Nothing was committed, so closing the editor leaves the cell empty.
                            WidgetOf(Form2->Button1)->setFocus(Qt::TabFocusReason);
                        },
                        false, false, ""},
        InputMethodCase{"ACommitThatIsNoTextOpensNothing", [] { Commit(QStringLiteral("\t")); }, false, false, ""}),
    [](const testing::TestParamInfo<InputMethodCase>& row) { return std::string(row.param.Name); });

TEST_F(MainWindow, PreeditShowsInTheEditorBeforeAnythingIsWritten)
{
    Board()->setFocus();
    Preedit(QStringLiteral("´"));
    QLineEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // The editor holds the preedit as an input method's composition, not as its text.
    EXPECT_EQ(editor->text(), QString());
    EXPECT_EQ(editor->inputMethodQuery(Qt::ImSurroundingText).toString(), QString());
    // Compares the editor with an empty line edit of the same size and font. Since text() is empty
    // for both, a difference in the pixels is what shows that the composition is drawn.
    EXPECT_TRUE(editor->grab().toImage() != [&] {
        QLineEdit empty;
        empty.setFrame(false);
        empty.setFont(editor->font());
        empty.resize(editor->size());
        return empty.grab().toImage();
    }()) << "the preedit does not show";
    // The input method places its window beside the composition in the cell.
    const QRect cell = editor->geometry();
    // The board has the focus during a preedit, so it is the one asked for the cursor's place. Its
    // answer is in its own coordinates, and so is the geometry of the editor, its direct child.
    const QRectF cursor = Board()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    EXPECT_TRUE(cell.contains(cursor.topLeft().toPoint())) << cursor.x() << "," << cursor.y();
}

TEST_F(MainWindow, BoardTakesNoInputMethodTextWhileItsEditorIsOpen)
{
    Board()->setFocus();
    Key(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Grid()->EditorMode());
    QInputMethodQueryEvent query(Qt::ImEnabled);
    // Asks the board itself, whichever widget has the focus now; FocusTakesInputMethod would ask
    // the focus object instead.
    QCoreApplication::sendEvent(Board(), &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
}

struct TabCase {
    const char* Name;
    std::function<void()> OpenEditor; // on the focused board
    Qt::KeyboardModifiers Modifiers;   // with Tab
    bool ToNewGame;                    // else to "Konec"
    String CellText;
};

void PrintTo(const TabCase& c, std::ostream* out) { *out << c.Name; }

class TabFromEditor : public MainWindow, public testing::WithParamInterface<TabCase> {};

// Puts "ab" into cell (0, 0), opens the editor in the way the case describes, and leaves it with
// Tab or Shift+Tab. The key has to close the editor, keep its text and move the focus, all in one
// press. The second half repeats the key without an editor, so both ways are held to the same
// target.
TEST_P(TabFromEditor, GoesWhereItGoesFromTheBoardAndKeepsTheText)
{
    const TabCase& c = GetParam();
    Grid()->Cells[0][0] = "ab";
    Board()->setFocus();
    c.OpenEditor();
    ASSERT_TRUE(Grid()->EditorMode());
    Key(Grid(), Qt::Key_Tab, c.Modifiers);
    QWidget* want = WidgetOf(c.ToNewGame ? Form2->Button1 : Form2->Button2);
    EXPECT_EQ(FocusWidget(), want) << "focus on " << (FocusWidget() ? FocusWidget()->metaObject()->className() : "none");
    EXPECT_FALSE(Grid()->EditorMode());
    EXPECT_EQ(CellText(0, 0), c.CellText);
    // From the board itself the same key goes to the same control.
    Board()->setFocus();
    Key(Grid(), Qt::Key_Tab, c.Modifiers);
    EXPECT_EQ(FocusWidget(), want);
}

// The expected text shows what each way of opening does to "ab": F2 keeps it, a typed letter
// replaces it with "č", and a press on the current cell also plays, so X takes its place. Tab
// leads on to Button1 and Shift+Tab back to Button2.
INSTANTIATE_TEST_SUITE_P(
    Window, TabFromEditor,
    testing::Values(TabCase{"TabAfterF2", [] { Key(TheGrid(), Qt::Key_F2); }, {}, true, "ab"},
                    TabCase{"ShiftTabAfterF2", [] { Key(TheGrid(), Qt::Key_F2); }, Qt::ShiftModifier, false, "ab"},
                    TabCase{"TabAfterALetter", [] { Type(TheGrid(), QStringLiteral("č")); }, {}, true, "č"},
                    TabCase{"ShiftTabAfterALetter", [] { Type(TheGrid(), QStringLiteral("č")); }, Qt::ShiftModifier,
                            false, "č"},
                    TabCase{"TabAfterAPressOnTheCurrentCell", [] { Click(TheGrid(), CellCentre(TheGrid(), 0, 0)); }, {}, true,
                            "X"}),
    [](const testing::TestParamInfo<TabCase>& row) { return std::string(row.param.Name); });

} // namespace
