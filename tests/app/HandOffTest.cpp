#include "AppTestSupport.h"
#include "app/HandOff.h"
#include "app/HandOffFolder.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "tests/support/MessageBoxAnswerer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using apptest::AppTest;
using common::CRegistryManager;

namespace {

// A document that records its path and, once, writes a new hand-off value while it opens, as
// another process might between the program's reading and deleting.
class RecordingDoc : public CDocument {
public:
    static inline QStringList opened;
    static inline bool writeLate = false;
    bool OnOpenDocument(const QString& path) override {
        opened << path;
        if (writeLate) {
            writeLate = false;
            QSettings other(CRegistryManager().FilePath(), QSettings::IniFormat);
            other.setValue("FilesToOpen/late", "/tmp/late.txt");
        }
        return CDocument::OnOpenDocument(path);
    }
};

// A list of paths as one readable text, for messages.
std::string Listed(const QStringList& paths) {
    return paths.join(u'\n').toStdString();
}

class HandOffTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RecordingDoc::opened.clear();
        theApp.CreateDocTemplates();
        theApp.GetTextTemplate()->SetFactories([] { return new RecordingDoc; },
                                               [] { return new CMDIChildWnd; }, [] { return new CView; });
        OpenFrame();
    }
};

TEST_F(HandOffTest, OpensWhatWasWrittenAndDeletesOnlyThat) {
    const CRegistryManager reg;
    reg.WriteProfileString("FilesToOpen", "/home/u/a.txt", "/home/u/a.txt");
    reg.WriteProfileString("FilesToOpen", "empty", "");
    reg.WriteProfileString("FilesToOpen", "x\\y/z", "/srv/b.txt");
    reg.Sync();
    RecordingDoc::writeLate = true;
    EXPECT_TRUE(theApp.HasFilesToOpen());
    theApp.CheckFilesToOpen();
    EXPECT_EQ(RecordingDoc::opened, (QStringList{"/home/u/a.txt", "/srv/b.txt"}));
    reg.Sync();
    EXPECT_EQ(reg.EnumValues("FilesToOpen"), QStringList{"late"});
    theApp.CheckFilesToOpen();
    EXPECT_EQ(RecordingDoc::opened.last(), "/tmp/late.txt");
    EXPECT_FALSE(theApp.HasFilesToOpen());
}

TEST_F(HandOffTest, APathAlreadyOpenIsBroughtForwardNotOpenedAgain) {
    const QString file = m_dir.path() + "/same.txt";
    QFile(file).open(QIODevice::WriteOnly);
    theApp.OpenDocumentFile(file);
    theApp.OpenDocumentFile(m_dir.path() + "/./same.txt");
    EXPECT_EQ(RecordingDoc::opened.size(), 1);
    EXPECT_EQ(theApp.GetChildFrames().size(), 1);
}

// Wakes counted by a server that this process serves.
class Served {
public:
    Served() : m_server([this] { ++m_wakes; }) {}
    bool Start() { return m_server.Elect() == CFilesToOpenServer::Election::Won && m_server.Listen(); }
    bool WaitWakes(int count) {
        return QTest::qWaitFor([&] { return m_wakes >= count; }, 2000);
    }
    QList<QSocketNotifier*> Notifiers() const { return m_server.findChildren<QSocketNotifier*>(); }

private:
    int m_wakes = 0;
    CFilesToOpenServer m_server;
};

TEST_F(HandOffTest, AConnectionWakesTheServerAndASecondInstanceHandsItsFileOver) {
    Served server;
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(QFileInfo(QFileInfo(HandOffSocketPath()).path()).permissions() & 0077, 0);
    CFilesToOpenServer other([] {});
    EXPECT_EQ(other.Elect(), CFilesToOpenServer::Election::Lost);  // the lock is the running instance's
    EXPECT_FALSE(other.Listen());

    QLocalSocket client;
    client.connectToServer(HandOffSocketPath());
    ASSERT_TRUE(client.waitForConnected(1000));
    client.write("anything at all");
    client.disconnectFromServer();
    EXPECT_TRUE(server.WaitWakes(1));

    EXPECT_TRUE(HandFileToRunningInstance(m_dir.path() + "/handed.txt"));
    EXPECT_TRUE(server.WaitWakes(2));
    theApp.CheckFilesToOpen();
    EXPECT_EQ(RecordingDoc::opened, QStringList{m_dir.path() + "/handed.txt"});
    EXPECT_FALSE(theApp.HasFilesToOpen());
}

