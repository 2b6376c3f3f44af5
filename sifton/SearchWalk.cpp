#include "sifton/SearchWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/MessageBox.h"
#include "sifton/LineMatcher.h"
#include "sifton/ReportText.h"
#include "sifton/Unicode.h"
#include "sifton/WildCmp.h"

namespace sifton {
namespace {

constexpr char16_t kMaskSeparator = u';';
constexpr char kPathSeparator = '/';
// An error message box of the expression search has an empty caption.
constexpr const char* kEmptyCaption = "";

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

unsigned char TypeOfMode(mode_t mode) {
    if (S_ISDIR(mode)) return DT_DIR;
    if (S_ISREG(mode)) return DT_REG;
    if (S_ISLNK(mode)) return DT_LNK;
    return DT_UNKNOWN;
}

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A sub-folder is opened without following a symbolic link; the folder the user named (no name
// of its own) may be one.
int OpenFolder(int folderFd, const char* name, const std::string& path) {
    if (folderFd >= 0) return ::openat(folderFd, name, kFolderFlags | O_NOFOLLOW);
    if (path.empty()) return -1;
    return ::open(path.c_str(), name ? kFolderFlags | O_NOFOLLOW : kFolderFlags);
}

// The entries of an open folder, in the order the system lists them.
bool ListFolder(int fd, std::vector<CSearchWalk::FolderEntry>& entries) {
    const int listing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (listing < 0) return false;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) entries.push_back({entry->d_name, entry->d_type});
    ::closedir(dir);
    return true;
}

// stat of an item, through its folder where that is open; follow decides on symbolic links.
bool StatItem(int folderFd, const char* name, const std::string& path, bool follow, struct stat& info) {
    if (folderFd >= 0) return ::fstatat(folderFd, name, &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    return (follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) == 0;
}

// The name without its extension, as the large-file question shows it.
std::u16string FileTitle(const std::u16string& name) {
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

}  // namespace

CSearchWalk::CSearchWalk(const SearchSettings& settings, CCallBackClass& receiver,
                         const std::atomic<bool>& stop, FileOpener opener)
    : m_settings(settings),
      m_receiver(receiver),
      m_stop(stop),
      m_openFile(std::move(opener)),
      m_reader(&stop) {
    if (settings.regularExpressions) {
        auto matcher = std::make_unique<CRegExpLineMatcher>(receiver, settings.caseSensitive, &stop);
        m_compileError = matcher->Compile(settings.findText);
        m_matcher = std::move(matcher);
    } else {
        m_matcher = std::make_unique<CTextLineMatcher>(receiver, settings.findText, settings.caseSensitive,
                                                       settings.wholeWords);
    }
}

CSearchWalk::~CSearchWalk() = default;

void CSearchWalk::Run() {
    try {
        m_receiver.OnText(HeaderText(m_settings).c_str());
        IterateFileExtensions();
    } catch (...) {
        // Out of memory or a failing receiver ends the walk; the totals still follow.
    }
    try {
        m_receiver.OnText(TotalsText(m_nTotalFound, m_nMatchingFiles, m_nFilesSearched).c_str());
    } catch (...) {
    }
}

int CSearchWalk::IterateFileExtensions() {
    const Item top{Utf16ToUtf8(m_settings.folder), m_settings.folder};
    const std::u16string& masks = m_settings.fileMasks;
    for (size_t begin = 0; begin <= masks.size();) {
        size_t end = masks.find(kMaskSeparator, begin);
        if (end == std::u16string::npos) end = masks.size();
        if (Stopped()) break;
        if (end > begin && IterateFiles(masks.substr(begin, end - begin), top, 0) == -1) return -1;
        begin = end + 1;
    }
    return 0;
}

CSearchWalk::Item CSearchWalk::Child(const Item& folder, int folderFd, const std::string& name) {
    Item child{folder.path, folder.text, folderFd, name.c_str()};
    if (child.path.empty() || child.path.back() != kPathSeparator) {
        child.path += kPathSeparator;
        child.text += static_cast<char16_t>(kPathSeparator);
    }
    child.path += name;
    child.text += Utf8ToUtf16(name);
    return child;
}

// The whole listing is read first; the folder stays open (up to a depth) so that its items are
// reached relative to it, not by walking the full path again for each.
int CSearchWalk::IterateFiles(const std::u16string& mask, const Item& folder, int depth) {
    FileDescriptor fd(OpenFolder(folder.folderFd, folder.name, folder.path));
    if (fd.Get() < 0) return 1;
    std::vector<FolderEntry> entries;
    if (!ListFolder(fd.Get(), entries)) return 1;
    if (depth >= MAX_OPEN_FOLDERS) fd.Close();
    for (const FolderEntry& entry : entries) {
        if (Stopped()) break;
        ++m_nFilesSearched;
        if (ProcessEntry(mask, folder, fd.Get(), entry, depth) == -1) return -1;
    }
    return 0;
}

int CSearchWalk::ProcessEntry(const std::u16string& mask, const Item& folder, int folderFd,
                              const FolderEntry& entry, int depth) {
    const std::string& name = entry.name;
    unsigned char type = entry.type;
    struct stat info {};
    if (type == DT_UNKNOWN) {
        const Item item = Child(folder, folderFd, name);
        if (StatItem(folderFd, name.c_str(), item.path, false, info)) type = TypeOfMode(info.st_mode);
    }
    if (type == DT_DIR) {
        // Dot folders are hidden folders (and "." and ".."); symbolic links to folders are not followed.
        if (!m_settings.subFolders || name[0] == '.') return 0;
        return IterateFiles(mask, Child(folder, folderFd, name), depth + 1) == -1 ? -1 : 0;
    }
    // FIFOs, devices and sockets are never opened.
    if (type != DT_REG && type != DT_LNK) return 0;
    const std::u16string nameText = Utf8ToUtf16(name);
    if (!WildCmp(mask, nameText)) return 0;
    const Item item = Child(folder, folderFd, name);
    if (type == DT_LNK &&
        (!StatItem(folderFd, name.c_str(), item.path, true, info) || !S_ISREG(info.st_mode)))
        return 0;
    return ProcessFile(item, nameText);
}

int CSearchWalk::ProcessFile(const Item& file, const std::u16string& name) {
    if (Stopped()) return 0;
    if (m_compileError) return ReportCompileError(file, name);
    FileDescriptor fd(m_openFile(file.folderFd, file.name, file.path.c_str()));
    if (fd.Get() < 0) {
        ReportUnopenable(file);
        ++m_nMatchingFiles;
        return 0;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        ++m_nMatchingFiles;
        return 0;
    }
    const int answer = AskAboutLargeFile(info.st_size, name);
    if (answer <= 0) return answer;
    m_matcher->BeginFile();
    if (!m_matcher->FindsNothing()) m_reader.Read(fd.Get(), info.st_size, file.text.c_str(), *m_matcher);
    m_nTotalFound += m_matcher->GetHitCount();
    ++m_nMatchingFiles;
    return 0;
}

// The expression does not compile: the error once for every selected file, nothing counted.
int CSearchWalk::ReportCompileError(const Item& file, const std::u16string& name) {
    struct stat info {};
    if (StatItem(file.folderFd, file.name, file.path, true, info)) {
        const int answer = AskAboutLargeFile(info.st_size, name);
        if (answer <= 0) return answer;
    }
    // Whoever stopped the search may be waiting for it to end: no question after that.
    if (Stopped()) return 0;
    platform::MessageBox(m_compileError, kEmptyCaption, platform::MB_OK);
    return 0;
}

void CSearchWalk::ReportUnopenable(const Item& file) {
    m_receiver.OnText(kCouldNotOpenText);
    m_receiver.OnText(file.text.c_str());
    m_receiver.OnText(kLineEnd);
}

int CSearchWalk::AskAboutLargeFile(int64_t size, const std::u16string& name) {
    if (size <= LARGE_FILE_PROMPT_BYTES) return 1;
    // Whoever stopped the search may be waiting for it to end: no question after that.
    if (Stopped()) return 0;
    // No caption of its own: the message-box seam gives it the program's.
    switch (
        platform::MessageBox(LargeFileQuestion(size, FileTitle(name)), nullptr, platform::MB_YESNOCANCEL)) {
        case platform::IDYES:
            return 1;
        case platform::IDNO:
            return 0;
        default:
            return -1;
    }
}

}  // namespace sifton
