/*
 * Runs the settings store against real files in a temporary folder. The fixture points the store,
 * whose folder is one setting for the whole process, at that folder. Tests then write through a
 * manager, drop the open stores and read back what reached the disk. Others put a file in place
 * first, to see how odd, damaged or unreadable content is taken. A manager made before the stores
 * are dropped goes on working after it, so the values belong to the stores and not to the manager.
 */
#include "common/Registry.h"
#include "common/RegistryNames.h"
#include "tests/support/FileBytes.h"

#include "tests/support/FileSystemFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <utility>

using common::CRegistryManager;
using common::RegistryRoot;

namespace {

// N counts the closing NUL of the literal, so N - 1 bytes are taken. The length is passed on
// because a QByteArray made from a bare pointer would end at the first NUL inside the text.
template <size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// Each test has its own temporary folder, so no test finds values left by another.
class RegistryTest : public ::testing::Test {
protected:
    // A folder that could not be made fails the test here, before the store is pointed at an empty
    // path.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        common::SetRegistryFolder(m_dir.path());
    }
    // TearDown runs before the members are destroyed, so the store has let go of the folder by the
    // time m_dir deletes it.
    void TearDown() override { common::SetRegistryFolder({}); }

    // Closes every store, so the next access reads the files again as a new process would.
    void Reopen() { common::SetRegistryFolder(m_dir.path()); }
    // The file behind a manager made without a root. Tests that write or read it directly rely on
    // this being the very path the store uses.
    QString UserFile() const { return m_dir.path() + "/Mirelight/Scrivora.conf"; }
    // Goes past the store, so it must come before the store's first access, or be followed by
    // Reopen, to be seen.
    void WriteUserFile(const QByteArray& content) {
        QDir().mkpath(m_dir.path() + "/Mirelight");
        ASSERT_TRUE(testsupport::WriteFileData(UserFile(), content));
    }
    // Gives the bytes on the disk, which may lag behind the values a manager returns until the
    // next sync.
    QByteArray ReadUserFile() const { return testsupport::ReadFileData(UserFile()); }

    QTemporaryDir m_dir;
};

TEST_F(RegistryTest, ValueNamesWithSeparatorsRoundTripThroughTheFile) {
    // Each name holds something that an INI file, QSettings or the escaping itself could take for
    // its own. "%2F" looks like a slash already escaped, so it only comes back whole if the
    // percent sign is escaped too.
    const QStringList names = {"/home/user/a b.txt",
                               "C:\\x\\y",
                               "100%",
                               "@",
                               "%2F",
                               "*.c;*.h",
                               "é/ü",
                               "a=b",
                               "[s]",
                               " lead",
                               "x#;y"};
    for (const QString& n : names) {
        EXPECT_EQ(common::UnescapeRegistryName(common::EscapeRegistryName(n)), n);
        // Every call uses a new manager, so a value can only come back through the shared store.
        EXPECT_TRUE(CRegistryManager().WriteProfileString("FilesToOpen", n, "data:" + n));
    }
    Reopen();
    // EnumValues gives the plain names in sorted order, whatever the order of writing: " lead"
    // comes first here, for its blank, and "é/ü" last.
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(CRegistryManager().EnumValues("FilesToOpen"), expected);
    for (const QString& n : names)
        EXPECT_EQ(CRegistryManager().GetProfileString("FilesToOpen", n), "data:" + n);
}

TEST_F(RegistryTest, SectionAndValueNamesIgnoreCase) {
    const CRegistryManager reg;
    reg.WriteProfileInt("ViewSettings", "WordWrap", 1);
    EXPECT_EQ(reg.GetProfileInt("viewsettings", "WORDWRAP", 0), 1);
    // A write under another spelling must land on the existing entry. The spelling of the first
    // write stays, so one value "WordWrap" is found below, now holding 7.
    reg.WriteProfileInt("VIEWSETTINGS", "wordwrap", 7);
    Reopen();
    EXPECT_EQ(CRegistryManager().EnumValues("ViewSettings"), QStringList{"WordWrap"});
    EXPECT_EQ(CRegistryManager().GetProfileInt("ViewSettings", "WordWrap", 0), 7);
    EXPECT_TRUE(CRegistryManager().DeleteValue("viewSETTINGS", "WORDwrap"));
    EXPECT_FALSE(CRegistryManager().HasValue("ViewSettings", "WordWrap"));
}

