// The backup store: folder numbers and backup numbers in the registry, numbered copies on disk,
// pruning to the kept number, deleting at close, and the text document's use of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>

#include "DocumentTestSupport.h"
#include "common/Registry.h"
#include "common/UserFolders.h"
#include "framework/CmdUI.h"
#include "framework/StandardIds.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/text/TextTestSupport.h"
#include "text/document/BackupHistoryDlg.h"
#include "text/document/DocumentBackups.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using testsupport::ReadFileBytes;

// ASSERT_TRUE returns from this helper alone, so a failed write marks the test as failed but the
// caller runs on.
void WriteFile(const QString& path, const std::string& bytes) {
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes));
}

// Runs work in a forked child; true when it ended by itself within the time.
bool FinishesWithin(unsigned seconds, const std::function<void()>& work) {
    // The work runs in a copy of the process: what it changes in memory, message box records
    // included, stays in the child, while its changes on disk are seen by the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        // An alarm that fires during the work kills the child by SIGALRM. When the work returns,
        // _exit skips destructors and exit handlers, so the child does not remove the temporary
        // folders the parent still uses.
        work();
        ::_exit(0);
    }
    int status = 0;
    // A fork that fails counts as not finished, the same as a wait that fails.
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    // Death by a signal and a non-zero exit code both give false, so the work can report a failure
    // of its own with _exit(1).
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Joins the contents in list order, oldest first, with a bar after each one: backups "a" and "b"
// give "a|b|", and a store without entries gives an empty string. One comparison thus checks
// number, order and contents together.
std::string ContentsOf(const CDocumentBackups& backups) {
    std::string all;
    for (int i = 0; i < backups.GetCount(); ++i) all += ReadFileBytes(backups.GetEntry(i).path) + "|";
    return all;
}

// Gives each test a registry, a store and a document folder of its own in temporary directories,
// so folder numbers start from nothing and no user setting is touched.
class DocumentBackups : public ::testing::Test {
protected:
    // The registry folder has to be set before a manager attaches, since attaching reads and
    // writes the counters. The document is a path at this point; no file is written until a test
    // does so.
    void SetUp() override {
        common::SetRegistryFolder(m_registry.path());
        m_settings.folder = m_root.path() + "/store";
        QDir().mkpath(m_settings.folder);
        m_document = m_files.path() + "/notes.txt";
    }
    // Points the registry away from the temporary folder before that folder is removed with the
    // fixture's members.
    void TearDown() override { common::SetRegistryFolder({}); }
    // The manager gets a callback, not a copy of the settings, so a test can change m_settings and
    // an attached manager sees it at its next query. The callback holds the fixture's this
    // pointer, so a manager must not outlive the test.
    CDocumentBackups Manager() {
        return CDocumentBackups([this] { return m_settings; });
    }
    // Writes the document, then backs it up as a save would before writing the next content.
    void SaveSequence(CDocumentBackups& backups, std::initializer_list<const char*> contents) {
        for (const char* content : contents) {
            // The file has to hold the content before MakeBackup runs, because the backup copies
            // what is on disk. After {"a", "b"} the two newest backups hold "a" and "b", if the
            // kept number allows two.
            WriteFile(m_document, content);
            EXPECT_TRUE(backups.MakeBackup());
        }
    }
    QString Folder(int id) const { return m_settings.folder + "/" + QString::number(id); }

    // Separate directories keep the settings file, the backups and the documents apart, so a test
    // can list the store without meeting the others.
    QTemporaryDir m_registry, m_root, m_files;
    BackupSettings m_settings;
    QString m_document;
    // Collects the message boxes shown during a test, so that a test can check their texts or that
    // there were none.
    testsupport::MessageBoxAnswerer m_boxes;
};

// Starts the counter at 7 to show that the number comes from the registry: the first path gets 7
// and leaves 8, the same path gets 7 again and leaves the counter alone, the second path gets 8
// and leaves 9.
TEST_F(DocumentBackups, FolderNumbersAreAllocatedOncePerPathAndKeptInTheRegistry) {
    const common::CRegistryManager reg;
    reg.WriteProfileInt("BackupSettings", "NextFolderId", 7);
    CDocumentBackups first = Manager();
    first.AttachToDocument(m_document);
    EXPECT_TRUE(first.IsActive());
    EXPECT_EQ(first.GetFolderId(), 7);
    EXPECT_EQ(first.GetFolder(), Folder(7));
    EXPECT_EQ(first.GetCount(), 0);
    EXPECT_EQ(first.GetDocumentPath(), m_document);
    // The default of -5 is a number no allocation gives, so a missing value cannot pass for a
    // stored one.
    EXPECT_EQ(reg.GetProfileInt("BackupSettings", "NextFolderId", -5), 8);
    EXPECT_EQ(reg.GetProfileInt("BackupFolders", m_document, -5), 7);

    CDocumentBackups again = Manager();
    again.AttachToDocument(m_document);
    EXPECT_EQ(again.GetFolderId(), 7);
    CDocumentBackups other = Manager();
    other.AttachToDocument(m_files.path() + "/other.txt");
    EXPECT_EQ(other.GetFolderId(), 8);
    EXPECT_EQ(reg.GetProfileInt("BackupSettings", "NextFolderId", -5), 9);
}

