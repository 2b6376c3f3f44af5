// The template folder on disk: which names may name a template or a folder, renames and moves that
// never replace, deletion to the trash that spares what a link points to, reading a template, and
// the folder setting with the shipped templates of a first start.
#include "panes/TemplateFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSystemFaults.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace {

QByteArray Read(const QString& path) {
    return testsupport::ReadFileData(path);
}

// Makes the missing parent folders first, so a test can name a nested file directly. A failed
// ASSERT in a helper leaves only the helper; the calling test is marked as failed but runs on.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(testsupport::WriteFileData(path, bytes)) << path.toStdString();
}

// Each test works in its own temporary folder, which is removed with its contents when the fixture
// is destroyed. If the folder could not be made, the fatal failure in SetUp keeps the test body
// from running.
class TemplateFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }
    // A new object for each call, so nothing one operation might remember can influence the next.
    CTemplateFolder Library() const { return CTemplateFolder(m_dir.path()); }

    QTemporaryDir m_dir;
};

// symlink() does not check that the target exists, so a wrong target path gives a dangling link
// and no failure here.
void Link(const QString& target, const QString& link) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

// One bad character anywhere refuses the whole name; nothing is stripped or replaced. Dots are
// refused only when they are the entire name, so "a..b" and ".hidden" pass while "." and ".." do
// not. The last invalid name is joined from parts because a plain literal would end at the NUL.
TEST_F(TemplateFolderTest, NamesAreCheckedAsAWhole) {
    const QString valid[] = {"Main", ".hidden", "My Template", "a..b", "ünïcode", "C++", "C#"};
    for (const QString& name : valid) EXPECT_TRUE(CTemplateFolder::IsValidName(name)) << name.toStdString();
    const QString invalid[] = {"",
                               ".",
                               "..",
                               "a/b",
                               "../../.bashrc",
                               "a\\b",
                               "c:",
                               "a*",
                               "why?",
                               "\"q\"",
                               "<t>",
                               "a|b",
                               QString("a") + QChar(0) + "b"};
    for (const QString& name : invalid)
        EXPECT_FALSE(CTemplateFolder::IsValidName(name)) << name.toStdString();
}

TEST_F(TemplateFolderTest, NewPathsStayInsideTheFolder) {
    // The folder is never created, so these answers have to come without it existing on disk. The
    // trailing slash is dropped, which lets paths be compared with root directly.
    const CTemplateFolder folder(m_dir.path() + "/lib/");
    const QString root = m_dir.path() + "/lib";
    EXPECT_EQ(folder.GetPath(), root);
    EXPECT_EQ(folder.ChildPath(root + "/C++", "Main"), root + "/C++/Main");
    EXPECT_EQ(folder.ChildPath(root, "../../.bashrc"), QString());
    EXPECT_EQ(folder.ChildPath(root, ".."), QString());
    EXPECT_EQ(folder.ChildPath(root + "/../other", "x"), QString());
    // "library" begins with the same characters as "lib" but is its sibling. A bare prefix
    // comparison would accept it; the match has to end at a path separator.
    EXPECT_EQ(folder.ChildPath(m_dir.path() + "/library", "x"), QString());
    EXPECT_TRUE(folder.Contains(root));
    // The path starts with root, yet "a" and the first ".." cancel out and the second ".." leaves
    // lib, so it ends at "b" beside it. Dots must be resolved before comparing.
    EXPECT_FALSE(folder.Contains(root + "/a/../../b"));
}

// An empty or relative setting would write in the current folder or at "/".
TEST_F(TemplateFolderTest, OnlyAnAbsoluteFolderCanBeChanged) {
    for (const QString& setting : {QString(), QStringLiteral("templates"), QStringLiteral("./t")}) {
        const CTemplateFolder folder(setting);
        EXPECT_FALSE(folder.IsUsable()) << setting.toStdString();
        EXPECT_EQ(folder.ChildPath(QStringLiteral("/"), "x"), QString());
        EXPECT_FALSE(folder.UnusableMessage().isEmpty());
    }
    EXPECT_TRUE(CTemplateFolder(m_dir.path()).IsUsable());
}

