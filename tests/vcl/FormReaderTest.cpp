// Building a form from its description: what a valid one sets, and how an invalid one fails.
#include "tests/support/UserInput.h"
#include "tests/vcl/TestForm.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// The line holding needle; an empty needle stands for the end of the text.
int LineOf(std::string_view text, std::string_view needle)
{
    const std::size_t at = needle.empty() ? text.size() : text.find(needle);
    EXPECT_NE(at, std::string_view::npos) << needle;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Replaces the first match alone, so `from` has to be long enough to pick out the intended place.
// An absent `from` is reported before the replacement is tried.
String Replaced(std::string_view text, std::string_view from, std::string_view to)
{
    String result(text);
    const std::size_t at = result.find(from);
    EXPECT_NE(at, String::npos) << from;
    result.replace(at, from.size(), to);
    return result;
}

using FormReader = TestFormFixture;

TEST_F(FormReader, ValidDescriptionBuildsTheControlsWithTheirSettings)
{
    EXPECT_EQ(Form().Name, "TestForm");
    EXPECT_EQ(String(Form().Caption), "Test");
    EXPECT_EQ(WidgetOf(Form())->frameGeometry().size(), QSize(407, 376));

    EXPECT_EQ(WidgetOf(Grid())->geometry(), QRect(8, 40, 289, 289));
    // A frame of 2 pixels on each side leaves 289 - 2 * 2 = 285, which is just what the cells
    // need: 15 columns of 17 pixels, each followed by a line of 2, make 15 * 19 = 285.
    EXPECT_EQ(static_cast<QFrame*>(WidgetOf(Grid()))->contentsRect(), QRect(2, 2, 285, 285));
    EXPECT_EQ(Grid()->ColCount(), 15);
    EXPECT_EQ(Grid()->RowCount(), 15);
    EXPECT_EQ(Grid()->DefaultColWidth(), 17);
    EXPECT_EQ(Grid()->GridLineWidth(), 2);
    EXPECT_TRUE(Grid()->Options().Contains(goEditing));
    // The description writes the size as a negative height, Font.Height = -16, and Qt gets it as a
    // positive pixel size.
    EXPECT_EQ(WidgetOf(Grid())->font().pixelSize(), 16);
    // QFontInfo tells of the font that Qt really found, where QFont would only repeat what was
    // asked for.
    EXPECT_TRUE(QFontInfo(WidgetOf(Grid())->font()).bold());

    // The description spells the accented letter as a character code, 'Nov'#225' hra', so this
    // also checks that codes are joined with the quoted text around them.
    EXPECT_EQ(String(Form().Button->Caption), "Nová hra");
    EXPECT_EQ(String(Form().Title->Caption), "Mřížkovka");
    // A label sizes itself to its caption from where the description puts it.
    EXPECT_EQ(WidgetOf(Form().Title)->pos(), QPoint(88, 0));
    // Compared with the size hint and not with fixed numbers, because the label's extent depends
    // on the font the system has.
    EXPECT_EQ(WidgetOf(Form().Title)->size(), WidgetOf(Form().Title)->sizeHint());
    // Controls without font settings take the form's font.
    EXPECT_EQ(WidgetOf(Form().Title)->font().pixelSize(), 11);

    // Goes through a real click, so it shows that the name ButtonClick in the description was
    // bound to the form's own handler.
    user_input::Click(Form().Button, user_input::CentreOf(Form().Button));
    EXPECT_EQ(Form().Clicks, 1);
    EXPECT_EQ(Form().Creates, 0) << "OnCreate is fired by CreateForm, not by reading";
}

TEST_F(FormReader, TabOrderRunsFromTheGridToTheButton)
{
    // Qt's focus chain also holds widgets that take no focus, so this fails if even the label
    // stands between the grid and the button.
    EXPECT_EQ(WidgetOf(Grid())->nextInFocusChain(), WidgetOf(Form().Button));
}

// One fault planted in the valid description, and where it must be reported. The line is given as
// text to search for in the changed description, so the rows stay right when lines are added to or
// taken from the valid one.
struct MalformedCase {
    const char* Name;
    const char* From; // replaced in the valid description...
    const char* To;   // ...by this
    const char* LineOf;  // the reported line is the one holding this text of the result
    const char* Message;
};

class MalformedDescription : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDescription, FailsNamingTheFileLineAndProblem)
{
    const MalformedCase& c = GetParam();
    const String text = Replaced(TestFormText, c.From, c.To);
    // Each case reads into a form of its own, so nothing that a failed reading has already set can
    // reach the next case.
    TTestForm form(nullptr);
    try {
        ReadFormDescription(form, form.Published(), text, "Test.dfm");
        FAIL() << "read without error";
    } catch (const EFormReadError& error) {
        // One problem carries both the line and the message.
        const int line = LineOf(text, c.LineOf);
        // The list is searched, not compared whole: one change can cause further problems.
        // Renaming the object Title to Button, say, makes a duplicate name and also takes away the
        // object of the field Title.
        const auto& problems = error.Problems();
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const TFormReadProblem& problem) {
                                    return problem.Line == line && problem.Message.find(c.Message) != String::npos;
                                }))
            << "expected line " << line << ": " << c.Message << "\ngot:\n" << error.what();
        // The message as a whole must carry the place too, in the form "Test.dfm:12: ", with the
        // file name that was handed to the reader.
        const String located = "Test.dfm:" + std::to_string(line) + ": ";
        EXPECT_NE(String(error.what()).find(located), String::npos) << error.what();
    }
}

