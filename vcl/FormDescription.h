// The parsed form description: objects with their properties, as written in a .dfm file.
#pragma once

#include "vcl/System.h"

#include <cstdint>
#include <vector>

struct TDfmValue {
    enum class TKind { Integer, Quoted, Identifier, Set };
    TKind Kind = TKind::Integer;
    int64_t Integer = 0;
    String Text;                // the string's text, or the identifier
    std::vector<String> Items;  // the identifiers of a set
};

struct TDfmProperty {
    String Name; // dotted for a sub-object's property: "Font.Height"
    TDfmValue Value;
    int Line = 0;
};

struct TDfmObject {
    String Name;
    String ClassName;
    int Line = 0;
    std::vector<TDfmProperty> Properties;
    std::vector<TDfmObject> Children;
};

// What went wrong while reading a description, with the line it concerns.
struct TFormReadProblem {
    int Line = 0;
    String Message;
};

// A description that cannot be honoured: names the file and every problem found.
class EFormReadError : public Exception {
public:
    EFormReadError(String fileName, std::vector<TFormReadProblem> problems);
    const String& FileName() const { return fileName_; }
    const std::vector<TFormReadProblem>& Problems() const { return problems_; }

private:
    String fileName_;
    std::vector<TFormReadProblem> problems_;
};

// A property value that does not fit the property; the reader adds the place.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

// Parses the text of a description; throws EFormReadError at the first syntax error.
TDfmObject ParseFormDescription(std::string_view text, const String& fileName);

// Typed access to a value; each throws EPropertyError naming the property when the value
// has another kind.
int AsInteger(const TDfmProperty& property);
// A number of at least 1, or of at least 0.
int AsPositive(const TDfmProperty& property);
int AsNotNegative(const TDfmProperty& property);
bool AsBoolean(const TDfmProperty& property);
const String& AsString(const TDfmProperty& property);
const String& AsIdentifier(const TDfmProperty& property);
const std::vector<String>& AsSet(const TDfmProperty& property);

[[noreturn]] void ThrowUnknownValue(const TDfmProperty& property, std::string_view value);

template <typename Enum>
struct TEnumName {
    std::string_view Name;
    Enum Value;
};

template <typename Enum, std::size_t N>
Enum AsEnum(const TDfmProperty& property, const TEnumName<Enum> (&names)[N])
{
    const String& identifier = AsIdentifier(property);
    for (const auto& name : names)
        if (name.Name == identifier)
            return name.Value;
    ThrowUnknownValue(property, identifier);
}

template <typename Set, typename Enum, std::size_t N>
Set AsEnumSet(const TDfmProperty& property, const TEnumName<Enum> (&names)[N])
{
    Set set;
    for (const String& item : AsSet(property)) {
        const TEnumName<Enum>* found = nullptr;
        for (const auto& name : names)
            if (name.Name == item)
                found = &name;
        if (!found)
            ThrowUnknownValue(property, item);
        set.Include(found->Value);
    }
    return set;
}
