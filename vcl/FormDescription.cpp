// Reads the classic text form format:
//
//   object Form2: TForm2
//     Caption = 'Nov'#225' hra'
//     Font.Height = -11
//     Options = [goVertLine, goHorzLine]
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
#include "vcl/FormDescription.h"

#include <cctype>
#include <limits>

namespace {

// Deeper nesting than any real form has; the limit keeps hostile input off the stack.
constexpr int MaxNesting = 32;

bool IsIdentifierStart(char c)
{
    // The cast matters for bytes of 0x80 and above: where char is signed they are negative, and
    // isalpha is undefined for such values.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Splits a code point into six-bit groups behind a lead byte that tells the length. 225 (0xE1)
// takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x21 give C3 A1. The range is not checked here;
// ParseString refuses zero, surrogates and values past 0x10FFFF before calling.
void AppendUtf8(String& out, uint32_t codePoint)
{
    auto byte = [&out](uint32_t value) { out.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                           : (lead >> 3) == 0x1E ? 4 : 0;
        // Length 0 means a stray continuation byte or a lead byte that fits no pattern. The second
        // test keeps the inner loop inside the text when a sequence is cut short.
        if (length == 0 || i + length > text.size())
            return false;
        // The mask drops the length bits of the lead byte: 0x7F >> 2 is 0x1F for two bytes, 0x7F
        // >> 3 is 0x0F for three.
        uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to
        // 0, below 0x80, so it is refused as overlong.
        static constexpr uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < Smallest[length] || codePoint > 0x10FFFF
            || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// A recursive descent parser with one cursor, pos_, and the line it stands on, line_. Each method
// starts at the cursor and leaves it just past what it read. The first problem throws, so nothing
// has to recover from a half-read object.
class Parser {
public:
    Parser(std::string_view text, const String& fileName) : text_(text), fileName_(fileName) {}

    TDfmObject ParseRoot()
    {
        SkipSpace();
        TDfmObject root = ParseObject(1);
        SkipSpace();
        if (!AtEnd())
            Fail("text after the final 'end'");
        return root;
    }

private:
    [[noreturn]] void Fail(const String& message) const
    {
        // Reports the line of the cursor, not the start of the construct: a missing 'end' is told
        // at the line where the text runs out.
        throw EFormReadError(fileName_, {{line_, message}});
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches no character the callers look for, so their scanning loops stop
    // there without a bounds check of their own.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    void SkipSpace()
    {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek()))) {
            // Newlines are passed only here, which is what keeps line_ right. Code that steps over
            // one by another way must count it too.
            if (Peek() == '\n')
                ++line_;
            ++pos_;
        }
    }

    // Spaces and tabs only: a value must end on its line.
    void SkipBlanks()
    {
        // Taking '\r' as a blank lets lines that end in CR LF pass EndOfLine.
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r')
            ++pos_;
    }

    String Identifier(const char* what)
    {
        if (!IsIdentifierStart(Peek()))
            Fail(String("expected ") + what);
        const std::size_t start = pos_;
        while (IsIdentifierChar(Peek()))
            ++pos_;
        return String(text_.substr(start, pos_ - start));
    }

    void Expect(char c, const String& what)
    {
        if (Peek() != c)
            Fail("expected " + what);
        ++pos_;
    }

    TDfmObject ParseObject(int depth)
    {
        // The root has depth 1, so 32 levels are read and the 33rd fails before it recurses
        // further.
        if (depth > MaxNesting)
            Fail("objects nested too deeply");
        TDfmObject object;
        object.Line = line_;
        if (Identifier("'object'") != "object")
            Fail("expected 'object'");
        SkipBlanks();
        object.Name = Identifier("an object name");
        SkipBlanks();
        Expect(':', "':' and a class name after the object name");
        SkipBlanks();
        object.ClassName = Identifier("a class name");
        EndOfLine();

        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail("missing 'end' of object '" + object.Name + "'");
            // Taken before the property is read, because a string continued with '+' moves line_
            // on; the property keeps the line of its name.
            const int line = line_;
            const std::size_t start = pos_;
            String word = Identifier("a property, 'object' or 'end'");
            if (word == "end") {
                EndOfLine();
                return object;
            }
            if (word == "object") {
                // Goes back so that ParseObject can read the word 'object' itself. No newline lies
                // between, so line_ needs no correction.
                pos_ = start;
                object.Children.push_back(ParseObject(depth + 1));
                continue;
            }
            // Properties stay in the order of the text, and one that is given twice is kept twice.
            object.Properties.push_back(ParseProperty(std::move(word), line));
        }
    }

    TDfmProperty ParseProperty(String name, int line)
    {
        TDfmProperty property;
        property.Line = line;
        while (Peek() == '.') {
            ++pos_;
            // The parts are joined into one flat name, such as "Font.Height"; no blanks may stand
            // around the dot.
            name += '.' + Identifier("a property name after '.'");
        }
        property.Name = std::move(name);
        SkipBlanks();
        Expect('=', "'=' after property '" + property.Name + "'");
        SkipBlanks();
        property.Value = ParseValue();
        EndOfLine();
        return property;
    }

    void EndOfLine()
    {
        SkipBlanks();
        // The newline is left for SkipSpace to count. The end of the text serves as well, so the
        // last 'end' needs no newline after it.
        if (!AtEnd() && Peek() != '\n')
            Fail("unexpected text at the end of the line");
    }

    TDfmValue ParseValue()
    {
        TDfmValue value;
        // The first character alone decides the kind, and only the field of that kind is filled;
        // the others keep their defaults.
        const char c = Peek();
        if (c == '-' || IsDigit(c)) {
            value.Kind = TDfmValue::TKind::Integer;
            value.Integer = ParseInteger();
        } else if (c == '\'' || c == '#') {
            value.Kind = TDfmValue::TKind::Quoted;
            value.Text = ParseString();
        } else if (IsIdentifierStart(c)) {
            value.Kind = TDfmValue::TKind::Identifier;
            value.Text = Identifier("a value");
        } else if (c == '[') {
            value.Kind = TDfmValue::TKind::Set;
            value.Items = ParseSet();
        } else {
            Fail("unsupported value: expected a number, a string, an identifier or a set");
        }
        return value;
    }

    int64_t ParseInteger()
    {
        const bool negative = Peek() == '-';
        if (negative)
            ++pos_;
        if (!IsDigit(Peek()))
            Fail("expected digits");
        int64_t magnitude = 0;
        while (IsDigit(Peek())) {
            magnitude = magnitude * 10 + (Peek() - '0');
            // Lets 2147483648 through for now, since -2147483648 is valid; without a minus sign
            // the check after the loop refuses it. Testing after each digit also keeps a long row
            // of digits from overflowing the 64-bit sum.
            if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1)
                Fail("number out of range");
            ++pos_;
        }
        // Stops at the '.' of 1.5 or the 'x' of 0x10, so that the message speaks of the number and
        // not of stray text after it.
        if (IsIdentifierChar(Peek()) || Peek() == '.')
            Fail("unsupported number: only whole decimal numbers are read");
        const int64_t result = negative ? -magnitude : magnitude;
        if (result > std::numeric_limits<int32_t>::max())
            Fail("number out of range");
        return result;
    }

