// The one save path: a failed write or sync leaves the old file byte for byte and says why; a
// save keeps the file's owner, group, mode and links.
#include "platform/AtomicSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <set>
#include <string>

#include "platform/SaveRecovery.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/ScopedJournalFolder.h"
#include "tests/support/ScopedUnprivileged.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::CAtomicSave;
using platform::SaveFileAtomically;
using testsupport::FolderNames;
using testsupport::ReadFileBytes;
using testsupport::RunWithFileSizeLimit;
using testsupport::ScopedJournalFolder;
using testsupport::ScopedTmpfs;
using testsupport::ScopedUnprivileged;
using testsupport::TempFolder;

// A bare number is enough here, since chown takes ids that no group database has to know.
constexpr gid_t kOtherGroup = 1234;

// Sets the mode with chmod because the umask can cut the mode given at creation. The assertions
// return from this helper only, so a calling test runs on after a failed setup, though it is
// marked as failed.
void WriteBytes(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes)) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

struct stat StatOf(const std::string& path) {
    // Starts zeroed, so a failed stat gives zeros that miss the expected values rather than stack
    // garbage. stat follows symbolic links; a test about a link itself has to call lstat.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// Repeats 23 characters from first on, so 'a' gives a to w and 'A' gives A to W. Old and new
// contents built this way differ at every offset, and a file that mixes them cannot pass for
// either. Since 4096 % 23 is 2, a block put one page off shows too.
std::string Pattern(std::size_t size, char first) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + i % 23);
    return bytes;
}

// A fixed seed gives the same bytes on every run. The cast keeps the low eight bits of each
// number, so zero bytes and bytes above 0x7F turn up as well.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Appends copies of parts of the source file between written bytes, as a hex save does.
class SourceFile {
public:
    // A failed open is not reported here: Fd() is then -1, and the copy that uses it fails.
    explicit SourceFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~SourceFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // The object owns the descriptor; a copy would close it a second time.
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    // Lends the descriptor, which stays open only as long as this object lives.
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Writes "x", then the whole source copied and nothing after it, so only the copy can fail.
std::string CopyOutcome(const std::string& target, const std::string& source) {
    // Declared before the save, so it is destroyed after it and the descriptor stays open for the
    // save's whole life.
    const SourceFile from(source);
    const std::uint64_t size = ReadFileBytes(source).size();
    CAtomicSave save(target);
    // The chain stops at the first step that fails, so the text returned below belongs to that
    // step.
    const bool saved =
        save.Open() && save.Write("x", 1) && save.CopyFrom(from.Fd(), 0, size) && save.Commit();
    return saved ? "saved" : save.ErrorText();
}

TEST(AtomicSave, WritesNewAndExistingFilesAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string existing = folder.Path("existing.txt");
    // 0640 differs from the 0644 default of WriteBytes, so a save that merely gave a usual mode
    // would be caught.
    WriteBytes(existing, "old text", 0640);
    const std::string fresh = folder.Path("fresh.txt");
    const std::string link = folder.Path("link.txt");
    // The link's text is relative and is resolved from the folder the link is in, not from the
    // working directory.
    ASSERT_EQ(::symlink("existing.txt", link.c_str()), 0);

    std::string error;
    EXPECT_TRUE(SaveFileAtomically(fresh, "new file", &error)) << error;
    EXPECT_EQ(ReadFileBytes(fresh), "new file");
    EXPECT_TRUE(SaveFileAtomically(existing, "replaced", &error)) << error;
    EXPECT_EQ(ReadFileBytes(existing), "replaced");
    EXPECT_EQ(StatOf(existing).st_mode & 07777, 0640u);
    // Through a symbolic link the file it points at is saved and the link stays a link.
    EXPECT_TRUE(SaveFileAtomically(link, "through the link", &error)) << error;
    EXPECT_EQ(ReadFileBytes(existing), "through the link");
    struct stat linkStat {};
    // lstat looks at the link itself; StatOf would follow it and report a regular file even if the
    // link had been replaced by one.
    ASSERT_EQ(::lstat(link.c_str(), &linkStat), 0);
    EXPECT_TRUE(S_ISLNK(linkStat.st_mode));
    EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"existing.txt", "fresh.txt", "link.txt"}));
}

