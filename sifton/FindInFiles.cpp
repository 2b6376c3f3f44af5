#include "sifton/FindInFiles.h"

#include <system_error>

#include "sifton/SearchSettings.h"
#include "sifton/SearchWalk.h"
#include "sifton/WorkerState.h"

CFindInFiles::CFindInFiles() : m_state(std::make_shared<sifton::WorkerState>()) {}

CFindInFiles::~CFindInFiles() {
    StopSearch();
    if (!m_hThread.joinable()) return;
    if (OnWorkerThread()) {
        // Destroyed from its own OnFinished: the worker needs nothing of the object any more.
        m_hThread.detach();
        return;
    }
    JoinWorker();
}

bool CFindInFiles::OnWorkerThread() const {
    return m_state->workerId.load() == std::this_thread::get_id();
}

void CFindInFiles::JoinWorker() {
    m_hThread.join();
    m_state->workerId.store(std::thread::id{});
}

bool CFindInFiles::Find(const std::u16string& findText, const std::u16string& fileMasks,
                        const std::u16string& folder, bool subFolders, bool caseSensitive, bool wholeWords,
                        bool regularExpressions, CCallBackClass* callback) {
    if (findText.size() >= FIND_STRING_LIMIT || fileMasks.size() >= FIND_STRING_LIMIT ||
        folder.size() >= FIND_STRING_LIMIT)
        return false;
    if (!callback || m_state->running.load()) return false;
    if (m_hThread.joinable()) {
        if (OnWorkerThread()) return false;
        JoinWorker();
    }
    auto settings = std::make_unique<sifton::SearchSettings>(sifton::SearchSettings{
        findText, fileMasks, folder, subFolders, caseSensitive, wholeWords, regularExpressions});
    m_state->stop.store(false);
    m_state->running.store(true);
    m_state->exited.store(false);
    try {
        m_hThread = std::thread(FindInFilesThread, m_state, std::move(settings), callback);
    } catch (const std::system_error&) {
        m_state->running.store(false);
        m_state->exited.store(true);
        return false;
    }
    return true;
}

void CFindInFiles::FindInFilesThread(std::shared_ptr<sifton::WorkerState> state,
                                     std::unique_ptr<sifton::SearchSettings> settings,
                                     CCallBackClass* callback) {
    state->workerId.store(std::this_thread::get_id());
    try {
        sifton::CSearchWalk(*settings, *callback, state->stop).Run();
    } catch (...) {
        // Only the walk's own set-up can get here (out of memory); OnFinished still follows.
    }
    state->running.store(false);
    try {
        callback->OnFinished();
    } catch (...) {
        // Nothing crosses the library's boundary, not even a receiver's exception.
    }
    state->exited.store(true);
}

void CFindInFiles::StopSearch() {
    m_state->stop.store(true);
}

void CFindInFiles::Cleanup() {
    if (OnWorkerThread() || !m_state->exited.load() || !m_hThread.joinable()) return;
    JoinWorker();
}

void CFindInFiles::Initialise() {
    if (m_state->running.load()) return;
    m_state->stop.store(false);
    Cleanup();
}
