/*
 * Works out a file's text encoding from a sample of its beginning. Detect reads the sample with
 * line ends reduced, then Classify looks for a byte-order mark, for the zero bytes typical of
 * UTF-16 and for valid UTF-8 sequences, in that order, and the first answer stands. ENCODING_ANSI
 * doubles as "undecided" between these stages and is the final fallback. The results are kept in
 * members, which a failed open leaves as they were, so the return value of Detect has to be
 * checked before they are used.
 */
#include "codec/EncodingDetector.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "codec/Utf8.h"
#include "platform/RegularFile.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEndOfText = 0x1A;
// As long as the longest mark in the table; a longer mark would need a larger window.
constexpr size_t kMarkWindow = 5;
// A value that occurs in no mark, so a short sample cannot match a mark longer than itself. Zeros
// would turn a file of just FF FE into the UTF-32LE mark FF FE 00 00.
constexpr uint8_t kMarkFiller = 0xA5;
// A utf-8 sample must have room for one sequence of six bytes behind the examined part.
constexpr size_t kUtf8Lookahead = 7;

// Each delivered byte costs at most two file bytes (CR LF), plus one byte to look behind a CR.
constexpr size_t kRawSampleSize = 2 * CEncodingDetector::DETECT_SAMPLE_SIZE + 1;

// Closes the descriptor on every way out of a function. A negative one, from a failed open, is
// accepted and not closed; copying is barred because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// read() may deliver less than asked, so it is repeated until the buffer is full or the file ends.
// An interrupted call is retried; another error counts as the end, and the bytes read so far are
// returned.
size_t ReadFully(int fd, uint8_t* buffer, size_t size) {
    size_t total = 0;
    while (total < size) {
        ssize_t got = ::read(fd, buffer + total, size - total);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<size_t>(got);
    }
    return total;
}

// A byte-order mark; its length is also the number of bytes skipped.
struct ByteOrderMark {
    // Unlisted bytes are zero, so a comparison must stop at length: in the UTF-16LE entry the
    // zeros behind FF FE are padding, while in the UTF-32LE entry they belong to the mark.
    std::array<uint8_t, kMarkWindow> bytes;
    int length;
    TextEncoding encoding;
};

// Longer marks first where two share a beginning.
constexpr ByteOrderMark kMarks[] = {
    {{0xFE, 0xFF}, 2, ENCODING_UTF16BE},
    {{0xFF, 0xFE, 0x00, 0x00}, 4, ENCODING_UTF32LE},
    {{0xFF, 0xFE}, 2, ENCODING_UTF16LE},
    {{0xEF, 0xBB, 0xBF}, 3, ENCODING_UTF8},
    {{0x00, 0x00, 0xFE, 0xFF}, 4, ENCODING_UTF32BE},
    {{0x0E, 0xFE, 0xFF}, 3, ENCODING_SCSU},
    {{0xFB, 0xEE, 0x28}, 3, ENCODING_BOCU1},
    {{0x2B, 0x2F, 0x76, 0x38, 0x2D}, 5, ENCODING_UTF7},
    {{0x2B, 0x2F, 0x76, 0x38}, 4, ENCODING_UTF7},
    {{0x2B, 0x2F, 0x76, 0x39}, 4, ENCODING_UTF7},
    {{0x2B, 0x2F, 0x76, 0x2B}, 4, ENCODING_UTF7},
    {{0x2B, 0x2F, 0x76, 0x2F}, 4, ENCODING_UTF7},
    {{0xDD, 0x73, 0x66, 0x73}, 4, ENCODING_UTFEBCDIC},
};

}  // namespace

// A null path is treated as an empty one. Returns 1 when the file was opened and examined, and 0
// when it could not be opened, with only m_path changed.
int CEncodingDetector::Detect(const char* path) {
    m_path = path ? path : "";
    FileDescriptor file(platform::OpenRegularFile(m_path.c_str()).fd);
    if (file.get() < 0) return 0;

    // One byte more than the sample, for the zero that ReadTextSample puts behind it.
    std::array<uint8_t, DETECT_SAMPLE_SIZE + 1> sample{};
    size_t n = ReadTextSample(file.get(), sample.data());
    m_encoding = Classify(sample.data(), n, &m_bomLength);
    m_containsNul = ScanForNul(sample.data(), n, m_encoding);
    return 1;
}

// Answers from the encoding alone, without a file. The length of a mark actually found comes from
// TestByteOrderMark.
int CEncodingDetector::GetBomLength(int encoding) {
    switch (encoding) {
        case ENCODING_UTF8:
            return 3;
        case ENCODING_UTF16LE:
        case ENCODING_UTF16BE:
            return 2;
        default:
            return 0;
    }
}

