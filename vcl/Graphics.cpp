#include "vcl/Graphics.h"

namespace {

constexpr TEnumName<TColor> ColorNames[] = {
    {"clBlack", clBlack},     {"clMaroon", clMaroon},       {"clGreen", clGreen},
    {"clOlive", clOlive},     {"clNavy", clNavy},           {"clPurple", clPurple},
    {"clTeal", clTeal},       {"clGray", clGray},           {"clSilver", clSilver},
    {"clRed", clRed},         {"clLime", clLime},           {"clYellow", clYellow},
    {"clBlue", clBlue},       {"clFuchsia", clFuchsia},     {"clAqua", clAqua},
    {"clWhite", clWhite},     {"clWindow", clWindow},       {"clWindowText", clWindowText},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace}, {"clBtnText", clBtnText},
};

constexpr TEnumName<int> CharsetNames[] = {
    {"ANSI_CHARSET", 0},        {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
    {"EASTEUROPE_CHARSET", 238}, {"RUSSIAN_CHARSET", 204}, {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},   {"BALTIC_CHARSET", 186},   {"OEM_CHARSET", 255},
};

constexpr TEnumName<TFontStyle> StyleNames[] = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
};

} // namespace

TColor AsColor(const TDfmProperty& property)
{
    if (property.Value.Kind == TDfmValue::TKind::Integer) {
        if (property.Value.Integer < 0 || property.Value.Integer > 0xFFFFFF)
            throw EPropertyError("property '" + property.Name + "' takes a colour 0 to $FFFFFF");
        return static_cast<TColor>(property.Value.Integer);
    }
    return AsEnum(property, ColorNames);
}

void TFont::ReadProperty(const TDfmProperty& property, std::string_view name)
{
    if (name == "Name") {
        Name = AsString(property);
    } else if (name == "Height") {
        const int height = AsInteger(property);
        // A positive height counts the internal leading, which depends on the font file.
        if (height >= 0)
            throw EPropertyError("Font.Height must be negative: the character height in pixels");
        Height = height;
    } else if (name == "Color") {
        Color = AsColor(property);
    } else if (name == "Style") {
        Style = AsEnumSet<TFontStyles>(property, StyleNames);
    } else if (name == "Charset") {
        Charset = AsEnum(property, CharsetNames);
    } else {
        throw EPropertyError("TFont has no property '" + String(name) + "'");
    }
}
