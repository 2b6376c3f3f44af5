// The hex engine and its files: opening what cannot be edited, reading on demand, files that change
// under it, and saving through a temporary file.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

#include "EngineTestSupport.h"
#include "tests/support/FileSystemFaults.h"

using namespace hextest;
using nibblestone::CBytePattern;
using nibblestone::CHexBuffer;

namespace {

// ftruncate extends the file without writing data, so a length near the engine's limit takes
// almost no disk space and the hole reads as zeros. The assertions return from this helper alone:
// the test is marked failed, but the caller carries on.
void MakeSparse(const std::string& path, std::uint64_t length) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(length)), 0) << std::strerror(errno);
    ::close(fd);
}

// Takes the first word of each line as the key and returns the number after "VmRSS:", which the
// kernel gives in kB. The result is 0 when there is no such line.
std::size_t ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::size_t value = 0;
        if (key == "VmRSS:" && status >> value) return value;
        // Dropping the rest of the line puts the next word read at the start of the following
        // line, so a value can't be taken for a key.
        std::getline(status, key);
    }
    return 0;
}

// Fails every read that touches [failFrom, failTo).
class FaultySource : public nibblestone::IByteSource {
public:
    // The failing range is half-open: failFrom itself fails, failTo doesn't.
    FaultySource(Bytes bytes, std::uint64_t failFrom, std::uint64_t failTo)
        : m_bytes(std::move(bytes)), m_failFrom(failFrom), m_failTo(failTo) {}
    ssize_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
        // Two half-open ranges overlap when each starts before the other ends. With a fault in
        // [50000, 50100), a read of 4096 bytes at 49152 ends at 53248 and fails, while one at
        // 45056 ends at 49152 and succeeds.
        if (offset < m_failTo && offset + size > m_failFrom) {
            // The reason travels in errno, as with pread: the test on read errors looks for the
            // text of EIO in what the buffer reports.
            errno = EIO;
            return -1;
        }
        // The offset is compared first because the subtraction is unsigned and would wrap past the
        // end. A read there gives 0 bytes, and one that straddles the end gives what is left.
        const std::size_t count = offset >= m_bytes.size() ? 0 : std::min(size, m_bytes.size() - offset);
        std::memcpy(buffer, m_bytes.data() + offset, count);
        return static_cast<ssize_t>(count);
    }

private:
    Bytes m_bytes;
    std::uint64_t m_failFrom;
    std::uint64_t m_failTo;
};

