#include "sifton/FindInFiles.h"

#include <algorithm>
#include <exception>

#include "sifton/SearchSettings.h"
#include "sifton/SearchWalk.h"
#include "sifton/WorkerState.h"

namespace {

// The search whose worker runs on this thread, if any, and that worker's state.
thread_local const CFindInFiles* t_searchOfThisThread = nullptr;
thread_local sifton::WorkerState* t_stateOfThisThread = nullptr;

}  // namespace

CFindInFiles::~CFindInFiles() {
    StopSearch();
    auto end = [](Worker& worker) {
        if (!worker.thread.joinable()) return;
        // Destroyed from its own OnFinished: that worker needs nothing of the object any more.
        if (worker.thread.get_id() == std::this_thread::get_id()) {
            worker.thread.detach();
        } else {
            worker.thread.join();
        }
    };
    end(m_current);
    std::for_each(m_finishing.begin(), m_finishing.end(), end);
}

bool CFindInFiles::OnOwnWorker() const {
    return t_searchOfThisThread == this;
}

bool CFindInFiles::Find(const std::u16string& findText, const std::u16string& fileMasks,
                        const std::u16string& folder, bool subFolders, bool caseSensitive, bool wholeWords,
                        bool regularExpressions, CCallBackClass* callback) {
    if (findText.size() >= FIND_STRING_LIMIT || fileMasks.size() >= FIND_STRING_LIMIT ||
        folder.size() >= FIND_STRING_LIMIT)
        return false;
    if (!callback || OnOwnWorker() || (m_current.state && m_current.state->running.load())) return false;
    try {
        ReleaseEndedWorkers();
        auto settings = std::make_unique<sifton::SearchSettings>(sifton::SearchSettings{
            findText, fileMasks, folder, subFolders, caseSensitive, wholeWords, regularExpressions});
        // The state is in place before the worker starts: its callbacks may call StopSearch.
        const auto state = std::make_shared<sifton::WorkerState>();
        state->running.store(true);
        {
            std::lock_guard lock(m_stateLock);
            // A worker still inside OnFinished is joined later, so that Find never waits for it.
            if (m_current.thread.joinable()) m_finishing.push_back(std::move(m_current));
            m_current.state = state;
        }
        m_current.thread = std::thread(FindInFilesThread, this, state, std::move(settings), callback);
        // From here on the object may be gone (a callback may destroy it); only the state is used.
        state->started.store(true);
        state->started.notify_one();
    } catch (const std::exception&) {
        // No memory or no thread: nothing was started.
        if (m_current.state && !m_current.thread.joinable()) m_current.state->running.store(false);
        return false;
    }
    return true;
}

void CFindInFiles::FindInFilesThread(const CFindInFiles* owner, std::shared_ptr<sifton::WorkerState> state,
                                     std::unique_ptr<sifton::SearchSettings> settings,
                                     CCallBackClass* callback) {
    t_searchOfThisThread = owner;
    t_stateOfThisThread = state.get();
    state->started.wait(false);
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
    if (OnOwnWorker()) {
        t_stateOfThisThread->stop.store(true);
        return;
    }
    std::lock_guard lock(m_stateLock);
    if (m_current.state) m_current.state->stop.store(true);
}

void CFindInFiles::ReleaseEndedWorkers() {
    auto joinIfEnded = [](Worker& worker) {
        if (!worker.state->exited.load()) return false;
        worker.thread.join();
        return true;
    };
    m_finishing.erase(std::remove_if(m_finishing.begin(), m_finishing.end(), joinIfEnded), m_finishing.end());
}

void CFindInFiles::Cleanup() {
    if (OnOwnWorker()) return;
    if (m_current.thread.joinable() && m_current.state->exited.load()) m_current.thread.join();
    ReleaseEndedWorkers();
}

void CFindInFiles::Initialise() {
    if (OnOwnWorker() || (m_current.state && m_current.state->running.load())) return;
    if (m_current.state) m_current.state->stop.store(false);
    Cleanup();
}
