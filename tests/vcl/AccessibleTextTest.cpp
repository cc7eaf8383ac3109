// The units of a text that a screen reader asks for: what lies at, before and after every
// offset, the end of the text and the offsets that stand for it included.
#include "vcl/accessibility/AccessibleText.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

// Chooses which of the three functions a case calls: the unit around the offset, the one before it
// or the one after it.
enum class Where { At, Before, After };

// Start and End delimit the expected unit, with End one past its last position. Where there is no
// such unit, the text is empty and both are the same offset.
struct UnitCase {
    const char* Name;
    QString Text;
    int Offset;
    QAccessible::TextBoundaryType Type;
    Where Side;
    QString Expected;
    int Start, End;
};

void PrintTo(const UnitCase& unit, std::ostream* out)
{
    *out << unit.Name;
}

class TextUnits : public testing::TestWithParam<UnitCase> {};

TEST_P(TextUnits, AnswerWithTheUnitAndItsOffsets)
{
    const UnitCase& unit = GetParam();
    // Offset -2 stands for the caret, so the case that uses it on "ab" has to find "b" at 1 to 2.
    const int caret = 1;
    // No case expects INT_MIN, so a function that leaves either offset unwritten fails the test.
    int start = INT_MIN, end = INT_MIN;
    QString text;
    switch (unit.Side) {
    case Where::At:
        text = TextAtOffset(unit.Text, unit.Offset, caret, unit.Type, &start, &end);
        break;
    case Where::Before:
        text = TextBeforeOffset(unit.Text, unit.Offset, caret, unit.Type, &start, &end);
        break;
    case Where::After:
        text = TextAfterOffset(unit.Text, unit.Offset, caret, unit.Type, &start, &end);
        break;
    }
    EXPECT_EQ(text.toStdString(), unit.Expected.toStdString());
    EXPECT_EQ(start, unit.Start);
    EXPECT_EQ(end, unit.End);
}

constexpr auto Char = QAccessible::CharBoundary;
constexpr auto Word = QAccessible::WordBoundary;
constexpr auto Sentence = QAccessible::SentenceBoundary;
constexpr auto Line = QAccessible::LineBoundary;

// Offset -1 stands for the end of the text: in "ab" it means 2, and the character before it is "b"
// at 1 to 2. At the end there is no character, yet words and sentences answer with the last one.
// Offsets count UTF-16 units, so the surrogate pair after "a" runs from 1 to 3. Values far outside
// are brought to the nearest end, which makes INT_MIN the start and INT_MAX the end.
INSTANTIATE_TEST_SUITE_P(
    Offsets, TextUnits,
    testing::Values(
        UnitCase{"CharInside", "ab", 1, Char, Where::At, "b", 1, 2},
        UnitCase{"CharAtTheEndIsNone", "ab", 2, Char, Where::At, "", 2, 2},
        UnitCase{"CharBeforeTheEnd", "ab", -1, Char, Where::Before, "b", 1, 2},
        UnitCase{"CharAfterTheLast", "ab", 1, Char, Where::After, "", 2, 2},
        UnitCase{"CharAtTheCaret", "ab", -2, Char, Where::At, "b", 1, 2},
        UnitCase{"SurrogatePairIsOneChar", QString::fromUtf8("a\xF0\x9F\x98\x80"), 1, Char, Where::At,
                 QString::fromUtf8("\xF0\x9F\x98\x80"), 1, 3},
        UnitCase{"WordRunsToTheNextWordsStart", "ab cd", 0, Word, Where::At, "ab ", 0, 3},
        UnitCase{"WordAtTheEndIsTheLastWord", "ab cd", 5, Word, Where::At, "cd", 3, 5},
        UnitCase{"WordAtMinusOneIsTheLastWord", "ab", -1, Word, Where::At, "ab", 0, 2},
        UnitCase{"WordBeforeTheEnd", "ab cd", -1, Word, Where::Before, "ab ", 0, 3},
        UnitCase{"WordBeforeTheFirstIsNone", "ab cd", 1, Word, Where::Before, "", 0, 0},
        UnitCase{"WordAfterTheLastIsNone", "ab cd", 4, Word, Where::After, "", 5, 5},
        UnitCase{"SentenceAtTheEnd", "Ab. Cd.", 7, Sentence, Where::At, "Cd.", 4, 7},
        UnitCase{"SentenceAfterTheFirst", "Ab. Cd.", 0, Sentence, Where::After, "Cd.", 4, 7},
        UnitCase{"LineIsTheWholeText", "ab cd", 3, Line, Where::At, "ab cd", 0, 5},
        UnitCase{"NothingBeforeTheOnlyLine", "ab cd", 5, Line, Where::Before, "", 0, 0},
        UnitCase{"EmptyTextHasNoUnit", "", -1, Word, Where::At, "", 0, 0},
        UnitCase{"OffsetFarBelowIsTheStart", "ab", INT_MIN, Char, Where::At, "a", 0, 1},
        UnitCase{"OffsetFarAboveIsTheEnd", "ab", INT_MAX, Word, Where::At, "ab", 0, 2},
        UnitCase{"NoBoundaryIsTheWholeText", "ab cd", 2, QAccessible::NoBoundary, Where::At, "ab cd", 0, 5}),
    [](const testing::TestParamInfo<UnitCase>& param) { return std::string(param.param.Name); });

TEST(TextRange, StaysInsideTheText)
{
    int start = INT_MIN, end = INT_MAX;
    ClampTextRange(3, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    // The start is brought down from 5 to the length 3. The end, 1, then lies before it and is
    // raised to 3, which leaves an empty range at the end of the text.
    start = 5;
    end = 1;
    ClampTextRange(3, start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3) << "an end before the start is the start";
}

} // namespace