// Both spellings are attached before the first is looked up again, so a lookup that ignored case
// would show up either as a shared number or as the wrong one on return.
TEST_F(DocumentBackups, PathsThatDifferOnlyInCaseKeepFoldersOfTheirOwn) {
    CDocumentBackups upper = Manager();
    upper.AttachToDocument(m_files.path() + "/Case.txt");
    CDocumentBackups lower = Manager();
    lower.AttachToDocument(m_files.path() + "/case.txt");
    EXPECT_NE(upper.GetFolderId(), lower.GetFolderId());

    CDocumentBackups upperAgain = Manager();
    upperAgain.AttachToDocument(m_files.path() + "/Case.txt");
    EXPECT_EQ(upperAgain.GetFolderId(), upper.GetFolderId());
}

// With one kept version, backup 1 replaces backup 0 both in the list and on disk. With three,
// "one" is still there when "two" and "three" arrive, and goes when "four" needs its place.
TEST_F(DocumentBackups, EachBackupCopiesTheFileAndTheOldestGoesWhenTheListIsFull) {
    CDocumentBackups backups = Manager();
    backups.AttachToDocument(m_document);
    SaveSequence(backups, {"zero"});
    ASSERT_EQ(backups.GetCount(), 1);
    EXPECT_EQ(backups.GetEntry(0).path, Folder(0) + "/0");
    SaveSequence(backups, {"one"});
    ASSERT_EQ(backups.GetCount(), 1);
    EXPECT_EQ(backups.GetEntry(0).path, Folder(0) + "/1");
    EXPECT_EQ(ContentsOf(backups), "one|");
    EXPECT_FALSE(QFile::exists(Folder(0) + "/0"));

    m_settings.versions = 3;
    SaveSequence(backups, {"two", "three", "four"});
    EXPECT_EQ(ContentsOf(backups), "two|three|four|");
    EXPECT_EQ(QDir(Folder(0)).entryList(QDir::Files).size(), 3);
    // The section BackupFolders holds two kinds of value: a document path maps to its folder
    // number, and a folder number maps to the next backup number. Backups 0 to 4 were made in
    // folder 0, so 5 is next, although two of them are gone.
    EXPECT_EQ(common::CRegistryManager().GetProfileInt("BackupFolders", "0", -1), 5);
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(DocumentBackups, ALaterAttachListsTheFolderOldestFirstAndPrunesToTheKeptNumber) {
    // Five is more than the four backups made here, so none is dropped before the later managers
    // attach.
    m_settings.versions = 5;
    {
        CDocumentBackups backups = Manager();
        backups.AttachToDocument(m_document);
        SaveSequence(backups, {"a", "b", "c", "d"});
    }
    // Files the store did not make are neither listed nor deleted.
    WriteFile(Folder(0) + "/readme", "mine");
    // A numeric name is not enough to be listed: this one is a folder, and backups are files.
    QDir().mkpath(Folder(0) + "/9");
    CDocumentBackups later = Manager();
    later.AttachToDocument(m_document);
    EXPECT_EQ(ContentsOf(later), "a|b|c|d|");

    m_settings.versions = 2;
    CDocumentBackups pruned = Manager();
    // Attaching prunes as well: of a, b, c and d the two oldest are deleted, which leaves c and d.
    pruned.AttachToDocument(m_document);
    EXPECT_EQ(ContentsOf(pruned), "c|d|");
    EXPECT_TRUE(QFile::exists(Folder(0) + "/readme"));

    // Lowering the number on an attached manager takes effect at the next prune.
    m_settings.versions = 1;
    // The list holds two entries and the limit is now one. MakeBackup adds "e" without cutting the
    // list down to the new limit, so three entries stand until Prune leaves the newest.
    SaveSequence(pruned, {"e"});
    EXPECT_EQ(ContentsOf(pruned), "c|d|e|");
    pruned.Prune();
    EXPECT_EQ(ContentsOf(pruned), "e|");
    EXPECT_EQ(QDir(Folder(0)).entryList(QDir::Files).size(), 2);  // "e" and "readme"
}

// Fewer than one kept version is damage, not an order to delete them all: the newest stays.
TEST_F(DocumentBackups, AVersionCountBelowOneKeepsTheNewestBackup) {
    // Three versions are kept at first so that there is something to lose when the number drops
    // below one.
    m_settings.versions = 3;
    {
        CDocumentBackups backups = Manager();
        backups.AttachToDocument(m_document);
        SaveSequence(backups, {"a", "b", "c"});
    }
    // Zero acts as one: attaching cuts a, b and c down to c and does not empty the folder.
    m_settings.versions = 0;
    CDocumentBackups later = Manager();
    later.AttachToDocument(m_document);
    EXPECT_EQ(ContentsOf(later), "c|");
    // A negative number acts as one too, here while a backup is made: "d" is added and "c" goes.
    // The attach after it leaves "d" alone.
    m_settings.versions = -4;
    SaveSequence(later, {"d"});
    EXPECT_EQ(ContentsOf(later), "d|");
    CDocumentBackups again = Manager();
    again.AttachToDocument(m_document);
    EXPECT_EQ(ContentsOf(again), "d|");
}

// Switching off is not the same as deleting: the manager drops its list and folder number, but the
// copy on disk keeps its content.
TEST_F(DocumentBackups, SwitchedOffTheManagerForgetsTheStoreAndTouchesNoFile) {
    CDocumentBackups backups = Manager();
    backups.AttachToDocument(m_document);
    SaveSequence(backups, {"kept"});
    // IsActive consults the settings callback, so it turns false here without a new attach. The
    // list and the folder number are checked after Prune.
    m_settings.enabled = false;
    EXPECT_FALSE(backups.IsActive());
    backups.Prune();
    EXPECT_EQ(backups.GetCount(), 0);
    EXPECT_EQ(backups.GetFolderId(), -1);
    EXPECT_TRUE(backups.GetFolder().isEmpty());
    EXPECT_EQ(ReadFileBytes(Folder(0) + "/0"), "kept");

    CDocumentBackups off = Manager();
    // An attach while backups are off must not allocate a number, so the path gets no value in the
    // registry.
    off.AttachToDocument(m_files.path() + "/new.txt");
    EXPECT_FALSE(off.IsActive());
    EXPECT_FALSE(common::CRegistryManager().HasValue("BackupFolders", m_files.path() + "/new.txt"));
}

TEST_F(DocumentBackups, DeleteOnExitRemovesOnlyTheStoresFilesAndTheBookkeeping) {
    const common::CRegistryManager reg;
    // The order of the rounds matters: with false nothing is removed, so the second round meets
    // the same folder and registry values and then removes them.
    for (const bool deleteOnExit : {false, true}) {
        SCOPED_TRACE(deleteOnExit);
        m_settings.deleteOnExit = deleteOnExit;
        CDocumentBackups backups = Manager();
        backups.AttachToDocument(m_document);
        // The path is taken before the deletion, so that the check below does not depend on what
        // the manager remembers afterwards.
        const QString folder = backups.GetFolder();
        SaveSequence(backups, {"x"});
        backups.DeleteDocumentBackups();
        EXPECT_EQ(QFile::exists(folder), !deleteOnExit);
        EXPECT_EQ(reg.HasValue("BackupFolders", m_document), !deleteOnExit);
        EXPECT_EQ(reg.HasValue("BackupFolders", QString::number(backups.GetFolderId())), !deleteOnExit);
    }
    // The next attach starts a new folder; a stranger's file keeps its folder alive.
    CDocumentBackups next = Manager();
    next.AttachToDocument(m_document);
    // The folder counter is not turned back by a deletion: folder 0 is gone and the path is
    // forgotten, yet the path now gets number 1.
    EXPECT_EQ(next.GetFolderId(), 1);
    SaveSequence(next, {"y"});
    WriteFile(next.GetFolder() + "/notes", "mine");
    // deleteOnExit is still true from the last round. The store's own file 0 goes, while the other
    // file and therefore the folder stay, and the document itself is not touched.
    next.DeleteDocumentBackups();
    EXPECT_EQ(ReadFileBytes(next.GetFolder() + "/notes"), "mine");
    EXPECT_FALSE(QFile::exists(next.GetFolder() + "/0"));
    EXPECT_TRUE(QFile::exists(m_document));
}

// One manager is enough to clear the whole store: the call on a removes b's folder as well. Names
// in the root that are not numbers survive, whether file or folder.
TEST_F(DocumentBackups, DeleteAllRemovesTheNumberedFoldersAndResetsTheCounters) {
    CDocumentBackups a = Manager(), b = Manager();
    a.AttachToDocument(m_document);
    b.AttachToDocument(m_files.path() + "/b.txt");
    SaveSequence(a, {"1"});
    WriteFile(m_files.path() + "/b.txt", "b");
    EXPECT_TRUE(b.MakeBackup());
    WriteFile(m_settings.folder + "/keep.txt", "user file");
    QDir().mkpath(m_settings.folder + "/photos");
    EXPECT_EQ(a.DeleteAllBackups(), 0);
    EXPECT_FALSE(QFile::exists(Folder(0)));
    EXPECT_FALSE(QFile::exists(Folder(1)));
    EXPECT_EQ(ReadFileBytes(m_settings.folder + "/keep.txt"), "user file");
    EXPECT_TRUE(QFileInfo(m_settings.folder + "/photos").isDir());
    const common::CRegistryManager reg;
    EXPECT_TRUE(reg.EnumValues("BackupFolders").isEmpty());
    // Unlike deleting one document's backups, deleting all of them sets the folder counter back to
    // 0; the default of -1 tells that apart from a missing value.
    EXPECT_EQ(reg.GetProfileInt("BackupSettings", "NextFolderId", -1), 0);
}

// What the store makes is numbered folders of numbered files; anything else in the root is the
// user's, and the root is then not the store's alone.
TEST_F(DocumentBackups, ARootHoldsOnlyBackupsWhileEverythingInItIsNumbered) {
    // Each case lists what is put into the root and whether the root then counts as the store's
    // alone. One foreign name at either level is enough for false, and so is a number at the wrong
    // level, such as the file 7 directly in the root.
    const struct {
        const char* name;
        std::vector<const char*> files;
        std::vector<const char*> folders;
        bool onlyBackups;
    } kCases[] = {
        {"missing root", {}, {}, true},
        {"empty root", {}, {""}, true},
        {"numbered folders and files", {"0/0", "0/1", "12/3"}, {"5"}, true},
        {"a file of the user's in the root", {"0/0", "notes.txt"}, {}, false},
        {"a folder of the user's in the root", {"0/0"}, {"photos"}, false},
        {"a file of the user's in a numbered folder", {"0/0", "0/todo.txt"}, {}, false},
        {"a hidden file", {".directory"}, {""}, false},
        {"a numbered file in the root", {"7"}, {}, false},
        {"a numbered folder inside a numbered folder", {}, {"0/1"}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString root = m_root.path() + "/case";
        // The cases share one path, so what the previous case left is removed first. The case of
        // the missing root creates nothing, so the check then runs on a path that does not exist.
        QDir(root).removeRecursively();
        for (const char* folder : c.folders) QDir().mkpath(root + "/" + folder);
        for (const char* file : c.files) {
            // A file such as 12/3 needs its parent folder, which is made here without being listed
            // under folders.
            QDir().mkpath(QFileInfo(root + "/" + file).absolutePath());
            WriteFile(root + "/" + file, "x");
        }
        EXPECT_EQ(CDocumentBackups::HoldsOnlyBackups(root), c.onlyBackups);
    }
}

TEST_F(DocumentBackups, AFailedCopyIsShownAndLeavesTheListButTheCounterMovesOn) {
    CDocumentBackups backups = Manager();
    backups.AttachToDocument(m_document);
    SaveSequence(backups, {"good"});
    // The document folder's place is taken by a file, so no copy can be made inside it.
    QDir(Folder(0)).removeRecursively();
    // A path below a regular file fails with ENOTDIR, which is error 20 on Linux and the number
    // the message is checked for.
    WriteFile(Folder(0), "in the way");
    WriteFile(m_document, "next");
    EXPECT_FALSE(backups.MakeBackup());
    ASSERT_EQ(m_boxes.Count(), 1u);
    // rfind with position 0 can match just at the start, so this is a prefix test; the rest of the
    // text is left open.
    EXPECT_EQ(m_boxes.Texts()[0].rfind("failed with error 20: ", 0), 0u) << m_boxes.Texts()[0];
    EXPECT_EQ(m_boxes.Boxes()[0].type, platform::MB_OK);
    // The one entry is that of the good backup, which stays listed although this test removed its
    // file. The failed attempt adds none.
    EXPECT_EQ(backups.GetCount(), 1);
    // The good backup took number 0 and the failed one used up number 1, so the counter stands at
    // 2.
    EXPECT_EQ(common::CRegistryManager().GetProfileInt("BackupFolders", "0", -1), 2);
}

TEST_F(DocumentBackups, AMissingRootIsMadeAgainAndALostCounterReplacesNoBackup) {
    // Takes away the store's root itself, not just the document's folder, so the first backup has
    // to create both levels.
    QDir(m_settings.folder).removeRecursively();
    CDocumentBackups backups = Manager();
    backups.AttachToDocument(m_document);
    SaveSequence(backups, {"first"});
    EXPECT_EQ(ReadFileBytes(Folder(0) + "/0"), "first");

    // The bookkeeping is lost while the folder stays: neither the folder nor its files are reused.
    common::CRegistryManager().DeleteKey("BackupFolders");
    // The counter now offers 0, but folder 0 is still on disk, so the other document must get 1.
    common::CRegistryManager().WriteProfileInt("BackupSettings", "NextFolderId", 0);
    CDocumentBackups other = Manager();
    other.AttachToDocument(m_files.path() + "/other.txt");
    EXPECT_EQ(other.GetFolderId(), 1);
    // The same for the backup counter: it offers 0 while file 0 exists, so the copy gets a later
    // number. Two versions are kept so that the first one can be seen to survive.
    common::CRegistryManager().WriteProfileInt("BackupFolders", "0", 0);
    m_settings.versions = 2;
    SaveSequence(backups, {"second"});
    EXPECT_EQ(ReadFileBytes(Folder(0) + "/0"), "first");
    EXPECT_EQ(ContentsOf(backups), "first|second|");
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// The bookkeeping cannot be read or written: backups are off for the session, the user hears it
// once, and nothing waits for a counter that never moves.
TEST_F(DocumentBackups, AnUnreadableSettingsFileTurnsBackupsOffOnceAndHangsNothing) {
    {
        CDocumentBackups backups = Manager();
        backups.AttachToDocument(m_document);
        SaveSequence(backups, {"kept"});
    }
    common::SetRegistryFolder({});
    // The section header lacks its closing bracket, which makes the file malformed. The registry
    // is pointed elsewhere while the file is replaced and set back afterwards.
    WriteFile(m_registry.path() + "/Mirelight/Scrivora.conf", "[BackupSettings\nNextFolderId=0\n");
    common::SetRegistryFolder(m_registry.path());
    const QString other = m_files.path() + "/other.txt";
    // Runs in a child first, so that an endless wait for the counter fails the test after ten
    // seconds and does not hang it. The message shown there is recorded in the child, so the
    // parent still starts with none.
    ASSERT_TRUE(FinishesWithin(10, [&] {
        CDocumentBackups backups = Manager();
        backups.AttachToDocument(other);
        backups.MakeBackup();
    }));

    CDocumentBackups first = Manager(), second = Manager();
    first.AttachToDocument(m_document);
    second.AttachToDocument(other);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    // Two managers met the bad file, but the message belongs to the session, so there is one box.
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Texts()[0].rfind("Backups are off for this session: the settings file ", 0), 0u)
        << m_boxes.Texts()[0];
    // The second document got no folder, and the backup made before the damage is still there with
    // its content.
    EXPECT_EQ(QDir(m_settings.folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"0"});
    EXPECT_EQ(ReadFileBytes(Folder(0) + "/0"), "kept");
}

// Counters behind what the store holds (lost, or never written) hand out the highest number on
// disk + 1, for folders and for backups alike.
TEST_F(DocumentBackups, CountersNeverFallBehindTheDisk) {
    // The highest folder is 5 and the highest file in folder 0 is 7, both with gaps below them. A
    // search for the first free number would give 2 in both places and fail the checks.
    for (int id : {0, 1, 5}) QDir().mkpath(Folder(id));
    for (const char* name : {"0", "1", "7"}) WriteFile(Folder(0) + "/" + name, name);
    const common::CRegistryManager reg;
    // Ties the document to folder 0 by hand, so attaching lists the three files there and
    // allocates no new folder.
    reg.WriteProfileInt("BackupFolders", m_document, 0);
    reg.WriteProfileInt("BackupFolders", "0", 0);
    reg.WriteProfileInt("BackupSettings", "NextFolderId", 0);
    m_settings.versions = 10;
    CDocumentBackups backups = Manager();
    backups.AttachToDocument(m_document);
    EXPECT_EQ(backups.GetCount(), 3);
    // The counter says 0, the disk says 7, so the copy becomes 8 and the counter moves to 9. It
    // stands at index 3, after the three files already listed.
    SaveSequence(backups, {"new"});
    EXPECT_EQ(backups.GetEntry(3).path, Folder(0) + "/8");
    EXPECT_EQ(reg.GetProfileInt("BackupFolders", "0", -1), 9);

    CDocumentBackups other = Manager();
    other.AttachToDocument(m_files.path() + "/other.txt");
    // In the same way the folder counter of 0 gives way to 5 on disk: the new folder is 6 and 7 is
    // stored as the next.
    EXPECT_EQ(other.GetFolderId(), 6);
    EXPECT_EQ(reg.GetProfileInt("BackupSettings", "NextFolderId", -1), 7);
}

// A FIFO in the document's place is not copied: the backup fails at once with the reason, instead
// of waiting for a writer.
TEST_F(DocumentBackups, AFifoInPlaceOfTheDocumentIsNotCopied) {
    CDocumentBackups backups = Manager();
    backups.AttachToDocument(m_document);
    // mkfifo fails when the name is taken, so the path is cleared first. The result is not checked
    // because there may be no file to remove.
    QFile::remove(m_document);
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_document).constData(), 0600), 0);
    EXPECT_TRUE(FinishesWithin(5, [&] {
        // A backup that reports success is wrong here. The exit code 1 makes FinishesWithin return
        // false, so this case and a copy that hangs fail the same expectation.
        if (backups.MakeBackup()) ::_exit(1);
    })) << "the copy waited on the FIFO, or made a backup";
    EXPECT_TRUE(QDir(Folder(0)).entryList(QDir::Files).isEmpty());
}

