#include "common/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace common {
namespace {

constexpr int kFirstInheritedDescriptor = STDERR_FILENO + 1;

// The start-up attributes and descriptor actions, released on every path.
class CDetachedSpawn {
public:
    CDetachedSpawn() {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
    }
    ~CDetachedSpawn() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    CDetachedSpawn(const CDetachedSpawn&) = delete;
    CDetachedSpawn& operator=(const CDetachedSpawn&) = delete;

    int Prepare(const QString& folder) {
        if (int error = posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0))
            return error;
        if (int error = posix_spawn_file_actions_addclosefrom_np(&m_actions, kFirstInheritedDescriptor))
            return error;
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            m_folder = QFile::encodeName(folder);
            if (int error = posix_spawn_file_actions_addchdir_np(&m_actions, m_folder.constData()))
                return error;
        }
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigfillset(&defaults);
        if (int error = posix_spawnattr_setsigmask(&m_attributes, &none)) return error;
        if (int error = posix_spawnattr_setsigdefault(&m_attributes, &defaults)) return error;
        return posix_spawnattr_setflags(&m_attributes,
                                        POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }

    int Spawn(const ToolCommand& command, pid_t& pid) {
        const CExecArguments arguments(command);
        return posix_spawnp(&pid, arguments.GetProgram(), &m_actions, &m_attributes, arguments.GetVector(),
                            environ);
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
    QByteArray m_folder;
};

}  // namespace

CExecArguments::CExecArguments(const ToolCommand& command) {
    m_words.push_back(QFile::encodeName(command.program));
    for (const QString& argument : command.arguments) m_words.push_back(argument.toUtf8());
    for (QByteArray& word : m_words) m_argv.push_back(word.data());
    m_argv.push_back(nullptr);
}

int StartDetached(const ToolCommand& command) {
    if (command.program.isEmpty()) return ENOENT;
    CDetachedSpawn spawn;
    if (int error = spawn.Prepare(command.folder)) return error;
    pid_t pid = 0;
    if (int error = spawn.Spawn(command, pid)) return error;
    ReapInBackground(pid);
    return 0;
}

void ReapInBackground(pid_t pid) {
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is left to the process's end.
    }
}

}  // namespace common