TEST(AtomicSave, AbortKeepsTheOldFile) {
    TempFolder folder;
    const std::string target = folder.Path("kept.txt");
    WriteBytes(target, "old text");
    {
        // The save leaves this scope without Commit, so its destructor has to drop the 15 bytes
        // written.
        CAtomicSave save(target);
        ASSERT_TRUE(save.Open());
        ASSERT_TRUE(save.Write("half of the new", 15));
    }
    EXPECT_EQ(ReadFileBytes(target), "old text");
    EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"kept.txt"});
}

// The path that names a folder, the FIFO and the path with a missing parent must each fail without
// harm. The FIFO has no reader, so a blocking open for writing would hang the test instead of
// failing it.
TEST(AtomicSave, RefusesWhatIsNoFile) {
    TempFolder folder;
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(folder.Path(), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SaveFileAtomically(fifo, "x", &error));
    EXPECT_FALSE(SaveFileAtomically(folder.Path("missing/child.txt"), "x", &error));
    // Holds the text of the last call only, the one whose parent folder is missing.
    EXPECT_EQ(error, "No such file or directory");
}

// Hard-linked files are written in place; plain files by rename. Both must keep the old bytes on failure.
class AtomicSaveFailure : public ::testing::TestWithParam<bool> {
protected:
    // The sizes lie on both sides of the 4096-byte limit used below: 9000 new bytes run into it,
    // while the 3000 old bytes still fit under it and can be put back in place.
    static constexpr std::size_t kOldSize = 3000;
    static constexpr std::size_t kNewSize = 9000;

    // With a true parameter the target gets a second name, and its link count of 2 is what selects
    // the in-place write. A test that adds files afterwards must take m_names again, or the
    // leftover check fails on its own files.
    void MakeTarget(const std::string& folder) {
        m_target = folder + "/document.txt";
        m_old = Pattern(kOldSize, 'a');
        WriteBytes(m_target, m_old);
        if (GetParam()) {
            ASSERT_EQ(::link(m_target.c_str(), (folder + "/second-name.txt").c_str()), 0);
        }
        m_names = FolderNames(folder);
    }
    void ExpectOldFileKept(const std::string& folder) {
        EXPECT_EQ(ReadFileBytes(m_target), m_old);
        // The count tells whether the file itself survived: renaming a new file over a hard-linked
        // target would leave it with 1 and cut it off from its second name.
        EXPECT_EQ(StatOf(m_target).st_nlink, GetParam() ? 2u : 1u);
        if (GetParam()) {
            EXPECT_EQ(ReadFileBytes(folder + "/second-name.txt"), m_old);
        }
        EXPECT_EQ(FolderNames(folder), m_names) << "a temporary file was left behind";
        EXPECT_TRUE(FolderNames(m_journals.Path()).empty()) << "a journal was left behind";
    }

    // A member, so it is in place before the test body runs and outlasts every save the body
    // makes.
    ScopedJournalFolder m_journals;
    std::string m_target;
    std::string m_old;
    // Every name in the folder just before the save; the same set must be there after the failure.
    std::set<std::string> m_names;
};

// Gives the result as text so that it can be handed back from a forked child, where a failed
// expectation would not reach the parent's test result.
std::string SaveOutcome(const std::string& target, const std::string& bytes) {
    CAtomicSave save(target);
    const bool saved = save.Open() && save.Write(bytes.data(), bytes.size()) && save.Commit();
    return saved ? "saved" : save.ErrorText();
}

// A small tmpfs filled up: needs root to mount, skipped otherwise.
TEST_P(AtomicSaveFailure, FullFileSystemKeepsTheOldFileAndSaysWhy) {
    // Declared before the mount, so the folder outlives what is mounted on it.
    TempFolder mountPoint;
    ScopedTmpfs tmpfs(mountPoint.Path());
    if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    // The target has to be written before Fill, which leaves no room for it. The names are taken
    // again afterwards because filling may add files.
    MakeTarget(mountPoint.Path());
    tmpfs.Fill();
    m_names = FolderNames(mountPoint.Path());
    EXPECT_EQ(SaveOutcome(m_target, Pattern(kNewSize, 'A')), "No space left on device");
    ExpectOldFileKept(mountPoint.Path());
}