// The program killed in the middle of a copy: no numbered backup is cut short, so the complete
// one is not pruned in its favour; the next copy gets a number after everything on disk.
TEST_F(DocumentBackups, ACopyKilledHalfwayLeavesTheCompleteBackup) {
    CDocumentBackups backups = Manager();
    backups.AttachToDocument(m_document);
    SaveSequence(backups, {"complete"});
    // 2 << 20 is 2,097,152 bytes, twice the limit set below, so the copy is sure to run into it.
    const std::string whole(2 << 20, 'h');
    WriteFile(m_document, whole);
    // The child may write 1 MB: the copy is killed halfway (SIGXFSZ), as by a crash.
    const rlim_t half = 1 << 20;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Soft and hard limit are both 1,048,576 bytes. They are set in the child alone, because
        // the parent must still be able to write its files.
        const rlimit limit{half, half};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::alarm(20);
        backups.MakeBackup();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checks the cause of death: a normal exit would mean the copy was never cut off, and SIGALRM
    // that it hung.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    // The copy had no name yet: the crash leaves nothing beside the complete backup.
    EXPECT_EQ(QDir(Folder(0)).entryList(QDir::Files | QDir::Hidden), QStringList{"0"});
    ASSERT_TRUE(QFile::remove(m_document));
    WriteFile(m_document, "next");

    // A new manager attaches as a restarted program would, and takes its list from the folder.
    CDocumentBackups later = Manager();
    later.AttachToDocument(m_document);
    // Compares inside EXPECT_TRUE and prints at most 40 characters, so that a failure does not put
    // megabytes of text into the log.
    EXPECT_TRUE(ContentsOf(later) == "complete|") << ContentsOf(later).substr(0, 40);
    EXPECT_TRUE(later.MakeBackup());
    // One version is kept, so the complete backup 0 goes now that backup 1 is finished.
    EXPECT_EQ(ContentsOf(later), "next|");
    EXPECT_EQ(QDir(Folder(0)).entryList(QDir::Files), QStringList{"1"});
    // After the crash the folder still goes with the document's backups.
    m_settings.deleteOnExit = true;
    later.DeleteDocumentBackups();
    EXPECT_FALSE(QFile::exists(Folder(0)));
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// A relative name is placed under the user's data folder; an absolute path stays where it is and
// loses its trailing slash.
TEST_F(DocumentBackups, TheRootResolvesAgainstTheUsersDataFolder) {
    EXPECT_EQ(CDocumentBackups::ResolveRoot(""), QDir::cleanPath(common::DefaultBackupFolder()));
    EXPECT_EQ(CDocumentBackups::ResolveRoot("backup"), QDir::cleanPath(common::UserDataFolder() + "/backup"));
    EXPECT_EQ(CDocumentBackups::ResolveRoot("/srv/x/"), "/srv/x");
}

// The text document backs up before a plain save, attaches after a load or a Save As, and deletes
// its backups at close when so configured.
class DocumentWithBackups : public texttest::TextDocumentTest {
protected:
    // The base class creates the window and installs the host first. Backups are then switched on
    // with two kept versions and no deletion at close, before a document is opened.
    void SetUp() override {
        TextDocumentTest::SetUp();
        common::SetRegistryFolder(m_registry.path());
        m_host.backups = {true, m_store.path(), 2, false};
    }
    // The base class closes the documents, which may still use the backup bookkeeping, so the
    // registry is reset after that.
    void TearDown() override {
        TextDocumentTest::TearDown();
        common::SetRegistryFolder({});
    }
    // Moves the caret to the end first, since typed keys go in at the caret and would otherwise
    // land wherever it stood.
    void Append(CQuireDoc* doc, const QString& text) {
        CMFCScintilla& editor = EditorOf(doc);
        editor.GotoPos(editor.GetLength());
        editor.setFocus();
        Type(editor, text);
    }
    QTemporaryDir m_registry, m_store;
    texttest::TempFolder m_folder;
};

TEST_F(DocumentWithBackups, SavesKeepThePreviousVersionsAndCloseCanDeleteThem) {
    const QString path = m_folder.Write("a.txt", "v1");
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    CDocumentBackups& backups = doc->GetBackups();
    EXPECT_TRUE(backups.IsActive());
    EXPECT_EQ(backups.GetCount(), 0);
    // Each save backs up what is on disk before it writes: the three saves copy v1, v12 and v123.
    // Two are kept, so v1 is gone at the end, and the file itself holds v1234.
    for (const char* more : {"2", "3", "4"}) {
        Append(doc, more);
        ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    }
    EXPECT_EQ(ReadFileBytes(path), "v1234");
    EXPECT_EQ(ContentsOf(backups), "v12|v123|");

    // Save As moves to the new path's folder, which holds nothing yet.
    const QString renamed = m_folder.Path("b.txt");
    // Answers the Save As prompt with the new path; returning true stands for the user's
    // confirmation.
    m_host.saveAs = [&](SaveAsChoice& choice) {
        choice.path = renamed;
        return true;
    };
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE_AS));
    EXPECT_EQ(backups.GetDocumentPath(), renamed);
    EXPECT_EQ(backups.GetCount(), 0);
    Append(doc, "5");
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    // The save after Save As copies b.txt as it was, v1234, into the new folder. The versions of
    // a.txt are not carried over.
    EXPECT_EQ(ContentsOf(backups), "v1234|");

    // Taken before closing: the document may be destroyed by Settle, and backups is a reference
    // into it that must not be used after that.
    const QString folder = backups.GetFolder();
    m_host.backups.deleteOnExit = true;
    doc->OnCloseDocument();
    Settle();
    EXPECT_FALSE(QFile::exists(folder));
    // Closing deletes the backups of the document's current path. Folder 0 belongs to a.txt, the
    // path before Save As, and stays.
    EXPECT_TRUE(QFile::exists(m_store.path() + "/0"));
    EXPECT_EQ(ReadFileBytes(renamed), "v12345");
    EXPECT_TRUE(m_boxes.TextList().isEmpty()) << m_boxes.TextList().join("\n").toStdString();
}

