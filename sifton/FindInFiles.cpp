#include "sifton/FindInFiles.h"

#include <memory>
#include <system_error>

#include "sifton/SearchSettings.h"
#include "sifton/SearchWalk.h"

CFindInFiles::~CFindInFiles() {
    StopSearch();
    if (!m_hThread.joinable()) return;
    if (OnWorkerThread()) {
        // Destroyed from its own OnFinished: the worker touches nothing of the object afterwards.
        m_hThread.detach();
        return;
    }
    JoinWorker();
}

void CFindInFiles::JoinWorker() {
    m_hThread.join();
    m_workerId.store(std::thread::id{});
}

bool CFindInFiles::OnWorkerThread() const {
    return m_workerId.load() == std::this_thread::get_id();
}

bool CFindInFiles::Find(const std::u16string& findText, const std::u16string& fileMasks,
                        const std::u16string& folder, bool subFolders, bool caseSensitive, bool wholeWords,
                        bool regularExpressions, CCallBackClass* callback) {
    if (findText.size() >= FIND_STRING_LIMIT || fileMasks.size() >= FIND_STRING_LIMIT ||
        folder.size() >= FIND_STRING_LIMIT)
        return false;
    if (!callback || m_bRunning.load()) return false;
    if (m_hThread.joinable()) {
        if (OnWorkerThread()) return false;
        JoinWorker();
    }
    m_bStop.store(false);
    auto settings = std::make_unique<sifton::SearchSettings>(sifton::SearchSettings{
        findText, fileMasks, folder, subFolders, caseSensitive, wholeWords, regularExpressions});
    m_bRunning.store(true);
    m_bExited.store(false);
    try {
        m_hThread =
            std::thread([this, callback, job = std::move(settings)] { FindInFilesThread(*job, *callback); });
    } catch (const std::system_error&) {
        m_bRunning.store(false);
        m_bExited.store(true);
        return false;
    }
    return true;
}

void CFindInFiles::FindInFilesThread(const sifton::SearchSettings& settings, CCallBackClass& callback) {
    m_workerId.store(std::this_thread::get_id());
    try {
        sifton::CSearchWalk(settings, callback, m_bStop).Run();
    } catch (...) {
        // Only the walk's own set-up can get here (out of memory); OnFinished still follows.
    }
    m_bRunning.store(false);
    try {
        callback.OnFinished();
    } catch (...) {
        // Nothing crosses the library's boundary, not even a receiver's exception.
    }
    m_bExited.store(true);
}

void CFindInFiles::StopSearch() {
    m_bStop.store(true);
}

void CFindInFiles::Cleanup() {
    if (OnWorkerThread() || !m_bExited.load() || !m_hThread.joinable()) return;
    JoinWorker();
}

void CFindInFiles::Initialise() {
    if (m_bRunning.load()) return;
    m_bStop.store(false);
    Cleanup();
}
