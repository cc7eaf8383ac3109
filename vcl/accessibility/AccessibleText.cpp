#include "vcl/accessibility/AccessibleText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

// The offsets where the units of a type begin, from 0, and the text's length after them. A
// word runs from its start to the next word's start, as the screen readers' word-start unit
// does, so that moving by words never lands on a space. A line edit's text is one line.
std::vector<int> UnitStarts(const QString& text, QAccessible::TextBoundaryType type)
{
    const int length = static_cast<int>(text.size());
    std::vector<int> starts{0};
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::CharBoundary:
        finderType = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    default: // a line, a paragraph, or no boundary: the whole text
        if (length > 0)
            starts.push_back(length);
        return starts;
    }
    QTextBoundaryFinder finder(finderType, text);
    // Each step moves forward and the last one returns -1: at most length + 1 steps.
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        const bool start = finderType != QTextBoundaryFinder::Word ||
                           (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem);
        if (next == length || start)
            starts.push_back(static_cast<int>(next));
    }
    if (starts.back() != length)
        starts.push_back(length);
    return starts;
}

// The offset that -1 and -2 stand for, kept inside the text.
int ResolveOffset(int offset, int caret, int length)
{
    if (offset == -1)
        offset = length;
    else if (offset == -2)
        offset = caret;
    return std::clamp(offset, 0, length);
}

// Which unit holds offset: the index of its start in starts. The end of the text belongs to the
// last unit, but for characters, where it is past the last one.
std::size_t UnitAt(const std::vector<int>& starts, int offset, QAccessible::TextBoundaryType type)
{
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    std::size_t unit = static_cast<std::size_t>(after - starts.begin()) - 1;
    if (unit + 1 == starts.size() && unit > 0 && type != QAccessible::CharBoundary)
        --unit;
    return unit;
}

// Unit index of starts, or nothing at offset when there is no such unit.
QString Unit(const QString& text, const std::vector<int>& starts, std::ptrdiff_t unit, int nothingAt,
             int* startOffset, int* endOffset)
{
    if (unit < 0 || static_cast<std::size_t>(unit) + 1 >= starts.size()) {
        *startOffset = *endOffset = nothingAt;
        return {};
    }
    *startOffset = starts[static_cast<std::size_t>(unit)];
    *endOffset = starts[static_cast<std::size_t>(unit) + 1];
    return text.mid(*startOffset, *endOffset - *startOffset);
}

} // namespace

void ClampTextRange(int length, int& startOffset, int& endOffset)
{
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, startOffset, length);
}

namespace {

enum class Side { Before = -1, At = 0, After = 1 };

// The unit on this side of the one that holds offset.
QString UnitBeside(const QString& text, int offset, int caret, QAccessible::TextBoundaryType type, Side side,
                   int* startOffset, int* endOffset)
{
    const int length = static_cast<int>(text.size());
    const int at = ResolveOffset(offset, caret, length);
    const std::vector<int> starts = UnitStarts(text, type);
    const int nothingAt = side == Side::Before ? 0 : side == Side::After ? length : at;
    return Unit(text, starts, static_cast<std::ptrdiff_t>(UnitAt(starts, at, type)) + static_cast<int>(side),
                nothingAt, startOffset, endOffset);
}

} // namespace

QString TextAtOffset(const QString& text, int offset, int caret, QAccessible::TextBoundaryType type,
                     int* startOffset, int* endOffset)
{
    return UnitBeside(text, offset, caret, type, Side::At, startOffset, endOffset);
}

QString TextBeforeOffset(const QString& text, int offset, int caret, QAccessible::TextBoundaryType type,
                         int* startOffset, int* endOffset)
{
    return UnitBeside(text, offset, caret, type, Side::Before, startOffset, endOffset);
}

QString TextAfterOffset(const QString& text, int offset, int caret, QAccessible::TextBoundaryType type,
                        int* startOffset, int* endOffset)
{
    return UnitBeside(text, offset, caret, type, Side::After, startOffset, endOffset);
}

QString OneLineText::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                  int* endOffset) const
{
    return TextAtOffset(text(0, characterCount()), offset, cursorPosition(), type, startOffset, endOffset);
}

QString OneLineText::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                      int* endOffset) const
{
    return TextBeforeOffset(text(0, characterCount()), offset, cursorPosition(), type, startOffset, endOffset);
}

QString OneLineText::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                     int* endOffset) const
{
    return TextAfterOffset(text(0, characterCount()), offset, cursorPosition(), type, startOffset, endOffset);
}

QRect TextRangeRect(const QAccessibleTextInterface& text, int startOffset, int endOffset)
{
    const int length = text.characterCount();
    if (endOffset == -1)
        endOffset = length;
    ClampTextRange(length, startOffset, endOffset);
    if (startOffset == endOffset)
        return {};
    // On one line, the range lies between its first character and its last.
    return text.characterRect(startOffset) | text.characterRect(endOffset - 1);
}