TEST_F(DocumentWithBackups, AFailedBackupDoesNotStopTheSave) {
    const QString path = m_folder.Write("c.txt", "old");
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    QFile::remove(doc->GetBackups().GetFolder());
    // A file where the folder should be makes the copy fail, while the document's own folder
    // remains writable.
    WriteFile(doc->GetBackups().GetFolder(), "in the way");
    Append(doc, "+");
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    EXPECT_EQ(ReadFileBytes(path), "old+");
    // The save counts as complete despite the failed copy: the new text is on disk and the
    // document is no longer modified. The user gets one message about the backup.
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList()[0].startsWith("failed with error "))
        << m_boxes.TextList()[0].toStdString();
}

TEST_F(DocumentWithBackups, WithBackupsOffASaveMakesNoCopy) {
    // Set before the document is opened, because loading is what attaches the manager.
    m_host.backups.enabled = false;
    const QString path = m_folder.Write("d.txt", "d");
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    Append(doc, "e");
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    EXPECT_FALSE(doc->GetBackups().IsActive());
    EXPECT_TRUE(QDir(m_store.path()).isEmpty());
}

// The history dialog lists "Current" and the backups newest first and hands back two choices.
class BackupHistory : public DocumentBackups {
protected:
    // A manager with backups whose times are given, oldest first.
    CDocumentBackups WithBackups(std::initializer_list<std::int64_t> times) {
        CDocumentBackups backups = Manager();
        backups.AttachToDocument(m_document);
        // Raised above the number of entries the tests add, so the limit does not get in the way.
        m_settings.versions = 10;
        int n = 0;
        // The entries are added with chosen times and without files behind them, which gives the
        // dialog exact dates to show without waiting or changing file times.
        for (const std::int64_t time : times) backups.AddEntry(Folder(0) + "/" + QString::number(n++), time);
        return backups;
    }
    static QStringList Rows(const CBackupHistoryDlg& dialog) {
        QStringList rows;
        for (int i = 0; i < dialog.GetList()->count(); ++i) rows << dialog.GetList()->item(i)->text();
        return rows;
    }
    static void Select(CBackupHistoryDlg& dialog, std::initializer_list<int> rows) {
        // Clears first, so that the selection is exactly the given rows.
        dialog.GetList()->clearSelection();
        for (const int row : rows) dialog.GetList()->item(row)->setSelected(true);
    }
};