// Value names compare without regard to case: each request has a name of its own.
TEST_F(HandOffTest, TwoPathsThatDifferOnlyInCaseAreBothOpened) {
    Served server;
    ASSERT_TRUE(server.Start());
    const QString upper = m_dir.path() + "/Notes.txt";
    const QString lower = m_dir.path() + "/notes.txt";
    ASSERT_TRUE(HandFileToRunningInstance(upper));
    ASSERT_TRUE(HandFileToRunningInstance(lower));
    ASSERT_TRUE(server.WaitWakes(2));
    theApp.CheckFilesToOpen();
    RecordingDoc::opened.sort();
    EXPECT_EQ(RecordingDoc::opened, (QStringList{upper, lower}));
}

// A start whose file no instance took opens it itself: a request left behind would open it a
// second time at the next start.
TEST_F(HandOffTest, NothingIsWrittenWhenNoInstanceAnswers) {
    EXPECT_FALSE(HandFileToRunningInstance(m_dir.path() + "/alone.txt"));
    EXPECT_FALSE(theApp.HasFilesToOpen());
}

TEST_F(HandOffTest, AStaleSocketFromACrashedInstanceIsReplaced) {
    const QString path = HandOffSocketPath();
    ASSERT_TRUE(CHandOffFolder::Open());
    QFile::remove(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    Served server;
    ASSERT_TRUE(server.Start());
    QLocalSocket client;
    client.connectToServer(path);
    ASSERT_TRUE(client.waitForConnected(1000));
    client.disconnectFromServer();
    EXPECT_TRUE(server.WaitWakes(1));
}

// While the exit questions are up, a file handed over is not opened: the answer may close every
// document and end the program, and the file would go unseen. Answered No, the program ends, and
// an idle moment before its end takes nothing: the request stays for the next start. Answered
// Cancel, the program goes on and opens the file when idle.
TEST_F(HandOffTest, AFileHandedOverWhileAQuestionIsUpWaitsForTheAnswer) {
    const struct {
        const char* name;
        int answer;
        bool exits;
    } cases[] = {{"No, the program ends", platform::IDNO, true},
                 {"Cancel, the program goes on", platform::IDCANCEL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame& frame = OpenFrame();
        RecordingDoc::opened.clear();
        int wakes = 0;
        CFilesToOpenServer server([&] {
            ++wakes;
            platform::SendMessage(&frame, UM_OPENFILESTOOPEN);
        });
        ASSERT_TRUE(server.Elect() == CFilesToOpenServer::Election::Won && server.Listen());
        const QString changed = m_dir.path() + "/changed.txt";
        const QString handed = m_dir.path() + "/handed.txt";
        const QPointer<CDocument> doc = theApp.OpenDocumentFile(changed);
        ASSERT_NE(doc, nullptr);
        doc->SetModifiedFlag(true);

        testsupport::MessageBoxAnswerer boxes;
        bool handedOver = false;
        QStringList openedMeanwhile;
        boxes.Respond([&](const testsupport::ShownBox&) {
            handedOver =
                HandFileToRunningInstance(handed) && QTest::qWaitFor([&] { return wakes > 0; }, 2000);
            openedMeanwhile = RecordingDoc::opened;
            return c.answer;
        });
        frame.ExecuteCommand(res::ID_APP_EXIT);
        Settle();
        theApp.OnIdle(0);  // an idle moment may come before the program has ended
        EXPECT_EQ(boxes.Count(), 1u);
        EXPECT_TRUE(handedOver);
        EXPECT_EQ(Listed(openedMeanwhile), Listed({changed}));
        EXPECT_EQ(doc.isNull(), c.exits);
        if (c.exits) {
            EXPECT_EQ(Listed(RecordingDoc::opened), Listed({changed}));
            EXPECT_TRUE(theApp.HasFilesToOpen());
            theApp.OpenFilesToOpen();  // as the next start does
        }
        EXPECT_EQ(Listed(RecordingDoc::opened), Listed({changed, handed}));
        EXPECT_FALSE(theApp.HasFilesToOpen());
        theApp.CloseAllDocuments();
        CloseFrame();
    }
}

// A modal dialog is a nested loop too: the request waits until it has gone.
TEST_F(HandOffTest, AFileHandedOverWhileAModalDialogIsUpOpensOnceItHasGone) {
    int wakes = 0;
    CFilesToOpenServer server([&] {
        ++wakes;
        platform::SendMessage(m_frame.get(), UM_OPENFILESTOOPEN);
    });
    ASSERT_TRUE(server.Elect() == CFilesToOpenServer::Election::Won && server.Listen());
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    const QString handed = m_dir.path() + "/handed.txt";
    ASSERT_TRUE(HandFileToRunningInstance(handed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wakes > 0; }, 2000));
    theApp.OnIdle(0);
    EXPECT_EQ(Listed(RecordingDoc::opened), "");
    dialog.hide();
    theApp.OnIdle(0);
    EXPECT_EQ(Listed(RecordingDoc::opened), Listed({handed}));
}

// When no descriptor is left to take a connection with, the listener rests a moment instead of
// reporting the waiting connection over and over; the connection is taken once descriptors are free.
// The limit is lowered in this process and restored: a forked child of a process with Qt's threads
// could not run an event loop safely.
TEST_F(HandOffTest, TheListenerRestsWhileNoDescriptorIsLeft) {
    Served server;
    ASSERT_TRUE(server.Start());
    const QByteArray path = QFile::encodeName(HandOffSocketPath());
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const bool connected =
        ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(client);  // the connection waits to be taken all the same
    std::vector<int> filler;
    for (int fd; (fd = ::dup(STDERR_FILENO)) >= 0;) filler.push_back(fd);
    ASSERT_EQ(errno, EMFILE);

    int reports = 0;
    for (QSocketNotifier* notifier : server.Notifiers())
        QObject::connect(notifier, &QSocketNotifier::activated, [&] { ++reports; });
    for (int pass = 0; pass < 50; ++pass) QCoreApplication::processEvents();
    const int reportsWhileFull = reports;

    for (const int fd : filler) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_TRUE(connected);
    EXPECT_GE(reportsWhileFull, 1);
    EXPECT_LE(reportsWhileFull, 2);
    EXPECT_TRUE(server.WaitWakes(1));
}

// The hand-off folder when the runtime folder is missing or unsafe, and folders never used.
class HandOffFolderTest : public HandOffTest {
protected:
    void SetUp() override {
        HandOffTest::SetUp();
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
            m_saved.emplace_back(name, qgetenv(name));
        m_runtime = m_dir.path() + "/run";
        m_cache = m_dir.path() + "/cache";
        ASSERT_TRUE(QDir().mkpath(m_runtime));
        ::chmod(QFile::encodeName(m_runtime).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache));
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) qputenv(name, value);
        HandOffTest::TearDown();
    }
    static bool IsRoot() { return ::geteuid() == 0; }
    static mode_t ModeOf(const QString& path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    std::vector<std::pair<const char*, QByteArray>> m_saved;
    QString m_runtime;
    QString m_cache;
};

