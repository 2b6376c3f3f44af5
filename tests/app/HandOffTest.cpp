#include "AppTestSupport.h"
#include "app/HandOff.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSettings>
#include <QTest>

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

class HandOffTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RecordingDoc::opened.clear();
        theApp.CreateDocTemplates();
        theApp.m_pTextTemplate->SetFactories([] { return new RecordingDoc; }, [] { return new CMDIChildWnd; },
                                             [] { return new CView; });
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
    EXPECT_EQ(theApp.m_childFrames.size(), 1);
}

TEST_F(HandOffTest, AConnectionWakesTheServerAndASecondInstanceHandsItsFileOver) {
    int wakes = 0;
    CFilesToOpenServer server([&wakes] { ++wakes; });
    ASSERT_TRUE(server.Listen());
    EXPECT_EQ(QFileInfo(QFileInfo(HandOffSocketPath()).path()).permissions() & 0077, 0);
    CFilesToOpenServer other([] {});
    EXPECT_FALSE(other.Listen());  // the socket belongs to the running instance

    QLocalSocket client;
    client.connectToServer(HandOffSocketPath());
    ASSERT_TRUE(client.waitForConnected(1000));
    client.write("anything at all");
    client.disconnectFromServer();
    EXPECT_TRUE(QTest::qWaitFor([&wakes] { return wakes == 1; }, 2000));

    EXPECT_TRUE(HandFileToRunningInstance(m_dir.path() + "/handed.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&wakes] { return wakes == 2; }, 2000));
    EXPECT_EQ(CRegistryManager().GetProfileString("FilesToOpen", m_dir.path() + "/handed.txt"),
              m_dir.path() + "/handed.txt");
}

TEST_F(HandOffTest, AStaleSocketFromACrashedInstanceIsReplaced) {
    const QString path = HandOffSocketPath();
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    int wakes = 0;
    CFilesToOpenServer server([&wakes] { ++wakes; });
    ASSERT_TRUE(server.Listen());
    QLocalSocket client;
    client.connectToServer(path);
    ASSERT_TRUE(client.waitForConnected(1000));
    client.disconnectFromServer();
    EXPECT_TRUE(QTest::qWaitFor([&wakes] { return wakes == 1; }, 2000));
}

}  // namespace
