/*
 * Turns a file into compared lines in two passes over its start: a sample is read to classify the
 * encoding, then a line reader starts behind the byte-order mark and cuts the file by the
 * encoding's unit size. Lines of one-byte units are stored as they are, while wider ones go
 * through a decoder first. Errors come back as errno values, and lines appended before a read
 * error stay in the list.
 */
#include "duoscan/FileLines.h"

#include "duoscan/ByteLineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>

#include "codec/EncodingDetector.h"
#include "codec/TextDecoder.h"
#include "platform/RegularFile.h"

namespace duoscan {
namespace {

constexpr size_t kMinimumClassifiedSample = 2;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    // Closes the file on each way out of ReadFileLines, including an EngineOutOfMemory thrown
    // while a line is appended.
    ~FileDescriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

struct UnitLayout {
    size_t size;
    bool bigEndian;
};

// How the reader cuts the file; encodings that are not decoded are compared as bytes.
UnitLayout LayoutOf(TextEncoding encoding) {
    switch (encoding) {
        case ENCODING_UTF16LE:
            return {2, false};
        case ENCODING_UTF16BE:
            return {2, true};
        case ENCODING_UTF32LE:
            return {4, false};
        case ENCODING_UTF32BE:
            return {4, true};
        default:
            return {1, false};
    }
}

// Repeats short reads until the sample is full or the file ends. Reading with pread leaves the
// file offset where it was, so sampling takes no bytes away from a later sequential read. On a
// failure the bytes read so far are still counted and *error is set.
size_t ReadSample(int fd, uint8_t* sample, int* error) {
    size_t n = 0;
    while (n < CEncodingDetector::DETECT_SAMPLE_SIZE) {
        const ssize_t got =
            pread(fd, sample + n, CEncodingDetector::DETECT_SAMPLE_SIZE - n, static_cast<off_t>(n));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) *error = errno;
        if (got <= 0) break;
        n += static_cast<size_t>(got);
    }
    return n;
}

}  // namespace

TextEncoding ClassifySample(const uint8_t* sample, size_t n, int* bomLength) {
    *bomLength = 0;
    if (n < kMinimumClassifiedSample) return ENCODING_ANSI;
    const TextEncoding encoding = CEncodingDetector::Classify(sample, n, bomLength);
    // UTF-8 has one-byte units but keeps its mark length, so its mark is skipped and the first
    // line can equal that of a file without a mark.
    if (LayoutOf(encoding).size > 1 || encoding == ENCODING_UTF8) return encoding;
    // Marks of encodings that are not decoded stay part of the compared bytes.
    *bomLength = 0;
    return ENCODING_ANSI;
}

int ReadFileLines(const std::string& path, LineList& lines) {
    const platform::RegularFile opened = platform::OpenRegularFile(path.c_str());
    // A file of the wrong kind is reported by a flag of its own, so an errno is supplied for it
    // here.
    if (opened.notRegular) return EINVAL;
    if (!opened.ok()) return opened.error;
    FileDescriptor file(opened.fd);

    uint8_t sample[CEncodingDetector::DETECT_SAMPLE_SIZE + 1];
    int error = 0;
    const size_t sampleLength = ReadSample(file.Get(), sample, &error);
    if (error) return error;
    int bomLength = 0;
    const TextEncoding encoding = ClassifySample(sample, sampleLength, &bomLength);
    const UnitLayout layout = LayoutOf(encoding);

    ByteLineReader reader(file.Get(), bomLength, layout.size, layout.bigEndian);
    CTextDecoder decoder;
    decoder.Init(encoding, 0);
    std::string last;
    const char* text = nullptr;
    size_t length = 0;
    while (reader.NextLine(&text, &length)) {
        if (layout.size == 1) {
            lines.Append(text, length);
            continue;
        }
        const size_t converted = decoder.Convert(text, length);
        if (!reader.AtEnd()) {
            lines.Append(decoder.Output(), converted);
            continue;
        }
        // Bytes of an incomplete unit at the end of the file belong to its last line.
        last.assign(decoder.Output(), converted);
        // The converted text was copied to last before this call because Output() is read a second
        // time, for what Finish yields.
        const size_t rest = decoder.Finish();
        last.append(decoder.Output(), rest);
        lines.Append(last.data(), last.size());
    }
    return reader.Error();
}

}  // namespace duoscan
