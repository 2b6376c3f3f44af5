#pragma once
// The encodings and line endings a text file can have, with the labels the lists show.
#include <cstddef>
#include <cstdint>

// The number is the position in the file dialog's encoding list and the value workspace files store.
enum TextEncoding : int32_t {
    ENCODING_UTF8 = 0,
    ENCODING_UTF16LE = 1,
    ENCODING_UTF16BE = 2,
    ENCODING_ANSI = 3,
    ENCODING_AUTO = 4,
    ENCODING_UTF32LE = 5,
    ENCODING_UTF32BE = 6,
    ENCODING_SCSU = 7,
    ENCODING_BOCU1 = 8,
    ENCODING_UTF7 = 9,
    ENCODING_UTFEBCDIC = 10
};

// Bytes in one code unit of the encoding's text: 2 for UTF-16, 4 for UTF-32, 1 for byte encodings.
inline constexpr size_t CodeUnitSize(int encoding) {
    switch (encoding) {
        case ENCODING_UTF16LE:
        case ENCODING_UTF16BE:
            return 2;
        case ENCODING_UTF32LE:
        case ENCODING_UTF32BE:
            return 4;
        default:
            return 1;
    }
}

// Equal to the editing component's end-of-line modes.
enum LineEnding : int32_t { LINEENDING_CRLF = 0, LINEENDING_CR = 1, LINEENDING_LF = 2 };

inline constexpr const char* ENCODING_LABEL_UTF8 = "UTF-8";
inline constexpr const char* ENCODING_LABEL_UTF16LE = "Unicode";
inline constexpr const char* ENCODING_LABEL_UTF16BE = "Unicode (Big Endian)";
inline constexpr const char* ENCODING_LABEL_ANSI = "Ansi";
inline constexpr const char* ENCODING_LABEL_AUTO = "Auto";

// The encoding list in the order of its values 0 to 4.
inline constexpr const char* ENCODING_LIST_LABELS[] = {ENCODING_LABEL_UTF8, ENCODING_LABEL_UTF16LE,
                                                       ENCODING_LABEL_UTF16BE, ENCODING_LABEL_ANSI,
                                                       ENCODING_LABEL_AUTO};

inline constexpr const char* LINEENDING_LABEL_CRLF = "Windows (CRLF)";
inline constexpr const char* LINEENDING_LABEL_CR = "Macintosh (CR)";
inline constexpr const char* LINEENDING_LABEL_LF = "Unix (LF)";

// The line-ending list in the order of its values 0 to 2.
inline constexpr const char* LINEENDING_LIST_LABELS[] = {LINEENDING_LABEL_CRLF, LINEENDING_LABEL_CR,
                                                         LINEENDING_LABEL_LF};