    // Quoted runs ('' stands for one quote) and #nnn character codes, joined; a '+' at the end
    // of a line continues the string on the next.
    String ParseString()
    {
        String text;
        // Each round adds one piece: 'Nov'#225' hra' gives the run "Nov", then the two bytes of
        // code 225, then " hra". Anything that starts no piece ends the string and is left for
        // EndOfLine to judge.
        for (;;) {
            if (Peek() == '\'') {
                ++pos_;
                String run;
                for (;;) {
                    if (AtEnd() || Peek() == '\n')
                        Fail("unterminated string");
                    if (Peek() == '\'') {
                        // A quote followed by another is text, a single one ends the run: 'it''s'
                        // gives it's, and '' alone gives an empty run.
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                            run += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    run += Peek();
                    ++pos_;
                }
                // Checked once the run is complete, as bytes are copied one at a time and a
                // character may take several. Each run must be valid by itself, so a character
                // cannot be split between two runs.
                if (!IsValidUtf8(run))
                    Fail("string is not valid UTF-8");
                text += run;
            } else if (Peek() == '#') {
                ++pos_;
                if (!IsDigit(Peek()))
                    Fail("expected a character code after '#'");
                uint32_t code = 0;
                while (IsDigit(Peek())) {
                    code = code * 10 + static_cast<uint32_t>(Peek() - '0');
                    // Checked at each digit, so code cannot grow enough to wrap around its 32
                    // bits.
                    if (code > 0x10FFFF)
                        Fail("character code out of range");
                    ++pos_;
                }
                // Surrogates have no UTF-8 form, so a character written as a pair of UTF-16 codes
                // is refused at its first half.
                if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                    Fail("character code " + std::to_string(code) + " is no character");
                AppendUtf8(text, code);
            } else {
                break;
            }
            if (Peek() == ' ' || Peek() == '\t') {
                SkipBlanks();
                if (Peek() == '+') {
                    ++pos_;
                    // Crosses the line end and counts it. A string must follow, so a '+' cannot
                    // end the value.
                    SkipSpace();
                    if (Peek() != '\'' && Peek() != '#')
                        Fail("expected a string after '+'");
                }
            }
        }
        return text;
    }

    std::vector<String> ParseSet()
    {
        Expect('[', "'['");
        std::vector<String> items;
        SkipBlanks();
        // The empty set is taken here because the loop below demands an element after '[' and
        // after each comma: [] is read, [a,] fails.
        if (Peek() == ']') {
            ++pos_;
            return items;
        }
        for (;;) {
            SkipBlanks();
            items.push_back(Identifier("a set element"));
            SkipBlanks();
            if (Peek() == ']') {
                ++pos_;
                return items;
            }
            Expect(',', "',' or ']' in a set");
        }
    }

    // Neither the text nor the file name is copied, so both must outlive the parser. The objects
    // it returns hold their own strings.
    std::string_view text_;
    const String& fileName_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Gives one "file:line: message" per problem, with a newline between them but none at the end.
String JoinProblems(const String& fileName, const std::vector<TFormReadProblem>& problems)
{
    String message;
    for (const TFormReadProblem& problem : problems) {
        if (!message.empty())
            message += '\n';
        message += fileName + ':' + std::to_string(problem.Line) + ": " + problem.Message;
    }
    return message;
}

[[noreturn]] void ThrowWrongKind(const TDfmProperty& property, const char* expected)
{
    throw EPropertyError("property '" + property.Name + "' expects " + expected);
}

} // namespace

EFormReadError::EFormReadError(String fileName, std::vector<TFormReadProblem> problems)
    : Exception(JoinProblems(fileName, problems)),
      fileName_(std::move(fileName)),
      problems_(std::move(problems))
{
}

TDfmObject ParseFormDescription(std::string_view text, const String& fileName)
{
    return Parser(text, fileName).ParseRoot();
}

int AsInteger(const TDfmProperty& property)
{
    if (property.Value.Kind != TDfmValue::TKind::Integer)
        ThrowWrongKind(property, "a number");
    // The cast loses nothing for parsed values, as ParseInteger keeps them within 32 bits.
    return static_cast<int>(property.Value.Integer);
}

int AsPositive(const TDfmProperty& property)
{
    const int value = AsInteger(property);
    if (value < 1)
        throw EPropertyError("property '" + property.Name + "' must be at least 1");
    return value;
}

int AsNotNegative(const TDfmProperty& property)
{
    const int value = AsInteger(property);
    if (value < 0)
        throw EPropertyError("property '" + property.Name + "' must not be negative");
    return value;
}

bool AsBoolean(const TDfmProperty& property)
{
    // Names are compared exactly: true in lower case is an unknown value, and a quoted 'True'
    // fails earlier as the wrong kind.
    static constexpr TEnumName<bool> Names[] = {{"True", true}, {"False", false}};
    return AsEnum(property, Names);
}

const String& AsString(const TDfmProperty& property)
{
    if (property.Value.Kind != TDfmValue::TKind::Quoted)
        ThrowWrongKind(property, "a string");
    // Refers into the property, as AsIdentifier and AsSet do, so the result is valid only while
    // the property lives unchanged.
    return property.Value.Text;
}

const String& AsIdentifier(const TDfmProperty& property)
{
    if (property.Value.Kind != TDfmValue::TKind::Identifier)
        ThrowWrongKind(property, "an identifier");
    return property.Value.Text;
}

const std::vector<String>& AsSet(const TDfmProperty& property)
{
    if (property.Value.Kind != TDfmValue::TKind::Set)
        ThrowWrongKind(property, "a set");
    return property.Value.Items;
}

// Must throw on every path: AsEnum ends with this call and returns nothing after it.
void ThrowUnknownValue(const TDfmProperty& property, std::string_view value)
{
    throw EPropertyError("'" + String(value) + "' is no value of property '" + property.Name + "'");
}