// Covers a file and a folder whose names are taken at the destination. A plain rename() would
// silently replace the file b/x, so the refusal has to come from the move itself, and both kinds
// report the same EEXIST.
TEST_F(TemplateFolderTest, MovesNeverReplace) {
    Write(Path("a/x"), "from a");
    Write(Path("b/x"), "from b");
    QDir().mkpath(Path("a/sub"));
    QDir().mkpath(Path("b/sub"));
    Write(Path("b/sub/keep"), "kept");
    for (const char* name : {"x", "sub"}) {
        const TemplateFileResult result = Library().Move(Path("a/") + name, Path("b/") + name);
        EXPECT_EQ(result.error, EEXIST) << name;
        EXPECT_FALSE(result.reason.isEmpty());
    }
    EXPECT_EQ(Read(Path("a/x")), "from a");
    EXPECT_EQ(Read(Path("b/x")), "from b");
    EXPECT_EQ(Read(Path("b/sub/keep")), "kept");
    EXPECT_TRUE(QFileInfo(Path("a/sub")).isDir());

    // The same source moves once the destination name is free, so the earlier refusal was about
    // the taken name alone.
    EXPECT_TRUE(Library().Move(Path("a/x"), Path("b/y")).ok());
    EXPECT_EQ(Read(Path("b/y")), "from a");
    EXPECT_FALSE(QFileInfo::exists(Path("a/x")));
}

// Deleting a linked folder takes the link; what it points to stays whole.
TEST_F(TemplateFolderTest, TrashTakesALinkNotItsTarget) {
    Write(Path("outside/precious"), "mine");
    QDir().mkpath(Path("lib"));
    ASSERT_EQ(::symlink(Path("outside").toUtf8().constData(), Path("lib/linked").toUtf8().constData()), 0);
    // A check that follows links would call this entry missing. It still has to be deletable, so
    // the link itself must be looked at.
    ASSERT_EQ(::symlink(Path("nowhere").toUtf8().constData(), Path("lib/dangling").toUtf8().constData()), 0);
    Write(Path("lib/plain/t"), "t");
    EXPECT_TRUE(CTemplateFolder::IsLink(Path("lib/linked")));

    for (const char* name : {"linked", "dangling", "plain"}) {
        EXPECT_TRUE(CTemplateFolder::MoveToTrash(Path("lib/") + name).ok()) << name;
        EXPECT_FALSE(CTemplateFolder::Exists(Path("lib/") + name)) << name;
    }
    EXPECT_EQ(Read(Path("outside/precious")), "mine");
    // Deleting something that is not there is reported as a failure, not passed over as already
    // done.
    EXPECT_FALSE(CTemplateFolder::MoveToTrash(Path("lib/gone")).ok());
}

TEST_F(TemplateFolderTest, ListingIsSortedShowsHiddenEntriesAndMarksLinks) {
    Write(Path("lib/beta"), "");
    Write(Path("lib/Alpha/x"), "");
    Write(Path("lib/.hidden"), "");
    Write(Path("outside/y"), "");
    ASSERT_EQ(::symlink(Path("outside").toUtf8().constData(), Path("lib/gamma").toUtf8().constData()), 0);
    // A name that is not UTF-8 names no file the program could reach again.
    const QByteArray bad = QFile::encodeName(Path("lib/")) + "caf\xe9";
    // The name is built from raw bytes and opened with the system call, since a QString could not
    // carry the lone 0xE9 byte. If open() fails it returns -1, close(-1) fails too, and the
    // assertion catches both.
    ASSERT_EQ(::close(::open(bad.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644)), 0);

    const std::vector<TemplateEntry> entries = CTemplateFolder::List(Path("lib"));
    QStringList names;
    for (const TemplateEntry& entry : entries) names << entry.name;
    // Files, folders and links share one order and are not grouped by kind: Alpha is a folder,
    // beta a file, gamma a link. The file with the undecodable name is left out.
    EXPECT_EQ(names, (QStringList{".hidden", "Alpha", "beta", "gamma"}));
    // Stops the test before the fixed indexes below could run past a shorter list.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[1].folder);
    EXPECT_FALSE(entries[1].link);
    EXPECT_FALSE(entries[2].folder);
    // A link to a folder sets both flags: folder describes the target, link the entry itself. Code
    // that deletes or descends has to look at link as well. The path stays that of the link, not
    // of its target.
    EXPECT_TRUE(entries[3].folder);
    EXPECT_TRUE(entries[3].link);
    EXPECT_EQ(entries[3].path, Path("lib/gamma"));
    ::unlink(bad.constData());
}

