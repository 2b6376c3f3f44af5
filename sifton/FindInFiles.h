#pragma once
// The find-in-files library's entry point: searches every file below a folder for a text or a
// regular expression on a worker thread and reports through a CCallBackClass.
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "sifton/CallBackClass.h"
#include "sifton/Export.h"

namespace sifton {
struct SearchSettings;
}

class SIFTON_EXPORT CFindInFiles {
public:
    // Each of the three strings must be shorter than this many UTF-16 units.
    static constexpr size_t FIND_STRING_LIMIT = 4096;

    CFindInFiles() = default;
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
    void FindInFilesThread(const sifton::SearchSettings& settings, CCallBackClass& callback);
    bool OnWorkerThread() const;
    void JoinWorker();

    std::atomic<bool> m_bStop{false};
    // Set by Find, cleared just before OnFinished.
    std::atomic<bool> m_bRunning{false};
    // Cleared by Find, set once OnFinished has returned: the worker touches nothing after that.
    std::atomic<bool> m_bExited{true};
    std::atomic<std::thread::id> m_workerId{};
    std::thread m_hThread;
};
