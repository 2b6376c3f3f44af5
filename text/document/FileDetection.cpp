/*
 * Decides how a path is opened: the detector's answer is taken first, and the file is sampled a
 * second time only when no byte-order mark was found.
 */
#include "text/document/FileDetection.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <tuple>

#include "codec/EncodingDetector.h"
#include "platform/RegularFile.h"

namespace {

constexpr size_t kShortestClassifiedSample = 2;

size_t SampleLength(const QByteArray& path) {
    const int fd = platform::OpenRegularFile(path.constData()).fd;
    if (fd < 0) return 0;
    uint8_t sample[CEncodingDetector::DETECT_SAMPLE_SIZE + 1];
    const size_t length = CEncodingDetector::ReadTextSample(fd, sample);
    ::close(fd);
    return length;
}

}  // namespace

FileDetection DetectFileForOpen(const QString& path) {
    FileDetection result;
    const QByteArray name = QFile::encodeName(path);
    CEncodingDetector detector;
    if (detector.Detect(name.constData()) == 0) return result;
    result.readable = true;
    std::tie(result.encoding, result.bomLength) = detector.GetResult();
    result.binary = detector.ContainsNul() != 0;
    // A one-byte file becomes Ansi whatever the detector said; so does one that cannot be opened
    // again, as its length then counts as 0.
    if (result.bomLength == 0 && SampleLength(name) < kShortestClassifiedSample)
        result.encoding = ENCODING_ANSI;
    return result;
}
