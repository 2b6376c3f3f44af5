#include "common/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace {
// Every descriptor from here on is closed in the child.
constexpr int kFirstUnsharedDescriptor = STDERR_FILENO + 1;
}  // namespace

CSpawnSetup::CSpawnSetup() {
    posix_spawn_file_actions_init(&m_actions);
    posix_spawnattr_init(&m_attributes);
}

CSpawnSetup::~CSpawnSetup() {
    posix_spawn_file_actions_destroy(&m_actions);
    posix_spawnattr_destroy(&m_attributes);
}

int CSpawnSetup::RedirectStandardStreams(int input, int output, int error) {
    const int targets[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    const int sources[] = {input, output, error};
    for (int i = 0; i < 3; ++i) {
        if (int failure = posix_spawn_file_actions_adddup2(&m_actions, sources[i], targets[i]))
            return failure;
    }
    return 0;
}

int CSpawnSetup::Prepare(const QString& folder) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        m_folder = QFile::encodeName(folder);
        if (int error = posix_spawn_file_actions_addchdir_np(&m_actions, m_folder.constData())) return error;
    }
    // Last, so that it also closes what the redirections were made from.
    if (int error = posix_spawn_file_actions_addclosefrom_np(&m_actions, kFirstUnsharedDescriptor))
        return error;
    sigset_t none;
    sigemptyset(&none);
    // Signals the program ignores would stay ignored in the child.
    sigset_t inheritedIgnores;
    sigemptyset(&inheritedIgnores);
    for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGHUP, SIGTERM})
        sigaddset(&inheritedIgnores, signal);
    if (int error = posix_spawnattr_setsigmask(&m_attributes, &none)) return error;
    if (int error = posix_spawnattr_setsigdefault(&m_attributes, &inheritedIgnores)) return error;
    // A session of its own stands for a console of its own: no terminal, no process group shared.
    return posix_spawnattr_setflags(&m_attributes,
                                    POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

int CSpawnSetup::Spawn(const ToolCommand& command, pid_t& pid) {
    if (int error = Prepare(command.folder)) return error;
    std::vector<QByteArray> words{QFile::encodeName(command.program)};
    for (const QString& argument : command.arguments) words.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return posix_spawnp(&pid, argv[0], &m_actions, &m_attributes, argv.data(), environ);
}

void ReapLater(pid_t pid) {
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is left to the process's end.
    }
}

int StartDetached(const ToolCommand& command) {
    CSpawnSetup setup;
    pid_t pid = 0;
    if (int error = setup.Spawn(command, pid)) return error;
    ReapLater(pid);
    return 0;
}
