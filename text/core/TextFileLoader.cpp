#include "text/core/TextFileLoader.h"

#include <utility>
#include <vector>

#include "codec/TextDecoder.h"
#include "text/core/EditorDocumentBuilder.h"
#include "text/core/MFCScintilla.h"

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

// Room beyond the text: the component grows its buffer (and briefly holds it twice) when an insert
// would fill it to the last byte.
constexpr int64_t LOAD_ALLOCATE_EXTRA = 1000;
// A Unicode file's later chunks may decode to more bytes than its first: room for an eighth more.
constexpr int64_t ESTIMATE_MARGIN_DIVISOR = 8;

bool IsUtf16(int encoding) {
    return encoding == ENCODING_UTF16LE || encoding == ENCODING_UTF16BE;
}

// The bytes of text a file decodes to, judged from its first chunk; exact for 8-bit files.
int64_t EstimateDecodedSize(int64_t fileBytes, int encoding, size_t firstChunk, size_t firstDecoded) {
    if (!IsUtf16(encoding) || firstChunk == 0 || static_cast<int64_t>(firstChunk) >= fileBytes) {
        return IsUtf16(encoding) ? fileBytes / 2 * 3 + 1 : fileBytes;
    }
    int64_t estimate = fileBytes * static_cast<int64_t>(firstDecoded) / static_cast<int64_t>(firstChunk);
    return estimate + estimate / ESTIMATE_MARGIN_DIVISOR;
}

// One load: chunks in, decoded text into a new document that begin starts once the first chunk shows
// its size. The caller ends the build when the load succeeded.
class TextLoad {
public:
    using Status = TextLoadResult::Status;
    using BeginDocument = std::function<bool(int64_t bytes)>;

    TextLoad(CChunkFile& file, int encoding, CEditorDocumentBuilder& builder, BeginDocument begin)
        : m_file(file), m_encoding(encoding), m_builder(builder), m_begin(std::move(begin)) {}

    TextLoadResult Run(const char* path, int bomLength, const TextLoadProgress& progress,
                       const std::atomic<bool>* stop = nullptr) {
        if (!m_file.OpenRead(path, m_encoding)) {
            bool notRegular = m_file.GetOpenError() == CChunkFile::OpenError::NotRegularFile;
            return Fail(notRegular ? Status::NotRegularFile : Status::CannotOpen, m_file.GetErrorNumber());
        }
        m_result.readOnly = m_file.IsReadOnly();
        m_result.fileBytes = m_file.GetSize();
        m_decoder.Init(m_encoding, bomLength);
        std::vector<char> buffer(TEXT_CHUNK_SIZE + 1);
        CChunkFile::ReadResult read;
        while ((read = m_file.ReadChunk(buffer.data(), TEXT_CHUNK_SIZE)) == CChunkFile::READ_CHUNK) {
            if (stop && stop->load(std::memory_order_relaxed)) return Fail(Status::Cancelled);
            Status status = Add(m_decoder.Convert(buffer.data(), m_file.GetChunkLength()));
            if (status != Status::Ok) return Fail(status);
            if (progress) progress(m_file.GetPosition(), m_result.fileBytes);
        }
        if (read == CChunkFile::READ_ERROR) return Fail(Status::ReadFailed, m_file.GetErrorNumber());
        m_file.Close();
        Status status = Add(m_decoder.Finish());
        if (status != Status::Ok) return Fail(status);
        m_result.lineEnding = m_sniffer.Result();
        m_result.byteOrderMark = m_decoder.SkippedMark();
        return m_result;
    }

private:
    // The document is sized once the first chunk shows how the file decodes.
    Status Start(size_t firstDecoded) {
        m_started = true;
        int64_t estimate = EstimateDecodedSize(m_result.fileBytes, m_encoding,
                                               static_cast<size_t>(m_file.GetPosition()), firstDecoded);
        if (estimate > MAX_DOCUMENT_BYTES) return Status::TooLarge;
        return m_begin(estimate + LOAD_ALLOCATE_EXTRA) ? Status::Ok : Status::OutOfMemory;
    }

    Status Add(size_t length) {
        if (!m_started) {
            Status status = Start(length);
            if (status != Status::Ok) return status;
        }
        m_decodedBytes += static_cast<int64_t>(length);
        if (m_decodedBytes > MAX_DOCUMENT_BYTES) return Status::TooLarge;
        m_sniffer.Feed(m_decoder.Output(), length);
        return m_builder.Add(m_decoder.Output(), length) ? Status::Ok : Status::OutOfMemory;
    }

    TextLoadResult Fail(Status status, int errorNumber = 0) {
        m_file.Close();
        m_result.status = status;
        m_result.errorNumber = errorNumber;
        return m_result;
    }

    CChunkFile& m_file;
    int m_encoding;
    CEditorDocumentBuilder& m_builder;
    BeginDocument m_begin;
    CTextDecoder m_decoder;
    LineEndingSniffer m_sniffer;
    TextLoadResult m_result;
    bool m_started = false;
    int64_t m_decodedBytes = 0;
};

}  // namespace

TextLoadResult LoadTextFile(CChunkFile& file, const char* path, int encoding, int bomLength,
                            CMFCScintilla& editor, const TextLoadProgress& progress,
                            const TextLoadPrepare& prepare) {
    CEditorDocumentBuilder builder;
    TextLoad load(file, encoding, builder,
                  [&](int64_t bytes) { return builder.Begin(editor, bytes, prepare); });
    TextLoadResult result = load.Run(path, bomLength, progress);
    if (result.ok() && !builder.Finish()) result.status = TextLoadResult::Status::OutOfMemory;
    return result;
}

TextLoadResult LoadTextFileOffScreen(CChunkFile& file, const char* path, int encoding, int bomLength,
                                     QsciScintillaBase& creator, ILoader*& document,
                                     const TextLoadProgress& progress, const std::atomic<bool>* stop) {
    CEditorDocumentBuilder builder;
    TextLoad load(file, encoding, builder,
                  [&](int64_t bytes) { return builder.BeginOffScreen(creator, bytes); });
    TextLoadResult result = load.Run(path, bomLength, progress, stop);
    document = result.ok() ? builder.TakeOffScreen() : nullptr;
    return result;
}
