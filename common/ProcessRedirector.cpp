#include "common/ProcessRedirector.h"

#include "codec/Utf8.h"
#include "common/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <utility>

namespace {
const QString kConsoleErrorFormat = QStringLiteral("Redirect console error: %1\r\n");
const QString kReadErrorText = QStringLiteral("Read stdout pipe error\r\n");
const QString kDeadReaderText = QStringLiteral("The redir thread is dead\r\n");
const QString kErrorMessagePrefix = QStringLiteral("\r\nError message: ");
constexpr int kHexBase = 16;

// Where the reader's requests to drain its events arrive, on the user-interface thread. A request
// is posted by name and carries nothing the reader wrote, so every byte handed over passes the
// events' lock (which ThreadSanitizer sees; it does not see the hand-off inside the Qt library).
class CRedirectorPump : public QObject {
    Q_OBJECT

public:
    explicit CRedirectorPump(std::function<void()> drain) : m_drain(std::move(drain)) {}
    Q_INVOKABLE void Drain() { m_drain(); }

private:
    std::function<void()> m_drain;
};

// A file descriptor that closes itself.
class CFileHandle {
public:
    CFileHandle() = default;
    explicit CFileHandle(int fd) : m_fd(fd) {}
    ~CFileHandle() { Reset(); }
    CFileHandle(CFileHandle&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CFileHandle& operator=(CFileHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void Reset() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// UTF-8 that arrives in pieces: a character cut at the end of a piece waits for the next one.
class CUtf8PieceDecoder {
public:
    QString Decode(const char* data, size_t size) {
        m_pending.append(data, static_cast<qsizetype>(size));
        const auto complete = static_cast<qsizetype>(
            utf8::CompleteLength(m_pending.constData(), static_cast<size_t>(m_pending.size())));
        QString text = QString::fromUtf8(m_pending.constData(), complete);
        m_pending.remove(0, complete);
        return text;
    }
    // The end of the run: a character still cut shows as a replacement character.
    QString Flush() { return QString::fromUtf8(std::exchange(m_pending, {})); }

private:
    QByteArray m_pending;
};

struct LaunchedChild {
    pid_t pid = 0;
    CFileHandle stdoutRead;
    CFileHandle stdinWrite;
};

// 0 or the error number. The program keeps only its own ends of the pipes, so the output pipe
// ends when the child and everything it started have ended.
int LaunchChild(const ToolCommand& command, LaunchedChild& child) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return errno;
    CFileHandle outRead(out[0]), outWrite(out[1]);
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0) return errno;
    CFileHandle inRead(in[0]), inWrite(in[1]);
    if (fcntl(outRead.Get(), F_SETFL, O_NONBLOCK) != 0) return errno;

    CSpawnSetup setup;
    if (int error = setup.RedirectStandardStreams(inRead.Get(), outWrite.Get(), outWrite.Get())) return error;
    pid_t pid = 0;
    if (int error = setup.Spawn(command, pid)) return error;
    child.pid = pid;
    child.stdoutRead = std::move(outRead);
    child.stdinWrite = std::move(inWrite);
    return 0;
}

}  // namespace

// What the user-interface thread and the reader share. The reader only reads the pipe, waits on the
// stop event and hands events over; only the user-interface thread closes the standard input.
struct CProcessRedirector::Run {
    enum class Kind { Text, Error, End };
    struct Event {
        Kind kind;
        QString text;
    };
    // ReadOutput's results.
    enum { kReadFailed = -1, kPipeEnded = 0, kPipeOpen = 1 };

    // The reader thread.
    void Read() {
        CUtf8PieceDecoder decoder;
        if (ReadOutput(decoder) == kPipeOpen) Follow(decoder);
        if (QString rest = decoder.Flush(); !rest.isEmpty()) Hand(Kind::Text, std::move(rest));
        if (!stopRequested) Hand(Kind::End, {});
        if (!reaped) ReapLater(child);
        {
            std::lock_guard guard(lock);
            readerDone = true;
        }
        readerEnded.notify_all();
    }