// Copies the start of the file as text: an end-of-text byte ends the sample and the CR of a CR LF
// pair is dropped, so "a\r\nb" gives the 3 bytes "a\nb". A CR on its own is kept. The buffer needs
// DETECT_SAMPLE_SIZE + 1 bytes.
size_t CEncodingDetector::ReadTextSample(int fd, uint8_t* buffer) {
    std::array<uint8_t, kRawSampleSize> raw{};
    size_t rawLength = ReadFully(fd, raw.data(), raw.size());
    size_t delivered = 0;
    for (size_t i = 0; i < rawLength && delivered < DETECT_SAMPLE_SIZE; ++i) {
        uint8_t byte = raw[i];
        if (byte == kEndOfText) break;
        if (byte == kCr && i + 1 < rawLength && raw[i + 1] == kLf) continue;
        buffer[delivered++] = byte;
    }
    buffer[delivered] = 0;
    return delivered;
}

TextEncoding CEncodingDetector::TestByteOrderMark(const uint8_t* sample, size_t n, int* bomLength) {
    *bomLength = 0;
    if (n == 0) return ENCODING_ANSI;
    std::array<uint8_t, kMarkWindow> w;
    w.fill(kMarkFiller);
    std::copy_n(sample, std::min(n, kMarkWindow), w.begin());

    // The first match wins, so the order of the table decides between marks that begin alike.
    for (const ByteOrderMark& mark : kMarks) {
        if (!std::equal(w.begin(), w.begin() + mark.length, mark.bytes.begin())) continue;
        *bomLength = mark.length;
        return mark.encoding;
    }
    return ENCODING_ANSI;
}

// Looks at which half of the byte pairs is zero throughout. "Hi" as 48 00 69 00 has zeros at the
// odd places and is little-endian; 00 48 00 69 is big-endian. Non-zero bytes at both kinds of
// place leave the question open.
TextEncoding CEncodingDetector::TestUtf16(const uint8_t* sample, size_t n) {
    bool oddNonZero = false;
    bool evenNonZero = false;
    for (size_t i = 0; i < n; ++i) {
        if (sample[i] == 0) continue;
        if (i % 2) {
            oddNonZero = true;
        } else {
            evenNonZero = true;
        }
    }
    // Zeros alone are no text in any encoding (an empty sample keeps its answer).
    if (n > 0 && !oddNonZero && !evenNonZero) return ENCODING_ANSI;
    // An empty sample also ends here, since neither flag was set.
    if (!oddNonZero) return ENCODING_UTF16LE;
    if (!evenNonZero) return ENCODING_UTF16BE;
    return ENCODING_ANSI;
}

bool CEncodingDetector::IsLegalUtf8Sequence(const uint8_t* seq, int length) {
    if (length < 1) return false;
    const utf8::FormClass form = utf8::Classify(seq, static_cast<size_t>(length));
    // The length must match as well: the bytes 41 42 with length 2 begin with a valid form of one
    // byte and are refused, while C3 A9 is accepted.
    return form.kind == utf8::Form::Valid && form.length == static_cast<size_t>(length);
}

bool CEncodingDetector::TestUtf8(const uint8_t* sample, size_t n) {
    // Also keeps the unsigned subtraction in the loop condition from wrapping round to a huge
    // value.
    if (n < kUtf8Lookahead) return false;
    bool multiByte = false;
    // The lookahead keeps every sequence whole, so none is cut short here.
    for (size_t pos = 0; pos <= n - kUtf8Lookahead;) {
        const utf8::FormClass form = utf8::Classify(sample + pos, n - pos);
        if (form.kind != utf8::Form::Valid) return false;
        multiByte = multiByte || form.length > 1;
        pos += form.length;
    }
    // Plain ASCII is valid UTF-8 but gives false, so such a file is classified as ANSI.
    return multiByte;
}

int CEncodingDetector::ScanForNul(const uint8_t* sample, size_t n, TextEncoding classified) {
    // Zero bytes are ordinary in UTF-16 and UTF-32 text, so they are reported only for a sample
    // classified as ANSI.
    if (classified != ENCODING_ANSI) return 0;
    return std::memchr(sample, 0, n) != nullptr ? 1 : 0;
}

TextEncoding CEncodingDetector::Classify(const uint8_t* sample, size_t n, int* bomLength) {
    TextEncoding encoding = TestByteOrderMark(sample, n, bomLength);
    if (encoding != ENCODING_ANSI) return encoding;
    // From here on the mark length is 0, set by TestByteOrderMark, so an encoding found by content
    // is reported without a mark.
    encoding = TestUtf16(sample, n);
    if (encoding != ENCODING_ANSI) return encoding;
    return TestUtf8(sample, n) ? ENCODING_UTF8 : ENCODING_ANSI;
}
