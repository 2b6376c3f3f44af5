#pragma once
// Starting a child process: a session of its own, the default signal handling, and no descriptor
// of the program but the three standard ones it is given, whether or not a descriptor was opened
// close-on-exec (the program may have inherited some that were not). No shell is involved.
#include <spawn.h>
#include <sys/types.h>

#include <QByteArray>

#include "common/ToolCommand.h"

class CSpawnSetup {
public:
    CSpawnSetup();
    ~CSpawnSetup();
    CSpawnSetup(const CSpawnSetup&) = delete;
    CSpawnSetup& operator=(const CSpawnSetup&) = delete;

    // Puts the descriptors at 0, 1 and 2 of the child. 0 or the error number.
    int RedirectStandardStreams(int input, int output, int error);
    // Starts the command in its folder (an empty or unusable folder leaves the child in the
    // program's current folder). 0 or the error number; pid is set on success.
    int Spawn(const ToolCommand& command, pid_t& pid);

private:
    int Prepare(const QString& folder);

    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
    QByteArray m_folder;
};

// A child that nobody else waits for is waited for by a thread of its own, so it never stays a
// zombie.
void ReapLater(pid_t pid);

// Starts the command with the program's standard streams and lets it run on its own. 0 or the
// error number.
int StartDetached(const ToolCommand& command);