    // Waits for output, the child's end or the stop event, whichever comes first.
    void Follow(CUtf8PieceDecoder& decoder) {
        for (;;) {
            pollfd waits[] = {{stdoutRead.Get(), POLLIN, 0}, {stopEvent.Get(), POLLIN, 0}};
            const int ready = ::poll(waits, 2, static_cast<int>(REDIRECT_WAIT_PERIOD.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0 || stopRequested) return;
            if (ChildEnded()) {
                ReadOutput(decoder);
                return;
            }
            if (ReadOutput(decoder) != kPipeOpen) return;
        }
    }

    // Reads what the pipe holds, piece by piece.
    int ReadOutput(CUtf8PieceDecoder& decoder) {
        char piece[REDIRECT_READ_PIECE];
        while (!stopRequested) {
            const ssize_t got = ::read(stdoutRead.Get(), piece, sizeof piece);
            if (got > 0) {
                if (QString text = decoder.Decode(piece, static_cast<size_t>(got)); !text.isEmpty())
                    Hand(Kind::Text, std::move(text));
                continue;
            }
            if (got == 0) return kPipeEnded;
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return kPipeOpen;
            Hand(Kind::Error, kReadErrorText);
            return kReadFailed;
        }
        return kPipeOpen;
    }

    bool ChildEnded() {
        const pid_t result = waitpid(child, nullptr, WNOHANG);
        // ECHILD: somebody else has waited for it already.
        reaped = result == child || (result < 0 && errno == ECHILD);
        return reaped;
    }

    // A tool that writes faster than the owner shows waits here, and then in its full pipe, instead
    // of filling the memory.
    void Hand(Kind kind, QString text) {
        std::unique_lock guard(lock);
        roomFreed.wait(guard, [this] { return queued < REDIRECT_QUEUE_LIMIT || stopRequested; });
        queued += static_cast<size_t>(text.size());
        events.push_back({kind, std::move(text)});
        if (drainPosted || !pump) return;
        drainPosted = true;
        PostDrainLocked();
    }

    // A drain that ran out of time comes back after the events that wait meanwhile.
    void PostDrainAgain() {
        std::lock_guard guard(lock);
        if (pump) PostDrainLocked();
    }

    void PostDrainLocked() { QMetaObject::invokeMethod(pump, "Drain", Qt::QueuedConnection); }

    // Returns an event taken too late for its pass to the front of the queue.
    void PutBack(Event event) {
        std::lock_guard guard(lock);
        queued += static_cast<size_t>(event.text.size());
        events.push_front(std::move(event));
    }

    // Takes the next event; false when none is waiting.
    bool Take(Event& event) {
        std::lock_guard guard(lock);
        if (events.empty()) {
            drainPosted = false;
            return false;
        }
        event = std::move(events.front());
        events.pop_front();
        queued -= static_cast<size_t>(event.text.size());
        roomFreed.notify_one();
        return true;
    }

    // Wakes a reader that waits for room, so that it sees the stop.
    void RequestStop() {
        {
            // Under the lock, so a reader between its check and its wait cannot miss the wake-up.
            std::lock_guard guard(lock);
            stopRequested = true;
        }
        roomFreed.notify_all();
        const std::uint64_t signal = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopEvent.Get(), &signal, sizeof signal);
    }

    pid_t child = 0;
    CFileHandle stdoutRead;
    CFileHandle stdinWrite;
    CFileHandle stopEvent;
    std::atomic<bool> stopRequested{false};
    // The reader's own: whether it has waited for the child, or must leave that to a reaper.
    bool reaped = false;

