#pragma once
// How the search opens a file: a seam, so that tests can make a file unopenable.
#include <functional>

namespace sifton {

// A descriptor open for reading, or -1. The file is name in the open folder folderFd, or, when
// folderFd is -1, path.
using FileOpener = std::function<int(int folderFd, const char* name, const char* path)>;

// Read-only and non-blocking, so that a file swapped for a FIFO after the listing cannot hang the
// search; the reader checks that it got a regular file.
int OpenFileForSearch(int folderFd, const char* name, const char* path);

}  // namespace sifton
