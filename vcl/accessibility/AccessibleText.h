// What the Text interface of a screen reader answers of a plain, one-line text: its ranges,
// and the units (characters, words, sentences, the line) at, before and after an offset. Every
// answer takes time in proportion to the text at most, whatever the offsets asked for.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

// Keeps a range inside a text of this length, its end not before its start.
void ClampTextRange(int length, int& startOffset, int& endOffset);

// The unit of this type at, before or after offset in text, with its offsets in *startOffset
// and *endOffset. Offset -1 stands for the end of the text, and -2 for caret. Where there is no
// such unit, the text is empty and both offsets are the nearest offset in the text.
QString TextAtOffset(const QString& text, int offset, int caret, QAccessible::TextBoundaryType type,
                     int* startOffset, int* endOffset);
QString TextBeforeOffset(const QString& text, int offset, int caret, QAccessible::TextBoundaryType type,
                         int* startOffset, int* endOffset);
QString TextAfterOffset(const QString& text, int offset, int caret, QAccessible::TextBoundaryType type,
                        int* startOffset, int* endOffset);

// The Text interface of a one-line text: its units come from the functions above, read from
// the text and the caret that the interface itself gives.
class OneLineText : public QAccessibleTextInterface {
public:
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const final;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const final;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const final;
};

// The screen rectangle that holds the characters of one line from startOffset to endOffset
// (-1: the end), both kept inside the text; empty for an empty range.
QRect TextRangeRect(const QAccessibleTextInterface& text, int startOffset, int endOffset);
