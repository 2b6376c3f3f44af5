#pragma once
// Reads one compared file into its lines: the encoding is classified from the first 1024 bytes,
// the byte-order mark is skipped once, and UTF-16 and UTF-32 lines are turned into UTF-8.
#include "duoscan/CompareLine.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/TextEncoding.h"

namespace duoscan {

// Encoding and mark length of a file from its first bytes; a sample under 2 bytes is "Ansi", so
// that two different one-byte files are not read as one empty UTF-16 unit each.
TextEncoding ClassifySample(const uint8_t* sample, size_t n, int* bomLength);

// Appends the file's lines; returns 0, or the errno of a file that cannot be opened or read (what
// was read stays). Throws EngineOutOfMemory.
int ReadFileLines(const std::string& path, LineList& lines);

}  // namespace duoscan