TEST_F(TemplateFolderTest, ReadingStopsAtTheLimitAndAtANul) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray read;
        bool whole;
    };
    const QByteArray big(CTemplateFolder::kMaxTemplateBytes + 10, 'x');
    // The flag tells a complete read from a cut one. "nul" holds five bytes and yields the two
    // before the NUL; "big" is ten bytes over the limit and loses those ten. "exact" fills the
    // limit and still counts as whole, so reaching the limit is not enough to call a file cut.
    const Case cases[] = {
        {"plain", "for (;;) {}\r\n", "for (;;) {}\r\n", true},
        {"nul", QByteArray("ab\0cd", 5), "ab", false},
        {"big", big, big.left(CTemplateFolder::kMaxTemplateBytes), false},
        {"exact", big.left(CTemplateFolder::kMaxTemplateBytes), big.left(CTemplateFolder::kMaxTemplateBytes),
         true},
        {"empty", "", "", true},
    };
    for (const Case& c : cases) {
        Write(Path(c.name), c.bytes);
        // Starts as the opposite of the expected value, so a read that never sets the flag fails
        // the test.
        bool whole = !c.whole;
        EXPECT_EQ(CTemplateFolder::ReadTemplateFile(Path(c.name), &whole), c.read) << c.name;
        EXPECT_EQ(whole, c.whole) << c.name;
    }
    // The flag may be omitted. A missing file and a folder both read as empty, just like an empty
    // template, so the bytes alone cannot tell these cases apart.
    EXPECT_EQ(CTemplateFolder::ReadTemplateFile(Path("missing")), QByteArray());
    QDir().mkpath(Path("folder"));
    EXPECT_EQ(CTemplateFolder::ReadTemplateFile(Path("folder")), QByteArray());
}

