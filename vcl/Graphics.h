// Colours and fonts as the form description gives them.
#pragma once

#include "vcl/FormDescription.h"
#include "vcl/Sets.h"

#include <cstdint>
#include <span>

// 0x00BBGGRR for a fixed colour; a system colour has the top byte set and names a role of
// the desktop's palette.
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                        clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                        clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0,
                        clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                        clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                        clWhite = 0xFFFFFF;
inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clWindow = clSystemColor | 5, clWindowText = clSystemColor | 8,
                        clHighlight = clSystemColor | 13, clHighlightText = clSystemColor | 14,
                        clBtnFace = clSystemColor | 15, clBtnText = clSystemColor | 18;

// A colour identifier (clMaroon) or number.
TColor AsColor(const TDfmProperty& property);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

class TFont;

// A font property, named without the "Font." prefix.
struct TFontProperty {
    std::string_view Name;
    // Throws EPropertyError, leaving the font as it was, when the value does not fit.
    void (*Read)(TFont& font, const TDfmProperty& property);
};

class TFont {
public:
    String Name = "Tahoma";
    // Negative: the character height in pixels, without internal leading.
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style;
    // Accepted for the description's sake: text is Unicode whatever the character set.
    int Charset = 1;

    // The properties a description sets as "Font.Name" and so on.
    static std::span<const TFontProperty> Properties();
};
