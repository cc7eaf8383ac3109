/*
 * Translates the colour and font values of a form description into the types of the program.
 * Constant tables pair the identifiers with their values; AsColor and the font property readers
 * look names up in them. A reader converts the whole value before it assigns, so a value that
 * throws leaves the font unchanged.
 */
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

// Constant-initialised: the control classes of other units read it while they are built.
constexpr TFontProperty FontProperties[] = {
    {"Name", [](TFont& font, const TDfmProperty& property) { font.Name = AsString(property); }},
    {"Height",
     [](TFont& font, const TDfmProperty& property) {
         // The height is checked before it is stored: -11 is taken, while 0 and 11 throw.
         const int height = AsInteger(property);
         // A positive height counts the internal leading, which depends on the font file.
         if (height >= 0)
             throw EPropertyError("Font.Height must be negative: the character height in pixels");
         font.Height = height;
     }},
    {"Color", [](TFont& font, const TDfmProperty& property) { font.Color = AsColor(property); }},
    {"Style",
     [](TFont& font, const TDfmProperty& property) { font.Style = AsEnumSet<TFontStyles>(property, StyleNames); }},
    {"Charset", [](TFont& font, const TDfmProperty& property) { font.Charset = AsEnum(property, CharsetNames); }},
};

} // namespace

TColor AsColor(const TDfmProperty& property)
{
    if (property.Value.Kind == TDfmValue::TKind::Integer) {
        // The limit, 0xFFFFFF, keeps the top byte clear, so a number cannot turn into a system
        // colour such as clBtnFace. The test has to come before the cast, which would make a large
        // unsigned value of -1. In range, 255 is 0x0000FF, clRed, and 16711680 is 0xFF0000,
        // clBlue.
        if (property.Value.Integer < 0 || property.Value.Integer > 0xFFFFFF)
            throw EPropertyError("property '" + property.Name + "' takes a colour from 0 to 16777215");
        return static_cast<TColor>(property.Value.Integer);
    }
    return AsEnum(property, ColorNames);
}

std::span<const TFontProperty> TFont::Properties()
{
    // The span points into a constant table, so it stays valid as long as the program runs.
    return FontProperties;
}
