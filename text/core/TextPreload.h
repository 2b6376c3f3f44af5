#pragma once
// A file named at start, read into a new document on a worker thread while the main window is still
// being made. The open that follows takes the document when it asks for the same file, unchanged
// since the worker read it, with the same encoding; anything else drops the document and the open
// reads the file as usual. No Qt event loop is involved: the worker only reads and fills a document
// that no editor shows.
#include <sys/stat.h>
#include <QByteArray>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "text/core/ChunkFile.h"
#include "text/core/TextFileLoader.h"

class QsciScintillaBase;

class CTextPreload {
public:
    struct Loaded {
        TextLoadResult result;
        // Holds the document's one reference: CEditorDocumentBuilder::ShowDocument takes it.
        ILoader* document = nullptr;
    };

    CTextPreload();
    // Stops the worker and drops a document nobody took.
    ~CTextPreload();
    CTextPreload(const CTextPreload&) = delete;
    CTextPreload& operator=(const CTextPreload&) = delete;

    // Starts reading path as text in encoding (with a mark of bomLength bytes to skip).
    void Start(const QByteArray& path, int encoding, int bomLength);
    // Waits until the worker has finished, calling progress meanwhile.
    void Wait(const TextLoadProgress& progress = {});
    // Waits for the worker, calling progress meanwhile; the document when the load succeeded for this
    // file as it is now, with these settings. One call only: what is not returned is dropped.
    std::optional<Loaded> Take(const QByteArray& path, int encoding, int bomLength,
                               const TextLoadProgress& progress = {});

private:
    void Run();
    void Stop();
    bool Matches(const QByteArray& path, int encoding, int bomLength, const ILoader* document) const;

    // Asked for the loader only, on the worker thread; never shown.
    std::unique_ptr<QsciScintillaBase> m_creator;
    QByteArray m_path;
    int m_encoding = 0;
    int m_bomLength = 0;
    CChunkFile m_file;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_done{0};
    std::atomic<int64_t> m_total{0};

    // Written by the worker before it says finished.
    mutable std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_bFinished = false;
    TextLoadResult m_result;
    ILoader* m_document = nullptr;
    // The file as the worker found it before its read.
    bool m_bFound = false;
    struct stat m_identity {};
};