// The edits touch the front, the middle and the last byte, so the file's data moves both ways:
// 300000 bytes grow to 300004, shrink to 250004 and end at 250007.
TEST(FileAccessTest, SavingOverItsOwnSourceWritesTheEditsAndReadsTheNewFile) {
    TempFolder folder;
    std::mt19937 random(3);
    const Bytes original = RandomBytes(300000, random);
    const std::string path = folder.Write("self.bin", original);
    // The mode is set explicitly so that the check after the save can tell whether the file
    // written in its place carries it over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    CHexBuffer buffer;
    std::string error;
    ASSERT_TRUE(buffer.Open(path, error)) << error;
    const Bytes head = FromText("HEAD");
    ASSERT_TRUE(buffer.Insert(0, head.data(), head.size()));
    ASSERT_TRUE(buffer.Erase(100000, 50000));
    ASSERT_TRUE(buffer.Replace(buffer.Length() - 1, 1, head.data(), head.size()));
    // Taken before the save, since Save changes what the buffer reads from; afterwards both the
    // file and the buffer are held to this copy.
    const Bytes expected = Contents(buffer);

    ASSERT_TRUE(buffer.Save(path, error)) << error;
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(Contents(buffer), expected);
    EXPECT_FALSE(buffer.IsModified());
    // With the edits now in the file, the whole content is one run of it, so the pieces must
    // collapse to one.
    EXPECT_EQ(buffer.PieceCount(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds and keeps the permission bits with
    // set-uid, set-gid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(std::filesystem::directory_iterator(folder.Path("")) == std::filesystem::directory_iterator(),
              false);
    // The empty braces become the end iterator, so this counts the folder's entries: exactly one,
    // the saved file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1)
        << "a temporary was left";
}

// The history outlives the save: its pieces of the replaced file now read the saved file or copies of
// the bytes only the replaced file had (the deleted run here), never the saved file's bytes there.
// A file with a second link is written in place, so its old bytes are gone once the save is done.
TEST(FileAccessTest, UndoAfterASaveOverItsSourceBringsBackTheBytesBeforeEachEdit) {
    // The test runs once for each way of writing: with a single link, and with a second one that
    // has to keep naming the same file.
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "hard-linked" : "one link");
        TempFolder folder;
        std::mt19937 random(5);
        const Bytes original = RandomBytes(300000, random);
        const std::string path = folder.Write("self.bin", original);
        if (hardLinked) {
            ASSERT_EQ(::link(path.c_str(), folder.Path("other-name.bin").c_str()), 0);
        }
        CHexBuffer buffer;
        std::string error;
        ASSERT_TRUE(buffer.Open(path, error)) << error;
        const Bytes head = FromText("HEAD");
        // states[i] is the content after i edits, so undoing from the last entry walks the vector
        // backwards: 300000, 300004, 150004 and 150005 bytes.
        std::vector<Bytes> states{original};
        ASSERT_TRUE(buffer.Insert(0, head.data(), head.size()));
        states.push_back(Contents(buffer));
        ASSERT_TRUE(buffer.Erase(100000, 150000));
        states.push_back(Contents(buffer));
        ASSERT_TRUE(buffer.Replace(10, 3, head.data(), head.size()));
        states.push_back(Contents(buffer));
        ASSERT_TRUE(buffer.Save(path, error)) << error;
        ASSERT_EQ(ReadFile(path), states.back());

        // The decrement sits in the condition because the index is unsigned: with four states the
        // body sees 2, 1 and 0, then stops without wrapping below zero.
        for (size_t i = states.size() - 1; i-- > 0;) {
            ASSERT_TRUE(buffer.CanUndo());
            buffer.Undo();
            EXPECT_EQ(Contents(buffer), states[i]) << "undo to state " << i;
            // The save moved the unmodified mark to the last state, so every step back from it
            // counts as a modification, even the one that reaches the content first opened.
            EXPECT_TRUE(buffer.IsModified());
        }
        EXPECT_FALSE(buffer.CanUndo());
        while (buffer.CanRedo()) buffer.Redo();
        EXPECT_EQ(Contents(buffer), states.back());
        // Redoing to the saved point clears the flag again: it follows the place in the history,
        // not whether something was edited since the save.
        EXPECT_FALSE(buffer.IsModified());
        buffer.Undo();
        // A second save from the middle of the history, with a redo still pending. The pieces of
        // the older states have to survive this change of file as well, which the last two undos
        // show.
        ASSERT_TRUE(buffer.Save(path, error)) << error;
        EXPECT_EQ(ReadFile(path), states[2]);
        buffer.Undo();
        EXPECT_EQ(Contents(buffer), states[1]);
        buffer.Undo();
        EXPECT_EQ(Contents(buffer), states[0]);
    }
}

// Same length before and after, so the file written in place still has bytes where the deleted ones
// were: undo must bring back the deleted bytes, not the saved ones now there.
TEST(FileAccessTest, UndoAfterASaveInPlaceBringsBackTheDeletedBytesNotTheSavedOnes) {
    TempFolder folder;
    std::mt19937 random(8);
    const Bytes original = RandomBytes(1 << 20, random);
    const std::string path = folder.Write("linked.bin", original);
    ASSERT_EQ(::link(path.c_str(), folder.Path("other-name.bin").c_str()), 0);
    CHexBuffer buffer;
    std::string error;
    ASSERT_TRUE(buffer.Open(path, error)) << error;
    // Three bytes go here and three come in at 900000, so the length stays at 1048576 while
    // everything in between moves down by three. After the save, offset 305000 holds what used to
    // be at 305003.
    ASSERT_TRUE(buffer.Erase(305000, 3));
    const Bytes edit = FromText("abc");
    ASSERT_TRUE(buffer.Insert(900000, edit.data(), edit.size()));
    const Bytes saved = Contents(buffer);
    ASSERT_TRUE(buffer.Save(path, error)) << error;
    // Reading through the other name proves that the shared file itself was written; a new file
    // renamed over the path would leave this name with the old bytes.
    ASSERT_EQ(ReadFile(folder.Path("other-name.bin")), saved);
    buffer.Undo();
    buffer.Undo();
    EXPECT_EQ(Contents(buffer), original);
    // The way forward matters too: the redone states must reproduce the saved content and land on
    // the unmodified mark.
    buffer.Redo();
    buffer.Redo();
    EXPECT_EQ(Contents(buffer), saved);
    EXPECT_FALSE(buffer.IsModified());
}

