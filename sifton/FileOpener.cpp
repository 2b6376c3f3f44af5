#include "sifton/FileOpener.h"

#include <fcntl.h>

namespace sifton {

int OpenFileForSearch(const char* path) {
    return ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

}  // namespace sifton
