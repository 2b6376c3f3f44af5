/*
 * Opens name relative to folderFd unless that is negative, else path; the descriptor closes on
 * exec.
 */
#include "sifton/FileOpener.h"

#include <fcntl.h>

namespace sifton {

int OpenFileForSearch(int folderFd, const char* name, const char* path) {
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    return folderFd >= 0 ? ::openat(folderFd, name, flags) : ::open(path, flags);
}

}  // namespace sifton
