#pragma once
// The find-in-files library's entry point: searches every file below a folder for a text or a
// regular expression on a worker thread and reports through a CCallBackClass.
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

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

    CFindInFiles();
    // Stops a running search and waits for its worker.
    ~CFindInFiles();
    CFindInFiles(const CFindInFiles&) = delete;
    CFindInFiles& operator=(const CFindInFiles&) = delete;

    // Starts a search and returns at once; the receiver gets the header, the hits, the totals and
    // OnFinished on the worker thread. Masks are separated by ";". Refused (false, and no callback
    // at all) without a receiver, while a search runs, from inside OnFinished, or when a string has
    // FIND_STRING_LIMIT or more units.
    bool Find(const std::u16string& findText, const std::u16string& fileMasks, const std::u16string& folder,
              bool subFolders, bool caseSensitive, bool wholeWords, bool regularExpressions,
              CCallBackClass* callback);
    // Ends the search soon; the totals line and OnFinished still follow. Any thread may call it.
    void StopSearch();
    // Releases a finished worker. Safe to call from OnFinished, where it never waits.
    void Cleanup();
    // Clears the stop request, then Cleanup; does nothing while a search runs.
    void Initialise();

private:
    // The worker keeps the state alive, so the object may even be destroyed from OnFinished.
    static void FindInFilesThread(std::shared_ptr<sifton::WorkerState> state,
                                  std::unique_ptr<sifton::SearchSettings> settings, CCallBackClass* callback);
    bool OnWorkerThread() const;
    void JoinWorker();

    std::shared_ptr<sifton::WorkerState> m_state;
    std::thread m_hThread;
};
