/*
 * Runs whole comparisons through ComparePaths on real files in a temporary folder, then checks the
 * listing file it writes and the status it returns. The fixture's Compare writes both inputs, runs
 * the comparison and reads the listing back, while tests of unusual paths call ComparePaths
 * themselves. ClassifySample is tested apart from files, on raw bytes, for the encoding and the
 * length of the mark it reports.
 */
#include "duoscan/ComparePaths.h"
#include "duoscan/FileLines.h"
#include "duoscan/MemoryPool.h"

#include "platform/MessageBox.h"
#include "tests/duoscan/EngineTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace duoscan {
namespace {

using testsupport::ReadFileBytes;
using testsupport::TempFolder;

// The file names are fixed, so a second Compare in one test replaces the inputs and the listing of
// the first.
class ComparePathsTest : public testing::Test {
protected:
    // The listing of two files with the given contents.
    std::string Compare(const std::string& left, const std::string& right, CompareStatus* status = nullptr) {
        const std::string l = m_folder.Write("left", left);
        const std::string r = m_folder.Write("right", right);
        const CompareStatus s = ComparePaths(l.c_str(), r.c_str(), Output().c_str());
        if (status) *status = s;
        return ReadFileBytes(Output());
    }
    std::string Output() const { return m_folder.Path("listing"); }

