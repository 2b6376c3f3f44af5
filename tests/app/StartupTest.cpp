// Runs the program as a user would, from a folder that holds it and its component libraries.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Builds a private installation in a temporary folder for each test and runs the copied program
// there as a child process. SetUp lays out the folders and copies the executable, the test puts
// the libraries it wants beside it, and only then does Start launch it, because the child needs
// them while starting. The child's configuration, data and runtime folders lie in the same tree,
// so several starts within one test can find each other. Results are read from outside: exit
// status, standard error, the socket file and the settings files.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* sub : {"/bin", "/config", "/data", "/runtime"}) QDir().mkpath(m_dir.path() + sub);
        // Only the owner may enter, as the XDG rules ask of a runtime folder. Qt's own lookup of
        // that folder warns on standard error when the permissions are wider, and one test counts
        // the lines written there.
        QFile::setPermissions(m_dir.path() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QFile::copy(SCRIVO_PATH, Bin("scrivo")));
        QFile::setPermissions(Bin("scrivo"), QFile::permissions(SCRIVO_PATH));
    }
    QString Bin(const QString& name) const { return m_dir.path() + "/bin/" + name; }
    void CopyLibrary(const char* from, const char* name) { ASSERT_TRUE(QFile::copy(from, Bin(name))); }
    QProcessEnvironment Environment() const {
        // The rest of the environment, such as PATH, is inherited. The inserts replace just the
        // entries that would lead the child to a real display or to the user's own settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", m_dir.path() + "/config");
        env.insert("XDG_DATA_HOME", m_dir.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", m_dir.path() + "/runtime");
        env.insert("HOME", m_dir.path());
        return env;
    }
    void Start(QProcess& process, const QStringList& arguments = {}) {
        process.setProcessEnvironment(Environment());
        process.start(Bin("scrivo"), arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }
    QString Socket() const { return m_dir.path() + "/runtime/scrivora/handoff.socket"; }
    // Asks the process to end and kills it if it has not done so in five seconds. The last wait
    // collects a killed process; after a normal end it returns at once.
    static void Stop(QProcess& process) {
        process.terminate();
        if (!process.waitForFinished(5000)) process.kill();
        process.waitForFinished(5000);
    }

    // The fixture outlives the test body, so the folder is removed after the QProcess objects
    // local to a test are gone.
    QTemporaryDir m_dir;
};

// Also when a large file named on the command line was already being read.
TEST_F(StartupTest, AMissingComponentLibraryEndsStartUpWithOneLineOnStandardError) {
    CopyLibrary(NIBBLESTONE_PATH, "libnibblestone.so");
    const QString large = m_dir.path() + "/large.c";
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8 << 20 is 8,388,608 bytes, which makes the read long enough to overlap the failing start.
    ASSERT_EQ(file.write(QByteArray(8 << 20, 'a')), 8 << 20);
    file.close();
    for (const QStringList& arguments : {QStringList{}, QStringList{large}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess process;
        Start(process, arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        // A crash also gives a non-zero code, so the normal exit status is checked separately.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(process.exitCode(), 0);
        // Skipping empty parts drops the piece after the final line end: "message\n" counts as one
        // line, not two.
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().contains("libduoscan.so"));
        EXPECT_FALSE(QFileInfo::exists(Socket()));
    }
}

TEST_F(StartupTest, StartsWithBothLibrariesAndTakesFilesFromASecondStart) {
    CopyLibrary(NIBBLESTONE_PATH, "libnibblestone.so");
    CopyLibrary(DUOSCAN_PATH, "libduoscan.so");
    QProcess first;
    Start(first);
    // The socket file is the sign that the first instance can be handed files. The second start
    // has to wait for it, or it could become an instance itself.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QFileInfo::exists(Socket()); }, 10000))
        << first.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    // As installing does: the file manager entry's key, the entry off.
    const QString classesFile = m_dir.path() + "/config/Mirelight/Scrivora-classes.conf";
    // A new QSettings object in each round picks up what the child has written to the file by
    // then.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QSettings(classesFile, QSettings::IniFormat).allKeys().size() == 1; }, 5000));

    const QString file = m_dir.path() + "/handed.txt";
    QProcess second;
    Start(second, {file});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    const QString userFile = m_dir.path() + "/config/Mirelight/Scrivora.conf";
    // The running instance reads the value and deletes it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QSettings settings(userFile, QSettings::IniFormat);
            return settings.childGroups().contains("FilesToOpen") == false;
        },
        5000));
    Stop(first);
}

// Twenty starts with a file each and no instance running: one instance, which takes every file;
// the others end at once.
TEST_F(StartupTest, TwentyStartsAtOnceLeaveOneInstance) {
    CopyLibrary(NIBBLESTONE_PATH, "libnibblestone.so");
    CopyLibrary(DUOSCAN_PATH, "libduoscan.so");
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 20; ++i) {
        const QString file = m_dir.path() + QStringLiteral("/file%1.txt").arg(i);
        QFile(file).open(QIODevice::WriteOnly);
        starts.push_back(std::make_unique<QProcess>());
        Start(*starts.back(), {file});
    }
    QProcess* instance = nullptr;
    // A QProcess learns of its child's end while events are processed, so this count moves on
    // during the qWaitFor and qWait calls below.
    const auto ended = [&] {
        return std::count_if(starts.begin(), starts.end(),
                             [](const auto& p) { return p->state() == QProcess::NotRunning; });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended() == 19; }, 60000)) << ended() << " ended";
    // The extra half second would show the remaining process ending too, which would make the
    // count 20.
    QTest::qWait(500);
    EXPECT_EQ(ended(), 19);
    for (auto& process : starts) {
        if (process->state() != QProcess::NotRunning) {
            instance = process.get();
            continue;
        }
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }
    ASSERT_NE(instance, nullptr);
    // The instance has read and deleted every request.
    const QString userFile = m_dir.path() + "/config/Mirelight/Scrivora.conf";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !QSettings(userFile, QSettings::IniFormat).childGroups().contains("FilesToOpen"); },
        5000));
    Stop(*instance);
}

}  // namespace