TEST_F(HandOffFolderTest, AnUnsafeRuntimeFolderGivesWayToAPrivateFolderInTheCache) {
    const struct {
        const char* name;
        std::function<void(const QString&)> spoil;
        bool needsRoot;
    } cases[] = {
        {"unset", [](const QString&) { qunsetenv("XDG_RUNTIME_DIR"); }, false},
        {"relative", [](const QString&) { qputenv("XDG_RUNTIME_DIR", "run"); }, false},
        {"open to others", [](const QString& run) { ::chmod(QFile::encodeName(run).constData(), 0755); },
         false},
        {"someone else's",
         [](const QString& run) { ASSERT_EQ(::chown(QFile::encodeName(run).constData(), 65534, 65534), 0); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !IsRoot()) continue;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        c.spoil(m_runtime);
        EXPECT_EQ(HandOffSocketPath(), m_cache + "/scrivora/handoff.socket");
        Served server;
        ASSERT_TRUE(server.Start());
        EXPECT_TRUE(QFileInfo::exists(m_cache + "/scrivora/handoff.socket"));
        EXPECT_EQ(ModeOf(m_cache + "/scrivora"), 0700u);
        EXPECT_FALSE(QFileInfo::exists(m_runtime + "/scrivora"));
    }
}

// The folder is checked through a descriptor opened without following links; a folder that fails
// the checks is left exactly as it was, and nothing is handed to anyone through it.
TEST_F(HandOffFolderTest, AFolderThatIsALinkOrNotPrivateIsNeitherUsedNorChanged) {
    const QString folder = m_runtime + "/scrivora";
    const QString elsewhere = m_dir.path() + "/elsewhere";
    const struct {
        const char* name;
        std::function<void()> make;
        QString checked;  // whose mode must stay
        mode_t mode;
        bool needsRoot;
    } cases[] = {
        {"link",
         [&] {
             QDir().mkpath(elsewhere);
             ::chmod(QFile::encodeName(elsewhere).constData(), 0755);
             ASSERT_TRUE(QFile::link(elsewhere, folder));
         },
         elsewhere, 0755, false},
        {"open to the group",
         [&] {
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0750);
         },
         folder, 0750, false},
        {"someone else's",
         [&] {
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0700);
             ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
         },
         folder, 0700, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !IsRoot()) continue;
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        QDir(elsewhere).removeRecursively();
        c.make();
        CFilesToOpenServer server([] {});
        EXPECT_EQ(server.Elect(), CFilesToOpenServer::Election::Unavailable);
        EXPECT_FALSE(server.Listen());
        EXPECT_FALSE(HandFileToRunningInstance(m_dir.path() + "/a.txt"));
        EXPECT_EQ(ModeOf(c.checked), c.mode);
        EXPECT_TRUE(QDir(c.checked).isEmpty());
        EXPECT_FALSE(theApp.HasFilesToOpen());
    }
}