TEST_F(RegistryTest, NumbersAreSignedDwordsAndColoursKeepTheirBytes) {
    const CRegistryManager reg;
    reg.WriteProfileInt("S", "Minus", -1);
    reg.WriteProfileColor("S", "Colour", 0x00EED2C1u);
    Reopen();
    // The default, 5, differs from the stored number, so a value that was lost cannot pass for one
    // that was read.
    EXPECT_EQ(reg.GetProfileInt("S", "Minus", 5), -1);
    EXPECT_EQ(reg.GetProfileColor("S", "Colour", 0), 0x00EED2C1u);
    EXPECT_EQ(reg.GetProfileColor("S", "Missing", 0xFFu), 0xFFu);
}

TEST_F(RegistryTest, StoredTextThatIsNoNumberGivesTheDefault) {
    // Big is 2^32 - 1, which fits 32 bits and reads as -1 when signed. Huge needs more than 32
    // bits and gives the default, as Text does. Hex is read with its prefix, as 16. An unquoted
    // comma makes a list in the INI format of QSettings, yet List has to come back as one text.
    WriteUserFile("[S]\nBig=4294967295\nText=abc\nHuge=99999999999\nHex=0x10\nList=a, b\n");
    const CRegistryManager reg;
    EXPECT_EQ(reg.GetProfileInt("S", "Big", 0), -1);
    EXPECT_EQ(reg.GetProfileInt("S", "Text", 3), 3);
    EXPECT_EQ(reg.GetProfileInt("S", "Huge", 4), 4);
    EXPECT_EQ(reg.GetProfileInt("S", "Hex", 0), 16);
    EXPECT_EQ(reg.GetProfileString("S", "List"), "a, b");
    // Plain text is no binary block: the result is empty, not the letters "abc".
    EXPECT_TRUE(reg.GetProfileBinary("S", "Text").isEmpty());
}

TEST_F(RegistryTest, BinaryBlocksRoundTrip) {
    // The length is given because the block starts with a NUL. The other bytes include brackets,
    // "=" and a line break, which carry meaning in an INI file.
    const QByteArray block("\x00\x01\xff[x]=\n", 8);
    CRegistryManager().WriteProfileBinary("Control Bar State", "State", block);
    Reopen();
    EXPECT_EQ(CRegistryManager().GetProfileBinary("Control Bar State", "State"), block);
}

TEST_F(RegistryTest, ABrokenFileGivesDefaultsAndIsNeverOverwritten) {
    const QByteArray broken("\x01\x02\xff garbage [[[ ===\n[ViewSettings\nWordWrap=1\n");
    WriteUserFile(broken);
    const CRegistryManager reg;
    // The default comes back although a line of the file says WordWrap=1: nothing is picked out of
    // a file that counts as broken.
    EXPECT_EQ(reg.GetProfileInt("ViewSettings", "WordWrap", 0), 0);
    EXPECT_FALSE(reg.IsWritable());
    EXPECT_FALSE(reg.LoadError().isEmpty());
    EXPECT_FALSE(reg.WriteProfileInt("ViewSettings", "WordWrap", 1));
    EXPECT_FALSE(reg.DeleteKey("ViewSettings"));
    // A sync and the closing of the stores are the two moments at which waiting changes could
    // reach the disk, so the bytes are compared after both.
    common::SyncRegistry();
    common::SetRegistryFolder({});
    EXPECT_EQ(ReadUserFile(), broken);
}

