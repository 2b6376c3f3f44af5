#pragma once
// The byte-order marks the converters write and recognise at the start of a file.
#include <string_view>

#include "codec/TextEncoding.h"

// The mark of an encoding the converters read as Unicode; empty for the others.
inline std::string_view ByteOrderMarkOf(int encoding) {
    using namespace std::string_view_literals;
    switch (encoding) {
        case ENCODING_UTF8:
            return "\xEF\xBB\xBF"sv;
        case ENCODING_UTF16LE:
            return "\xFF\xFE"sv;
        case ENCODING_UTF16BE:
            return "\xFE\xFF"sv;
        case ENCODING_UTF32LE:
            return "\xFF\xFE\x00\x00"sv;
        case ENCODING_UTF32BE:
            return "\x00\x00\xFE\xFF"sv;
        default:
            return {};
    }
}
