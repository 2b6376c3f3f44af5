/*
 * Checks three text helpers against fixed tables: recognising an encoding from leading bytes,
 * converting between UTF-8 and UTF-16, and matching file names against masks. The detector rows
 * run as parameterised tests with a fresh detector for each row, so no result carries over. The
 * conversion and mask tables are plain loops, so their assertions print the failing input.
 */
#include <gtest/gtest.h>

#include <string>

#include "sifton/SearchEncodingDetector.h"
#include "sifton/Unicode.h"
#include "sifton/WildCmp.h"

namespace {

using namespace sifton;

struct DetectCase {
    const char* name;
    std::string head;
    SearchEncoding encoding;
    int bomLength;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of DetectCase; failures then show the row's name.
void PrintTo(const DetectCase& c, std::ostream* os) {
    *os << c.name;
}

class DetectTable : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTable, ReportsEncodingAndMark) {
    const DetectCase& c = GetParam();
    CSearchEncodingDetector detector;
    // No row expects -1, so the check below fails if Detect leaves the length unset.
    int bomLength = -1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.head.data());
    EXPECT_EQ(detector.Detect({bytes, c.head.size()}, &bomLength), c.encoding);
    EXPECT_EQ(detector.GetResult(), c.encoding);
    EXPECT_EQ(bomLength, c.bomLength);
}

