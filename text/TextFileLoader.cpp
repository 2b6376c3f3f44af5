/*
 * Reads a file chunk by chunk, decodes it to UTF-8 and collects the text in an off-screen
 * document. Each decoded piece passes through the line-end sniffer and then into the builder. The
 * editor gets the document only after the last piece, so a load that fails leaves its old text in
 * place.
 */
#include "text/TextFileLoader.h"

#include <vector>

#include "text/EditorDocumentBuilder.h"
#include "text/MFCScintilla.h"
#include "text/codec/TextDecoder.h"

namespace {

// Finds the first line end of a text that arrives in pieces.
class LineEndingSniffer {
public:
    void Feed(const char* text, size_t length) {
        for (size_t i = 0; i < length && m_found < 0; ++i) Take(text[i]);
    }
    // A CR at the very end of the text is a line end of its own.
    int Result() const { return m_found >= 0 ? m_found : (m_pendingCr ? LINEENDING_CR : -1); }

private:
    void Take(char c) {
        // A CR settles nothing until the next byte, which may come with the next piece: "a\r" then
        // "\nb" gives CRLF, while "\rb" gives CR.
        if (m_pendingCr) {
            m_found = c == '\n' ? LINEENDING_CRLF : LINEENDING_CR;
            return;
        }
        if (c == '\r') m_pendingCr = true;
        if (c == '\n') m_found = LINEENDING_LF;
    }

    bool m_pendingCr = false;
    int m_found = -1;
};

// The most bytes of UTF-8 that a file of the given size can decode to.
int64_t DecodedSizeLimit(int64_t fileBytes, int encoding) {
    bool utf16 = encoding == ENCODING_UTF16LE || encoding == ENCODING_UTF16BE;
    // Two bytes of UTF-16 become at most three of UTF-8; the 1 leaves room for an odd last byte. A
    // file of 5 bytes gives 5 / 2 * 3 + 1 = 7.
    return utf16 ? fileBytes / 2 * 3 + 1 : fileBytes;
}

TextLoadResult Fail(TextLoadResult result, TextLoadResult::Status status, int errorNumber = 0) {
    result.status = status;
    result.errorNumber = errorNumber;
    return result;
}

}  // namespace

TextLoadResult LoadTextFile(CChunkFile& file, const char* path, int encoding, int bomLength,
                            CMFCScintilla& editor, const TextLoadProgress& progress) {
    using Status = TextLoadResult::Status;
    TextLoadResult result;
    if (!file.OpenRead(path, encoding)) {
        bool notRegular = file.GetOpenError() == CChunkFile::OpenError::NotRegularFile;
        return Fail(result, notRegular ? Status::NotRegularFile : Status::CannotOpen, file.GetErrorNumber());
    }
    result.readOnly = file.IsReadOnly();
    result.fileBytes = file.GetSize();
    int64_t decodedLimit = DecodedSizeLimit(result.fileBytes, encoding);
    // Refused before anything is allocated or read.
    if (decodedLimit > MAX_DOCUMENT_BYTES) {
        file.Close();
        return Fail(result, Status::TooLarge);
    }

    CEditorDocumentBuilder builder;
    if (!builder.Begin(editor, decodedLimit)) {
        file.Close();
        return Fail(result, Status::OutOfMemory);
    }
    CTextDecoder decoder;
    decoder.Init(encoding, bomLength);
    LineEndingSniffer sniffer;
    std::vector<char> buffer(TEXT_CHUNK_SIZE + 1);
    int64_t decodedBytes = 0;
    auto add = [&](size_t length) {
        // The argument is evaluated first, so Convert or Finish has already filled the decoder's
        // output when it is read here.
        decodedBytes += static_cast<int64_t>(length);
        sniffer.Feed(decoder.Output(), length);
        return builder.Add(decoder.Output(), length);
    };

    CChunkFile::ReadResult read;
    while ((read = file.ReadChunk(buffer.data(), TEXT_CHUNK_SIZE)) == CChunkFile::READ_CHUNK) {
        if (!add(decoder.Convert(buffer.data(), file.GetChunkLength()))) {
            file.Close();
            return Fail(result, Status::OutOfMemory);
        }
        // The first check rests on the size taken before reading; this one counts what was really
        // decoded, so a file that yields more is still stopped.
        if (decodedBytes > MAX_DOCUMENT_BYTES) {
            file.Close();
            return Fail(result, Status::TooLarge);
        }
        if (progress) progress(file.GetPosition(), result.fileBytes);
    }
    // Taken before Close, so that closing cannot replace it.
    int readError = file.GetErrorNumber();
    file.Close();
    if (read == CChunkFile::READ_ERROR) return Fail(result, Status::ReadFailed, readError);
    // What the decoder still held back belongs to the text, so it must go in before the document
    // is attached and the sniffer is asked.
    if (!add(decoder.Finish())) return Fail(result, Status::OutOfMemory);
    if (!builder.AttachTo(editor)) return Fail(result, Status::OutOfMemory);
    // Stays -1 when the text has no line end.
    result.lineEnding = sniffer.Result();
    result.byteOrderMark = decoder.SkippedMark();
    return result;
}
