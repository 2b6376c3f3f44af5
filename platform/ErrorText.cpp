/*
 * Copies the text that strerror_r returns, not necessarily kept in buffer.
 */
#include "platform/ErrorText.h"

#include <cstring>

namespace platform {

std::string ErrorText(int error) {
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof(buffer));
}

}  // namespace platform