// A file size limit in a forked child makes a write fail part way, for any user.
TEST_P(AtomicSaveFailure, FileSizeLimitKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    MakeTarget(folder.Path());
    // Crossing the limit also raises SIGXFSZ, which ends a process that does not ignore it, so
    // getting the error text back shows that the child lived through the failed write.
    const std::string outcome =
        RunWithFileSizeLimit(4096, [this] { return SaveOutcome(m_target, Pattern(kNewSize, 'A')); });
    EXPECT_EQ(outcome, "File too large");
    ExpectOldFileKept(folder.Path());
}

// The copy runs out of space part way: the kernel's copy within one tmpfs, or the in-place write.
TEST_P(AtomicSaveFailure, FullFileSystemDuringACopyKeepsTheOldFileAndSaysWhy) {
    TempFolder mountPoint;
    ScopedTmpfs tmpfs(mountPoint.Path());
    if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    MakeTarget(mountPoint.Path());
    const std::string source = mountPoint.Path() + "/source.bin";
    WriteBytes(source, RandomBytes(kNewSize, 1));
    // One page left free: the copy starts and stops part way.
    const std::string spare = mountPoint.Path() + "/spare";
    // Has to exist before Fill: removing it afterwards frees its single page. The 9001 bytes of
    // the save need three pages, or two more than the target's own when written in place, so one
    // page is too few either way.
    WriteBytes(spare, std::string(4096, 's'));
    tmpfs.Fill();
    ASSERT_EQ(::unlink(spare.c_str()), 0);
    m_names = FolderNames(mountPoint.Path());
    EXPECT_EQ(CopyOutcome(m_target, source), "No space left on device");
    ExpectOldFileKept(mountPoint.Path());
}

TEST_P(AtomicSaveFailure, FileSizeLimitDuringACopyKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    MakeTarget(folder.Path());
    const std::string source = folder.Path("source.bin");
    WriteBytes(source, RandomBytes(kNewSize, 2));
    m_names = FolderNames(folder.Path());
    // The limit binds writes only. The 9000-byte source is made before it and can still be read in
    // full; the save hits it after the leading byte and part of the copy.
    const std::string outcome = RunWithFileSizeLimit(4096, [&] { return CopyOutcome(m_target, source); });
    EXPECT_EQ(outcome, "File too large");
    ExpectOldFileKept(folder.Path());
}

// The source holds 1000 bytes and the copy asks for 600 to 1100, so 400 are there and 100 are
// missing. That must fail as a whole rather than give a shorter file.
TEST_P(AtomicSaveFailure, ACopyPastTheSourcesEndFailsAndKeepsTheOldFile) {
    TempFolder folder;
    MakeTarget(folder.Path());
    const std::string source = folder.Path("source.bin");
    WriteBytes(source, RandomBytes(1000, 3));
    m_names = FolderNames(folder.Path());
    const SourceFile from(source);
    CAtomicSave save(m_target);
    ASSERT_TRUE(save.Open());
    EXPECT_FALSE(save.CopyFrom(from.Fd(), 600, 500));
    EXPECT_EQ(save.Error(), ENODATA);
    EXPECT_FALSE(save.Write("more", 4)) << "a failed save takes no more bytes";
    EXPECT_FALSE(save.Commit());
    // The first error stays: neither the refused Write nor the refused Commit may replace it.
    EXPECT_EQ(save.Error(), ENODATA);
    // The save object is still alive here, so the temporary file or journal must be gone by the
    // failed Commit and not only after the destructor.
    ExpectOldFileKept(folder.Path());
}

