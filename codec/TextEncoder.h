#pragma once
// Writes the editing component's UTF-8 text to a file in the document's encoding, one range after
// another, with the byte-order mark before the first. A range may end inside a character: the
// unfinished form is carried into the next Write and Close() writes what is left.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/TextEncoding.h"
#include "codec/TextSink.h"

class CTextEncoder {
public:
    // The text is in the form the decoder gave for a file of textEncoding: raw 8-bit bytes for Ansi,
    // UTF-8 for the Unicode encodings.
    static constexpr int kTextAsFile = -1;

    // ENCODING_AUTO is written as Ansi. writeBom: false keeps a file that had no mark without one.
    // textEncoding: what the text was loaded as (kTextAsFile: the file's own encoding). Written in a
    // Unicode encoding, valid UTF-8 stays as it is (what was typed); a byte of Ansi text that is not
    // valid UTF-8 is converted from Windows-1252, and any other such byte becomes the character of
    // its value, except a file's own trailing odd byte, still at the end, which goes out as itself.
    // UTF-8 text written as UTF-8 keeps its bytes.
    explicit CTextEncoder(int encoding, bool writeBom = true, int textEncoding = kTextAsFile);

    // True for the encodings this encoder can write (UTF-8, UTF-16, Ansi and Auto).
    static bool CanEncode(int encoding);

    // Takes the sink (not owned); the next write begins with the byte-order mark.
    void SetFile(ITextSink* sink);
    // False when no sink is held, the encoding cannot be written or the sink failed.
    bool Write(const char* text, size_t length);
    // Writes the carried bytes (and the mark of an empty text), then forgets the sink.
    bool Close();
    // Bytes of text put into the file so far, the mark not counted.
    uint64_t BytesWritten() const { return m_bytesWritten; }
    // Bytes of the text that were not valid UTF-8 and were written as characters.
    uint64_t StrayBytesConverted() const { return m_strayBytesConverted; }

private:
    bool WriteMarkOnce();
    bool Emit(const char* data, size_t length);
    bool WriteUnits(const uint8_t* text, size_t length, bool final);
    size_t EncodeForm(const uint8_t* text, size_t available, bool final);
    size_t EncodeLoneBytePair(const uint8_t* text, size_t available, bool final);
    size_t EncodeStrayByte(uint8_t byte, size_t formLength, bool trailing);
    void PutCodePoint(uint32_t codePoint);
    void PutUnit(uint32_t unit);
    void PutByte(uint8_t byte);

    int m_encoding;
    int m_textEncoding;
    bool m_writeBom;
    bool m_firstWrite = true;
    ITextSink* m_sink = nullptr;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    std::vector<uint8_t> m_carry;
    uint64_t m_bytesWritten = 0;
    uint64_t m_strayBytesConverted = 0;
};
