/*
 * Text in 1-byte encodings is handed back as a pointer into the caller's chunk, while UTF-16 and
 * UTF-32 are rebuilt unit by unit as UTF-8 in m_buffer. Init() resets the state for a file,
 * Convert() then takes its chunks in order and Finish() ends it. Between chunks, m_pending keeps
 * the bytes of a split unit and m_highSurrogate a unit waiting for its partner. The append methods
 * don't check bounds, so ConvertUnits() and Finish() size m_buffer before anything is appended.
 */
#include "codec/TextDecoder.h"

#include <algorithm>
#include <cstring>

#include "codec/ByteOrderMark.h"
#include "codec/Utf8.h"

void CTextDecoder::Init(int encoding, int bomLength) {
    m_encoding = encoding;
    m_bomLength = bomLength;
    m_firstChunk = true;
    m_skippedMark = false;
    m_output = nullptr;
    m_used = 0;
    m_pendingLength = 0;
    m_highSurrogate = 0;
}

bool CTextDecoder::CanDecode(int encoding) {
    switch (encoding) {
        case ENCODING_UTF8:
        case ENCODING_UTF16LE:
        case ENCODING_UTF16BE:
        case ENCODING_ANSI:
        case ENCODING_AUTO:
        case ENCODING_UTF32LE:
        case ENCODING_UTF32BE:
            return true;
        default:
            return false;
    }
}

size_t CTextDecoder::SkipMark(const char* chunk, size_t length) {
    if (!m_firstChunk) return 0;
    m_firstChunk = false;
    std::string_view mark = ByteOrderMarkOf(m_encoding);
    // A bomLength that differs from the encoding's own mark skips nothing, so those bytes stay in
    // the text.
    if (m_bomLength <= 0 || mark.size() != static_cast<size_t>(m_bomLength)) return 0;
    if (length < mark.size() || std::memcmp(chunk, mark.data(), mark.size()) != 0) return 0;
    m_skippedMark = true;
    return mark.size();
}

size_t CTextDecoder::Convert(const char* chunk, size_t length) {
    size_t skip = SkipMark(chunk, length);
    if (UnitSize() == 1) {
        // No copy and no terminating NUL here: the output is valid only while the caller's chunk
        // is.
        m_output = chunk + skip;
        return length - skip;
    }
    return ConvertUnits(reinterpret_cast<const uint8_t*>(chunk) + skip, length - skip);
}

size_t CTextDecoder::UnitSize() const {
    return CodeUnitSize(m_encoding);
}

uint32_t CTextDecoder::ReadUnit(const uint8_t* b) const {
    switch (m_encoding) {
        case ENCODING_UTF16LE:
            return b[0] | (b[1] << 8);
        case ENCODING_UTF16BE:
            return (b[0] << 8) | b[1];
        case ENCODING_UTF32LE:
            // The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an
            // int.
            return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        default:
            return (static_cast<uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    }
}

size_t CTextDecoder::ConvertUnits(const uint8_t* bytes, size_t length) {
    const size_t unit = UnitSize();
    // Every 2 input bytes give at most 3 output bytes; the carried unit and surrogate add a little.
    m_buffer.resize(length / 2 * 3 + 2 * utf8::kMaxSequence + 1);
    m_used = 0;
    size_t pos = 0;
    if (m_pendingLength > 0) {
        pos = CarryBytes(bytes, length, unit);
        // The chunk was too short to complete the unit, so the carried bytes go on waiting.
        if (m_pendingLength < unit) return Done();
        AppendUnit(ReadUnit(m_pending));
        m_pendingLength = 0;
    }
    for (; pos + unit <= length; pos += unit) AppendUnit(ReadUnit(bytes + pos));
    // Less than a unit is left: it waits for the next chunk.
    CarryBytes(bytes + pos, length - pos, unit);
    return Done();
}

// Takes bytes into the carried unit until it is whole (or the bytes run out); returns how many.
size_t CTextDecoder::CarryBytes(const uint8_t* bytes, size_t length, size_t unit) {
    const size_t room = std::min(unit, sizeof m_pending) - m_pendingLength;
    const size_t take = std::min(length, room);
    std::memcpy(m_pending + m_pendingLength, bytes, take);
    m_pendingLength += take;
    return take;
}

size_t CTextDecoder::Done() {
    m_buffer[m_used] = 0;
    m_output = m_buffer.data();
    return m_used;
}

size_t CTextDecoder::Finish() {
    m_buffer.resize(2 * utf8::kMaxSequence + sizeof m_pending * 2 + 1);
    m_used = 0;
    // The surrogate was read before the pending bytes, so it goes out first.
    FlushHighSurrogate();
    // An odd last byte 0x41 becomes C1 81, while 0xE9 stays a single byte.
    for (size_t i = 0; i < m_pendingLength; ++i) AppendLoneByte(m_pending[i]);
    m_pendingLength = 0;
    return Done();
}

void CTextDecoder::AppendUnit(uint32_t unit) {
    if (UnitSize() == 4) {
        // Surrogates and values above 0x10FFFF become U+FFFD, so the original unit can't be
        // recovered from the text.
        AppendCodePoint(utf8::IsScalarValue(unit) ? unit : utf8::kReplacementCharacter);
        return;
    }
    if (m_highSurrogate != 0 && utf8::IsLowSurrogate(unit)) {
        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendCodePoint(utf8::CombineSurrogates(m_highSurrogate, unit));
        m_highSurrogate = 0;
        return;
    }
    // The waiting surrogate found no partner and must precede this unit, which may itself be a
    // high surrogate that takes its place.
    FlushHighSurrogate();
    if (utf8::IsHighSurrogate(unit)) {
        m_highSurrogate = unit;
        return;
    }
    AppendCodePoint(unit);
}

// A surrogate without its partner keeps its 3-byte form, so the encoder writes back the same unit.
void CTextDecoder::FlushHighSurrogate() {
    if (m_highSurrogate == 0) return;
    AppendCodePoint(m_highSurrogate);
    m_highSurrogate = 0;
}

void CTextDecoder::AppendCodePoint(uint32_t codePoint) {
    m_used += utf8::Encode(codePoint, m_buffer.data() + m_used);
}

void CTextDecoder::AppendLoneByte(uint8_t byte) {
    m_used += utf8::EncodeLoneByte(byte, m_buffer.data() + m_used);
}