INSTANTIATE_TEST_SUITE_P(Links, AtomicSaveFailure, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HardLinked" : "SingleLink"; });

// The write in place fails and so does putting the old bytes back: they are kept as a file of their
// own, named in the error, and nothing is left that a later start would write over the target.
TEST(AtomicSave, OldBytesThatCannotBePutBackAreKeptAsideAndNamed) {
    const ScopedJournalFolder journals;
    TempFolder folder;
    const std::string target = folder.Path("document.txt");
    // At 8000 bytes the old contents are themselves longer than the 4096 limit set below, unlike
    // the 3000 of the tests above, so restoring them fails too.
    const std::string old = Pattern(8000, 'a');
    WriteBytes(target, old);
    ASSERT_EQ(::link(target.c_str(), folder.Path("second-name.txt").c_str()), 0);
    // The limit comes after the journal is on disk: the new bytes and the old ones both pass it.
    const std::string error = RunWithFileSizeLimit(RLIM_INFINITY, [&] {
        CAtomicSave save(target);
        if (!save.Open()) return "open: " + save.ErrorText();
        // Lowers the hard limit as well, which an unprivileged process cannot raise again; this
        // happens in the child, so later tests are not affected. The limit goes by file offset, so
        // it also stops writes past 4096 inside a file that is already longer.
        const rlimit fileSize{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        const std::string fresh = Pattern(9000, 'A');
        const bool saved = save.Write(fresh.data(), fresh.size()) && save.Commit();
        return saved ? std::string("saved") : save.ErrorText();
    });
    std::string keptAt;
    // The size test keeps the subtraction from wrapping round on names shorter than the five
    // characters of the suffix.
    for (const std::string& name : FolderNames(folder.Path()))
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".kept") == 0) keptAt = folder.Path(name);
    ASSERT_FALSE(keptAt.empty()) << error;
    // rfind with position 0 matches only at the start, so the cause must come first and the path
    // of the kept file somewhere after it.
    EXPECT_EQ(error.rfind("File too large", 0), 0u) << error;
    EXPECT_NE(error.find(keptAt), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(keptAt), old);
    // The target was 0644; the kept copy must be closed to group and others whatever the target
    // allowed.
    EXPECT_EQ(StatOf(keptAt).st_mode & 0777, 0600u) << "old bytes readable by others";
    EXPECT_TRUE(FolderNames(journals.Path()).empty()) << "a pointer to the journal was left";

    // The order matters: recovery runs after a newer save, so a journal left from the failed one
    // would put the old bytes over "later".
    ASSERT_TRUE(SaveFileAtomically(target, "later"));
    EXPECT_TRUE(platform::RecoverInterruptedSaves(journals.Path()).empty());
    EXPECT_EQ(ReadFileBytes(target), "later") << "the next start undid a later save";
}

// An in-place save that ends before its first byte leaves the target untouched (not even rewritten
// with its own bytes) and no journal.
struct SUnwrittenCase {
    const char* name;
    // Gets an opened save and a read descriptor on the save's own target. A plain function pointer
    // will do, as the cases capture nothing.
    void (*run)(CAtomicSave& save, int targetFd);
};

// GoogleTest finds this by argument type; without it a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const SUnwrittenCase& c, std::ostream* os) {
    *os << c.name;
}

class AtomicSaveUnwritten : public ::testing::TestWithParam<SUnwrittenCase> {};

