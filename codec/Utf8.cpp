/*
 * Builds the lead-byte table at compile time, so code running during static initialization can
 * already read it.
 */
#include "codec/Utf8.h"

namespace utf8 {

constinit const std::array<uint8_t, 256> kLeadLength = [] {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 0x80; ++b) table[b] = 1;
    for (int b = 0xC2; b <= 0xDF; ++b) table[b] = 2;
    for (int b = 0xE0; b <= 0xEF; ++b) table[b] = 3;
    for (int b = 0xF0; b <= 0xF4; ++b) table[b] = 4;
    return table;
}();

}  // namespace utf8