// A FIFO in the settings file's place would hold the start waiting for a writer: it is reported as
// unreadable, and nothing waits.
TEST_F(RegistryTest, AFifoInPlaceOfTheFileIsReportedWithoutWaiting) {
    // mkfifo makes only the last part of the path, so the folder has to be there first.
    QDir().mkpath(m_dir.path() + "/Mirelight");
    ASSERT_EQ(::mkfifo(QFile::encodeName(UserFile()).constData(), 0600), 0);
    // The manager is used on another thread, so this one can stop waiting for it.
    auto load = std::async(std::launch::async, [] {
        const CRegistryManager reg;
        return std::make_pair(reg.IsWritable(), reg.LoadError());
    });
    // The destructor of a future from std::async waits for its task. Leaving the test with the
    // reader still blocked would hang the whole run, so the reader is released first.
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked reader go, at each open, before failing.
        while (load.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            // With O_NONBLOCK, opening a FIFO for writing fails at once if nobody reads it. When
            // it succeeds, the waiting open returns, and the close gives the reader an end of
            // file.
            const int writer = ::open(QFile::encodeName(UserFile()).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        FAIL() << "opening the settings waited on the FIFO";
    }
    const auto [writable, error] = load.get();
    EXPECT_FALSE(writable);
    EXPECT_TRUE(error.contains("cannot be read")) << error.toStdString();
}

// The settings parser drops, without a word, what it cannot read, and the next write would lose it
// for good: the user is told, and the file as it was is kept aside before anything rewrites it.
TEST_F(RegistryTest, JunkInTheFileIsReportedAndTheFileIsKeptAsItWas) {
    const struct {
        const char* name;
        QByteArray bytes;
        // The line the notice must name, counted from 1: in the first case the NULs follow two
        // good lines, so 3.
        int line;
    } cases[] = {
        {"NUL bytes", Bytes("[Settings]\nDefExt=txt\n\0\0\0more\n"), 3},
        {"not UTF-8", Bytes("[Settings]\nDefExt=caf\xE9\n"), 2},
        {"random bytes", Bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR \xff\xfe"), 1},
        {"a line of text", Bytes("[Settings]\nDefExt=txt\nsome words\n"), 3},
    };
    const QString folder = m_dir.path() + "/Mirelight";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stores are closed before the folder goes, so nothing from the case before can be
        // written into the new one. Removing the folder also removes the earlier copy, which the
        // count of one below relies on.
        common::SetRegistryFolder({});
        QDir(folder).removeRecursively();
        WriteUserFile(c.bytes);
        Reopen();
        const CRegistryManager reg;
        const QString notice = reg.LoadError();
        EXPECT_TRUE(notice.contains(QStringLiteral("(line %1)").arg(c.line))) << notice.toStdString();
        // The copy must exist as soon as the file has been loaded, before anything is written.
        const QStringList copies = QDir(folder).entryList({"Scrivora.conf.damaged-*"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(notice.contains(copies[0])) << notice.toStdString();
        // Reading the file again, with nothing to write, is no failed write.
        EXPECT_TRUE(reg.Sync());
        EXPECT_TRUE(reg.WriteError().isEmpty());
        EXPECT_TRUE(reg.WriteProfileString("Settings", "New", "1"));
        EXPECT_TRUE(reg.Sync());
        EXPECT_NE(ReadUserFile(), c.bytes);
        QFile copy(folder + "/" + copies[0]);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), c.bytes);
    }
    // Once rewritten, the file is clean.
    Reopen();
    EXPECT_TRUE(CRegistryManager().LoadError().isEmpty());
    EXPECT_EQ(CRegistryManager().GetProfileString("Settings", "New"), "1");
}

// Changes waiting to be written over a damaged file are no failed write: the file is only
// rewritten by the next sync, so asking before it (as opening a document does) finds the old junk.
TEST_F(RegistryTest, ChangesPendingOverAJunkFileAreNoWriteFailure) {
    WriteUserFile(Bytes("[Settings]\nDefExt=txt\n\0\0\0more\n"));
    Reopen();
    const CRegistryManager reg;
    // Without a damage notice at this point, the checks below would say nothing about damaged
    // files.
    ASSERT_FALSE(reg.LoadError().isEmpty());
    EXPECT_TRUE(reg.WriteProfileString("Settings", "New", "1"));
    EXPECT_TRUE(reg.WriteError().isEmpty()) << reg.WriteError().toStdString();
    EXPECT_TRUE(reg.Sync());
    EXPECT_TRUE(reg.WriteError().isEmpty()) << reg.WriteError().toStdString();
    Reopen();
    EXPECT_TRUE(CRegistryManager().LoadError().isEmpty());
    EXPECT_EQ(CRegistryManager().GetProfileString("Settings", "New"), "1");
}

// A write that the file system refuses (here the file size limit, in a child) is noticed, and the
// file keeps what it had.
TEST_F(RegistryTest, AFailedWriteIsNoticedAndTheFileKeepsWhatItHad) {
    const CRegistryManager reg;
    // A write that succeeds sets the content that the failed one must leave alone.
    reg.WriteProfileString("Settings", "DefExt", "txt");
    ASSERT_TRUE(reg.Sync());
    EXPECT_TRUE(reg.WriteError().isEmpty());
    const QByteArray before = ReadUserFile();
    // The limit is 64 bytes above the present size and the new value has 4096 characters, so the
    // file cannot be written whole. The outcome comes back as text, since a failure recorded in
    // the child would not reach this process.
    const std::string outcome =
        testsupport::RunWithFileSizeLimit(static_cast<rlim_t>(before.size()) + 64, [&]() -> std::string {
            reg.WriteProfileString("Settings", "Big", QString(4096, u'x'));
            const bool synced = reg.Sync();
            return synced ? "synced" : reg.WriteError().toStdString();
        });
    EXPECT_EQ(outcome, ("The settings could not be written to " + UserFile() + ".").toStdString());
    EXPECT_EQ(ReadUserFile(), before);
}

TEST_F(RegistryTest, DeleteKeyRemovesSubKeysAndLeavesOtherSections) {
    const CRegistryManager reg;
    reg.WriteProfileString("FilesToOpen", "a", "1");
    // A backslash separates nested keys, so this section lies under FilesToOpen and has to go with
    // it, though the delete names the parent in lower case.
    reg.WriteProfileString("FilesToOpen\\Sub", "b", "2");
    reg.WriteProfileString("Settings", "DefExt", "c");
    EXPECT_TRUE(reg.DeleteKey("filestoopen"));
    Reopen();
    EXPECT_TRUE(reg.EnumValues("FilesToOpen").isEmpty());
    EXPECT_FALSE(reg.HasValue("FilesToOpen\\Sub", "b"));
    EXPECT_EQ(reg.GetProfileString("Settings", "DefExt"), "c");
}

TEST_F(RegistryTest, MachineFileStartsWithTheShippedDefaultsAndKeepsDeletions) {
    const CRegistryManager machine(RegistryRoot::LocalMachine);
    const QStringList filters = machine.EnumValues("FileFilter");
    // An empty list would let the loop and the last check pass without testing anything.
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_FALSE(machine.GetProfileString("TemplateSettings", "Directory").isEmpty());
    // Once emptied, the section must stay empty after reopening. Filling in the shipped defaults
    // at each start would undo what the user deleted.
    for (const QString& f : filters) machine.DeleteValue("FileFilter", f);
    Reopen();
    EXPECT_TRUE(machine.EnumValues("FileFilter").isEmpty());
}

TEST_F(RegistryTest, ClassesRootIsNeverCreated) {
    const CRegistryManager classes(RegistryRoot::ClassesRoot);
    // An empty value name stands for the value of the key itself. The write is refused, the read
    // gives the default, and even a sync makes no file.
    EXPECT_FALSE(classes.WriteProfileString("*\\shellex\\ContextMenuHandlers\\Scrivora", "", "on"));
    EXPECT_EQ(classes.GetProfileString("*\\shellex\\ContextMenuHandlers\\Scrivora", "", "off"), "off");
    common::SyncRegistry();
    EXPECT_FALSE(QFile::exists(classes.FilePath()));
}

TEST_F(RegistryTest, AnotherProcessesWritesAreSeenAfterSync) {
    const CRegistryManager reg;
    reg.WriteProfileString("Settings", "Mine", "1");
    reg.Sync();
    {
        // A second QSettings on the same file plays the other process; its destructor writes the
        // change at the end of the block.
        QSettings other(UserFile(), QSettings::IniFormat);
        other.setValue("FilesToOpen/x", "/tmp/x");
    }
    // Sync has to take in the foreign value and still keep the one written through the manager.
    reg.Sync();
    EXPECT_EQ(reg.GetProfileString("FilesToOpen", "x"), "/tmp/x");
    EXPECT_EQ(reg.GetProfileString("Settings", "Mine"), "1");
}

}  // namespace
