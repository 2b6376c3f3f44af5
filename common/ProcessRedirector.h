#pragma once
// Runs a user tool as a child process with its standard input on one pipe and its standard output
// and standard error together on another, and reads that pipe on a reader thread of its own. The
// reader touches nothing of the owner: every piece of text (at most REDIRECT_READ_PIECE bytes,
// decoded with one UTF-8 decoder per run), every error text and the end of a run reach the owner's
// On... operations on the user-interface thread, in the order in which they happened. Children are
// never killed and always reaped.
#include <sys/types.h>

#include <QString>
#include <chrono>
#include <memory>
#include <thread>

#include "common/ToolCommand.h"

class QObject;

class CProcessRedirector {
public:
    static constexpr std::chrono::milliseconds REDIRECT_WAIT_PERIOD{100};
    static constexpr size_t REDIRECT_READ_PIECE = 255;
    // How many characters the reader holds for the owner before it waits, and the tool with it.
    static constexpr size_t REDIRECT_QUEUE_LIMIT = 4 * 1024 * 1024;
    static constexpr std::chrono::milliseconds REDIRECT_STOP_TIMEOUT{5000};
    // How long one pass of the event loop hands output to the owner before the window gets its turn.
    static constexpr std::chrono::milliseconds REDIRECT_DRAIN_PASS{10};

    CProcessRedirector();
    // Stops a run without any notification: the owner's part is already gone.
    virtual ~CProcessRedirector();
    CProcessRedirector(const CProcessRedirector&) = delete;
    CProcessRedirector& operator=(const CProcessRedirector&) = delete;

    // Stops a run that is still active, then starts the tool. False when it could not be started:
    // the owner has then been given "Redirect console error: %x\r\n" and the end of the run, and
    // errno holds the system error number.
    bool Open(const ToolCommand& command);
    // Stops the reader, hands the owner what it had read, releases every handle and reports the end
    // of an active run. The child keeps running; it sees end-of-file on its standard input.
    virtual void Close();

    bool IsRunning() const { return m_run != nullptr; }
    // The child of the active run, 0 when none.
    pid_t GetChildProcessId() const;

protected:
    // The owners show an error text as output, after "\r\nError message: ".
    void ShowErrorAsOutput(const QString& text);

    virtual void OnStdOutText(const QString& text);
    virtual void OnStdErrText(const QString& text);
    virtual void OnProcessFinished();

private:
    struct Run;

    // Launches the child and the reader; 0 or the system error number.
    int Start(const ToolCommand& command);
    // The current run's hand-offs, in order; runs on the user-interface thread.
    void Drain();
    void Stop(bool notify);
    void Deliver(const std::shared_ptr<Run>& run, bool notify);

    std::shared_ptr<Run> m_run;
    std::thread m_reader;
    // Receives the reader's posted hand-offs; gone with the redirector, and so are they.
    std::unique_ptr<QObject> m_pump;
};