    std::mutex lock;
    std::deque<Event> events;
    // The characters of the texts in events.
    size_t queued = 0;
    std::condition_variable roomFreed;
    bool drainPosted = false;
    // Where hand-offs are posted; null once the owner has let the run go.
    QObject* pump = nullptr;
    bool readerDone = false;
    std::condition_variable readerEnded;
};

CProcessRedirector::CProcessRedirector() : m_pump(std::make_unique<CRedirectorPump>([this] { Drain(); })) {}

CProcessRedirector::~CProcessRedirector() {
    Stop(false);
}

bool CProcessRedirector::Open(const ToolCommand& command) {
    Close();
    const int error = Start(command);
    if (error == 0) return true;
    OnStdErrText(kConsoleErrorFormat.arg(error, 0, kHexBase));
    OnProcessFinished();
    errno = error;
    return false;
}

int CProcessRedirector::Start(const ToolCommand& command) {
    auto run = std::make_shared<Run>();
    run->stopEvent = CFileHandle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!run->stopEvent) return errno;
    LaunchedChild child;
    if (int error = LaunchChild(command, child)) return error;
    run->child = child.pid;
    run->stdoutRead = std::move(child.stdoutRead);
    run->stdinWrite = std::move(child.stdinWrite);
    run->pump = m_pump.get();
    try {
        m_reader = std::thread([run] { run->Read(); });
    } catch (const std::system_error& failure) {
        ReapLater(run->child);
        return failure.code().value();
    }
    m_run = std::move(run);
    return 0;
}

void CProcessRedirector::Close() {
    Stop(true);
}

pid_t CProcessRedirector::GetChildProcessId() const {
    return m_run ? m_run->child : 0;
}

void CProcessRedirector::Stop(bool notify) {
    std::shared_ptr<Run> run = std::move(m_run);
    if (!run) return;
    run->RequestStop();
    bool ended = false;
    {
        std::unique_lock guard(run->lock);
        ended = run->readerEnded.wait_for(guard, REDIRECT_STOP_TIMEOUT, [&run] { return run->readerDone; });
    }
    if (ended) {
        m_reader.join();
    } else {
        // It cannot be killed safely; it keeps the shared state alive and posts nothing more.
        if (notify) OnStdErrText(kDeadReaderText);
        m_reader.detach();
    }
    run->stdinWrite.Reset();
    Deliver(run, notify);
    if (notify) OnProcessFinished();
}

// Hands the owner what the reader had read before it stopped, then lets the run go.
void CProcessRedirector::Deliver(const std::shared_ptr<Run>& run, bool notify) {
    Run::Event event;
    for (;;) {
        {
            std::lock_guard guard(run->lock);
            if (run->events.empty() || !notify) {
                run->events.clear();
                run->pump = nullptr;
                return;
            }
            event = std::move(run->events.front());
            run->events.pop_front();
        }
        if (event.kind == Run::Kind::Text) OnStdOutText(event.text);
        if (event.kind == Run::Kind::Error) OnStdErrText(event.text);
    }
}

// A tool that writes faster than its owner shows must not hold the user-interface thread: a pass
// hands over what fits in its time and leaves the rest to the next one. A request of an earlier run
// finds the current one (or none): it delivers nothing out of turn.
void CProcessRedirector::Drain() {
    const std::shared_ptr<Run> run = m_run;
    QElapsedTimer pass;
    pass.start();
    Run::Event event;
    while (run && run == m_run && run->Take(event)) {
        if (pass.hasExpired(REDIRECT_DRAIN_PASS.count())) {
            run->PutBack(std::move(event));
            run->PostDrainAgain();
            return;
        }
        switch (event.kind) {
            case Run::Kind::Text:
                OnStdOutText(event.text);
                break;
            case Run::Kind::Error:
                OnStdErrText(event.text);
                break;
            case Run::Kind::End:
                Close();
                return;
        }
    }
}

void CProcessRedirector::ShowErrorAsOutput(const QString& text) {
    OnStdOutText(kErrorMessagePrefix);
    OnStdOutText(text);
}

void CProcessRedirector::OnStdOutText(const QString&) {}

void CProcessRedirector::OnStdErrText(const QString&) {}

void CProcessRedirector::OnProcessFinished() {}

#include "ProcessRedirector.moc"