// Long runs of the file are copied file to file, short runs go with the edits through memory:
// whatever the mix and wherever the save goes, the file gets the buffer's bytes and the buffer reads it.
TEST(FileAccessTest, ASaveMixingTheFilesRunsAndEditsWritesTheRightBytes) {
    struct Case {
        const char* name;
        bool saveAs;
        bool otherFileSystem;
        bool hardLinked;
    } cases[] = {
        {"over itself", false, false, false},
        {"as another file", true, false, false},
        {"onto another file system", true, true, false},
        {"over itself, hard-linked", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        TempFolder mountPoint;
        // Declared after mountPoint, so it is destroyed before the folder it is mounted on. Four
        // megabytes leave ample room for the copy of about one.
        testsupport::ScopedTmpfs tmpfs(mountPoint.Path(), "size=4m");
        if (c.otherFileSystem && !tmpfs.Mounted()) continue;  // mounting needs root
        std::mt19937 random(21);
        const Bytes original = RandomBytes(1 << 20, random);
        const std::string path = folder.Write("mixed.bin", original);
        if (c.hardLinked) {
            ASSERT_EQ(::link(path.c_str(), folder.Path("other-name.bin").c_str()), 0);
        }
        CHexBuffer buffer;
        std::string error;
        ASSERT_TRUE(buffer.Open(path, error)) << error;
        const Bytes edit = FromText("edit");
        std::vector<Bytes> states{original};
        // The edits are spaced to leave file runs of very different lengths: six bytes between the
        // replacement and the first insertion, 4986 from there to the deletion, and 395000 up to
        // the insertion at 700000.
        ASSERT_TRUE(buffer.Replace(300000, 4, edit.data(), edit.size()));
        states.push_back(Contents(buffer));
        ASSERT_TRUE(buffer.Insert(300010, edit.data(), edit.size()));
        states.push_back(Contents(buffer));
        ASSERT_TRUE(buffer.Erase(305000, 3));
        states.push_back(Contents(buffer));
        ASSERT_TRUE(buffer.Insert(700000, edit.data(), edit.size()));
        states.push_back(Contents(buffer));
        // Its result isn't pushed to states, because expected holds it. The five entries are the
        // contents before each of the five edits, so the loop at the end undoes them all.
        ASSERT_TRUE(buffer.Erase(buffer.Length() - 10, 10));
        const Bytes expected = Contents(buffer);
        const std::string target = c.otherFileSystem ? mountPoint.Path("copy.bin")
                                   : c.saveAs        ? folder.Path("copy.bin")
                                                     : path;
        ASSERT_TRUE(buffer.Save(target, error)) << error;
        EXPECT_EQ(ReadFile(target), expected);
        EXPECT_EQ(Contents(buffer), expected);
        EXPECT_EQ(buffer.PieceCount(), 1u);
        // Saving elsewhere must not touch the source, while saving over it must replace its
        // content.
        EXPECT_EQ(ReadFile(path), c.saveAs ? original : expected);
        if (c.hardLinked) {
            EXPECT_EQ(ReadFile(folder.Path("other-name.bin")), expected);
        }
        for (size_t i = states.size(); i-- > 0;) {
            ASSERT_TRUE(buffer.CanUndo());
            buffer.Undo();
            EXPECT_EQ(Contents(buffer), states[i]) << "undo to state " << i;
        }
    }
}

// Written in place, the file is overwritten ahead of where its own short runs lie once the data has
// grown before them; nothing reads the file before the save, so none of it is in the cache.
TEST(FileAccessTest, ASaveInPlaceWritesTheFilesShortRunsAsTheyWereBeforeIt) {
    TempFolder folder;
    std::mt19937 random(4);
    // The expected bytes are built beside the buffer with the same edits. Calling Contents before
    // the save would read the file and bring its blocks into the cache, which would hide the case
    // under test.
    Bytes expected = RandomBytes(1 << 20, random);
    const std::string path = folder.Write("grown.bin", expected);
    ASSERT_EQ(::link(path.c_str(), folder.Path("other-name.bin").c_str()), 0);
    CHexBuffer buffer;
    std::string error;
    ASSERT_TRUE(buffer.Open(path, error)) << error;
    const Bytes head(100, 7);
    const std::uint8_t byte = 1;
    ASSERT_TRUE(buffer.Insert(0, head.data(), head.size()));
    ASSERT_TRUE(buffer.Insert(500000, &byte, 1));
    // Between the two single bytes lies a run of ten file bytes, 499900 to 499909, which belongs
    // at 500001 to 500010 in the result. Writing front to back overwrites those source offsets
    // before the run's turn comes, so it has to be read beforehand.
    ASSERT_TRUE(buffer.Insert(500011, &byte, 1));
    expected.insert(expected.begin(), head.begin(), head.end());
    expected.insert(expected.begin() + 500000, byte);
    expected.insert(expected.begin() + 500011, byte);
    ASSERT_TRUE(buffer.Save(path, error)) << error;
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(Contents(buffer), expected);
}

TEST(FileAccessTest, SaveAsLeavesTheOriginalAndFollowsTheNewFile) {
    TempFolder folder;
    const std::string first = folder.Write("first.bin", FromText("first"));
    CHexBuffer buffer;
    std::string error;
    ASSERT_TRUE(buffer.Open(first, error));
    ASSERT_TRUE(buffer.Erase(0, 1));
    const std::string second = folder.Path("second.bin");
    ASSERT_TRUE(buffer.Save(second, error)) << error;
    EXPECT_EQ(ReadFile(first), FromText("first"));
    EXPECT_EQ(ReadFile(second), FromText("irst"));
    // After a save under another name the buffer belongs to that file, and the path it reports
    // must say so.
    EXPECT_EQ(buffer.Path(), second);
    ::unlink(second.c_str());
    // The name was just removed, so the content can't come from opening the path again. On POSIX
    // systems an unlinked file stays readable through a descriptor that is still open.
    EXPECT_EQ(Contents(buffer), FromText("irst")) << "the buffer reads the file it saved";
}

TEST(FileAccessTest, SavingThroughALinkWritesTheFileItPointsTo) {
    TempFolder folder;
    const std::string target = folder.Write("target.bin", FromText("abc"));
    const std::string link = folder.Path("link.bin");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    CHexBuffer buffer;
    std::string error;
    ASSERT_TRUE(buffer.Open(link, error));
    ASSERT_TRUE(buffer.Erase(0, 1));
    ASSERT_TRUE(buffer.Save(link, error)) << error;
    // Renaming a temporary onto the link's own name would turn the link into a regular file and
    // leave its target with the old bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(target), FromText("bc"));
}

// The file-size limit makes the copy of the file's bytes fail half way, as a full disk would.
TEST(FileAccessTest, AFailedSaveLeavesTheFileAsItWasAndSaysWhy) {
    TempFolder folder;
    std::mt19937 random(5);
    const Bytes original = RandomBytes(200000, random);
    const std::string path = folder.Write("keep.bin", original);
    // The limit and the signal setting apply to a whole process, and an unprivileged one can't
    // raise its hard limit again. A child keeps both away from the other tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process. Once ignored, a write beyond the limit fails with
        // EFBIG, an error that Save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The file to be written has 200001 bytes, so the limit of 100000 is met about half way.
        const rlimit limit{100000, 100000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CHexBuffer buffer;
        std::string error;
        // _exit skips destructors and exit handlers, so the child neither runs the teardown of the
        // parent's objects nor reports test results of its own. Each step has its own code, which
        // the parent prints if it isn't 0.
        if (!buffer.Open(path, error)) ::_exit(10);
        const std::uint8_t byte = 1;
        buffer.Insert(0, &byte, 1);
        if (buffer.Save(path, error)) ::_exit(11);
        if (error.find(std::strerror(EFBIG)) == std::string::npos) ::_exit(12);
        // A failed save has to keep the edit: still modified, still one byte longer than the file.
        if (!buffer.IsModified() || buffer.Length() != original.size() + 1) ::_exit(13);
        buffer.Undo();
        if (Contents(buffer) != original) ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False if a signal ended the child; the exit code means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1)
        << "a temporary was left";
}

TEST(FileAccessTest, AFileThatShrinksShowsNothingPastItsEndAndTheSaveSaysSo) {
    TempFolder folder;
    std::mt19937 random(9);
    const std::string path = folder.Write("shrinks.bin", RandomBytes(500000, random));
    CHexBuffer buffer;
    std::string error;
    ASSERT_TRUE(buffer.Open(path, error));
    // The buffer has already taken 500000 as its length, and the file is cut behind its back.
    ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
    std::uint8_t bytes[16];
    EXPECT_EQ(buffer.Read(400000, bytes, sizeof bytes), 0u);
    // Offsets 992 to 999 still exist, so 8 of the 16 bytes asked for are delivered: a short count
    // and no filler.
    EXPECT_EQ(buffer.Read(992, bytes, sizeof bytes), 8u);
    EXPECT_NE(buffer.ReadProblem().find("shorter"), std::string::npos);
    const Bytes head = FromText("x");
    ASSERT_TRUE(buffer.Insert(0, head.data(), head.size()));
    // The save needs bytes the file no longer has, so it must give up before it replaces anything;
    // the 1000 bytes that remain are checked below.
    EXPECT_FALSE(buffer.Save(path, error));
    EXPECT_NE(error.find("shorter"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path).size(), 1000u);
    EXPECT_TRUE(buffer.IsModified());
}

TEST(FileAccessTest, AReadErrorInTheMiddleIsReportedAndNothingIsSaved) {
    TempFolder folder;
    std::mt19937 random(13);
    CHexBuffer buffer(4096, 4);
    // The buffer takes over the source and is told the length separately. The fault covers 100
    // bytes in the middle of 100000.
    buffer.Attach(std::make_unique<FaultySource>(RandomBytes(100000, random), 50000, 50100), 100000);
    std::uint8_t bytes[64];
    EXPECT_EQ(buffer.Read(0, bytes, sizeof bytes), sizeof bytes);
    // With blocks of 4096 bytes, this offset falls in the one from 49152 to 53247, which includes
    // the fault. The ten good bytes before 50000 are therefore not delivered either.
    EXPECT_EQ(buffer.Read(49990, bytes, sizeof bytes), 0u) << "the block that holds the fault cannot be read";
    EXPECT_NE(buffer.ReadProblem().find(std::strerror(EIO)), std::string::npos);
    const std::string target = folder.Write("out.bin", FromText("old"));
    std::string error;
    // The target holds other data beforehand, so the last check can tell a save that never
    // replaced it from one that stopped half way.
    EXPECT_FALSE(buffer.Save(target, error));
    EXPECT_NE(error.find("Nothing was saved"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(target), FromText("old"));
}

TEST(FileAccessTest, WhatCannotBeEditedIsRefusedWithAReasonAndWithoutBlocking) {
    TempFolder folder;
    const std::string fifo = folder.Path("pipe");
    // A plain open of a FIFO for reading waits until a writer appears. None does here, so an
    // engine that opened it that way would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path("folder"));
    // Exactly the limit is the smallest length refused; the next test opens a file one byte
    // shorter.
    MakeSparse(folder.Path("huge.bin"), CHexBuffer::kLengthLimit);
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder.Path("missing.bin"), std::strerror(ENOENT)},
        {fifo, "not a regular file"},
        {folder.Path("folder"), "not a regular file"},
        {folder.Path("huge.bin"), "too large"},
    };
    for (const Case& c : cases) {
        CHexBuffer buffer;
        std::string error;
        EXPECT_FALSE(buffer.Open(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_EQ(buffer.Length(), 0u);
    }
}

TEST(FileAccessTest, TheLargestFileOpensButCannotGrow) {
    TempFolder folder;
    const std::string path = folder.Path("largest.bin");
    MakeSparse(path, CHexBuffer::kLengthLimit - 1);
    CHexBuffer buffer;
    std::string error;
    ASSERT_TRUE(buffer.Open(path, error)) << error;
    EXPECT_EQ(buffer.Length(), CHexBuffer::kLengthLimit - 1);
    const std::uint8_t byte = 7;
    // One more byte would bring the length to the limit, so the insertion is refused. The
    // replacement below swaps one byte for one, keeps the length and is accepted.
    EXPECT_FALSE(buffer.Insert(0, &byte, 1));
    EXPECT_TRUE(buffer.Replace(buffer.Length() - 1, 1, &byte, 1));
    std::uint8_t last = 0;
    EXPECT_EQ(buffer.Read(buffer.Length() - 1, &last, 1), 1u);
    EXPECT_EQ(last, 7);
}

TEST(FileAccessTest, AnEmptyFileOpensAndSaves) {
    TempFolder folder;
    const std::string path = folder.Write("empty.bin", {});
    CHexBuffer buffer;
    std::string error;
    ASSERT_TRUE(buffer.Open(path, error));
    EXPECT_EQ(buffer.Length(), 0u);
    const Bytes bytes = FromText("hi");
    // Offset 0 equals the length here, so an insertion at the very end has to be allowed.
    ASSERT_TRUE(buffer.Insert(0, bytes.data(), bytes.size()));
    ASSERT_TRUE(buffer.Save(path, error)) << error;
    EXPECT_EQ(ReadFile(path), bytes);
}

// A gigabyte is read only where it is looked at: memory stays bounded by the cache, and inserting at
// the front and undoing it touch a few pieces.
TEST(FileAccessTest, AGigabyteSparseFileStaysWithinTheMemoryBound) {
    TempFolder folder;
    const std::string path = folder.Path("sparse.bin");
    constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;
    MakeSparse(path, kGigabyte);
    const std::size_t before = ResidentKb();
    CHexBuffer buffer;
    std::string error;
    ASSERT_TRUE(buffer.Open(path, error)) << error;
    std::uint8_t row[16];
    EXPECT_EQ(buffer.Read(kGigabyte - 16, row, sizeof row), sizeof row);
    const Bytes absent = FromText("NotThere");
    const CBytePattern pattern(absent.data(), absent.size(), true);
    // Proving the text absent takes a pass over the whole gigabyte, which is what puts the memory
    // bound to the test.
    EXPECT_EQ(buffer.Find(pattern, 0, false), std::nullopt);
    ASSERT_TRUE(buffer.Insert(0, absent.data(), absent.size()));
    // Backwards from 1 only a match that starts before 1 counts, so the text just inserted at 0 is
    // found at once.
    EXPECT_EQ(buffer.Find(pattern, 1, true), 0u);
    EXPECT_LE(buffer.PieceCount(), 2u);
    buffer.Undo();
    EXPECT_EQ(buffer.Length(), kGigabyte);
    EXPECT_LE(buffer.CachedBytes(),
              nibblestone::CBlockCache::kDefaultBlockSize * nibblestone::CBlockCache::kDefaultBlockCount);
    // Both values are made signed because resident memory can also fall between the readings, and
    // the unsigned difference would wrap to a huge number. The bound is 64 MB, written in kB.
    EXPECT_LT(static_cast<long>(ResidentKb()) - static_cast<long>(before), 64L * 1024)
        << "kB more resident after opening and searching 1 GB";
}

}  // namespace