// The first rows break the text itself, the later ones name or set something that the form does
// not accept. Faults of an object as a whole are expected at the object's line and not at the
// changed property's: 16 columns of 19 pixels need 304 where 285 are free, and that is reported at
// "object Grid". A field without an object has no line of its own, so it is reported at the
// form's. PropertySetTwice matches two lines, Top and Width, to reach the right control, since
// another may have the same Top.
INSTANTIATE_TEST_SUITE_P(
    Reader, MalformedDescription,
    testing::Values(
        MalformedCase{"MissingColon", "object Button: TButton", "object Button TButton",
                      "object Button TButton", "expected ':'"},
        MalformedCase{"MissingEnd", "  end\nend\n", "  end\n", "", "missing 'end' of object 'TestForm'"},
        MalformedCase{"UnterminatedString", "Caption = 'Test'", "Caption = 'Test", "Caption = 'Test",
                      "unterminated string"},
        MalformedCase{"NulCharacterCode", "'Nov'#225' hra'", "'Nov'#0' hra'", "#0", "is no character"},
        MalformedCase{"UnsupportedValue", "Left = 304", "Left = (304)", "Left = (304)", "unsupported value"},
        MalformedCase{"NumberWithLetters", "Left = 304", "Left = 304px", "Left = 304px", "unsupported number"},
        MalformedCase{"NumberOutOfRange", "Left = 304", "Left = 99999999999", "Left = 9999", "out of range"},
        MalformedCase{"TextAfterEnd", "  end\nend\n", "  end\nend\nstray\n", "stray", "after the final"},
        MalformedCase{"UnknownClass", "object Title: TLabel", "object Title: TMemo", "TMemo",
                      "unknown class TMemo"},
        MalformedCase{"UnknownProperty", "Caption = 'M'", "Captoin = 'M'", "Captoin", "no property 'Captoin'"},
        MalformedCase{"UnknownFontProperty", "Font.Name = 'Arial'", "Font.Nmae = 'Arial'", "Font.Nmae",
                      "TStringGrid has no property 'Font.Nmae'"},
        MalformedCase{"UnknownSetValue", "goRangeSelect, goEditing", "goRangeSelect, goWhatever", "goWhatever",
                      "'goWhatever' is no value of property 'Options'"},
        MalformedCase{"UnknownEnumValue", "Caption = 'Test'", "Caption = 'Test'\n  BorderStyle = bsWavy",
                      "bsWavy", "'bsWavy' is no value"},
        MalformedCase{"WrongValueType", "Width = 81", "Width = '81'", "Width = '81'", "expects a number"},
        MalformedCase{"PropertySetTwice", "Top = 40\n    Width = 81", "Top = 40\n    Top = 41\n    Width = 81",
                      "Top = 41", "set twice"},
        MalformedCase{"UnknownHandler", "OnClick = ButtonClick", "OnClick = ButtonKlick", "ButtonKlick",
                      "no handler 'ButtonKlick'"},
        MalformedCase{"HandlerOfAnotherSignature", "OnClick = ButtonClick", "OnClick = GridMouseDown",
                      "OnClick = GridMouseDown", "does not fit OnClick"},
        MalformedCase{"DuplicateName", "object Title: TLabel", "object Button: TLabel", "object Button: TLabel",
                      "a second object is named 'Button'"},
        MalformedCase{"FieldOfAnotherClass", "object Title: TLabel", "object Title: TButton",
                      "object Title: TButton", "is a TButton, but the field is declared as TLabel"},
        MalformedCase{"FieldWithoutObject", "object Title: TLabel", "object Titel: TLabel", "object TestForm",
                      "field 'Title' (TLabel) has no object"},
        MalformedCase{"OtherFormClass", "object TestForm: TTestForm", "object TestForm: TForm9",
                      "object TestForm", "the description is of class TForm9"},
        MalformedCase{"NestedControl", "    OnClick = ButtonClick\n  end\n",
                      "    OnClick = ButtonClick\n    object Inner: TLabel\n    end\n  end\n", "object Inner",
                      "cannot hold other controls"},
        MalformedCase{"GridTooLargeToShowWhole", "ColCount = 15", "ColCount = 16", "object Grid",
                      "the grid does not scroll"},
        MalformedCase{"FixedCells", "FixedRows = 0", "FixedRows = 1", "object Grid", "fixed rows and columns"},
        MalformedCase{"FocusControlNamesNoControl", "object Title: TLabel",
                      "object Title: TLabel\n    FocusControl = Gird", "object Title",
                      "FocusControl names no control: Gird"},
        MalformedCase{"PositiveFontHeight", "Font.Height = -16", "Font.Height = 16", "Font.Height = 16",
                      "must be negative"}),
    [](const testing::TestParamInfo<MalformedCase>& row) { return String(row.param.Name); });