// Every change walks down from the template folder without following a link: a folder swapped for a
// link to outside since it was checked, a template that is itself a link, or a path outside leads
// nowhere, and nothing outside is made, changed or taken.
TEST_F(TemplateFolderTest, ChangesNeverPassThroughALink) {
    Write(Path("outside/t.txt"), "theirs");
    Write(Path("lib/cat/t.txt"), "mine");
    Write(Path("lib/cat/keep"), "keep");
    // Made while "cat" is still a real folder. The next two steps swap it for a link, so a check
    // done only at construction would miss the change.
    const CTemplateFolder library(Path("lib"));
    ASSERT_TRUE(QDir(Path("lib")).rename("cat", "cat.moved"));
    Link(Path("outside"), Path("lib/cat"));
    Link(Path("outside/t.txt"), Path("lib/linked.txt"));
    struct Case {
        const char* what;
        std::function<TemplateFileResult()> change;
        int error;
    };
    // ELOOP marks a link met on the way, whether in the middle of the path, as its last part, or
    // on either side of a move. EXDEV marks a path that does not lie under the template folder at
    // all.
    const Case cases[] = {
        {"create", [&] { return library.WriteTemplateFile(Path("lib/cat/new.txt"), "x"); }, ELOOP},
        {"edit", [&] { return library.WriteTemplateFile(Path("lib/cat/t.txt"), "x"); }, ELOOP},
        {"linked template", [&] { return library.WriteTemplateFile(Path("lib/linked.txt"), "x"); }, ELOOP},
        {"folder", [&] { return library.MakeFolder(Path("lib/cat/New Folder")); }, ELOOP},
        {"move in", [&] { return library.Move(Path("lib/cat.moved/keep"), Path("lib/cat/keep")); }, ELOOP},
        {"move out", [&] { return library.Move(Path("lib/cat/t.txt"), Path("lib/t.txt")); }, ELOOP},
        {"outside", [&] { return library.WriteTemplateFile(Path("outside/new.txt"), "x"); }, EXDEV},
    };
    for (const Case& c : cases) {
        const TemplateFileResult result = c.change();
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_FALSE(result.reason.isEmpty()) << c.what;
    }
    // One listing rules out all the unwanted entries: new.txt, New Folder and keep. Hidden names
    // are included, so a leftover temporary starting with a dot would show up too.
    EXPECT_EQ(QDir(Path("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"t.txt"});
    EXPECT_EQ(Read(Path("outside/t.txt")), "theirs");
    EXPECT_EQ(Read(Path("lib/cat.moved/keep")), "keep");
    EXPECT_FALSE(QFileInfo::exists(Path("lib/t.txt")));

    // A path without a link on it is written, made and moved as before; the temporaries are gone.
    EXPECT_TRUE(library.WriteTemplateFile(Path("lib/cat.moved/t.txt"), "new").ok());
    EXPECT_EQ(Read(Path("lib/cat.moved/t.txt")), "new");
    EXPECT_TRUE(library.MakeFolder(Path("lib/cat.moved/sub")).ok());
    EXPECT_TRUE(library.Move(Path("lib/cat.moved/keep"), Path("lib/cat.moved/sub/keep")).ok());
    EXPECT_EQ(QDir(Path("lib/cat.moved")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"sub", "t.txt"}));
    // The refused write must not have put a regular file in the link's place.
    EXPECT_TRUE(QFileInfo(Path("lib/linked.txt")).isSymLink());
}

// The write goes through the save path: a failure keeps the old template and says why.
TEST_F(TemplateFolderTest, AFailedWriteKeepsTheOldTemplate) {
    Write(Path("t"), "old text");
    // The old text has 8 bytes and the new one 32, against a limit of 4, so the write breaks off
    // partway. Writing over the template directly would have damaged it. The result is returned as
    // one string, error number, colon, reason, to be compared in a single step.
    const std::string outcome = testsupport::RunWithFileSizeLimit(4, [this] {
        const TemplateFileResult result =
            Library().WriteTemplateFile(Path("t"), "a new text longer than the limit");
        return std::to_string(result.error) + ":" + result.reason.toStdString();
    });
    EXPECT_EQ(outcome, std::to_string(EFBIG) + ":" + std::strerror(EFBIG));
    EXPECT_EQ(Read(Path("t")), "old text");
    // Without the limit the same file can be written again. The lone 0xE9 byte and the CR LF come
    // back unchanged, so the bytes are stored without text conversion.
    EXPECT_TRUE(Library().WriteTemplateFile(Path("t"), "caf\xe9\r\n").ok());
    EXPECT_EQ(Read(Path("t")), "caf\xe9\r\n");
}

// The decision is made for each file, not for the folder as a whole: the user's own C++/Main
// stays, while Shell/Script is added along with its missing folder.
TEST_F(TemplateFolderTest, ShippedTemplatesFillTheFolderButReplaceNothing) {
    Write(Path("shipped/C++/Main"), "int main() {}\n");
    Write(Path("shipped/Shell/Script"), "#!/bin/sh\n");
    Write(Path("user/C++/Main"), "mine\n");
    CTemplateFolder::InstallShippedTemplates(Path("user"), Path("shipped"));
    EXPECT_EQ(Read(Path("user/C++/Main")), "mine\n");
    EXPECT_EQ(Read(Path("user/Shell/Script")), "#!/bin/sh\n");
}

}  // namespace
