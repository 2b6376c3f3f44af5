/*
 * Runs whole searches over small temporary folder trees and compares the hits, texts and totals
 * that reach a recording receiver. A test writes its files, fills in the settings and lets WalkRun
 * carry the search to its end before reading anything back. Replaceable file openers and message
 * box answers let tests see which files are opened, refuse one, or set the stop at a chosen
 * moment. The last tests compare the walk on random files with a slow reading line by line, once
 * for 8-bit text and once for UTF-16.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <random>
#include <set>

#include "SiftonTestSupport.h"
#include "sifton/RegExp.h"
#include "sifton/SearchWalk.h"
#include "sifton/TextSearch.h"
#include "sifton/Unicode.h"

namespace {

using namespace sifton_test;
using sifton::CSearchWalk;
using sifton::SearchSettings;

// Case counts by default here, and the option tests switch it off where they need to. The folder
// is the root of the temporary tree.
SearchSettings Settings(const std::u16string& text, const std::u16string& masks, const TempDir& dir) {
    SearchSettings settings;
    settings.findText = text;
    settings.fileMasks = masks;
    settings.folder = dir.Text();
    settings.caseSensitive = true;
    return settings;
}

// Runs a whole search on this thread and keeps what it reported.
class WalkRun {
public:
    // The search runs inside the constructor body, when the members below are already initialised.
    // Once the object exists the search is over and its results are complete.
    explicit WalkRun(const SearchSettings& settings, sifton::FileOpener opener = sifton::OpenFileForSearch) {
        CSearchWalk(settings, receiver, stop, std::move(opener)).Run();
    }
    std::u16string Totals() const { return receiver.Totals(); }
    std::vector<std::u16string> Texts() const { return receiver.Texts(); }
    std::vector<Hit> Hits() const { return receiver.Hits(); }

    std::atomic<bool> stop{false};
    RecordingReceiver receiver;
};

// Matching counts the files that a mask selected and that were taken up for searching, with or
// without a hit. Searched counts folder entries whatever the mask, and comes out two higher than
// the files and folders made for each folder walked, as "." and ".." would add.
std::u16string Totals(int found, int matching, int searched) {
    return U16("Total found: " + std::to_string(found) + " Matching files: " + std::to_string(matching) +
               " Total Files searched: " + std::to_string(searched));
}

// a.txt with three hits on two lines, sub/b.txt with one, c.dat with one that "*.txt" skips.
class SmallTree : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir / "a.txt", "needle and needle\r\nnothing\r\nlast needle");
        MakeFolder(dir / "sub");
        WriteFile(dir / "sub/b.txt", "one needle\n");
        WriteFile(dir / "c.dat", "needle\n");
    }
    TempDir dir;
};

TEST_F(SmallTree, HeaderAndTotalsFollowTheOptions) {
    const struct {
        bool caseSensitive, subFolders, regularExpressions, wholeWords;
        const char* header;
        int found, matching, searched;
    } cases[] = {
        {false, false, false, false, "Find all \"needle\",  \"*.txt\"", 3, 1, 5},
        {true, true, false, false, "Find all \"needle\", Case sensitive Subfolders  \"*.txt\"", 4, 2, 8},
        {false, false, true, false, "Find all \"needle\", Regular Expressions  \"*.txt\"", 3, 1, 5},
        {false, false, false, true, "Find all \"needle\", Whole words \"*.txt\"", 3, 1, 5},
        {true, true, true, true,
         "Find all \"needle\", Case sensitive Subfolders Regular Expressions Whole words \"*.txt\"", 4, 2, 8},
    };
    for (const auto& c : cases) {
        SearchSettings settings = Settings(u"needle", u"*.txt", dir);
        settings.caseSensitive = c.caseSensitive;
        settings.subFolders = c.subFolders;
        settings.regularExpressions = c.regularExpressions;
        settings.wholeWords = c.wholeWords;
        WalkRun run(settings);
        const auto texts = run.Texts();
        // With fewer than two texts the header and the totals could not be told apart, and an
        // empty list has no front or back to read.
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts.front(), U16(c.header));
        EXPECT_EQ(texts.back(), Totals(c.found, c.matching, c.searched)) << c.header;
    }
}

// Lines count from 1 and columns from 0: "needle and " is 11 units long, so the second hit stands
// at 11. The text is the whole line with its CR and LF, which the last line of the file does not
// have.
TEST_F(SmallTree, ReportsEveryHitWithLineColumnAndWholeLine) {
    WalkRun run(Settings(u"needle", u"a.txt", dir));
    const std::u16string path = dir.Text() + u"/a.txt";
    EXPECT_EQ(run.Hits(), (std::vector<Hit>{{path, 1, 0, u"needle and needle\r\n"},
                                            {path, 1, 11, u"needle and needle\r\n"},
                                            {path, 3, 5, u"last needle"}}));
}

TEST_F(SmallTree, EveryMaskWalksTheTreeOnce) {
    // Empty masks between or after the semicolons are passed over. The two real ones walk the five
    // entries once each, hence 10.
    EXPECT_EQ(WalkRun(Settings(u"needle", u"*.txt;;*.dat;", dir)).Totals(), Totals(4, 2, 10));
    EXPECT_EQ(WalkRun(Settings(u"needle", u";", dir)).Totals(), Totals(0, 0, 0));
    // A file that two masks select is searched, counted and reported twice.
    WalkRun twice(Settings(u"needle", u"*.txt;a.*", dir));
    EXPECT_EQ(twice.Totals(), Totals(6, 2, 10));
    EXPECT_EQ(twice.Hits().size(), 6u);
}

// "*.*" selects Makefile too, although its name holds no dot, and "*.TXT" does not select a.txt.
// The searched figure stays at 4, since it does not depend on the mask.
TEST(SearchWalkMasks, SelectNamesAsLinuxUsersExpect) {
    TempDir dir;
    WriteFile(dir / "Makefile", "x\n");
    WriteFile(dir / "a.txt", "x\n");
    EXPECT_EQ(WalkRun(Settings(u"x", u"*.*", dir)).Totals(), Totals(2, 2, 4));
    EXPECT_EQ(WalkRun(Settings(u"x", u"*", dir)).Totals(), Totals(2, 2, 4));
    EXPECT_EQ(WalkRun(Settings(u"x", u"*.TXT", dir)).Totals(), Totals(0, 0, 4));
}

// Records every path the walk opens.
class OpenRecorder {
public:
    // The opener keeps a pointer to this recorder, which therefore has to outlive the search. The
    // path is recorded before it is refused, so a refused file appears among the opened ones as
    // well. The -1 stands for a failed open.
    sifton::FileOpener Opener(std::string refused = {}) {
        return [this, refused](int folderFd, const char* name, const char* path) {
            std::lock_guard lock(m_mutex);
            m_opened.insert(path);
            return refused == path ? -1 : sifton::OpenFileForSearch(folderFd, name, path);
        };
    }
    std::set<std::string> Opened() const {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }

private:
    // Mutable, so that the const reader can lock it too.
    mutable std::mutex m_mutex;
    std::set<std::string> m_opened;
};

TEST(SearchWalkFolders, SkipsDotFoldersAndFoldersWhenSubFoldersAreOff) {
    TempDir dir;
    MakeFolder(dir / ".hidden");
    WriteFile(dir / ".hidden/in.txt", "x\n");
    MakeFolder(dir / "shown");
    WriteFile(dir / "shown/in.txt", "x\n");
    // Comes after the file is written, because a folder without write permission takes no new
    // entries from an ordinary user. Reading and entering it are still allowed, so the walk has to
    // go in.
    ASSERT_EQ(::chmod((dir / "shown").c_str(), 0555), 0);
    SearchSettings settings = Settings(u"x", u"*", dir);
    settings.subFolders = true;
    OpenRecorder opened;
    // Four for the root with its two folders and three for "shown". A walk into ".hidden" would
    // add three more and a second hit.
    EXPECT_EQ(WalkRun(settings, opened.Opener()).Totals(), Totals(1, 1, 7));
    EXPECT_EQ(opened.Opened(), (std::set<std::string>{dir / "shown/in.txt"}));

    settings.subFolders = false;
    OpenRecorder none;
    EXPECT_EQ(WalkRun(settings, none.Opener()).Totals(), Totals(0, 0, 4));
    EXPECT_TRUE(none.Opened().empty());
}

// Opening a pipe that has no writer could block the search for good, so the kind of a file has to
// be known before the open. A link to a regular file counts as one, a link to a device does not.
// The linked folder is not entered: the root's six entries plus two and three for "folder" make
// 11, and inner.txt is found once.
TEST(SearchWalkFolders, OpensRegularFilesOnly) {
    TempDir dir;
    WriteFile(dir / "real.txt", "x\n");
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/null", (dir / "device.txt").c_str()), 0);
    ASSERT_EQ(::symlink("real.txt", (dir / "link.txt").c_str()), 0);
    MakeFolder(dir / "folder");
    WriteFile(dir / "folder/inner.txt", "x\n");
    ASSERT_EQ(::symlink("folder", (dir / "linked").c_str()), 0);
    SearchSettings settings = Settings(u"x", u"*.txt", dir);
    settings.subFolders = true;
    OpenRecorder opened;
    EXPECT_EQ(WalkRun(settings, opened.Opener()).Totals(), Totals(3, 3, 11));
    EXPECT_EQ(opened.Opened(),
              (std::set<std::string>{dir / "real.txt", dir / "link.txt", dir / "folder/inner.txt"}));
}

// Links to folders met on the way are not followed, but the folder the user named is. The hit
// keeps the path as it was given, with "link" in it and not "real".
TEST(SearchWalkFolders, TheNamedFolderMayBeALink) {
    TempDir dir;
    MakeFolder(dir / "real");
    WriteFile(dir / "real/a.txt", "x\n");
    ASSERT_EQ(::symlink("real", (dir / "link").c_str()), 0);
    SearchSettings settings = Settings(u"x", u"*", dir);
    settings.folder = dir.Text() + u"/link";
    EXPECT_EQ(WalkRun(settings).Hits(), (std::vector<Hit>{{dir.Text() + u"/link/a.txt", 1, 0, u"x\n"}}));
}

TEST(SearchWalkFolders, WalksDeepTrees) {
    TempDir dir;
    std::string path = dir.Path();
    for (int level = 0; level < 100; ++level) {
        path += "/level" + std::to_string(level);
        MakeFolder(path);
        WriteFile(path + "/f.txt", "x\n");
    }
    SearchSettings settings = Settings(u"x", u"f.txt", dir);
    settings.subFolders = true;
    const auto hits = WalkRun(settings).Hits();
    ASSERT_EQ(hits.size(), 100u);
    // Looked up by path and not by index, since a folder need not list its entries in any set
    // order. The variable path has ended at the deepest folder.
    EXPECT_NE(std::find_if(hits.begin(), hits.end(),
                           [&](const Hit& hit) { return hit.path == U16(path + "/f.txt"); }),
              hits.end());
}

TEST(SearchWalkFolders, MissingEmptyOrUnnamedFolderReportsNothingFound) {
    TempDir dir;
    for (const std::u16string& folder : {dir.Text() + u"/missing", dir.Text(), std::u16string()}) {
        SearchSettings settings = Settings(u"x", u"*", dir);
        settings.folder = folder;
        WalkRun run(settings);
        const auto texts = run.Texts();
        ASSERT_EQ(texts.size(), 2u);
        // The existing folder is walked and counts its two entries. The other two are not walked
        // and count nothing. All three still give a header and a totals text.
        EXPECT_EQ(texts.back(), Totals(0, 0, folder == dir.Text() ? 2 : 0));
    }
}

TEST(SearchWalkFiles, UnopenableFileIsReportedAndCounted) {
    TempDir dir;
    WriteFile(dir / "locked.txt", "x\n");
    WriteFile(dir / "open.txt", "x\n");
    OpenRecorder opened;
    WalkRun run(Settings(u"x", u"*.txt", dir), opened.Opener(dir / "locked.txt"));
    const auto texts = run.Texts();
    const auto error = std::find(texts.begin(), texts.end(), u"Error: Could not open file: ");
    ASSERT_NE(error, texts.end());
    // Makes sure that two more texts follow before they are read by index.
    ASSERT_LT(error + 2, texts.end());
    EXPECT_EQ(error[1], dir.Text() + u"/locked.txt");
    EXPECT_EQ(error[2], u"\r\n");
    // The file that could not be opened still counts as matching, so there are two matching files
    // and one hit.
    EXPECT_EQ(run.Totals(), Totals(1, 2, 4));
}

// ftruncate sets the length without writing the contents, so even files of several megabytes are
// made at once. They read as zero bytes. A failed assertion here leaves this function alone, not
// the calling test.
void MakeSizedFile(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// A file of exactly the limit is searched without a question and one byte more brings the box. The
// question names the file without its last extension: "big.file.bin" shows up as "big.file". A
// file that is declined does not count as matching, which leaves 1 instead of 2.
TEST(SearchWalkFiles, AsksBeforeSearchingALargeFile) {
    TempDir dir;
    MakeSizedFile(dir / "limit.bin", CSearchWalk::LARGE_FILE_PROMPT_BYTES);
    MakeSizedFile(dir / "big.file.bin", CSearchWalk::LARGE_FILE_PROMPT_BYTES + 1);
    for (int answer : {platform::IDYES, platform::IDNO}) {
        MessageBoxAnswerer boxes(answer);
        WalkRun run(Settings(u"x", u"*.bin", dir));
        const auto calls = boxes.Boxes();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text,
                  "File size is 5024001 bytes for file: big.file   .\r\nDo you want to search the file?");
        EXPECT_EQ(calls[0].caption, platform::kDefaultCaption);
        EXPECT_EQ(calls[0].type, platform::MB_YESNOCANCEL);
        EXPECT_EQ(run.Totals(), Totals(0, answer == platform::IDYES ? 2 : 1, 4));
    }
}

TEST(SearchWalkFiles, CancelAtTheLargeFileQuestionEndsTheSearch) {
    TempDir dir;
    MakeSizedFile(dir / "big.bin", CSearchWalk::LARGE_FILE_PROMPT_BYTES + 1);
    MessageBoxAnswerer boxes(platform::IDCANCEL);
    WalkRun run(Settings(u"x", u"*.bin;*", dir));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // The second mask is never walked; the totals still come.
    EXPECT_EQ(run.Totals(), Totals(0, 0, 3));
}

// Whoever stops a search may be waiting for it to end (a dialog being destroyed), so no question
// may be asked once the stop is set, not even one the walk was about to ask.
TEST(SearchWalkStop, NoQuestionIsAskedOnceTheSearchIsStopped) {
    TempDir dir;
    MakeSizedFile(dir / "big.txt", CSearchWalk::LARGE_FILE_PROMPT_BYTES + 1);
    {
        // The stop arrives while the file is being opened, just before the large-file question.
        MessageBoxAnswerer boxes(platform::IDYES);
        std::atomic<bool> stop{false};
        RecordingReceiver receiver;
        auto stopWhileOpening = [&](int folderFd, const char* name, const char* path) {
            stop = true;
            return sifton::OpenFileForSearch(folderFd, name, path);
        };
        CSearchWalk(Settings(u"x", u"*.txt", dir), receiver, stop, stopWhileOpening).Run();
        EXPECT_EQ(boxes.Count(), 0u);
        // Compares the beginning of the text alone. The number of files searched depends on how
        // far the walk came before it saw the stop, so it is left open.
        EXPECT_EQ(receiver.Totals().rfind(u"Total found: 0 Matching files: 0 ", 0), 0u)
            << U8(receiver.Totals());
    }
    {
        // An expression that does not compile: the stop arrives with the answer to the large-file
        // question, just before the error box.
        MessageBoxAnswerer boxes(platform::IDYES);
        WriteFile(dir / "small.txt", "x\n");
        // The order of the masks matters: the large file has to come first, so that its question
        // is the one that sets the stop, before small.txt can bring up the compile error.
        SearchSettings settings = Settings(u"\\(x", u"big.txt;small.txt", dir);
        settings.regularExpressions = true;
        std::atomic<bool> stop{false};
        boxes.Respond([&](const testsupport::ShownBox&) {
            stop = true;
            return platform::IDYES;
        });
        RecordingReceiver receiver;
        CSearchWalk(settings, receiver, stop).Run();
        // The single box has to be the large-file question, which the next check tells by its
        // buttons. A compile error would have come with a plain OK.
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].type, platform::MB_YESNOCANCEL);
        EXPECT_EQ(receiver.Totals().rfind(u"Total found: 0 Matching files: 0 ", 0), 0u)
            << U8(receiver.Totals());
    }
}

// The expression is reported for a.txt and again for b.txt, while c.dat, which the mask does not
// select, brings no box. Files whose expression fails do not count as matching, but the walk goes
// on and its five entries are counted.
TEST(SearchWalkExpressions, CompileErrorIsShownOncePerSelectedFile) {
    TempDir dir;
    WriteFile(dir / "a.txt", "x\n");
    WriteFile(dir / "b.txt", "x\n");
    WriteFile(dir / "c.dat", "x\n");
    MessageBoxAnswerer boxes;
    SearchSettings settings = Settings(u"\\(x", u"*.txt", dir);
    settings.regularExpressions = true;
    WalkRun run(settings);
    const auto calls = boxes.Boxes();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.text, "Unmatched \\(");
        EXPECT_EQ(call.caption, "");
        EXPECT_EQ(call.type, platform::MB_OK);
    }
    EXPECT_EQ(run.Totals(), Totals(0, 0, 5));
}

TEST(SearchWalkExpressions, FileHeaderOnlyForFilesWithHits) {
    TempDir dir;
    WriteFile(dir / "hit.txt", "\xC3\xA9t\xC3\xA9 abc\n");
    WriteFile(dir / "miss.txt", "nothing here\n");
    SearchSettings settings = Settings(u"ab*c", u"*.txt", dir);
    settings.regularExpressions = true;
    settings.wholeWords = true;
    WalkRun run(settings);
    const std::u16string rule = std::u16string(44, u'*') + u"\r\n";
    const auto texts = run.Texts();
    // The search header, three texts for hit.txt and the totals; a header for miss.txt would bring
    // three more.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[1], rule);
    EXPECT_EQ(texts[2],
              u"Processing file:   " + dir.Text() + u"/hit.txt               Encoding:   UTF-8\r\n");
    EXPECT_EQ(texts[3], rule);
    // Columns count decoded units: the two accented letters take two bytes each but one unit, so
    // "abc" stands at 4 and not at its byte offset 6.
    EXPECT_EQ(run.Hits(), (std::vector<Hit>{{dir.Text() + u"/hit.txt", 1, 4, u"\u00E9t\u00E9 abc\n"}}));
}

// Lines that hold the expression's longest literal but lack another one it needs are passed over
// before decoding; what they hold elsewhere (a NUL read as ".", a character beyond ASCII) changes
// nothing.
TEST(SearchWalkExpressions, LinesLackingARequiredLiteralAreSkippedWithoutLosingHits) {
    TempDir dir;
    WriteFile(dir / "a.h",
              "#define A 12\n#define B 0x1F\n0x #define C 7\n#define \xC3\xA9 0x2\n#define D  0xAb tail\n"
              "#define E\0 0x3\n");
    // "#define " is the longest literal and "0x" the other one needed. The first line lacks "0x"
    // and can be skipped. The third holds both in the wrong order and the fourth has a letter
    // outside the class, so these two have to reach the matcher and fail there. The fifth matches
    // with its two spaces.
    SearchSettings settings = Settings(u"#define [A-Z_]+ +0x[0-9a-fA-F]+", u"*", dir);
    settings.regularExpressions = true;
    const std::u16string path = dir.Text() + u"/a.h";
    EXPECT_EQ(WalkRun(settings).Hits(),
              (std::vector<Hit>{{path, 2, 0, u"#define B 0x1F\n"}, {path, 5, 0, u"#define D  0xAb tail\n"}}));
}

// As plain text with whole words, "abc" inside "xabcx" would be no hit; as an expression it is
// one.
TEST(SearchWalkExpressions, WholeWordsHaveNoEffect) {
    TempDir dir;
    WriteFile(dir / "a.txt", "xabcx\n");
    SearchSettings settings = Settings(u"abc", u"*", dir);
    settings.regularExpressions = true;
    settings.wholeWords = true;
    EXPECT_EQ(WalkRun(settings).Hits().size(), 1u);
}

struct EncodedFile {
    const char* name;
    std::string bytes;
    std::u16string findText;
    std::vector<Hit> hits;  // path filled in by the test
};

// The columns show the decoding: an emoji takes two UTF-16 units, so "needle" after the accented
// letter, the emoji and a space stands at 4, and an invalid byte becomes one replacement unit. The
// UTF-32 file begins with the UTF-16 mark and is read as such, which puts a NUL unit ahead of its
// text. A file of one byte gives no hit, even when that byte is the text sought.
TEST(SearchWalkEncodings, ReadsEachFileInItsEncoding) {
    const std::u16string text = u"first\r\nfind \u00E9 me\r\n";
    const EncodedFile cases[] = {
        {"utf16be_mark", Utf16Bytes(text, true, true), u"me", {{{}, 2, 7, u"find \u00E9 me\r\n"}}},
        {"utf16le_mark", Utf16Bytes(text, false, true), u"me", {{{}, 2, 7, u"find \u00E9 me\r\n"}}},
        {"utf16le_plain", Utf16Bytes(text, false, false), u"me", {{{}, 2, 7, u"find \u00E9 me\r\n"}}},
        {"utf8_mark", "\xEF\xBB\xBF" + U8(text), u"me", {{{}, 2, 7, u"find \u00E9 me\r\n"}}},
        {"utf8_plain",
         U8(u"\u00E9\U0001F600 needle\n"),
         u"needle",
         {{{}, 1, 4, u"\u00E9\U0001F600 needle\n"}}},
        {"utf32_mark_read_as_utf16", std::string("\xFF\xFE\0\0m\0\0\0e\0\0\0", 12), u"me", {}},
        {"invalid_bytes_become_replacements",
         "ab\xFF needle\n",
         u"needle",
         {{{}, 1, 4, u"ab\uFFFD needle\n"}}},
        {"nul_reads_as_full_stop", std::string("a\0b c\n", 6), u"a.b", {{{}, 1, 0, u"a.b c\n"}}},
        {"nul_unit_ends_a_utf16_line", Utf16Bytes(u"ab\0cd me\n", false, true), u"me", {}},
        {"empty_file", "", u"x", {}},
        {"one_byte_file", "x", u"x", {}},
    };
    for (const EncodedFile& c : cases) {
        TempDir dir;
        WriteFile(dir / "f", c.bytes);
        std::vector<Hit> expected = c.hits;
        // The folder is new for each case, so the path can be filled in only here.
        for (Hit& hit : expected) hit.path = dir.Text() + u"/f";
        EXPECT_EQ(WalkRun(Settings(c.findText, u"f", dir)).Hits(), expected) << c.name;
    }
}

// A piece counts as a line of its own. The first long line fills 1, 2 and 3, with its third piece
// starting at 16384, so the needle at 20000 has column 3616. The next real line of the file is
// therefore number 4.
TEST(SearchWalkLines, LongLinesAreSearchedInPieces) {
    TempDir dir;
    // The needle straddles the cut at 8192 bytes and is not found there; the next one is.
    std::string text(8190, 'x');
    text += "needle" + std::string(20000 - 8196, 'x') + "needle\nneedle\n";
    WriteFile(dir / "long.txt", text);
    WalkRun run(Settings(u"needle", u"*", dir));
    const auto hits = run.Hits();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].line, 3);
    EXPECT_EQ(hits[0].column, 20000 - 16384);
    EXPECT_EQ(hits[1].line, 4);
    EXPECT_EQ(hits[1].text, u"needle\n");
}

TEST(SearchWalkLines, LineOfMegabytesIsSearchedWithoutTrouble) {
    TempDir dir;
    // At about 3.1 million bytes the file stays below the size that brings up the large-file
    // question.
    std::string text(3 << 20, 'y');
    text.replace(3'000'000, 6, "needle");
    WriteFile(dir / "huge.txt", text + "\n");
    const auto hits = WalkRun(Settings(u"needle", u"*", dir)).Hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].line, 3'000'000 / 8192 + 1);
    EXPECT_EQ(hits[0].column, 3'000'000 % 8192);
}

TEST(SearchWalkLines, EmptyPlainPatternFindsNothing) {
    TempDir dir;
    WriteFile(dir / "a.txt", "text\n");
    // The file is still selected and counted as matching, though nothing can be found in it.
    EXPECT_EQ(WalkRun(Settings(u"", u"*", dir)).Totals(), Totals(0, 1, 3));
}

}  // namespace

namespace {

// What reading every line of an 8-bit file one by one gives: lines end after LF, longer ones are
// cut every 8192 bytes, NUL reads as ".", the bytes are decoded as UTF-8.
std::vector<Hit> ReferenceHits(const std::string& bytes, const SearchSettings& settings,
                               const std::u16string& path) {
    constexpr size_t kPiece = 8192;
    std::vector<Hit> hits;
    sifton::CTextSearch text(settings.caseSensitive, settings.wholeWords);
    text.SetPattern(settings.findText);
    sifton::CRegExp expression(settings.caseSensitive);
    if (settings.regularExpressions) {
        EXPECT_EQ(expression.Compile(settings.findText), nullptr);
    }
    int32_t number = 1;
    for (size_t start = 0; start < bytes.size(); ++number) {
        const size_t lineFeed = bytes.find('\n', start);
        const size_t lineEnd = lineFeed == std::string::npos ? bytes.size() : lineFeed + 1;
        // The cut falls on bytes, before decoding, so a character of two bytes that lies across it
        // is decoded as two broken halves, one in each piece.
        const size_t end = std::min(lineEnd, start + kPiece);
        std::string piece = bytes.substr(start, end - start);
        std::replace(piece.begin(), piece.end(), '\0', '.');
        const std::u16string line = sifton::Utf8ToUtf16(piece);
        const auto n = static_cast<int32_t>(line.size());
        for (int32_t s = 0; s <= n;) {
            if (settings.regularExpressions) {
                // The expression search answers a place in the line, the plain search further down
                // an offset from s, which is why s is added there and not here.
                const int32_t position = expression.Search(line.c_str(), n, s);
                if (position < 0) break;
                hits.push_back({path, number, position, line});
                // An empty match has length 0 and would be found again for ever if the start did
                // not move on by one.
                s = position + std::max(expression.GetMatchLength(), 1);
            } else {
                const int32_t offset = text.Search(line.c_str(), n, s);
                if (offset < 0) break;
                hits.push_back({path, number, s + offset, line});
                s += offset + text.GetPatternLength();
            }
        }
        start = end;
    }
    return hits;
}

std::string RandomText(std::mt19937& random) {
    static const char* const pieces[] = {"ab", "AB", "b",  "a",        "x",        " ",        "\r\n",
                                         "\n", ".",  "\0", "\xC3\xA9", "\xC5\xA1", "\xFF\xFE", "_"};
    // The fixed beginning keeps the piece "\xFF\xFE" from ever standing at the start of the file,
    // where it would be read as a UTF-16 mark and the reference would not apply. It also keeps the
    // file from being empty or a single byte.
    std::string text = "xy\n";
    const int count = static_cast<int>(random() % 3000);
    for (int k = 0; k < count; ++k) {
        // Runs of 8000 to 16999 units, which carry many lines past the cut at 8192 bytes.
        if (random() % 400 == 0) text += std::string(8000 + random() % 9000, 'x');
        const char* piece = pieces[random() % std::size(pieces)];
        // The NUL piece looks like an empty C string, so it has to be added by its length;
        // converted as the others are, it would add nothing.
        text += *piece ? std::string(piece) : std::string(1, '\0');
    }
    return text;
}

TEST(SearchWalkDifferential, FastScanGivesTheHitsOfLineByLineReading) {
    const struct {
        std::u16string text;
        bool caseSensitive, regularExpressions, wholeWords;
    } searches[] = {
        {u"ab", true, false, false},         {u"ab", false, false, false},  {u"a.b", true, false, false},
        {u"\u00E9", true, false, false},     {u"bA", false, false, true},   {u"ab", true, true, false},
        {u"a[b-c]", false, true, false},     {u"\\<ab", true, true, false}, {u"a.*b", true, true, false},
        {u"[^a]b", true, true, false},       {u"ab+", false, true, false},  {u"\u0161", true, true, false},
        {u"\\(a\\)b\\1", true, true, false}, {u"a\\.", false, true, false}, {u"x*", true, true, false},
    };
    std::mt19937 random(5);
    TempDir dir;
    std::vector<std::string> files;
    for (int k = 0; k < 40; ++k) {
        files.push_back(RandomText(random));
        WriteFile(dir / ("f" + std::to_string(k)), files.back());
    }
    for (const auto& search : searches) {
        SearchSettings settings = Settings(search.text, u"*", dir);
        settings.caseSensitive = search.caseSensitive;
        settings.regularExpressions = search.regularExpressions;
        settings.wholeWords = search.wholeWords;
        for (size_t k = 0; k < files.size(); ++k) {
            // The mask is the full name of one file without a wildcard, so "f1" does not select
            // "f10" as well and the hits come from a single file.
            settings.fileMasks = U16("f" + std::to_string(k));
            const std::u16string path = dir.Text() + u"/" + settings.fileMasks;
            const std::vector<Hit> expected = ReferenceHits(files[k], settings, path);
            // Compares lines, columns and texts in order, so a hit that the fast scan misses,
            // doubles or numbers differently shows up.
            ASSERT_EQ(WalkRun(settings).Hits(), expected) << U8(search.text) << " in f" << k;
        }
    }
}

// What reading every line of a UTF-16 file one by one gives: lines end after the unit LF, longer
// ones are cut every 8192 units, a line is searched up to its first NUL unit.
std::vector<Hit> ReferenceUnitHits(const std::u16string& units, const SearchSettings& settings,
                                   const std::u16string& path) {
    constexpr size_t kPiece = 8192;
    std::vector<Hit> hits;
    sifton::CTextSearch text(settings.caseSensitive, settings.wholeWords);
    text.SetPattern(settings.findText);
    int32_t number = 1;
    for (size_t start = 0; start < units.size(); ++number) {
        const size_t lineFeed = units.find(u'\n', start);
        const size_t lineEnd = lineFeed == std::u16string::npos ? units.size() : lineFeed + 1;
        const size_t end = std::min(lineEnd, start + kPiece);
        std::u16string line = units.substr(start, end - start);
        const size_t nul = line.find(u'\0');
        // Blanks everything from the first NUL on while the length stays the same, so text behind
        // a NUL cannot be found although the search still runs over the whole piece.
        if (nul != std::u16string::npos)
            std::fill(line.begin() + static_cast<std::ptrdiff_t>(nul), line.end(), u'\0');
        const auto n = static_cast<int32_t>(line.size());
        for (int32_t s = 0;;) {
            const int32_t offset = text.Search(line.c_str(), n, s);
            if (offset < 0) break;
            // The reported text also ends before the first NUL. Where there is none, find gives
            // npos and substr takes the whole line.
            hits.push_back({path, number, s + offset, line.substr(0, line.find(u'\0'))});
            s += offset + text.GetPatternLength();
        }
        start = end;
    }
    return hits;
}

TEST(SearchWalkDifferential, Utf16ScanGivesTheHitsOfLineByLineReading) {
    // U+0161 has the code of "a" in its low byte and U+6100 in its high byte. Two U+6100 in a row
    // are stored little-endian as 00 61 00 61, which holds the bytes of an "a" at an odd offset,
    // so a scan that ignores unit borders would report false hits.
    const std::u16string pieces[] = {u"ab",     u"AB",     u"a",      u"b",
                                     u" ",      u"\r\n",   u"\n",     std::u16string(1, u'\0'),
                                     u"\u0161", u"\u6100", u"\u00E9", u"."};
    std::mt19937 random(9);
    TempDir dir;
    std::vector<std::u16string> files;
    for (int k = 0; k < 30; ++k) {
        std::u16string text;
        const int count = static_cast<int>(random() % 3000);
        for (int i = 0; i < count; ++i) {
            if (random() % 500 == 0) text += std::u16string(8000 + random() % 9000, u'x');
            text += pieces[random() % std::size(pieces)];
        }
        files.push_back(text);
        // The files alternate between the two byte orders and begin with a mark. Every third one
        // gets a stray byte at its end, half a unit, which the reference text does not hold: it
        // must neither give a hit nor change a reported line.
        WriteFile(dir / ("w" + std::to_string(k)), Utf16Bytes(text, k % 2 == 1, true) + (k % 3 ? "" : "z"));
    }
    const struct {
        std::u16string text;
        bool caseSensitive, wholeWords;
    } searches[] = {{u"ab", true, false},
                    {u"Ab", false, false},
                    {u"a", true, true},
                    {u"\u0161b", true, false},
                    {u"a.", false, false}};
    for (const auto& search : searches) {
        SearchSettings settings = Settings(search.text, u"*", dir);
        settings.caseSensitive = search.caseSensitive;
        settings.wholeWords = search.wholeWords;
        for (size_t k = 0; k < files.size(); ++k) {
            settings.fileMasks = U16("w" + std::to_string(k));
            const std::u16string path = dir.Text() + u"/" + settings.fileMasks;
            ASSERT_EQ(WalkRun(settings).Hits(), ReferenceUnitHits(files[k], settings, path))
                << U8(search.text) << " in w" << k;
        }
    }
}

}  // namespace
