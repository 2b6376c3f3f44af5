#pragma once
// The two readings of hex text that the byte search and the Hex Goto dialog share.
#include <cstdint>
#include <string_view>

// Digits 0-9 and A-F (either case) after an optional "0x", up to the first other character;
// arithmetic modulo 2^32, so digits past the eighth push the first ones out. 0 for an empty text
// or one that starts with no digit.
std::uint32_t HexTextToNumber(std::string_view text);

// Pairs of non-blank characters, spaces skipped, each read with HexTextToNumber and kept to its
// low 8 bits ("0a 1B ff" gives 0A 1B FF, "1G" gives 01, "G1" gives 00); an odd character left at the
// end is dropped. out must hold at least text.size() bytes; returns the number of bytes written.
std::size_t HexTextToBytes(std::uint8_t* out, std::string_view text);
