#pragma once
// Colours written in files as "#RRGGBB"; in memory a colour is 0x00BBGGRR.
#include <QString>
#include <cstdint>

namespace common {

// 16 * first + second; "0"-"9", "A"-"F" and "a"-"f" count, any other character counts 0.
int ParseHexByte(QChar first, QChar second);
// An empty text gives the window background colour; the first character is not examined.
std::uint32_t ColourFromText(const QString& text);
QString ColourToText(std::uint32_t colour);

}  // namespace common
