#include "codec/TextEncoder.h"

#include <string_view>

#include "codec/ByteOrderMark.h"
#include "codec/Utf8.h"

namespace {

// Windows-1252 from 0x80 to 0x9F; its five unassigned bytes map to the C1 controls of their value.
constexpr uint16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
constexpr uint8_t kFirstC1 = 0x80;
constexpr uint8_t kFirstLatin1 = 0xA0;
// The longest UTF-8 form one input byte can become (a Windows-1252 byte above U+07FF).
constexpr size_t kMaxBytesPerInputByte = 3;

uint32_t FromWindows1252(uint8_t byte) {
    if (byte < kFirstC1 || byte >= kFirstLatin1) return byte;
    return kWindows1252High[byte - kFirstC1];
}

int TextOnlyEncoding(int encoding) {
    return encoding == ENCODING_AUTO ? ENCODING_ANSI : encoding;
}

}  // namespace

CTextEncoder::CTextEncoder(int encoding, bool writeBom, int textEncoding)
    : m_encoding(TextOnlyEncoding(encoding)),
      m_textEncoding(textEncoding == kTextAsFile ? m_encoding : TextOnlyEncoding(textEncoding)),
      m_writeBom(writeBom) {}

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
    m_firstWrite = false;
    if (!m_writeBom) return true;
    std::string_view mark = ByteOrderMarkOf(m_encoding);
    return Emit(mark.data(), mark.size());
}

bool CTextEncoder::Write(const char* text, size_t length) {
    if (!m_sink || !CanEncode(m_encoding)) return false;
    if (!WriteMarkOnce()) return false;
    // Bytes go out as they are where the file's encoding is the text's own 8-bit or UTF-8 form.
    const bool asTheyAre =
        m_encoding == ENCODING_ANSI || (m_encoding == ENCODING_UTF8 && m_textEncoding == ENCODING_UTF8);
    if (!asTheyAre) {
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
    bool ok = CanEncode(m_encoding) && WriteMarkOnce();
    if (ok && !m_carry.empty()) {
        std::vector<uint8_t> rest;
        rest.swap(m_carry);
        ok = WriteUnits(rest.data(), rest.size(), true);
    }
    m_sink = nullptr;
    m_buffer = {};
    return ok;
}

bool CTextEncoder::WriteUnits(const uint8_t* text, size_t length, bool final) {
    if (m_buffer.size() < kMaxBytesPerInputByte * length) m_buffer.resize(kMaxBytesPerInputByte * length);
    m_used = 0;
    size_t pos = 0;
    while (pos < length) {
        size_t consumed = EncodeForm(text + pos, length - pos, final);
        if (consumed == 0) break;
        pos += consumed;
    }
    m_carry.assign(text + pos, text + length);
    if (!Emit(m_buffer.data(), m_used)) return false;
    m_bytesWritten += m_used;
    return true;
}

// Encodes the form at the start of text and returns the bytes it took; 0 when the text ends in
// the middle of a form that more text may finish, or in a stray byte that may be the file's last.
size_t CTextEncoder::EncodeForm(const uint8_t* text, size_t available, bool final) {
    const uint8_t lead = text[0];
    if (lead < 0x80) {
        PutCodePoint(lead);
        return 1;
    }
    // A byte at the end may be the file's last, or the start of a form that more text finishes.
    if (available == 1 && !final) return 0;
    if (lead == utf8::kLoneByteLeadLow || lead == utf8::kLoneByteLeadHigh)
        return EncodeLoneBytePair(text, available, final);
    // The decoder's lone-surrogate forms count as forms here, so a Unicode file is written back as it was
    // read.
    const utf8::FormClass form = utf8::Classify(text, available, true);
    if (form.kind == utf8::Form::Incomplete && !final) return 0;
    if (form.kind != utf8::Form::Valid) return EncodeStrayByte(lead, 1, available == 1);
    const size_t length = form.length;
    uint32_t codePoint = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (text[i] & 0x3F);
    PutCodePoint(codePoint);
    return length;
}

// C0 or C1 and a continuation byte: the decoder's form of a lone byte of a Unicode file.
size_t CTextEncoder::EncodeLoneBytePair(const uint8_t* text, size_t available, bool final) {
    const uint8_t lead = text[0];
    if (available < 2) return EncodeStrayByte(lead, 1, true);
    // Only a Unicode file's decoder makes the pair; in 8-bit text the lead is a byte of its own.
    if (m_textEncoding == ENCODING_ANSI || !utf8::IsContinuation(text[1]))
        return EncodeStrayByte(lead, 1, false);
    if (available == 2 && !final) return 0;
    return EncodeStrayByte(static_cast<uint8_t>(((lead & 1) << 6) | (text[1] & 0x3F)), 2, available == 2);
}

// Only a file's own trailing odd byte, still at the end of the text, goes out as itself: anywhere
// else a single byte would shift every later unit.
size_t CTextEncoder::EncodeStrayByte(uint8_t byte, size_t formLength, bool trailing) {
    if (trailing && m_textEncoding == m_encoding) {
        PutByte(byte);
    } else {
        PutCodePoint(m_textEncoding == ENCODING_ANSI ? FromWindows1252(byte) : byte);
        ++m_strayBytesConverted;
    }
    return formLength;
}

void CTextEncoder::PutCodePoint(uint32_t codePoint) {
    if (m_encoding == ENCODING_UTF8) {
        m_used += utf8::Encode(codePoint, m_buffer.data() + m_used);
    } else if (codePoint < utf8::kFirstSupplementary) {
        PutUnit(codePoint);
    } else {
        const uint32_t offset = codePoint - utf8::kFirstSupplementary;
        PutUnit(utf8::kHighSurrogateFirst + (offset >> 10));
        PutUnit(utf8::kLowSurrogateFirst + (offset & 0x3FF));
    }
}

void CTextEncoder::PutUnit(uint32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    const bool littleEndian = m_encoding == ENCODING_UTF16LE;
    m_buffer[m_used++] = littleEndian ? low : high;
    m_buffer[m_used++] = littleEndian ? high : low;
}

void CTextEncoder::PutByte(uint8_t byte) {
    m_buffer[m_used++] = static_cast<char>(byte);
}
