#pragma once
// Loads a text file into an editor: chunks read by CChunkFile, decoded to UTF-8 by CTextDecoder and
// built into a new component document through the component's loader. On any failure the editor
// keeps its document.
#include <atomic>
#include <cstdint>
#include <functional>

#include "text/core/ChunkFile.h"

class CMFCScintilla;
class ILoader;
class QsciScintillaBase;

struct TextLoadResult {
    enum class Status { Ok, CannotOpen, NotRegularFile, ReadFailed, TooLarge, OutOfMemory, Cancelled };
    Status status = Status::Ok;
    int errorNumber = 0;
    bool readOnly = false;
    int64_t fileBytes = 0;
    // Whether the file began with the byte-order mark that was asked to be skipped; a file saved
    // back gets a mark only when it had one.
    bool byteOrderMark = false;
    // The first line end of the text (a LineEnding), -1 when it has none.
    int lineEnding = -1;

    bool ok() const { return status == Status::Ok; }
};

// Called between chunks with the file bytes read so far and the file's size.
using TextLoadProgress = std::function<void(int64_t done, int64_t total)>;
// Called once the editor shows the new, still empty document: what is set up now (a lexer) costs
// nothing per byte of text.
using TextLoadPrepare = std::function<void()>;

// The largest text the component holds.
inline constexpr int64_t MAX_DOCUMENT_BYTES = INT32_MAX;

TextLoadResult LoadTextFile(CChunkFile& file, const char* path, int encoding, int bomLength,
                            CMFCScintilla& editor, const TextLoadProgress& progress = {},
                            const TextLoadPrepare& prepare = {});

// The same load into a document that no editor shows (CEditorDocumentBuilder::ShowDocument shows
// it): nothing here touches a widget, so it may run on another thread while creator is left alone.
// stop, when set, ends it between chunks (Cancelled). On success document holds the new document.
TextLoadResult LoadTextFileOffScreen(CChunkFile& file, const char* path, int encoding, int bomLength,
                                     QsciScintillaBase& creator, ILoader*& document,
                                     const TextLoadProgress& progress = {},
                                     const std::atomic<bool>* stop = nullptr);