TEST(FormReaderProblems, EveryProblemIsReportedNotJustTheFirst)
{
    // Both faults keep the number of lines, and LineOf searches the text with both in it. The
    // first is an unknown handler, the second an unknown property, so reading has to go on past a
    // problem of either kind.
    String text = Replaced(TestFormText, "OnClick = ButtonClick", "OnClick = Nothing");
    text = Replaced(text, "Caption = 'M'", "Captoin = 'M'");
    TTestForm form(nullptr);
    try {
        ReadFormDescription(form, form.Published(), text, "Test.dfm");
        FAIL() << "read without error";
    } catch (const EFormReadError& error) {
        // Stops here on any other count, since the next lines index the list. They also fix the
        // order of the problems: the handler's comes first.
        ASSERT_EQ(error.Problems().size(), 2u) << error.what();
        EXPECT_EQ(error.Problems()[0].Line, LineOf(text, "Nothing"));
        EXPECT_EQ(error.Problems()[1].Line, LineOf(text, "Captoin"));
        EXPECT_EQ(error.FileName(), "Test.dfm");
    }
}

// Found by fuzzing: a refused height must not reach Qt, which warns on a negative pixel size.
TEST(FormReaderValues, RefusedValueLeavesThePropertyAsItWas)
{
    TFont font;
    const TDfmProperty height{"Font.Height", {TDfmValue::TKind::Integer, 16, {}, {}}, 3};
    // Held in a local, so that the search's two ends and the iterator it returns belong to the
    // same list.
    const auto properties = TFont::Properties();
    // The table knows the property as "Height", without the "Font." that the description puts
    // before it.
    const auto found = std::find_if(properties.begin(), properties.end(),
                                    [](const TFontProperty& property) { return property.Name == "Height"; });
    ASSERT_NE(found, properties.end());
    EXPECT_THROW(found->Read(font, height), EPropertyError);
    // -11 is the height of a new TFont. The value has to be checked before it is stored: a reader
    // that stored 16 and then threw would fail here.
    EXPECT_EQ(font.Height, -11);
}

TEST(FormReaderStrings, QuotesCodesAndContinuationsJoin)
{
    // Parsing alone needs no registered class, so the made-up TA will do. The value is put
    // together from 'it''s ' with its doubled quote, the code 269 for č, 'e', the code 10 for a
    // line break, and, after the +, 'ok' from the next line.
    const TDfmObject root = ParseFormDescription(
        "object A: TA\n  Caption = 'it''s '#269'e'#10 +\n    'ok'\nend\n", "A.dfm");
    ASSERT_EQ(root.Properties.size(), 1u);
    EXPECT_EQ(root.Properties[0].Value.Text, "it's če\nok");
    EXPECT_EQ(root.Properties[0].Line, 2);
}

} // namespace
