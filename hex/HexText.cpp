/*
 * Reads hex digits into a number, and digit pairs into bytes through that same number reader.
 */
#include "hex/HexText.h"

#include <cstring>

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::uint32_t HexTextToNumber(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = DigitValue(c);
        if (digit < 0) break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::size_t HexTextToBytes(std::uint8_t* out, std::string_view text) {
    // Clears text.size() bytes, so whatever follows the returned count in that span is zero.
    std::memset(out, 0, text.size());
    std::size_t count = 0;
    char pair[2];
    int held = 0;
    for (const char c : text) {
        if (c == ' ') continue;
        pair[held++] = c;
        if (held < 2) continue;
        // A pair "0x" counts as a prefix and reads as 0, so "0x1F" gives 00 1F.
        out[count++] = static_cast<std::uint8_t>(HexTextToNumber(std::string_view(pair, 2)) & 0xFF);
        held = 0;
    }
    return count;
}