TEST_F(BackupHistory, RowsAreCurrentThenTheBackupsNewestFirstAndNothingIsSelected) {
    // Builds the times in local time, as the dialog shows them, so the expected rows do not depend
    // on the time zone of the machine.
    const auto local = [](QDate date, QTime time) { return QDateTime(date, time).toSecsSinceEpoch(); };
    const CDocumentBackups backups =
        WithBackups({local(QDate(2024, 3, 5), QTime(14, 7, 59)), local(QDate(2024, 12, 31), QTime(9, 5)),
                     local(QDate(2025, 1, 1), QTime(23, 59, 30))});
    CBackupHistoryDlg dialog(backups);
    // The seconds are cut off, not rounded: 14:07:59 is shown as 14:07 and 23:59:30 as 23:59.
    EXPECT_EQ(Rows(dialog).join("|").toStdString(),
              "Current|01 January 2025  23:59|31 December 2024  09:05|05 March 2024  14:07");
    EXPECT_TRUE(dialog.GetList()->selectedItems().isEmpty());
    EXPECT_EQ(dialog.GetList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(dialog.windowTitle(), "Document Backups");
    EXPECT_TRUE(dialog.GetCompareButton()->isDefault());
}

TEST_F(BackupHistory, CompareTakesExactlyTwoRowsUpperFirst) {
    const CDocumentBackups backups = WithBackups({100, 200, 300});
    // Row 0 is "Current" and gives -1; with three backups, row r below it gives index 3 - r. Rows
    // 3 and 2 thus give 1 and 0: the upper row comes first, whichever was selected first. A
    // refused selection leaves both at -1, so -1 means "Current" just after an accepted one.
    struct Case {
        std::initializer_list<int> rows;
        bool accepted;
        int first, second;
    } cases[] = {
        {{1, 0}, true, -1, 2},      {{3, 2}, true, 1, 0}, {{2}, false, -1, -1},
        {{0, 1, 2}, false, -1, -1}, {{}, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rows " << c.rows.size() << " first " << c.first);
        m_boxes.Clear();
        CBackupHistoryDlg dialog(backups);
        // The dialog has to be visible before the click, so that the check below can tell whether
        // the click closed it.
        dialog.show();
        Select(dialog, c.rows);
        dialog.GetCompareButton()->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(dialog.GetFirstSelection(), c.first);
        EXPECT_EQ(dialog.GetSecondSelection(), c.second);
        if (c.accepted) {
            EXPECT_TRUE(m_boxes.Texts().empty());
        } else {
            ASSERT_EQ(m_boxes.Count(), 1u);
            EXPECT_EQ(m_boxes.Texts()[0],
                      "Please ensure that just two items are selected before requesting a compare.");
            EXPECT_EQ(m_boxes.Boxes().back().type, platform::MB_OK | platform::MB_ICONWARNING);
        }
    }
}

TEST_F(DocumentWithBackups, ViewDocumentHistoryComparesTheTwoChosenVersions) {
    const QString path = m_folder.Write("h.txt", "one");
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    // Passing a CCmdUI asks for the state of the command without running it.
    auto enabled = [doc] {
        CCmdUI ui(res::ID_FILE_VIEW_HISTORY);
        doc->OnCmdMsg(res::ID_FILE_VIEW_HISTORY, &ui);
        return ui.IsEnabled();
    };
    // The document is attached but has no backup yet, so there is no history to show.
    EXPECT_FALSE(enabled());
    Append(doc, "2");
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    Append(doc, "3");
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    EXPECT_TRUE(enabled());
    const CDocumentBackups& backups = doc->GetBackups();
    ASSERT_EQ(backups.GetCount(), 2);

    // After two saves the rows are the file itself, the backup "one2" at index 1 and the backup
    // "one" at index 0. Each accepted pair is handed on with the upper row first, and a cancelled
    // dialog compares nothing.
    struct Case {
        std::initializer_list<int> rows;
        int answer;
        QStringList compared;
    } cases[] = {
        {{0, 1}, QDialog::Accepted, {path, backups.GetEntry(1).path}},
        {{1, 2}, QDialog::Accepted, {backups.GetEntry(1).path, backups.GetEntry(0).path}},
        {{0, 2}, QDialog::Rejected, {}},
    };
    for (const Case& c : cases) {
        m_host.compared.clear();
        // Stands in for running the dialog modally. It refers to the current case, so it is set
        // anew in each round.
        m_host.runDialog = [&](QDialog& dialog) {
            // The cast to a reference throws if the command opens some other dialog.
            auto& history = dynamic_cast<CBackupHistoryDlg&>(dialog);
            EXPECT_EQ(history.GetList()->count(), 3);
            for (const int row : c.rows) history.GetList()->item(row)->setSelected(true);
            // The dialog is not executed here, so accept is called directly to let it take over
            // the selection before the result is returned.
            if (c.answer == QDialog::Accepted) history.accept();
            return c.answer;
        };
        ASSERT_TRUE(Run(res::ID_FILE_VIEW_HISTORY));
        EXPECT_EQ(m_host.compared, c.compared);
    }
    m_host.backups.enabled = false;
    // The two backups still exist, but the command follows the current setting and is disabled at
    // once.
    EXPECT_FALSE(enabled());
}

}  // namespace