TEST_P(AtomicSaveUnwritten, LeavesTheTargetUntouched) {
    const ScopedJournalFolder journals;
    TempFolder folder;
    const std::string target = folder.Path("document.txt");
    const std::string old = Pattern(5000, 'a');
    WriteBytes(target, old);
    ASSERT_EQ(::link(target.c_str(), folder.Path("second-name.txt").c_str()), 0);
    // Access and modification time, both far in the past. Comparing contents cannot show a rewrite
    // with the same bytes, but any write would move the modification time to now.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, target.c_str(), past, 0), 0);
    const std::set<std::string> names = FolderNames(folder.Path());
    {
        const SourceFile self(target);
        CAtomicSave save(target);
        ASSERT_TRUE(save.Open());
        // Without the second link the save would go by rename and the checks below would prove
        // nothing about in-place writes.
        ASSERT_TRUE(save.WritesInPlace());
        GetParam().run(save, self.Fd());
    }
    EXPECT_EQ(ReadFileBytes(target), old);
    EXPECT_EQ(StatOf(target).st_mtim.tv_sec, 1000000000) << "the target was written";
    EXPECT_EQ(FolderNames(folder.Path()), names);
    EXPECT_TRUE(FolderNames(journals.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicSaveUnwritten,
                         ::testing::Values(SUnwrittenCase{"Aborted",
                                                          [](CAtomicSave& save, int) { save.Abort(); }},
                                           SUnwrittenCase{"NoBytesThenDestroyed",
                                                          [](CAtomicSave& save, int) { save.Write("", 0); }},
                                           SUnwrittenCase{"CopyPastItsOwnEndFails",
                                                          [](CAtomicSave& save, int self) {
                                                              // The target is 5000 bytes long, so a copy from
                                                              // offset 6000 has nothing to give and fails before
                                                              // there is a byte to write.
                                                              EXPECT_FALSE(save.CopyFrom(self, 6000, 10));
                                                              EXPECT_FALSE(save.Commit());
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Copied runs and written bytes, in any order, make the file byte for byte: copied by the kernel
// within one file system, read and written from another, and held for an in-place write (where the
// source may be the very file written over).
struct CopyCase {
    const char* name;
    bool sourceOnOtherFileSystem;
    bool hardLinked;
    // Takes precedence over sourceOnOtherFileSystem: when set, no separate source file is made.
    bool sourceIsTarget;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class AtomicSaveCopy : public ::testing::TestWithParam<CopyCase> {};

// The pieces add up to 4 + 200000 + 3 + 10 + 0 + 5 = 200022 bytes, fewer than the 300000 already
// there, so an in-place save also has to cut off the old tail.
TEST_P(AtomicSaveCopy, MixesCopiedAndWrittenBytes) {
    const CopyCase& c = GetParam();
    const ScopedJournalFolder journals;
    TempFolder folder;
    TempFolder otherMount;
    ScopedTmpfs tmpfs(otherMount.Path(), "size=1m");
    // The mount is tried in every case but needed in one, so the others run without root.
    if (c.sourceOnOtherFileSystem && !tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string target = folder.Path("target.bin");
    const std::string original = RandomBytes(300000, 4);
    WriteBytes(target, original);
    if (c.hardLinked) {
        ASSERT_EQ(::link(target.c_str(), folder.Path("second.bin").c_str()), 0);
    }
    std::string source = target;
    if (!c.sourceIsTarget) {
        source = (c.sourceOnOtherFileSystem ? otherMount.Path() : folder.Path()) + "/source.bin";
        WriteBytes(source, original);
    }
    // Opened before the save. When the target is replaced by rename, this descriptor still reads
    // the old file, which no longer has a name.
    const SourceFile from(source);
    CAtomicSave save(target);
    ASSERT_TRUE(save.Open());
    EXPECT_EQ(save.WritesInPlace(), c.hardLinked);
    EXPECT_TRUE(save.Write("head", 4));
    EXPECT_TRUE(save.CopyFrom(from.Fd(), 1000, 200000));
    EXPECT_TRUE(save.Write("mid", 3));
    // Goes back to the start of the source. Had an in-place save from itself already written its
    // first pieces, these ten bytes would read as "head" and six bytes from offset 1000.
    EXPECT_TRUE(save.CopyFrom(from.Fd(), 0, 10));
    // An empty copy succeeds and adds nothing.
    EXPECT_TRUE(save.CopyFrom(from.Fd(), 0, 0));
    // Offsets 299995 to 300000: a run may end exactly at the source's end.
    EXPECT_TRUE(save.CopyFrom(from.Fd(), original.size() - 5, 5));
    ASSERT_TRUE(save.Commit()) << save.ErrorText();
    const std::string expected = "head" + original.substr(1000, 200000) + "mid" + original.substr(0, 10) +
                                 original.substr(original.size() - 5);
    EXPECT_EQ(ReadFileBytes(target), expected);
    if (c.hardLinked) {
        EXPECT_EQ(ReadFileBytes(folder.Path("second.bin")), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicSaveCopy,
                         ::testing::Values(CopyCase{"SameFileSystem", false, false, false},
                                           CopyCase{"OtherFileSystem", true, false, false},
                                           CopyCase{"FromTheReplacedFile", false, false, true},
                                           CopyCase{"InPlace", false, true, false},
                                           CopyCase{"InPlaceFromItself", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that root creates belongs to root, so a save by rename has to hand the new file to the
// old owner and group and set its mode.
TEST(AtomicSave, RootKeepsTheOwnerGroupAndModeOfAUsersFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    TempFolder folder;
    const std::string target = folder.Path("users.txt");
    WriteBytes(target, "old", 0600);
    ASSERT_EQ(::chown(target.c_str(), ScopedUnprivileged::kNobody, kOtherGroup), 0);
    ASSERT_TRUE(SaveFileAtomically(target, "new"));
    const struct stat st = StatOf(target);
    EXPECT_EQ(st.st_uid, ScopedUnprivileged::kNobody);
    EXPECT_EQ(st.st_gid, kOtherGroup);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadFileBytes(target), "new");
}

// A user's saves of files whose identity a rename would change, or that a rename would wrongly replace.
struct UserCase {
    const char* name;
    bool folderWritable;  // the folder belongs to the user, else to root with 0755
    uid_t fileOwner;
    gid_t fileGroup;
    mode_t fileMode;
    bool hardLinked;
    // The expected result; a refusal must also leave "old" in the file and report a permission
    // error.
    bool saved;
};

void PrintTo(const UserCase& c, std::ostream* os) {
    *os << c.name;
}

class AtomicSaveAsUser : public ::testing::TestWithParam<UserCase> {};

TEST_P(AtomicSaveAsUser, KeepsIdentityOrRefuses) {
    if (::geteuid() != 0) GTEST_SKIP() << "setting up another user's files needs root";
    const UserCase& c = GetParam();
    constexpr uid_t kUser = ScopedUnprivileged::kNobody;
    // Made for the user, because the saves below run with that user's rights.
    const ScopedJournalFolder journals(kUser);
    TempFolder folder;
    const std::string target = folder.Path("file.txt");
    const std::string second = folder.Path("second.txt");
    WriteBytes(target, "old", c.fileMode);
    ASSERT_EQ(::chown(target.c_str(), c.fileOwner, c.fileGroup), 0);
    if (c.hardLinked) {
        ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
    }
    if (c.folderWritable) {
        ASSERT_EQ(::chown(folder.Path().c_str(), kUser, 0), 0);
    }
    // Compared for hard-linked files only; a save by rename rightly gives the others a new inode.
    const ino_t inode = StatOf(target).st_ino;

    std::string error;
    bool saved = false;
    {
        // The setup above needs root and so do some checks below, so the rights are dropped for
        // the save alone.
        ScopedUnprivileged user;
        // If the switch had failed, root would do the save and its rights would hide what the
        // cases test.
        ASSERT_TRUE(user.Active());
        saved = SaveFileAtomically(target, "new", &error);
    }
    EXPECT_EQ(saved, c.saved) << error;
    const struct stat st = StatOf(target);
    EXPECT_EQ(ReadFileBytes(target), c.saved ? "new" : "old");
    EXPECT_EQ(st.st_uid, c.fileOwner);
    EXPECT_EQ(st.st_gid, c.fileGroup);
    EXPECT_EQ(st.st_mode & 07777, c.fileMode);
    if (c.hardLinked) {
        EXPECT_EQ(st.st_ino, inode);
        EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(target));
    }
    if (!c.saved) {
        EXPECT_EQ(error, "Permission denied");
    }
    EXPECT_LE(FolderNames(folder.Path()).size(), 2u) << "a temporary file was left behind";
}

constexpr uid_t kUser = ScopedUnprivileged::kNobody;
// A rename would split the hard link, cannot be prepared in the read-only folder, and would lose a
// group the user may not give. In the last case the folder would let the user replace root's file,
// but the file itself denies writing, so the save must be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicSaveAsUser,
    ::testing::Values(UserCase{"HardLinkStaysOneFile", true, kUser, 0, 0644, true, true},
                      UserCase{"FileInReadOnlyFolder", false, kUser, 0, 0644, false, true},
                      UserCase{"GroupTheUserIsNotInIsKept", true, kUser, kOtherGroup, 0664, false, true},
                      UserCase{"PrivateModeIsKept", true, kUser, 0, 0600, false, true},
                      UserCase{"ReadOnlyFileIsRefused", true, 0, 0, 0644, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicSave, NewFileInReadOnlyFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    TempFolder folder;
    std::string error;
    {
        // Needs no check that the switch worked: root would be able to create the file, and the
        // expectation below would fail.
        ScopedUnprivileged user;
        EXPECT_FALSE(SaveFileAtomically(folder.Path("new.txt"), "new", &error));
    }
    EXPECT_EQ(error, "Permission denied");
    EXPECT_TRUE(FolderNames(folder.Path()).empty());
}

}  // namespace
