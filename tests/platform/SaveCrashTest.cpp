// A save killed at any point leaves the old bytes or the new ones, never a mix, and no hidden copy
// that stays: a save in place is put back by the recovery at the next start, a stale temporary is
// removed by the next save of its target.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/AtomicSave.h"
#include "platform/MessageBox.h"
#include "platform/SaveCrashPoint.h"
#include "platform/SaveRecovery.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedJournalFolder.h"
#include "tests/support/ScopedUnprivileged.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::CAtomicSave;
using testsupport::FolderNames;
using testsupport::ReadFileBytes;
using testsupport::ScopedJournalFolder;
using testsupport::TempFolder;

// Beyond any save these tests make: a child that is never killed ends the loop long before.
constexpr long kMaxSteps = 2000;

std::string Pattern(std::size_t size, char first) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + i % 29);
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes)) << path;
}

// Makes a file look as if a minute and more had passed since it was written.
void Age(const std::string& path) {
    const timespec times[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Runs save in a child that kills itself after steps durable steps; true when it was killed.
bool KilledAfter(long steps, const std::function<bool()>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        platform::KillAfterSaveSteps(steps);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the save failed at step " << steps;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A hex save: written runs between runs copied from the file itself, in many small steps.
struct SSaveScript {
    std::size_t runs;
    std::size_t written;
    std::size_t copied;
};

bool RunScript(const std::string& target, const SSaveScript& script) {
    const int source = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    CAtomicSave save(target);
    bool saved = save.Open();
    const std::string fill = Pattern(script.written, 'A');
    for (std::size_t i = 0; saved && i < script.runs; ++i)
        saved = save.Write(fill.data(), fill.size()) && save.CopyFrom(source, i * 97, script.copied);
    saved = saved && save.Commit();
    ::close(source);
    return saved;
}

std::string ScriptResult(const std::string& old, const SSaveScript& script) {
    std::string bytes;
    for (std::size_t i = 0; i < script.runs; ++i)
        bytes += Pattern(script.written, 'A') + old.substr(i * 97, script.copied);
    return bytes;
}

// How the saving process names its target; the recovery runs elsewhere, with other descriptors.
enum class PathForm { kAbsolute, kRelative, kThroughFolderDescriptor };

// The path the save in a child uses for folder/leaf: a relative one changes the child's folder.
std::string PathInChild(PathForm form, const std::string& folder, const std::string& leaf) {
    switch (form) {
        case PathForm::kAbsolute:
            break;
        case PathForm::kRelative:
            if (::chdir(folder.c_str()) != 0) ::_exit(2);
            return leaf;
        case PathForm::kThroughFolderDescriptor:
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) ::_exit(2);
            return "/proc/self/fd/" + std::to_string(fd) + "/" + leaf;
    }
    return folder + "/" + leaf;
}

struct SCrashCase {
    const char* name;
    SSaveScript script;
    bool folderTakesNoFile;  // the journal then lives in the journal folder; needs root to set up
    PathForm path = PathForm::kAbsolute;
};

void PrintTo(const SCrashCase& c, std::ostream* os) {
    *os << c.name;
}

class InPlaceSaveCrash : public ::testing::TestWithParam<SCrashCase> {};

TEST_P(InPlaceSaveCrash, KilledAnywhereLeavesOldOrNewBytesAfterRecovery) {
    const SSaveScript& script = GetParam().script;
    const bool asUser = GetParam().folderTakesNoFile;
    if (asUser && ::geteuid() != 0) GTEST_SKIP() << "a folder the user cannot write needs root";
    constexpr uid_t kUser = testsupport::ScopedUnprivileged::kNobody;
    const ScopedJournalFolder journals(asUser ? kUser : ::geteuid());
    TempFolder folder;
    const std::string target = folder.Path("linked.bin");
    const std::string second = folder.Path("second.bin");
    const std::string old = Pattern(40000, 'a');
    const std::string fresh = ScriptResult(old, script);
    int restored = 0;
    for (long steps = 0; steps < kMaxSteps; ++steps) {
        WriteFile(target, old);
        ::unlink(second.c_str());
        ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
        if (asUser) {
            ASSERT_EQ(::chown(target.c_str(), kUser, 0), 0);
        }
        const bool killed = KilledAfter(steps, [&] {
            // The child ends with the save: it need not take root back.
            if (asUser && ::seteuid(kUser) != 0) return false;
            return RunScript(PathInChild(GetParam().path, folder.Path(), "linked.bin"), script);
        });
        const auto recovered = platform::RecoverInterruptedSaves(journals.Path());
        for (const auto& save : recovered) {
            EXPECT_EQ(save.target, target);
            EXPECT_TRUE(save.restored) << save.keptAt;
        }
        restored += static_cast<int>(recovered.size());
        const std::string bytes = ReadFileBytes(target);
        ASSERT_TRUE(bytes == old || bytes == fresh) << "a mix of old and new bytes after step " << steps;
        EXPECT_EQ(ReadFileBytes(second), bytes);
        EXPECT_EQ(FolderNames(folder.Path()), (std::set<std::string>{"linked.bin", "second.bin"})) << steps;
        EXPECT_TRUE(FolderNames(journals.Path()).empty()) << steps;
        EXPECT_TRUE(platform::RecoverInterruptedSaves(journals.Path()).empty()) << "reported twice";
        if (!killed) {
            EXPECT_EQ(bytes, fresh);
            EXPECT_GT(restored, 0) << "no kill fell between the first and the last byte written";
            return;
        }
    }
    FAIL() << "the save never finished";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceSaveCrash,
    ::testing::Values(
        SCrashCase{"Grows", {60, 700, 300}, false}, SCrashCase{"Shrinks", {20, 500, 400}, false},
        SCrashCase{"FolderTakesNoFile", {30, 600, 300}, true},
        SCrashCase{"RelativePath", {20, 500, 300}, false, PathForm::kRelative},
        SCrashCase{"ThroughFolderDescriptor", {20, 500, 300}, false, PathForm::kThroughFolderDescriptor}),
    [](const auto& info) { return std::string(info.param.name); });

// Without unnamed files a kill between the data and the rename would leave a copy each time.
TEST(RenameSaveCrash, KilledAnywhereLeavesNoHiddenCopyThatStays) {
    TempFolder folder;
    const std::string target = folder.Path("plain.bin");
    const std::string old = Pattern(30000, 'a');
    const SSaveScript script{40, 600, 200};
    const std::string fresh = ScriptResult(old, script);
    int leftovers = 0;
    for (long steps = 0; steps < kMaxSteps; ++steps) {
        WriteFile(target, old);
        const bool killed = KilledAfter(steps, [&] { return RunScript(target, script); });
        const std::string bytes = ReadFileBytes(target);
        ASSERT_TRUE(bytes == old || bytes == fresh) << steps;
        for (const std::string& name : FolderNames(folder.Path())) {
            if (name == "plain.bin") continue;
            ++leftovers;
            // What a crash left goes with the next save of the file, once no save can own it.
            Age(folder.Path(name));
        }
        ASSERT_TRUE(platform::SaveFileAtomically(target, "next"));
        EXPECT_EQ(FolderNames(folder.Path()), std::set<std::string>{"plain.bin"}) << steps;
        if (!killed) {
            EXPECT_LE(leftovers, 1) << "a crash while writing left a hidden copy";
            return;
        }
    }
    FAIL() << "the save never finished";
}

TEST(StaleTemporaries, NextSaveRemovesOnlyThisProgramsOwnStaleOnes) {
    TempFolder folder;
    const std::string target = folder.Write("doc.txt", "old");
    // The program's temporaries carry its mark; a user's ".doc.txt.sample" does not.
    const auto ours = [](const std::string& suffix) { return ".doc.txt.scrivora~" + suffix; };
    const std::set<std::string> removed = {ours("abc123"), ours("Z9z9Z9")};
    const std::set<std::string> kept = {ours("fresh1"),
                                        ours("lockd1"),
                                        ours("abc12"),
                                        ours("abc1234"),
                                        ours("abc123") + ".bak",
                                        ".other.txt.scrivora~abc123",
                                        "doc.txt.scrivora~abc123",
                                        ours("link11"),
                                        ours("link22"),
                                        ours("nobody"),
                                        ours("a-c123"),
                                        ".doc.txt.abc123",
                                        ".doc.txt.sample"};
    for (const std::string& name : removed) WriteFile(folder.Path(name), "stale");
    for (const std::string& name : kept) WriteFile(folder.Path(name), "kept");
    ::unlink(folder.Path(ours("link22")).c_str());
    ASSERT_EQ(::link(folder.Path(ours("link11")).c_str(), folder.Path(ours("link22")).c_str()), 0);
    for (const std::string& name : FolderNames(folder.Path()))
        if (name != ours("fresh1")) Age(folder.Path(name));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(folder.Path(ours("nobody")).c_str(), testsupport::ScopedUnprivileged::kNobody, 0),
                  0);
    }
    // A save still running elsewhere holds its temporary locked.
    const int locked = ::open(folder.Path(ours("lockd1")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    ASSERT_TRUE(platform::SaveFileAtomically(target, "new"));
    ::close(locked);
    std::set<std::string> expected = kept;
    expected.insert("doc.txt");
    if (!root) expected.erase(ours("nobody"));  // then owned by this user
    EXPECT_EQ(FolderNames(folder.Path()), expected);
    EXPECT_EQ(ReadFileBytes(target), "new");
}

// A save in place of a hard-linked file at path, killed while it wrote the new bytes: the old
// bytes it started from.
std::string InterruptedSaveInPlace(const std::string& target, const std::string& secondName) {
    const std::string old = Pattern(20000, 'a');
    WriteFile(target, old);
    EXPECT_EQ(::link(target.c_str(), secondName.c_str()), 0);
    EXPECT_TRUE(KilledAfter(40, [&] { return RunScript(target, {30, 500, 100}); }));
    return old;
}

// A journal that is out of reach at a start (its drive not mounted yet) is recovered at a later one.
class SaveRecoveryOutOfReach : public ::testing::TestWithParam<const char*> {};

TEST_P(SaveRecoveryOutOfReach, KeepsThePointerForALaterStart) {
    const ScopedJournalFolder journals;
    TempFolder root;
    const std::string folder = root.MakeFolder("drive");
    const std::string target = folder + "/linked.bin";
    const std::string old = InterruptedSaveInPlace(target, folder + "/second.bin");
    ASSERT_NE(ReadFileBytes(target), old);
    const std::string away = root.Path("away");
    ASSERT_EQ(::rename(folder.c_str(), away.c_str()), 0);
    if (std::string(GetParam()) == "FolderIsAFile") WriteFile(folder, "not a folder");

    EXPECT_TRUE(platform::RecoverInterruptedSaves(journals.Path()).empty());
    EXPECT_FALSE(FolderNames(journals.Path()).empty()) << "the pointer went with the journal out of reach";

    ::unlink(folder.c_str());
    ASSERT_EQ(::rename(away.c_str(), folder.c_str()), 0);
    const auto recovered = platform::RecoverInterruptedSaves(journals.Path());
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_TRUE(recovered[0].restored);
    EXPECT_EQ(ReadFileBytes(target), old);
    EXPECT_TRUE(FolderNames(journals.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveRecoveryOutOfReach, ::testing::Values("FolderMissing", "FolderIsAFile"),
                         [](const auto& info) { return std::string(info.param); });

// Old bytes that cannot be put back are kept as the old file, and the message says why.
struct SKeptCase {
    const char* name;
    void (*meanwhile)(const std::string& target, const std::string& journal);
    const char* says;
    bool keepsOldBytes;  // else the journal, unreadable, is kept whole
};

void PrintTo(const SKeptCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveRecoveryKept : public ::testing::TestWithParam<SKeptCase> {};

TEST_P(SaveRecoveryKept, KeepsTheOldFileAndSaysWhy) {
    const SKeptCase& c = GetParam();
    const ScopedJournalFolder journals;
    TempFolder folder;
    const std::string target = folder.Path("linked.bin");
    const std::string old = InterruptedSaveInPlace(target, folder.Path("second.bin"));
    std::string journal;
    for (const std::string& name : FolderNames(folder.Path()))
        if (name.find(".journal") != std::string::npos) journal = folder.Path(name);
    ASSERT_FALSE(journal.empty());
    const std::string journalBytes = ReadFileBytes(journal);
    c.meanwhile(target, journal);
    const std::string damaged = ReadFileBytes(journal);

    const auto recovered = platform::RecoverInterruptedSaves(journals.Path());
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_FALSE(recovered[0].restored);
    EXPECT_EQ(ReadFileBytes(recovered[0].keptAt), c.keepsOldBytes ? old : damaged);
    EXPECT_EQ(FolderNames(journals.Path()), std::set<std::string>{});
    EXPECT_TRUE(platform::RecoverInterruptedSaves(journals.Path()).empty()) << "reported twice";
    std::vector<std::string> boxes;
    const auto previous =
        platform::SetMessageBoxHandler([&](const std::string& text, const std::string&, unsigned) {
            boxes.push_back(text);
            return platform::IDOK;
        });
    platform::ReportRecoveredSaves(recovered);
    platform::SetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.says), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(recovered[0].keptAt), std::string::npos) << boxes[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveRecoveryKept,
                         ::testing::Values(SKeptCase{"Replaced",
                                                     [](const std::string& target, const std::string&) {
                                                         const std::string other = target + ".new";
                                                         testsupport::WriteFileBytes(other, "other program");
                                                         ::rename(other.c_str(), target.c_str());
                                                     },
                                                     "linked.bin: the file changed meanwhile", true},
                                           SKeptCase{"Removed",
                                                     [](const std::string& target, const std::string&) {
                                                         ::unlink(target.c_str());
                                                     },
                                                     "linked.bin: the file is gone", true},
                                           SKeptCase{"JournalDamaged",
                                                     [](const std::string&, const std::string& journal) {
                                                         (void)::truncate(journal.c_str(), 100);
                                                     },
                                                     "A save's journal could not be read", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Recovery never writes old bytes over a file that is no longer the one the save wrote: it keeps
// them aside and says where.
TEST(SaveRecovery, KeepsOldBytesItCannotPutBackAndSaysWhere) {
    const ScopedJournalFolder journals;
    TempFolder folder;
    const std::string target = folder.Path("linked.bin");
    const std::string old = InterruptedSaveInPlace(target, folder.Path("second.bin"));
    ASSERT_NE(ReadFileBytes(target), old);
    // Meanwhile another program replaced the file by a new one.
    const std::string replacement = folder.Write("replacement.bin", "other program");
    ASSERT_EQ(::rename(replacement.c_str(), target.c_str()), 0);

    const auto recovered = platform::RecoverInterruptedSaves(journals.Path());
    ASSERT_EQ(recovered.size(), 1u);
    EXPECT_EQ(recovered[0].target, target);
    EXPECT_FALSE(recovered[0].restored);
    EXPECT_EQ(ReadFileBytes(target), "other program");
    struct stat keptStat {};
    ASSERT_EQ(::stat(recovered[0].keptAt.c_str(), &keptStat), 0);
    EXPECT_EQ(keptStat.st_mode & 0777, 0600u) << "old bytes readable by others";
    const std::string kept = ReadFileBytes(recovered[0].keptAt);
    EXPECT_EQ(kept.substr(kept.size() - old.size()), old);
    EXPECT_TRUE(platform::RecoverInterruptedSaves(journals.Path()).empty()) << "reported twice";

    std::vector<std::string> boxes;
    const auto previous =
        platform::SetMessageBoxHandler([&](const std::string& text, const std::string&, unsigned) {
            boxes.push_back(text);
            return platform::IDOK;
        });
    platform::ReportRecoveredSaves({});
    platform::ReportRecoveredSaves({recovered[0], {"/put/back.txt", true, {}}});
    platform::SetMessageBoxHandler(previous);
    ASSERT_EQ(boxes.size(), 1u) << "one box for all, none when nothing was recovered";
    EXPECT_NE(boxes[0].find(target), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(recovered[0].keptAt), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("/put/back.txt: the old content was put back."), std::string::npos) << boxes[0];
}

}  // namespace
