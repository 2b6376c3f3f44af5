/*
 * Turns the editor's UTF-8 into the bytes of the file. For UTF-16 each form is decoded and written
 * as one or two units, and a form cut off at the end of a piece waits in m_carry for the next;
 * other encodings pass through unchanged. SetFile comes first, then the Write calls, then Close,
 * which flushes the carry and lets the sink go.
 */
#include "text/codec/TextEncoder.h"

#include <string_view>

#include "text/codec/ByteOrderMark.h"
#include "text/codec/Utf8.h"

namespace {

bool InRange(uint8_t byte, uint8_t low, uint8_t high) {
    return byte >= low && byte <= high;
}

// The length of the form a lead byte begins, or 1 for a byte that begins none.
size_t FormLength(uint8_t lead) {
    if (InRange(lead, 0xC0, 0xDF)) return 2;
    if (InRange(lead, 0xE0, 0xEF)) return 3;
    if (InRange(lead, 0xF0, 0xF4)) return 4;
    return 1;
}

// Whether the bytes behind the lead may still become a form once more text arrives.
bool IsFormPrefix(const uint8_t* text, size_t available) {
    // E2 82 at the end of a piece may still become a character, so it waits; E2 41 cannot, so its
    // lead is written out alone.
    for (size_t i = 1; i < available; ++i) {
        if (!utf8::IsContinuation(text[i])) return false;
    }
    return true;
}

bool IsWellFormedSecond(uint8_t lead, uint8_t second) {
    // The narrower ranges keep out overlong forms (below U+0800 after E0, below U+10000 after F0)
    // and code points above U+10FFFF after F4.
    switch (lead) {
        case 0xE0:
            return InRange(second, 0xA0, 0xBF);
        case 0xF0:
            return InRange(second, 0x90, 0xBF);
        case 0xF4:
            return InRange(second, 0x80, 0x8F);
        default:
            return utf8::IsContinuation(second);
    }
}

}  // namespace

CTextEncoder::CTextEncoder(int encoding, bool writeBom)
    : m_encoding(encoding == ENCODING_AUTO ? ENCODING_ANSI : encoding), m_writeBom(writeBom) {}

bool CTextEncoder::CanEncode(int encoding) {
    return encoding >= ENCODING_UTF8 && encoding <= ENCODING_AUTO;
}

void CTextEncoder::SetFile(ITextSink* sink) {
    m_sink = sink;
    m_firstWrite = true;
    m_carry.clear();
    m_bytesWritten = 0;
}

bool CTextEncoder::Emit(const char* data, size_t length) {
    if (length == 0) return true;
    return m_sink->WriteAll(data, length);
}

bool CTextEncoder::WriteMarkOnce() {
    if (!m_firstWrite) return true;
    // Cleared before the mark is written, so it is tried once; m_bytesWritten does not count it.
    m_firstWrite = false;
    if (!m_writeBom) return true;
    std::string_view mark = ByteOrderMarkOf(m_encoding);
    return Emit(mark.data(), mark.size());
}

bool CTextEncoder::Write(const char* text, size_t length) {
    if (!m_sink || !CanEncode(m_encoding)) return false;
    if (!WriteMarkOnce()) return false;
    if (m_encoding == ENCODING_UTF16LE || m_encoding == ENCODING_UTF16BE) {
        // Without a carry the text is encoded in place; otherwise the held bytes must go in front
        // of it, which takes a copy.
        if (m_carry.empty()) return WriteUnits(reinterpret_cast<const uint8_t*>(text), length, false);
        std::vector<uint8_t> joined(m_carry);
        joined.insert(joined.end(), text, text + length);
        m_carry.clear();
        return WriteUnits(joined.data(), joined.size(), false);
    }
    if (!Emit(text, length)) return false;
    m_bytesWritten += length;
    return true;
}

bool CTextEncoder::Close() {
    if (!m_sink) return false;
    // Writes the mark if no Write call came before.
    bool ok = CanEncode(m_encoding) && WriteMarkOnce();
    if (ok && !m_carry.empty()) {
        std::vector<uint8_t> rest;
        // Moved out first because WriteUnits assigns to m_carry while still reading its input.
        rest.swap(m_carry);
        ok = WriteUnits(rest.data(), rest.size(), true);
    }
    m_sink = nullptr;
    m_buffer = {};
    return ok;
}

bool CTextEncoder::WriteUnits(const uint8_t* text, size_t length, bool final) {
    // Each input byte gives at most two output bytes.
    if (m_buffer.size() < 2 * length) m_buffer.resize(2 * length);
    m_used = 0;
    size_t pos = 0;
    while (pos < length) {
        size_t consumed = EncodeForm(text + pos, length - pos, final);
        if (consumed == 0) break;
        pos += consumed;
    }
    // With final set EncodeForm never returns 0, so the carry ends up empty.
    m_carry.assign(text + pos, text + length);
    if (!Emit(m_buffer.data(), m_used)) return false;
    m_bytesWritten += m_used;
    return true;
}

// Encodes the form at the start of text and returns the bytes it took; 0 when the text ends in
// the middle of a form that more text may finish.
size_t CTextEncoder::EncodeForm(const uint8_t* text, size_t available, bool final) {
    const uint8_t lead = text[0];
    const size_t length = FormLength(lead);
    if (length == 1) {
        if (lead < 0x80) {
            PutUnit(lead);
        } else {
            // A byte that begins no form goes out as a single byte, not widened to a unit.
            PutByte(lead);
        }
        return 1;
    }
    if (available < length) {
        // At the end of the text nothing can finish the form, so its bytes are written one by one.
        if (!final && IsFormPrefix(text, available)) return 0;
        PutByte(lead);
        return 1;
    }
    if (lead == utf8::kLoneByteLeadLow || lead == utf8::kLoneByteLeadHigh) {
        if (!utf8::IsContinuation(text[1])) {
            PutByte(lead);
            return 1;
        }
        PutByte(static_cast<uint8_t>(((lead & 1) << 6) | (text[1] & 0x3F)));
        return 2;
    }
    bool wellFormed = IsWellFormedSecond(lead, text[1]);
    for (size_t i = 2; i < length; ++i) wellFormed = wellFormed && utf8::IsContinuation(text[i]);
    if (!wellFormed) {
        // Only the lead is used up; the bytes behind it are looked at afresh on the next call.
        PutByte(lead);
        return 1;
    }
    // The shift leaves the lead's payload bits: for E2 82 AC the mask is 0x0F, and 2 grows to 0x82
    // and then 0x20AC.
    uint32_t codePoint = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (text[i] & 0x3F);
    if (codePoint < utf8::kFirstSupplementary) {
        PutUnit(codePoint);
    } else {
        // U+1F600 has the offset 0xF600, which splits into 0x3D and 0x200 and gives the pair D83D
        // DE00.
        uint32_t offset = codePoint - utf8::kFirstSupplementary;
        PutUnit(utf8::kHighSurrogateFirst + (offset >> 10));
        PutUnit(utf8::kLowSurrogateFirst + (offset & 0x3FF));
    }
    return length;
}

void CTextEncoder::PutUnit(uint32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // 0x20AC goes out as AC 20 in little-endian order, otherwise as 20 AC.
    const bool littleEndian = m_encoding == ENCODING_UTF16LE;
    m_buffer[m_used++] = littleEndian ? low : high;
    m_buffer[m_used++] = littleEndian ? high : low;
}

void CTextEncoder::PutByte(uint8_t byte) {
    m_buffer[m_used++] = static_cast<char>(byte);
}
