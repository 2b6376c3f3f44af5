#pragma once
// Turns the chunks of a file, in file order, into the UTF-8 text the editing component holds.
// Ansi bytes pass unchanged; UTF-16 and UTF-32 become UTF-8. A chunk may end anywhere: a byte or
// a high surrogate left over at its end is carried into the next chunk, and Finish() converts what
// is still carried at the end of the file, so no byte is ever dropped.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/TextEncoding.h"

class CTextDecoder {
public:
    CTextDecoder() = default;

    // The mark of bomLength bytes is skipped only when the first chunk really begins with it; the
    // first chunk of a file that has a mark must hold the whole mark.
    void Init(int encoding, int bomLength);
    // Returns the length of the converted text, which Output() holds until the next call.
    size_t Convert(const char* chunk, size_t length);
    // Converts what the last chunk left over (an odd byte, a lone high surrogate); returns its length.
    size_t Finish();
    const char* Output() const { return m_output; }
    // Whether the first chunk began with the mark and it was skipped.
    bool SkippedMark() const { return m_skippedMark; }

    // True for the encodings this decoder turns into UTF-8 text; the rest pass through as bytes.
    static bool CanDecode(int encoding);

private:
    size_t SkipMark(const char* chunk, size_t length);
    size_t ConvertUnits(const uint8_t* bytes, size_t length);
    size_t CarryBytes(const uint8_t* bytes, size_t length, size_t unit);
    // Ends the output with a NUL and hands it out; returns its length.
    size_t Done();
    size_t UnitSize() const;
    uint32_t ReadUnit(const uint8_t* bytes) const;
    void AppendUnit(uint32_t unit);
    void AppendCodePoint(uint32_t codePoint);
    void AppendLoneByte(uint8_t byte);
    void FlushHighSurrogate();

    int m_encoding = ENCODING_ANSI;
    int m_bomLength = 0;
    bool m_firstChunk = true;
    bool m_skippedMark = false;
    const char* m_output = nullptr;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    // Bytes of an incomplete unit left at the end of the previous chunk.
    uint8_t m_pending[4] = {};
    size_t m_pendingLength = 0;
    uint32_t m_highSurrogate = 0;
};
