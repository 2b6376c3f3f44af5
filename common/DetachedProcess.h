#pragma once
// Starts a program on its own, as a desktop launcher would: no shell, a session of its own,
// standard input from /dev/null, no descriptor of the program's but standard output and error,
// and waited for when it ends, so it never stays a zombie.
#include <sys/types.h>

#include "common/ToolCommand.h"

namespace common {

// 0, or the error number of the failed start. An empty or missing folder leaves the child in the
// program's current folder.
int StartDetached(const ToolCommand& command);

// Waits for the child on a thread of its own, so it never stays a zombie.
void ReapInBackground(pid_t pid);

}  // namespace common