// Appends value by value, so a zero byte is kept instead of ending the string.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Several rows pin down a precedence or a limit. FF FE 00 00 also starts with the UTF-16LE mark,
// so the longer UTF-32LE mark has to win. The hyphen in +/v8- belongs to the mark, giving 5, while
// the A in +/v8A does not, giving 4. In the last row the two-byte characters begin at offset 1024,
// too late to count. Row names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectTable,
    ::testing::Values(
        DetectCase{"empty", "", SEARCH_ENCODING_UTF16LE, 0},
        DetectCase{"one_byte", "A", SEARCH_ENCODING_UTF16LE, 0},
        DetectCase{"utf16le_mark", Bytes({0xFF, 0xFE}), SEARCH_ENCODING_UTF16LE, 2},
        DetectCase{"utf16be_mark", Bytes({0xFE, 0xFF, 0, 'a'}), SEARCH_ENCODING_UTF16BE, 2},
        DetectCase{"utf32le_mark", Bytes({0xFF, 0xFE, 0, 0}), SEARCH_ENCODING_UTF32LE, 4},
        DetectCase{"utf32be_mark", Bytes({0, 0, 0xFE, 0xFF}), SEARCH_ENCODING_UTF32BE, 4},
        DetectCase{"utf8_mark", Bytes({0xEF, 0xBB, 0xBF, 0xFF}), SEARCH_ENCODING_UTF8, 3},
        DetectCase{"scsu_mark", Bytes({0x0E, 0xFE, 0xFF}), SEARCH_ENCODING_SCSU, 3},
        DetectCase{"bocu1_mark", Bytes({0xFB, 0xEE, 0x28}), SEARCH_ENCODING_BOCU1, 3},
        DetectCase{"ebcdic_mark", Bytes({0xDD, 0x73, 0x66, 0x73}), SEARCH_ENCODING_UTFEBCDIC, 4},
        DetectCase{"utf7_mark_five", "+/v8-abc", SEARCH_ENCODING_UTF7, 5},
        DetectCase{"utf7_mark_four", "+/v8Aabc", SEARCH_ENCODING_UTF7, 4},
        DetectCase{"plain_ascii", "hello world\r\n", SEARCH_ENCODING_ANSI, 0},
        DetectCase{"utf8_text", "caf\xC3\xA9 au lait", SEARCH_ENCODING_UTF8, 0},
        DetectCase{"utf8_only_in_last_six", "plain text \xC3\xA9", SEARCH_ENCODING_ANSI, 0},
        DetectCase{"invalid_utf8", "abc\xC0\x80 defgh", SEARCH_ENCODING_ANSI, 0},
        DetectCase{"utf16le_text", std::string("a\0b\0c\0", 6), SEARCH_ENCODING_UTF16LE, 0},
        DetectCase{"utf16be_text", std::string("\0a\0b\0", 5), SEARCH_ENCODING_UTF16BE, 0},
        DetectCase{"binary_with_nul", std::string("ab\0cd\0\0ef", 9), SEARCH_ENCODING_ANSI, 0},
        DetectCase{"zeros_only_are_bytes", std::string(1024, '\0'), SEARCH_ENCODING_ANSI, 0},
        DetectCase{"looks_only_at_1024_bytes", std::string(1024, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                   SEARCH_ENCODING_ANSI, 0}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

TEST(SearchEncodingDetector, NamesTheEncodings) {
    EXPECT_EQ(std::u16string(CSearchEncodingDetector::EncodingName(SEARCH_ENCODING_ANSI)), u"ANSI");
    EXPECT_EQ(std::u16string(CSearchEncodingDetector::EncodingName(SEARCH_ENCODING_UTF7)), u"UTF7");
    EXPECT_EQ(std::u16string(CSearchEncodingDetector::EncodingName(SEARCH_ENCODING_UTF8)), u"UTF-8");
    EXPECT_EQ(std::u16string(CSearchEncodingDetector::EncodingName(SEARCH_ENCODING_UTF16LE)), u"UTF-16LE");
    EXPECT_EQ(std::u16string(CSearchEncodingDetector::EncodingName(SEARCH_ENCODING_UTF16BE)), u"UTF-16BE");
    EXPECT_EQ(std::u16string(CSearchEncodingDetector::EncodingName(SEARCH_ENCODING_UTF32LE)), u"");
    EXPECT_TRUE(CSearchEncodingDetector::IsReadAs8Bit(SEARCH_ENCODING_UTF8));
    EXPECT_FALSE(CSearchEncodingDetector::IsReadAs8Bit(SEARCH_ENCODING_UTF7));
}

// The number of replacements shows where the decoder resumes. E2 82 is a valid start cut short, so
// both bytes give one U+FFFD and z is still read. In ED A0 80, A0 may not follow ED, so the three
// bytes are rejected one at a time.
TEST(Unicode, DecodesUtf8WithOneReplacementPerIllFormedPart) {
    const struct {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"plain ascii text", u"plain ascii text"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"a\x80z", u"a\uFFFDz"},
        {"\xE2\x82z", u"\uFFFDz"},
        {"\xF0\x9F\xE2\x82\xAC", u"\uFFFD\u20AC"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},
        {"end\xE2", u"end\uFFFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.bytes), c.units) << c.bytes;
    EXPECT_EQ(Utf16ToUtf8(u"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD800}) + u"x"), "\xEF\xBF\xBDx");
}

struct WildCase {
    const char* mask;
    const char* name;
    bool matches;
};

// The mask *.* accepts Makefile although it has no dot. For a*b*c against abcabc, a star must be
// able to run past the first c, since the mask has to use up the whole name.
TEST(WildCmp, MatchesMasksAsTheWalkDoes) {
    const WildCase cases[] = {
        {"*.*", "a.txt", true},
        {"*.*", "Makefile", true},
        {"*", "Makefile", true},
        {"*.txt", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"*.TXT", "a.txt", false},
        {"?.c", "a.c", true},
        {"?.c", "ab.c", false},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "abcabc", true},
        {"a*b*c", "acb", false},
        {"a*b*c", "abcx", false},
        {"*x*", "x", true},
        {"a**", "a", true},
        {"", "a", false},
        {"*.h*", "x.hpp", true},
        {"*.?", "x.c", true},
        {"*.?", "x.cc", false},
    };
    for (const WildCase& c : cases)
        EXPECT_EQ(WildCmp(Utf8ToUtf16(c.mask), Utf8ToUtf16(c.name)), c.matches) << c.mask << " " << c.name;
}

}  // namespace
