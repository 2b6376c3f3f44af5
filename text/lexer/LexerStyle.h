#pragma once
// One style of a lexer definition: the editing component's style number, its display name and
// its colours.
#include <QString>
#include <cstdint>

// A colour as 0x00BBGGRR, as the editing component and the settings store keep it.
using COLORREF = std::uint32_t;

// The background a style gets when its file names none: the editors' window colour.
inline constexpr COLORREF kWindowColour = 0xFFFFFF;
// The editing component's default style.
inline constexpr int kDefaultStyleNumber = 32;

struct CLexerStyle {
    CLexerStyle() = default;
    CLexerStyle(QString styleName, COLORREF fore, COLORREF back, int number, bool fillToLineEnd)
        : foreground(fore),
          background(back),
          styleNumber(number),
          name(std::move(styleName)),
          eolFilled(fillToLineEnd) {}

    COLORREF foreground = 0;
    COLORREF background = kWindowColour;
    // Kept as the file gives it; only 0 to 255 ever reach the editor.
    int styleNumber = kDefaultStyleNumber;
    QString name = QStringLiteral("Default");
    // The background reaches the right edge of the line.
    bool eolFilled = false;
};
