/*
 * Real programs are started through CProcessRedirector, and what it reports to its owner is
 * compared with what they wrote. RecordingRedirector overrides the three report methods and
 * appends each report to a log, which the tests read through Output and Count. Reports are
 * expected on the application's own thread, so a test has to wait with QTest::qWait or qWaitFor,
 * which run the event loop; a plain sleep would hold the reports back. A QCoreApplication must
 * exist, and the checks on child processes read /proc.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "common/ProcessRedirector.h"
#include "tests/support/DescriptorListing.h"

namespace {

// An upper bound, not a delay: qWaitFor returns as soon as its condition holds.
constexpr int kTimeoutMs = 10000;

struct Event {
    char kind;  // 'o' output, 'e' error, 'f' finished
    QString text;
    bool onUiThread;
};

// Records every report; the log outlives the redirector, so reports after its end would show.
class RecordingRedirector : public CProcessRedirector {
public:
    explicit RecordingRedirector(std::vector<Event>& log) : m_log(log) {}

    QString Output() const {
        QString text;
        for (const Event& e : m_log)
            if (e.kind == 'o') text += e.text;
        return text;
    }
    int Count(char kind) const {
        return static_cast<int>(
            std::count_if(m_log.begin(), m_log.end(), [kind](const Event& e) { return e.kind == kind; }));
    }
    // The count covers the whole log. After a second Open in the same test, pass 2 or clear the
    // log first, or the end of the earlier run satisfies the wait at once.
    bool WaitFinished(int times = 1) const {
        return QTest::qWaitFor([&] { return Count('f') >= times; }, kTimeoutMs);
    }

    // Each piece then costs the owner this long, as a slow view would.
    void SetPieceCost(std::chrono::microseconds cost) { m_pieceCost = cost; }

protected:
    void OnStdOutText(const QString& text) override {
        Record('o', text);
        // The piece is logged before the sleep, and the sleep blocks the thread that runs the
        // event loop.
        if (m_pieceCost.count() > 0) std::this_thread::sleep_for(m_pieceCost);
    }
    void OnStdErrText(const QString& text) override { Record('e', text); }
    void OnProcessFinished() override { Record('f', {}); }

private:
    void Record(char kind, const QString& text) {
        // The thread is noted at the moment of the report. The log has no lock, so it depends on
        // reports arriving on the thread that reads it.
        m_log.push_back({kind, text, QThread::currentThread() == QCoreApplication::instance()->thread()});
    }
    std::vector<Event>& m_log;
    std::chrono::microseconds m_pieceCost{0};
};

ToolCommand Command(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    return {program, arguments, folder};
}

// A child that has been waited for has no entry in /proc any more; a zombie still has one.
bool WaitReaped(pid_t pid) {
    const QString entry = QStringLiteral("/proc/%1").arg(pid);
    return QTest::qWaitFor([&] { return !QFileInfo::exists(entry); }, kTimeoutMs);
}

class ProcessRedirectorTest : public ::testing::Test {
protected:
    // Must stay before m_redirector: members are destroyed in reverse order, so the log is still
    // there if the redirector's destructor reports something.
    std::vector<Event> m_log;
    RecordingRedirector m_redirector{m_log};
};

TEST_F(ProcessRedirectorTest, ThreeLinesArriveInOrderOnTheUiThreadAndTheEndOnce) {
    ASSERT_TRUE(m_redirector.Open(Command("printf", {"one\\ntwo\\nthree\\n"})));
    EXPECT_TRUE(m_redirector.IsRunning());
    const pid_t child = m_redirector.GetChildProcessId();
    ASSERT_TRUE(m_redirector.WaitFinished());
    EXPECT_EQ(m_redirector.Output(), "one\ntwo\nthree\n");
    EXPECT_EQ(m_log.back().kind, 'f');
    EXPECT_FALSE(m_redirector.IsRunning());
    for (const Event& e : m_log) EXPECT_TRUE(e.onUiThread) << e.kind;
    // Gives a wrong second end report time to arrive before the count is taken.
    QTest::qWait(300);
    EXPECT_EQ(m_redirector.Count('f'), 1);
    EXPECT_EQ(m_redirector.Count('e'), 0);
    EXPECT_TRUE(WaitReaped(child));
}

TEST_F(ProcessRedirectorTest, LongOutputComesInPiecesThatJoinWithoutGaps) {
    // 254 ASCII bytes put the first byte of every multi-byte character below across piece ends.
    const QString text = QString(254, u'a') + QString::fromUtf8("é€😀") + QString(600, u'b') +
                         QString::fromUtf8("ü") + QString::fromUtf8("末尾");
    // The text goes in as an argument of "%s", so printf does not interpret it. It is 254 + 2 + 3
    // + 4 + 600 + 2 + 6 = 871 bytes, which takes at least four pieces of 255.
    ASSERT_TRUE(m_redirector.Open(Command("printf", {"%s", text})));
    ASSERT_TRUE(m_redirector.WaitFinished());
    EXPECT_EQ(m_redirector.Output(), text);
    EXPECT_GE(m_redirector.Count('o'), 4);
    for (const Event& e : m_log) {
        if (e.kind != 'o') continue;
        // Each piece is at most 255 bytes, give or take a character carried to the next piece.
        EXPECT_LE(e.text.toUtf8().size(), qsizetype(CProcessRedirector::REDIRECT_READ_PIECE + 3));
        // A replacement character here would mean that the two halves of a cut character were
        // decoded separately.
        EXPECT_FALSE(e.text.contains(QChar::ReplacementCharacter));
    }
}

TEST_F(ProcessRedirectorTest, ACutCharacterAtTheEndShowsAsAReplacement) {
    // The octal escapes are E2 82, the first two bytes of a three-byte character. Whether they
    // show as one replacement or two is left open, but there must be at least one.
    ASSERT_TRUE(m_redirector.Open(Command("printf", {"ok\\342\\202"})));
    ASSERT_TRUE(m_redirector.WaitFinished());
    const QString output = m_redirector.Output();
    ASSERT_GT(output.size(), 2);
    EXPECT_TRUE(output.startsWith("ok"));
    for (const QChar c : output.mid(2)) EXPECT_EQ(c, QChar::ReplacementCharacter);
}

TEST_F(ProcessRedirectorTest, ANulByteKeepsTheRestOfItsPiece) {
    ASSERT_TRUE(m_redirector.Open(Command("printf", {"a\\000b"})));
    ASSERT_TRUE(m_redirector.WaitFinished());
    // The length is given because fromUtf8 would otherwise stop at the zero.
    EXPECT_EQ(m_redirector.Output(), QString::fromUtf8("a\0b", 3));
}

TEST_F(ProcessRedirectorTest, ArgumentsReachTheChildAsTheyAreWithNoShell) {
    QTemporaryDir dir;
    const QString marker = dir.filePath("marker");
    const QString path =
        QStringLiteral("%1/a b \"c\" ; touch %2 $(touch %2) `touch %2` *").arg(dir.path(), marker);
    // The quotes keep the format together as one argument, and the spaces and quotes inside the
    // path must not split it further. printf repeats its format for each remaining argument, hence
    // two lines. Had a shell seen the path, one of its touch commands would have created the
    // marker.
    const ToolCommand tool = ExpandToolCommand("printf", "\"[%s]\\n\" $FileName x=$FileName", {}, path, {});
    ASSERT_TRUE(m_redirector.Open(tool));
    ASSERT_TRUE(m_redirector.WaitFinished());
    EXPECT_EQ(m_redirector.Output(), "[" + path + "]\n[x=" + path + "]\n");
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(ProcessRedirectorTest, ErrorOutputJoinsTheSameStream) {
    ASSERT_TRUE(m_redirector.Open(Command("sh", {"-c", "echo out; echo err >&2; echo again"})));
    ASSERT_TRUE(m_redirector.WaitFinished());
    // The order holds because both streams write into the same pipe; with two pipes "err" could
    // arrive before "out" or after "again".
    EXPECT_EQ(m_redirector.Output(), "out\nerr\nagain\n");
}

TEST_F(ProcessRedirectorTest, TheChildStartsInTheGivenFolderOrElseInOurs) {
    QTemporaryDir dir;
    ASSERT_TRUE(m_redirector.Open(Command("pwd", {}, dir.path())));
    ASSERT_TRUE(m_redirector.WaitFinished());
    // The temporary folder may be reached through a symbolic link, so its resolved path is
    // compared.
    EXPECT_EQ(m_redirector.Output(), QDir(dir.path()).canonicalPath() + "\n");

    // Without this the next WaitFinished would count the first run's end and Output would still
    // hold its text.
    m_log.clear();
    ASSERT_TRUE(m_redirector.Open(Command("pwd", {}, dir.filePath("missing"))));
    ASSERT_TRUE(m_redirector.WaitFinished());
    EXPECT_EQ(m_redirector.Output(), QDir::current().canonicalPath() + "\n");
}

TEST_F(ProcessRedirectorTest, AMissingProgramReportsTheErrorNumberAndTheEnd) {
    errno = 0;
    EXPECT_FALSE(m_redirector.Open(Command("/nonexistent/tool", {"x"})));
    EXPECT_EQ(errno, ENOENT);
    // There is no wait before this check: a failed start has to report the error and the end
    // before Open returns.
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0].kind, 'e');
    EXPECT_EQ(m_log[0].text, "Redirect console error: 2\r\n");
    EXPECT_EQ(m_log[1].kind, 'f');
    EXPECT_FALSE(m_redirector.IsRunning());
}

TEST_F(ProcessRedirectorTest, StopEndsTheRunAtOnceLeavesTheChildRunningAndReapsItLater) {
    // exec puts sleep in the place of the shell under the same process id, so the id checked below
    // is that of the program still running.
    ASSERT_TRUE(m_redirector.Open(Command("sh", {"-c", "echo started; exec sleep 1"})));
    const pid_t child = m_redirector.GetChildProcessId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_redirector.Output() == "started\n"; }, kTimeoutMs));
    m_redirector.Close();
    EXPECT_FALSE(m_redirector.IsRunning());
    // No events are handled between Close and this line, so Close itself must report the end.
    EXPECT_EQ(m_redirector.Count('f'), 1);
    // Signal 0 delivers nothing and only tests whether the process exists.
    EXPECT_EQ(kill(child, 0), 0) << "the child keeps running";
    EXPECT_TRUE(WaitReaped(child));
    QTest::qWait(200);
    EXPECT_EQ(m_redirector.Count('f'), 1);
    // Closing again with nothing running reports nothing.
    m_redirector.Close();
    EXPECT_EQ(m_redirector.Count('f'), 1);
}

TEST_F(ProcessRedirectorTest, AChildWaitingForInputSeesItsEndWhenStopped) {
    // cat without arguments reads its input until the end. Being alive after 150 ms shows that its
    // input is open and silent, and Close must then end that input, or cat would never exit.
    ASSERT_TRUE(m_redirector.Open(Command("cat", {})));
    const pid_t child = m_redirector.GetChildProcessId();
    QTest::qWait(150);
    EXPECT_EQ(kill(child, 0), 0);
    m_redirector.Close();
    EXPECT_TRUE(WaitReaped(child));
}

TEST_F(ProcessRedirectorTest, ANewRunStopsTheOldOneFirst) {
    ASSERT_TRUE(m_redirector.Open(Command("sh", {"-c", "echo first; exec sleep 1"})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_redirector.Output().isEmpty(); }, kTimeoutMs));
    ASSERT_TRUE(m_redirector.Open(Command("echo", {"second"})));
    // The end of the first run is already in the log when Open returns, so the text of the two
    // runs cannot mix.
    EXPECT_EQ(m_redirector.Count('f'), 1);
    ASSERT_TRUE(m_redirector.WaitFinished(2));
    EXPECT_EQ(m_redirector.Output(), "first\nsecond\n");
    EXPECT_EQ(m_log.back().kind, 'f');
}

TEST_F(ProcessRedirectorTest, AnOwnerThatIsGoneHearsNothing) {
    // A log of its own outside the block, so that a report after the redirector's destruction
    // would still be seen. The child writes after 0.2 s, well within the 500 ms wait.
    std::vector<Event> log;
    pid_t child = 0;
    {
        RecordingRedirector redirector(log);
        ASSERT_TRUE(redirector.Open(Command("sh", {"-c", "sleep 0.2; echo late"})));
        child = redirector.GetChildProcessId();
    }
    QTest::qWait(500);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(WaitReaped(child));
}

TEST_F(ProcessRedirectorTest, OutputFasterThanItsOwnerLetsTheWindowHandleItsEventsMeanwhile) {
    QTimer tick;
    int ticksDuringOutput = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (m_redirector.Count('o') > 0 && m_redirector.Count('f') == 0) ++ticksDuringOutput;
    });
    // An interval of 0 fires whenever the event loop gets a turn. Ticks count only between the
    // first piece and the end, so a count above 1 shows that the loop ran while output was still
    // being handed over.
    tick.start(0);
    m_redirector.SetPieceCost(std::chrono::microseconds(50));
    constexpr int kBytes = 1500000;
    ASSERT_TRUE(m_redirector.Open(Command("head", {"-c", QString::number(kBytes), "/dev/zero"})));
    // About 5,900 pieces at 50 microseconds or more each take at least 0.3 s, and far longer on a
    // busy machine, hence a longer limit than kTimeoutMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_redirector.Count('f') == 1; }, 60000));
    EXPECT_GT(ticksDuringOutput, 1);
    qsizetype received = 0;
    for (const Event& e : m_log)
        if (e.kind == 'o') received += e.text.size();
    // Each zero byte becomes one character, so the text length equals the byte count.
    EXPECT_EQ(received, kBytes);
}

// A tool that writes faster than its owner shows waits in its pipe: what the reader holds for the
// owner stays small, so memory does not grow with the output and Stop hands over little.
TEST_F(ProcessRedirectorTest, OutputFasterThanItsOwnerWaitsInThePipeAndStopHandsOverLittle) {
    m_redirector.SetPieceCost(std::chrono::microseconds(10));
    // 64 << 20 is 67,108,864 bytes, over 260,000 pieces. At 10 microseconds each that is more than
    // 2.6 s, so the run is still going after the 500 ms wait below.
    ASSERT_TRUE(m_redirector.Open(Command("head", {"-c", QString::number(64 << 20), "/dev/zero"})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_redirector.Count('o') > 0; }, kTimeoutMs));
    QTest::qWait(500);
    // Measured directly before Close with no event handling in between, so the difference is
    // exactly what Close hands over.
    const qsizetype before = m_redirector.Output().size();
    m_redirector.Close();
    const qsizetype handedAtStop = m_redirector.Output().size() - before;
    // The limit and the few pieces in flight between the reader and a drain (taken, or put back
    // after its pass ran out of time): of the order of the limit, not of the 64 MB written.
    EXPECT_LE(handedAtStop, static_cast<qsizetype>(CProcessRedirector::REDIRECT_QUEUE_LIMIT +
                                                   CProcessRedirector::REDIRECT_QUEUE_LIMIT / 64));
    EXPECT_EQ(m_redirector.Count('f'), 1);
}

// A descriptor of the program that lacks close-on-exec (one it inherited, say) stays behind: the tool
// sees its three standard streams and nothing else.
TEST_F(ProcessRedirectorTest, TheToolSeesOnlyItsStandardStreams) {
    const int inherited = ::open("/dev/null", O_RDONLY);
    // A number below 3 would take the place of a standard stream, and the listing could not show
    // whether it was passed on.
    ASSERT_GE(inherited, 3);
    const bool opened = m_redirector.Open(Command("ls", {"-l", "/proc/self/fd"}));
    ::close(inherited);
    // Checked after the close, so that a failed start does not leave the descriptor open for the
    // tests that follow.
    ASSERT_TRUE(opened);
    ASSERT_TRUE(m_redirector.WaitFinished());
    EXPECT_EQ(testsupport::ListedDescriptors(m_redirector.Output()), (std::set<int>{0, 1, 2}))
        << m_redirector.Output().toStdString();
}

}  // namespace
