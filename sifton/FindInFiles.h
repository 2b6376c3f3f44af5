#pragma once
// The find-in-files library's entry point: searches every file below a folder for a text or a
// regular expression on a worker thread and reports through a CCallBackClass.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sifton/CallBackClass.h"
#include "sifton/Export.h"

namespace sifton {
struct SearchSettings;
struct WorkerState;
}  // namespace sifton

class SIFTON_EXPORT CFindInFiles {
public:
    // Each of the three strings must be shorter than this many UTF-16 units.
    static constexpr size_t FIND_STRING_LIMIT = 4096;

    CFindInFiles() = default;
    // Stops a running search and waits for its worker.
    ~CFindInFiles();
    CFindInFiles(const CFindInFiles&) = delete;
    CFindInFiles& operator=(const CFindInFiles&) = delete;

    // Starts a search and returns at once, never waiting for an earlier worker; the receiver gets
    // the header, the hits, the totals and OnFinished on the worker thread. Masks are separated by
    // ";". Refused (false, and no callback at all) without a receiver, while a search runs (until
    // its OnFinished is called), or when a string has FIND_STRING_LIMIT or more units.
    bool Find(const std::u16string& findText, const std::u16string& fileMasks, const std::u16string& folder,
              bool subFolders, bool caseSensitive, bool wholeWords, bool regularExpressions,
              CCallBackClass* callback);
    // Ends the search soon; the totals line and OnFinished still follow. May be called from any
    // thread while the search runs. From a receiver's callback it ends the search that called
    // back, never one started since.
    void StopSearch();
    // Releases the workers that have ended; never waits. Called from OnFinished it does nothing,
    // and Find is refused there: the owner's thread may be starting the next search meanwhile.
    void Cleanup();
    // Clears the stop request, then Cleanup; does nothing while a search runs.
    void Initialise();

private:
    // A worker thread and what it shares with this object; the worker keeps the state alive, so
    // the object may even be destroyed from OnFinished.
    struct Worker {
        std::thread thread;
        std::shared_ptr<sifton::WorkerState> state;
    };

    // owner only tells the worker whose it is; the worker never touches it.
    static void FindInFilesThread(const CFindInFiles* owner, std::shared_ptr<sifton::WorkerState> state,
                                  std::unique_ptr<sifton::SearchSettings> settings, CCallBackClass* callback);
    bool OnOwnWorker() const;
    void ReleaseEndedWorkers();

    // Guards m_current.state, which StopSearch may read on any thread while the owner's Find
    // replaces it; everything else is the owner's alone.
    std::mutex m_stateLock;
    Worker m_current;
    // Workers that were still inside OnFinished when the next search started.
    std::vector<Worker> m_finishing;
};
