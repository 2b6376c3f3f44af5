#pragma once
// The one way an errno becomes text for a message. No Qt in it, and safe on any thread.
#include <string>

namespace platform {

// The system's text for an errno value ("No space left on device").
std::string ErrorText(int error);

}  // namespace platform