    TempFolder m_folder;
};

TEST_F(ComparePathsTest, ReadsEveryByteIntoLinesAsTheFileHoldsThem) {
    struct Case {
        const char* name;
        std::string left;
        std::string right;
        std::string listing;
    };
    // 3000 characters come back as pieces of 1024, 1024 and 952. Only the last piece carries the
    // line end, so the markers of the others follow the text directly.
    const std::string longLine(3000, 'x');
    // Inputs with zero bytes pass an explicit length, because a std::string made from a bare
    // literal stops at the first zero. In the odd-byte case the lone 0x62 becomes C1 A2, its value
    // spread over two bytes: (0x01 << 6) | 0x22 is 0x62.
    const Case cases[] = {
        {"MarkSkippedOnce", "\xEF\xBB\xBFone\ntwo\n", "one\ntwo\n", "    one\n    two\n"},
        {"LastLineWithoutEnd", "a\nb", "a\nb", "    a\n    b"},
        {"EmptyFile", "", "a\n", " !> a\n"},
        {"LongLineInPieces", longLine + "\n", "",
         " <! " + longLine.substr(0, 1024) + " <! " + longLine.substr(0, 1024) + " <! " +
             longLine.substr(0, 952) + "\n"},
        {"NulBecomesDot", std::string("a\0b\n", 4), "a.b\n", "    a.b\n"},
        {"OneByteFilesDiffer", "a", "b", " <! a !> b"},
        {"CrOnlyIsOneLine", "a\rb\r", "a\rb\r", "    a\rb\r"},
        {"MixedLineEnds", "a\r\nb\n", "a\nb\n", " <! a\r\n !> a\n    b\n"},
        {"Utf16LittleEndianWithMark",
         std::string("\xFF\xFE"
                     "a\0\n\0\xE9\0\n\0",
                     10),
         "a\n\xC3\xA9\n", "    a\n    \xC3\xA9\n"},
        {"Utf16BigEndianWithoutMark", std::string("\0a\0\n\0b\0\n", 8), "a\nb\n", "    a\n    b\n"},
        // The codec keeps a lone byte in a form of its own rather than dropping it.
        {"Utf16OddTrailingByteKept",
         std::string("\xFF\xFE"
                     "a\0\n\0b",
                     7),
         "a\n", "    a\n <! \xC1\xA2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompareStatus status;
        EXPECT_EQ(Compare(c.left, c.right, &status), c.listing);
        EXPECT_EQ(status.result, COMPARE_OK);
    }
}

TEST_F(ComparePathsTest, Utf16LinesNeverMergeAcrossUnits) {
    // "\n" in the high byte of a unit (U+0A41) is no line end, and U+0100 has a zero byte.
    const std::string text("\xFF\xFE\x41\x0A\x00\x01\n\0", 8);
    // After the mark the units are 0x0A41, 0x0100 and 0x000A, so only the third ends a line. The
    // first two appear in the UTF-8 listing as E0 A9 81 and C4 80.
    const std::string listing = Compare(text, "");
    EXPECT_EQ(listing, " <! \xE0\xA9\x81\xC4\x80\n");
}

TEST_F(ComparePathsTest, TheSamePathTwiceIsAllUnchanged) {
    const std::string path = m_folder.Write("same", "x\ny\n");
    EXPECT_EQ(ComparePaths(path.c_str(), path.c_str(), Output().c_str()).result, COMPARE_OK);
    EXPECT_EQ(ReadFileBytes(Output()), "    x\n    y\n");
}

TEST_F(ComparePathsTest, PathsThatNameNoFileGiveAnEmptyListing) {
    const std::string file = m_folder.Write("file", "a\n");
    const std::string missing = m_folder.Path("missing");
    const std::string fifo = m_folder.Path("fifo");
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& other : {missing, fifo, std::string("/dev/null")}) {
        SCOPED_TRACE(other);
        // The old text makes the last check meaningful: an empty read then proves that the listing
        // was cleared even though the comparison could not run.
        m_folder.Write("listing", "old listing");
        const CompareStatus status = ComparePaths(file.c_str(), other.c_str(), Output().c_str());
        EXPECT_EQ(status.result, COMPARE_NOT_FOUND);
        EXPECT_EQ(status.path, other);
        EXPECT_EQ(ReadFileBytes(Output()), "");
    }
}

TEST_F(ComparePathsTest, NullPathsAreReportedNotFollowed) {
    EXPECT_EQ(ComparePaths(nullptr, nullptr, Output().c_str()).result, COMPARE_NOT_FOUND);
    const std::string file = m_folder.Write("file", "a\n");
    // Both inputs are good here, so the result can only come from the null listing path.
    EXPECT_EQ(ComparePaths(file.c_str(), file.c_str(), nullptr).result, COMPARE_WRITE_FAILED);
}

// By byte value B.txt (0x42) would come before a.TXT (0x61), yet a.TXT is expected, so letter case
// does not decide the order. The folder only has no file at its top level, and the search goes
// down to sub/Inner.txt.
TEST_F(ComparePathsTest, AFolderStandsForItsFirstFileDepthFirst) {
    m_folder.Write("tree/b/z.txt", "deep\n");
    m_folder.Write("tree/B.txt", "upper\n");
    m_folder.Write("tree/a.TXT", "first\n");
    m_folder.Write("only/sub/Inner.txt", "inner\n");
    const std::string tree = m_folder.Path("tree");
    const std::string only = m_folder.Path("only");
    EXPECT_EQ(ComparePaths(tree.c_str(), only.c_str(), Output().c_str()).result, COMPARE_OK);
    EXPECT_EQ(ReadFileBytes(Output()), " <! first\n !> inner\n");
}

TEST_F(ComparePathsTest, AListingThatCannotBeWrittenIsReported) {
    const std::string file = m_folder.Write("file", "a\n");
    // /dev/full opens normally and fails on writing, while the path under a missing folder fails
    // on opening. The two calls cover both moments and check that the system's error code is
    // passed on.
    CompareStatus status = ComparePaths(file.c_str(), file.c_str(), "/dev/full");
    EXPECT_EQ(status.result, COMPARE_WRITE_FAILED);
    EXPECT_EQ(status.error, ENOSPC);
    status = ComparePaths(file.c_str(), file.c_str(), m_folder.Path("no/such/folder").c_str());
    EXPECT_EQ(status.result, COMPARE_WRITE_FAILED);
    EXPECT_EQ(status.error, ENOENT);
}

TEST_F(ComparePathsTest, ListingIsPrivateToTheUser) {
    Compare("a\n", "a\n");
    struct stat st {};
    ASSERT_EQ(stat(Output().c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions, which must be read and write
    // for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ComparePathsTest, IgnoredMemoryGivesAnEmptyListingAndOneComparisonRunsAtATime) {
    // The 20000 lines come to about 209 KB on each side.
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\n";
    CompareStatus nested;
    testsupport::MessageBoxAnswerer boxes;
    boxes.Respond([&](const testsupport::ShownBox&) {
        // The box runs inside the first comparison; a second one must not start.
        nested = ComparePaths("/dev/null", "/dev/null", Output().c_str());
        return platform::IDIGNORE;
    });
    // Small requests still succeed; one above the pool's limit is refused, which brings up the
    // box, and its Ignore answer ends the comparison with COMPARE_OUT_OF_MEMORY.
    SetSystemAllocationFailureHook([](size_t n) { return n > MemoryPool::MAX_POOLED_SIZE; });
    CompareStatus status;
    const std::string listing = Compare(big, big, &status);
    // The hook stays in force after the test unless it is cleared, and later tests would be
    // refused memory too.
    SetSystemAllocationFailureHook({});
    EXPECT_EQ(status.result, COMPARE_OUT_OF_MEMORY);
    EXPECT_EQ(listing, "");
    EXPECT_EQ(nested.result, COMPARE_BUSY);
}

TEST(ClassifySample, ShortSamplesAreAnsiAndUndecodedMarksStayText) {
    struct Case {
        std::string sample;
        TextEncoding encoding;
        int bom;
    };
    // FF FE 00 00 also starts with the two-byte UTF-16 mark, so the longer mark has to win, with a
    // length of 4 rather than 2. A zero second byte is enough to make two bytes UTF-16 without a
    // mark, where bom is 0.
    const Case cases[] = {
        {"", ENCODING_ANSI, 0},
        {"A", ENCODING_ANSI, 0},
        {std::string("A\0", 2), ENCODING_UTF16LE, 0},
        {"\xEF\xBB\xBFx", ENCODING_UTF8, 3},
        {std::string("\xFF\xFE\0\0", 4), ENCODING_UTF32LE, 4},
        {"+/v8-abc", ENCODING_ANSI, 0},
    };
    for (const Case& c : cases) {
        // No mark has length -1, so the check also fails if ClassifySample leaves bom unwritten.
        int bom = -1;
        EXPECT_EQ(ClassifySample(reinterpret_cast<const uint8_t*>(c.sample.data()), c.sample.size(), &bom),
                  c.encoding)
            << c.sample;
        EXPECT_EQ(bom, c.bom) << c.sample;
    }
}

}  // namespace
}  // namespace duoscan
