/*
 * Converts colours between text and a packed number whose lowest byte is red. Reading goes through
 * At and ParseHexByte, neither of which can fail, so short or malformed text still gives a colour
 * instead of an error. Only an empty text consults the application's palette.
 */
#include "common/ColourText.h"

#include <QGuiApplication>
#include <QPalette>

namespace common {
namespace {

constexpr int kHexBase = 16;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;
constexpr std::uint32_t kByteMask = 0xFF;

int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return 0;
}

// A position past the end reads as '0', so the short text "#FF" gives 0x000000FF, pure red.
QChar At(const QString& text, qsizetype i) {
    return i < text.size() ? text[i] : QChar(u'0');
}

std::uint32_t WindowColour() {
    const QColor c = QGuiApplication::palette().color(QPalette::Base);
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << kGreenShift) |
           (static_cast<std::uint32_t>(c.blue()) << kBlueShift);
}

}  // namespace

int ParseHexByte(QChar first, QChar second) {
    return kHexBase * HexDigit(first) + HexDigit(second);
}

// "#123456" gives 0x12, 0x34 and 0x56, packed as 0x00563412.
std::uint32_t ColourFromText(const QString& text) {
    if (text.isEmpty()) return WindowColour();
    const auto red = static_cast<std::uint32_t>(ParseHexByte(At(text, 1), At(text, 2)));
    const auto green = static_cast<std::uint32_t>(ParseHexByte(At(text, 3), At(text, 4)));
    const auto blue = static_cast<std::uint32_t>(ParseHexByte(At(text, 5), At(text, 6)));
    return red | (green << kGreenShift) | (blue << kBlueShift);
}

QString ColourToText(std::uint32_t colour) {
    // The width of 2 filled with '0' keeps leading zeros, so 5 becomes "05"; bits above the lowest
    // 24 are dropped.
    return QStringLiteral("#%1%2%3")
        .arg(colour & kByteMask, 2, kHexBase, QChar(u'0'))
        .arg((colour >> kGreenShift) & kByteMask, 2, kHexBase, QChar(u'0'))
        .arg((colour >> kBlueShift) & kByteMask, 2, kHexBase, QChar(u'0'))
        .toUpper();
}

}  // namespace common
