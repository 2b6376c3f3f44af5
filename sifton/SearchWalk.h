#pragma once
// One search from start to end on the worker thread: the header, one walk of the folder tree for
// every file mask, every selected file searched line by line, and the totals.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "sifton/CallBackClass.h"
#include "sifton/FileLineReader.h"
#include "sifton/FileOpener.h"
#include "sifton/SearchSettings.h"

namespace sifton {

class CLineMatcher;

class CSearchWalk {
public:
    // A file larger than this is searched only after the user agrees.
    static constexpr int64_t LARGE_FILE_PROMPT_BYTES = 5024000;

    CSearchWalk(const SearchSettings& settings, CCallBackClass& receiver, const std::atomic<bool>& stop,
                FileOpener opener = OpenFileForSearch);
    ~CSearchWalk();
    CSearchWalk(const CSearchWalk&) = delete;
    CSearchWalk& operator=(const CSearchWalk&) = delete;

    // Sends the header, walks the tree once per mask and sends the totals; never throws.
    void Run();

    struct FolderEntry {
        std::string name;
        unsigned char type;
    };

private:
    // A folder or file: its path, the path as the reports show it, and where it lies: the open
    // folder that holds it (-1 when none is kept open) and its name there.
    struct Item {
        std::string path;
        std::u16string text;
        int folderFd = -1;
        const char* name = nullptr;
    };

    // Folders deeper than this are walked by full paths, so the open descriptors stay few.
    static constexpr int MAX_OPEN_FOLDERS = 64;

    // 0, or -1 when the user cancelled at the large-file question.
    int IterateFileExtensions();
    // 0; 1 when the folder cannot be listed; -1 when the user cancelled.
    int IterateFiles(const std::u16string& mask, const Item& folder, int depth);
    int ProcessEntry(const std::u16string& mask, const Item& folder, int folderFd, const FolderEntry& entry,
                     int depth);
    // 0, or -1 when the user cancelled.
    int ProcessFile(const Item& file, const std::u16string& name);
    int ReportCompileError(const Item& file, const std::u16string& name);
    void ReportUnopenable(const Item& file);
    // 1 to search, 0 to skip, -1 to end the search.
    int AskAboutLargeFile(int64_t size, const std::u16string& name);
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }
    static Item Child(const Item& folder, int folderFd, const std::string& name);

    const SearchSettings& m_settings;
    CCallBackClass& m_receiver;
    const std::atomic<bool>& m_stop;
    FileOpener m_openFile;
    std::unique_ptr<CLineMatcher> m_matcher;
    const char* m_compileError = nullptr;
    CFileLineReader m_reader;
    int64_t m_nMatchingFiles = 0;
    int64_t m_nTotalFound = 0;
    int64_t m_nFilesSearched = 0;
};

}  // namespace sifton
