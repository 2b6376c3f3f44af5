#pragma once
// How the search opens a file: a seam, so that tests can make a file unopenable.
#include <functional>

namespace sifton {

// A descriptor open for reading, or -1.
using FileOpener = std::function<int(const char* path)>;

// Read-only and non-blocking, so that a file swapped for a FIFO after the listing cannot hang the
// search; the reader checks that it got a regular file.
int OpenFileForSearch(const char* path);

}  // namespace sifton
