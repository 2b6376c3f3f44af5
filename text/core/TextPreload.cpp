/*
 * Loads one file into a Scintilla document on a worker thread and later hands that document over
 * if file and settings still match. Start stores its arguments before the thread exists, Run
 * publishes the outcome under m_mutex, and Take waits, joins and checks before giving the document
 * away. Once the worker is joined, its results are read without the lock.
 */
#include "text/core/TextPreload.h"

#include <Qsci/qsciscintillabase.h>
#include <chrono>
#include <utility>

#include "text/core/ScintillaLoader.h"

namespace {

// How often the waiting open moves its progress bar.
constexpr std::chrono::milliseconds kProgressInterval{50};

bool StatPath(const QByteArray& path, struct stat& out) {
    return ::stat(path.constData(), &out) == 0;
}

// The change time catches an edit whose modification time was set back afterwards.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

CTextPreload::CTextPreload() = default;

CTextPreload::~CTextPreload() {
    Stop();
    if (m_document) m_document->Release();
}

void CTextPreload::Start(const QByteArray& path, int encoding, int bomLength) {
    if (m_worker.joinable() || m_creator) return;
    m_path = path;
    m_encoding = encoding;
    m_bomLength = bomLength;
    // Qt widgets belong to the GUI thread, so this one is made by the caller, before the worker
    // needs it.
    m_creator = std::make_unique<QsciScintillaBase>();
    m_worker = std::thread([this] { Run(); });
}

// Any change to the file moves its change time, so the file as it was before the read is the one
// the open must find.
void CTextPreload::Run() {
    struct stat before {};
    const bool found = StatPath(m_path, before);
    ILoader* document = nullptr;
    TextLoadResult result = LoadTextFileOffScreen(
        m_file, m_path.constData(), m_encoding, m_bomLength, *m_creator, document,
        [this](int64_t done, int64_t total) {
            // Relaxed order is enough: these counts only feed the progress display, while the
            // result itself goes through the mutex.
            m_total.store(total, std::memory_order_relaxed);
            m_done.store(done, std::memory_order_relaxed);
        },
        &m_stop);
    const std::lock_guard lock(m_mutex);
    m_result = result;
    m_document = document;
    m_bFound = found;
    m_identity = before;
    m_bFinished = true;
    m_finished.notify_all();
}

std::optional<CTextPreload::Loaded> CTextPreload::Take(const QByteArray& path, int encoding, int bomLength,
                                                       const TextLoadProgress& progress) {
    if (!m_worker.joinable()) return std::nullopt;
    // A read the open cannot use is not waited for.
    if (encoding != m_encoding || bomLength != m_bomLength) m_stop.store(true);
    Wait(progress);
    m_worker.join();
    m_creator.reset();
    // Emptying m_document keeps the destructor from releasing a document that the caller now owns.
    ILoader* document = std::exchange(m_document, nullptr);
    if (Matches(path, encoding, bomLength, document)) return Loaded{m_result, document};
    if (document) document->Release();
    return std::nullopt;
}

void CTextPreload::Wait(const TextLoadProgress& progress) {
    if (!m_worker.joinable()) return;
    std::unique_lock lock(m_mutex);
    // Each 50 ms timeout makes wait_for return false and runs the body once; a load already
    // finished returns without a progress call. The callback runs with m_mutex held, so it must
    // not call Wait or Take.
    while (!m_finished.wait_for(lock, kProgressInterval, [this] { return m_bFinished; })) {
        if (progress)
            progress(m_done.load(std::memory_order_relaxed), m_total.load(std::memory_order_relaxed));
    }
}

bool CTextPreload::Matches(const QByteArray& path, int encoding, int bomLength,
                           const ILoader* document) const {
    // The path text is not compared with m_path: another name for the same inode also matches.
    struct stat now {};
    return document && m_result.ok() && m_bFound && encoding == m_encoding && bomLength == m_bomLength &&
           StatPath(path, now) && SameFile(now, m_identity);
}

void CTextPreload::Stop() {
    // The flag comes before the join, so that a running load is asked to end early.
    m_stop.store(true);
    if (m_worker.joinable()) m_worker.join();
    m_creator.reset();
}
