#pragma once
// Decides from the first 1024 bytes of a file how it is encoded and whether it holds binary data.
// The classification steps are static so that a caller with its own sample can run them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "codec/TextEncoding.h"

class CEncodingDetector {
public:
    static constexpr size_t DETECT_SAMPLE_SIZE = 1024;

    CEncodingDetector() = default;

    // 1 when the file was opened and classified; 0 when it cannot be opened for reading (or is not a
    // regular file), the results then keep their values.
    int Detect(const char* path);
    std::pair<TextEncoding, int> GetResult() const { return {m_encoding, m_bomLength}; }
    int ContainsNul() const { return m_containsNul; }

    // Bytes to skip at the start of a file whose encoding the user chose by hand.
    static int GetBomLength(int encoding);

    static TextEncoding TestByteOrderMark(const uint8_t* sample, size_t n, int* bomLength);
    // UTF-16 when every byte at odd (or every byte at even) offsets is zero; a sample of zeros only
    // is neither (ANSI, and its NULs then make it binary).
    static TextEncoding TestUtf16(const uint8_t* sample, size_t n);
    static bool TestUtf8(const uint8_t* sample, size_t n);
    static bool IsLegalUtf8Sequence(const uint8_t* seq, int length);
    static int ScanForNul(const uint8_t* sample, size_t n, TextEncoding classified);
    // Mark test, then UTF-16 test, then UTF-8 test; bomLength gets the mark's length (0 for none).
    static TextEncoding Classify(const uint8_t* sample, size_t n, int* bomLength);

    // Reads the sample from the current position as text reading delivers it: each CR LF pair
    // arrives as one LF and a byte 0x1A ends it. Delivers at most DETECT_SAMPLE_SIZE bytes into a
    // buffer of DETECT_SAMPLE_SIZE + 1 and terminates them with 0. A read error shortens the sample.
    static size_t ReadTextSample(int fd, uint8_t* buffer);

private:
    std::string m_path;
    TextEncoding m_encoding = ENCODING_ANSI;
    int m_bomLength = 0;
    int m_containsNul = 0;
};
