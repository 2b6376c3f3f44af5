#pragma once
// Child processes of user tools: the argument vector exec wants, waiting for a child without
// holding anyone up, and starting a program on its own as a desktop launcher would.
#include <sys/types.h>

#include <QByteArray>
#include <vector>

#include "common/ToolCommand.h"

namespace common {

// The program and its arguments as the NULL-ended array of C strings that exec takes: the program
// in the file-name encoding, each argument as it is, never split or joined.
class CExecArguments {
public:
    explicit CExecArguments(const ToolCommand& command);
    CExecArguments(const CExecArguments&) = delete;
    CExecArguments& operator=(const CExecArguments&) = delete;

    const char* GetProgram() const { return m_words.front().constData(); }
    char* const* GetVector() const { return m_argv.data(); }

private:
    std::vector<QByteArray> m_words;
    std::vector<char*> m_argv;
};

// Waits for the child on a thread of its own, so it never stays a zombie.
void ReapInBackground(pid_t pid);

// Starts the program on its own: no shell, a session of its own, standard input from /dev/null, no
// descriptor of the program's but standard output and error, reaped when it ends. 0, or the error
// number of the failed start. An empty or missing folder leaves the child in the program's folder.
int StartDetached(const ToolCommand& command);

}  // namespace common