// A socket in the user's folder whose listener runs as another user (the credentials the kernel
// reports for the peer) is not handed anything.
TEST_F(HandOffFolderTest, AListenerOfAnotherUserGetsNoRequest) {
    if (!IsRoot()) GTEST_SKIP() << "needs to listen as another user";
    const QString path = HandOffSocketPath();
    ASSERT_TRUE(CHandOffFolder::Open());
    const QByteArray socketPath = QFile::encodeName(path);
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(1);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(1);
        if (::listen(fd, 8) != 0) ::_exit(1);
        [[maybe_unused]] const ssize_t written = ::write(ready[1], "r", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::close(ready[0]);
    EXPECT_FALSE(HandFileToRunningInstance(m_dir.path() + "/secret.txt"));
    EXPECT_FALSE(theApp.HasFilesToOpen());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// Twenty starts let go at once: one becomes the instance, the others hand their files over, and
// every file is opened once, by the instance, the two that differ only in case included.
TEST(HandOffBurst, TwentyStartsAtOnceMakeOneInstanceThatOpensEveryFileOnce) {
    constexpr int kStarts = 20;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString run = dir.path() + "/run";
    QDir().mkpath(run);
    ::chmod(QFile::encodeName(run).constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", run);
    env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    env.insert("XDG_CACHE_HOME", dir.path() + "/cache");
    env.insert("HOME", dir.path());
    QStringList files{dir.path() + "/Case.txt", dir.path() + "/case.txt"};
    while (files.size() < kStarts) files << dir.path() + QStringLiteral("/file%1.txt").arg(files.size());

    std::vector<std::unique_ptr<QProcess>> starts;
    for (const QString& file : files) {
        auto& process = starts.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(env);
        process->start(HANDOFF_DRIVER_PATH, {file, QString::number(kStarts)});
        ASSERT_TRUE(process->waitForStarted(5000));
    }
    for (auto& process : starts) process->closeWriteChannel();  // go
    QStringList lines;
    for (auto& process : starts) {
        ASSERT_TRUE(process->waitForFinished(40000));
        EXPECT_EQ(process->exitCode(), 0);
        lines << QString::fromLocal8Bit(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    const QStringList serving = lines.filter(QRegularExpression(QStringLiteral("^role \\d+ 0$")));
    ASSERT_EQ(serving.size(), 1) << lines.join('\n').toStdString();
    const QString instance = serving.first().section(' ', 1, 1);
    QStringList opened;
    for (const QString& line : lines.filter(QRegularExpression(QStringLiteral("^opened ")))) {
        EXPECT_EQ(line.section(' ', 1, 1), instance) << line.toStdString();
        opened << line.section(' ', 2);
    }
    opened.sort();
    files.sort();
    EXPECT_EQ(opened, files);
    QSettings settings(dir.path() + "/config/Mirelight/Scrivora.conf", QSettings::IniFormat);
    EXPECT_TRUE(settings.childKeys().isEmpty() && !settings.childGroups().contains("FilesToOpen"));
}

}  // namespace
