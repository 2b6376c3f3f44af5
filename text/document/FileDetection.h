#pragma once
// What the open dispatcher learns of a file before it opens it: its encoding with the length of
// its byte-order mark, and whether it looks binary.
#include <QString>
#include <cstdint>

#include "codec/TextEncoding.h"

struct FileDetection {
    bool readable = false;
    std::int32_t encoding = ENCODING_ANSI;
    std::int32_t bomLength = 0;
    // A NUL byte in the sample while no encoding was recognised.
    bool binary = false;
};

// The detector's answer, except that a file whose sample is shorter than 2 bytes (an empty file
// included) counts as Ansi: typing into a new empty file must not make it UTF-16.
FileDetection DetectFileForOpen(const QString& path);
