/*
 * File bytes are turned into UTF-8 text by CTextDecoder and text into file bytes by CTextEncoder,
 * first each by itself and then one after the other. The helpers Decode and Encode run the full
 * order of calls: Init, Convert per chunk and Finish on one side, SetFile, Write per chunk and
 * Close on the other. Most cases are repeated with the input cut at different places, because the
 * result must not depend on where a chunk ends. StringSink collects the encoder's output in
 * memory, and the last test writes to a pipe instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "codec/TextDecoder.h"
#include "codec/TextEncoder.h"

namespace {

class StringSink : public ITextSink {
public:
    // Fails every write once failAfter bytes have been taken.
    explicit StringSink(size_t failAfter = std::string::npos) : m_failAfter(failAfter) {}
    bool WriteAll(const char* data, size_t length) override {
        // A write is taken whole or not at all: with a limit of 5 and 4 bytes held, 2 more are
        // refused and the 4 stay as they are.
        if (bytes.size() + length > m_failAfter) return false;
        bytes.append(data, length);
        return true;
    }
    std::string bytes;

private:
    size_t m_failAfter;
};

// Decodes the file bytes cut into chunks of the given sizes (the rest forms the last chunk).
std::string Decode(int encoding, int bomLength, const std::string& file, std::vector<size_t> cuts = {}) {
    CTextDecoder decoder;
    decoder.Init(encoding, bomLength);
    std::string text;
    size_t pos = 0;
    cuts.push_back(file.size());
    for (size_t cut : cuts) {
        // The last cut is the full file size, so it is trimmed to what remains. When the given
        // cuts already used up the file, this makes an empty chunk, which the decoder must accept
        // as well.
        size_t length = std::min(cut, file.size() - pos);
        std::string chunk = file.substr(pos, length);
        size_t n = decoder.Convert(chunk.data(), chunk.size());
        // The output is copied before the next call and with its length, so NUL characters in it
        // survive.
        text.append(decoder.Output(), n);
        pos += length;
    }
    // At the end of a chunk the decoder cannot know whether a low surrogate or the second byte of
    // a unit will follow. Finish settles that: for 41 00 3D D8 it is the point where the lone high
    // surrogate can come out as ED A0 BD.
    size_t n = decoder.Finish();
    text.append(decoder.Output(), n);
    return text;
}

std::string Encode(int encoding, bool writeBom, const std::string& text, std::vector<size_t> cuts = {},
                   int textEncoding = CTextEncoder::kTextAsFile) {
    // Declared before the encoder, so it is destroyed after it and the pointer given to SetFile
    // stays valid for the encoder's whole life.
    StringSink sink;
    CTextEncoder encoder(encoding, writeBom, textEncoding);
    encoder.SetFile(&sink);
    size_t pos = 0;
    cuts.push_back(text.size());
    for (size_t cut : cuts) {
        size_t length = std::min(cut, text.size() - pos);
        // EXPECT and not ASSERT, since the fatal form returns without a value and does not compile
        // in a function that returns a string.
        EXPECT_TRUE(encoder.Write(text.data() + pos, length));
        pos += length;
    }
    // The bytes are read after Close because the encoder may have to hold back an unfinished
    // character: the E9 that ends "caf\xE9" could be the start of a three-byte sequence until no
    // more text can come.
    EXPECT_TRUE(encoder.Close());
    return sink.bytes;
}

// file holds the raw bytes on disk and text the expected UTF-8. Rows with zero bytes use the s
// suffix, without which the string would end at the first zero.
struct ConvertCase {
    const char* name;
    int encoding;
    int bomLength;
    std::string file;
    std::string text;
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeTable : public ::testing::TestWithParam<ConvertCase> {};

// The first chunk holds the whole mark; after it a chunk may end anywhere, also before a unit
// that an earlier chunk began is whole.
TEST_P(DecodeTable, WholeInEveryTwoPiecesAndByteByByte) {
    const ConvertCase& c = GetParam();
    EXPECT_EQ(Decode(c.encoding, c.bomLength, c.file), c.text);
    // A cut of 0 would only repeat the uncut run, so files without a mark start at 1. With a
    // 2-byte mark in an 8-byte file the cuts run from 2 to 7.
    const size_t first = std::max<size_t>(c.bomLength, 1);
    for (size_t cut = first; cut < c.file.size(); ++cut) {
        EXPECT_EQ(Decode(c.encoding, c.bomLength, c.file, {cut}), c.text) << "cut at " << cut;
    }
    // One entry per file byte, the first enlarged to hold the mark. For 8 bytes and a 2-byte mark
    // the sizes add up to 9, and Decode turns the surplus entry into an empty chunk. Setting
    // bytes[0] needs a non-empty file, so an empty row must not be added.
    std::vector<size_t> bytes(c.file.size(), 1);
    bytes[0] = first;
    EXPECT_EQ(Decode(c.encoding, c.bomLength, c.file, bytes), c.text) << "byte by byte";
}

using namespace std::string_literals;

// What UTF-8 cannot express gets a form the encoder can recognise later. The pair D83D DE00
// becomes U+1F600 in four bytes, but a lone D83D becomes the three bytes ED A0 BD. An odd last
// byte below 0x80 is stored as an overlong pair, 0x42 as C1 82, which valid text cannot contain,
// and an odd 0xE9 stays a single byte. A mark length given for a file that does not begin with the
// mark removes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTable,
    ::testing::Values(
        ConvertCase{"Utf16LeWithMark", ENCODING_UTF16LE, 2, "\xFF\xFE\x41\x00\xE9\x00\xAC\x20"s,
                    "\x41\xC3\xA9\xE2\x82\xAC"},
        ConvertCase{"Utf16BeWithMark", ENCODING_UTF16BE, 2, "\xFE\xFF\x00\x41\x00\xE9\x20\xAC"s,
                    "\x41\xC3\xA9\xE2\x82\xAC"},
        ConvertCase{"Utf16LeSurrogatePair", ENCODING_UTF16LE, 0, "\x3D\xD8\x00\xDE\x41\x00"s,
                    "\xF0\x9F\x98\x80\x41"},
        ConvertCase{"Utf16BeSurrogatePair", ENCODING_UTF16BE, 0, "\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
        ConvertCase{"LoneHighSurrogateAtEnd", ENCODING_UTF16LE, 0, "\x41\x00\x3D\xD8"s, "\x41\xED\xA0\xBD"},
        ConvertCase{"LoneLowSurrogate", ENCODING_UTF16LE, 0, "\x00\xDE\x41\x00"s, "\xED\xB8\x80\x41"},
        ConvertCase{"NulUnit", ENCODING_UTF16LE, 0, "\x00\x00\x41\x00"s, "\x00\x41"s},
        ConvertCase{"OddTrailingAsciiByte", ENCODING_UTF16LE, 0, "\x41\x00\x42"s, "\x41\xC1\x82"},
        ConvertCase{"OddTrailingHighByte", ENCODING_UTF16BE, 0, "\x00\x41\xE9"s, "\x41\xE9"},
        ConvertCase{"MarkChosenButAbsent", ENCODING_UTF16LE, 2, "\x41\x00\x42\x00"s, "AB"},
        ConvertCase{"Utf8MarkSkipped", ENCODING_UTF8, 3, "\xEF\xBB\xBFtext"s, "text"},
        ConvertCase{"Utf8MarkChosenButAbsent", ENCODING_UTF8, 3, "text"s, "text"},
        ConvertCase{"AnsiIgnoresBomLength", ENCODING_ANSI, 3, "\xEF\xBB\xBF\xE9\x00z"s,
                    "\xEF\xBB\xBF\xE9\x00z"s},
        ConvertCase{"Utf32Le", ENCODING_UTF32LE, 4, "\xFF\xFE\x00\x00\x00\xF6\x01\x00\x41\x00\x00\x00"s,
                    "\xF0\x9F\x98\x80\x41"},
        ConvertCase{"Utf32Be", ENCODING_UTF32BE, 4, "\x00\x00\xFE\xFF\x00\x00\x00\xE9"s, "\xC3\xA9"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST(TextDecoder, OnlyTheFirstChunkLosesItsMark) {
    std::string file =
        "\xEF\xBB\xBF"
        "ab\xEF\xBB\xBF"
        "cd";
    // The cut at 5 puts the second EF BB BF exactly at the start of the second chunk, where a
    // decoder that looked for a mark in each chunk would drop it.
    EXPECT_EQ(Decode(ENCODING_UTF8, 3, file, {5}),
              "ab\xEF\xBB\xBF"
              "cd");

    CTextDecoder decoder;
    decoder.Init(ENCODING_UTF16LE, 2);
    decoder.Convert("\xFF\xFE\x41\x00", 4);
    EXPECT_TRUE(decoder.SkippedMark());
    // Init has to clear the state of the run before it, or SkippedMark would still report the
    // first file's mark.
    decoder.Init(ENCODING_UTF16LE, 2);
    decoder.Convert("\x41\x00", 2);
    EXPECT_FALSE(decoder.SkippedMark());
}

TEST(TextEncoder, WritesTheMarkOnceAndSurrogatePairs) {
    struct Case {
        int encoding;
        bool writeBom;
        std::string text;
        std::string file;
    } cases[] = {
        {ENCODING_UTF16BE, true, "\x41\xC3\xA9", "\xFE\xFF\x00\x41\x00\xE9"s},
        {ENCODING_UTF16LE, true, "\xF0\x9F\x98\x80", "\xFF\xFE\x3D\xD8\x00\xDE"s},
        {ENCODING_UTF16LE, false, "\xE2\x82\xAC", "\xAC\x20"s},
        {ENCODING_UTF8, true, "x", "\xEF\xBB\xBFx"},
        {ENCODING_UTF8, false, "x", "x"},
        {ENCODING_ANSI, true, "\xE9\xFF", "\xE9\xFF"},
        {ENCODING_AUTO, true, "\xE9", "\xE9"},
        {ENCODING_UTF16LE, true, "", "\xFF\xFE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.encoding, c.writeBom, c.text), c.file) << c.encoding << " " << c.text;
        // The cuts fall inside the two-, three- and four-byte characters, so the encoder has to
        // carry their first bytes over to the next Write. The mark must still appear once,
        // although there are two writes.
        for (size_t cut = 1; cut < c.text.size(); ++cut) {
            EXPECT_EQ(Encode(c.encoding, c.writeBom, c.text, {cut}), c.file) << "cut at " << cut;
        }
    }
}

// Text written in a Unicode encoding: what is valid UTF-8 stays; a byte of Ansi text that is not is
// read as Windows-1252, any other such byte becomes one whole character of its value, unless it is the
// file's own trailing odd byte still at the end. A UTF-16 file has an even length and reads back.
TEST(TextEncoder, ConvertsAnsiAndStrayBytesToWholeCharacters) {
    // In Ansi text 0x80 becomes U+20AC and 0x9F becomes U+0178, while 0x81, which has no
    // Windows-1252 character, keeps its value as U+0081. C1 BA is the decoder's form of an odd
    // last byte 0x7A. With a "q" typed behind it, it is no longer last and is written as the whole
    // unit 7A 00. In Ansi text the same two bytes are simply two characters.
    struct Case {
        const char* name;
        int textEncoding;
        int encoding;
        std::string text;
        std::string file;
        std::string readBack;
    } cases[] = {
        {"StrayByteInUtf16", ENCODING_UTF16LE, ENCODING_UTF16LE, "\xE9z", "\xFF\xFE\xE9\x00z\x00"s,
         "\xC3\xA9z"},
        {"AnsiToUtf16", ENCODING_ANSI, ENCODING_UTF16LE, "caf\xE9",
         "\xFF\xFE\x63\x00\x61\x00\x66\x00\xE9\x00"s, "caf\xC3\xA9"},
        {"AnsiToUtf16Be", ENCODING_ANSI, ENCODING_UTF16BE, "\x80\x9F", "\xFE\xFF\x20\xAC\x01\x78"s,
         "\xE2\x82\xAC\xC5\xB8"},
        {"AnsiToUtf8", ENCODING_ANSI, ENCODING_UTF8, "caf\xE9 \x80\x81",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9 \xE2\x82\xAC\xC2\x81",
         "caf\xC3\xA9 \xE2\x82\xAC\xC2\x81"},
        {"AnsiWithTypedText", ENCODING_ANSI, ENCODING_UTF16LE, "\xC3\xA9\xE9\xC1\xBA",
         "\xFF\xFE\xE9\x00\xE9\x00\xC1\x00\xBA\x00"s, "\xC3\xA9\xC3\xA9\xC3\x81\xC2\xBA"},
        {"TrailingByteFromAnotherEncoding", ENCODING_UTF8, ENCODING_UTF16LE, "A\xE9",
         "\xFF\xFE\x41\x00\xE9\x00"s, "A\xC3\xA9"},
        {"OddByteNoLongerAtTheEnd", ENCODING_UTF16LE, ENCODING_UTF16LE, "A\xC1\xBAq",
         "\xFF\xFE\x41\x00\x7A\x00q\x00"s, "Azq"},
        {"Utf16TextToUtf8", ENCODING_UTF16LE, ENCODING_UTF8, "\xE9z", "\xEF\xBB\xBF\xC3\xA9z", "\xC3\xA9z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Encode(c.encoding, true, c.text, {}, c.textEncoding);
        EXPECT_EQ(file, c.file);
        if (c.encoding != ENCODING_UTF8) {
            EXPECT_EQ(file.size() % 2, 0u);
        }
        const int markLength = c.encoding == ENCODING_UTF8 ? 3 : 2;
        // The text read back may differ from the text written: a stray E9 went out as a whole
        // character and returns as C3 A9.
        EXPECT_EQ(Decode(c.encoding, markLength, file), c.readBack);
        // Some cuts separate C1 from BA or end right after a stray byte, so the encoder may not
        // decide at the end of a Write that a byte was the last one.
        for (size_t cut = 1; cut < c.text.size(); ++cut) {
            EXPECT_EQ(Encode(c.encoding, true, c.text, {cut}, c.textEncoding), c.file) << "cut at " << cut;
        }
    }
}

TEST(TextEncoder, RefusesWhatItCannotWriteAndReportsSinkFailures) {
    StringSink sink;
    CTextEncoder utf32(ENCODING_UTF32LE);
    utf32.SetFile(&sink);
    EXPECT_FALSE(utf32.Write("a", 1));
    EXPECT_FALSE(CTextEncoder::CanEncode(ENCODING_UTF7));

    CTextEncoder noFile(ENCODING_UTF8);
    EXPECT_FALSE(noFile.Write("a", 1));

    // The first write needs 4 bytes, the mark and one unit, and fits in 5. The three units of the
    // second would make it 10, so the sink refuses and Write must pass that on.
    StringSink failing(5);
    CTextEncoder encoder(ENCODING_UTF16LE);
    encoder.SetFile(&failing);
    EXPECT_TRUE(encoder.Write("a", 1));
    EXPECT_FALSE(encoder.Write("bcd", 3));
}

// Unicode files hold what valid text cannot: lone surrogates, odd bytes, NUL units. All come back.
TEST(TextConverters, RoundTripIsByteExact) {
    // In order: A, a surrogate pair, a lone low surrogate, a lone high surrogate, NUL, CR, LF and
    // é. The rows that append 7F and 80 take the two sides of the limit between an odd byte stored
    // as a pair and one kept as it is.
    std::string units16 = "\x41\x00\x3D\xD8\x00\xDE\x00\xDC\x3D\xD8\x00\x00\x0D\x00\x0A\x00\xE9\x00"s;
    struct Case {
        int encoding;
        int bomLength;
        std::string file;
    } cases[] = {
        {ENCODING_UTF16LE, 2, "\xFF\xFE"s + units16},
        {ENCODING_UTF16LE, 0, units16},
        {ENCODING_UTF16LE, 0, units16 + "\x7F"},
        {ENCODING_UTF16LE, 0, units16 + "\x80"},
        {ENCODING_UTF16LE, 0, "\x41"},
        {ENCODING_UTF16BE, 2, "\xFE\xFF\xD8\x3D\xDE\x00\x00\x41\xD8\x3D"s},
        {ENCODING_UTF16BE, 0, "\xD8\x3D\xDE\x00\x00\x41\xC3"s},
        {ENCODING_UTF16BE, 2, "\xFE\xFF"},
        {ENCODING_UTF8, 3, "\xEF\xBB\xBF\xF0\x9F\x98\x80\xFF\r\n"},
        {ENCODING_UTF8, 0, "\xC3\xA9\r"},
        {ENCODING_ANSI, 0, "\xFF\xFE\x00\xE9\r\n\x1A"s},
    };
    for (const Case& c : cases) {
        // Cuts start behind the mark so that the first chunk holds it whole. For a file without a
        // mark the first pass has cut 0, which means the file in one piece.
        for (size_t cut = c.bomLength; cut < c.file.size(); ++cut) {
            std::vector<size_t> cuts;
            if (cut > 0) cuts.push_back(cut);
            std::string text = Decode(c.encoding, c.bomLength, c.file, cuts);
            EXPECT_EQ(Encode(c.encoding, c.bomLength > 0, text), c.file)
                << "encoding " << c.encoding << " cut " << cut;
        }
    }
}

}  // namespace

namespace {

TEST(TextSink, FileDescriptorSinkWritesAllOrReportsFailure) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    CFdSink sink(fds[1]);
    CTextEncoder encoder(ENCODING_UTF16BE);
    encoder.SetFile(&sink);
    EXPECT_TRUE(encoder.Write("A", 1));
    EXPECT_TRUE(encoder.Close());
    char bytes[8] = {};
    // The buffer is larger than the expected 4 bytes, so surplus output would show in the count.
    EXPECT_EQ(::read(fds[0], bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string("\xFE\xFF\x00\x41", 4));
    ::close(fds[0]);
    ::close(fds[1]);
    // The descriptor is closed by now, so the system call fails and WriteAll has to return false.
    EXPECT_FALSE(CFdSink(fds[1]).WriteAll("x", 1));
}

}  // namespace
