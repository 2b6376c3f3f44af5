/*
 * Settles at start-up the in-place saves that a crash cut short, and tells the user how each
 * ended. RecoverInterruptedSaves lists the journal folder, takes journals there directly and
 * others through their pointer files, and lets CSaveJournal::Recover do the work on each. The
 * outcomes gather in a vector that ReportRecoveredSaves turns into one message. The folder's path
 * is shared, under a mutex, with running saves, which ask for it through SaveJournalFolder.
 */
#include "platform/SaveRecovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/ErrorText.h"
#include "platform/MessageBox.h"
#include "platform/SaveJournal.h"
#include "platform/SaveTemporary.h"

namespace platform {

namespace {

constexpr std::size_t kMaxPointer = 64 * 1024;
constexpr char kInterrupted[] = "The program ended while saving files in place:";
constexpr char kRestored[] = ": the old content was put back.";
constexpr char kKept[] = ": the file changed meanwhile, so the old content was not put back; it is kept in ";
constexpr char kGone[] = ": the file is gone, so the old content was not put back; it is kept in ";
constexpr char kNotWritten[] = ": the old content could not be put back (";
constexpr char kNotWrittenEnd[] = "); it is kept in ";
constexpr char kUnreadable[] =
    "A save's journal could not be read, so nothing was put back; it is kept as it was in ";

// Built on first use, so it is ready even for a caller that runs during static initialisation.
std::mutex& FolderMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& Folder() {
    static std::string folder;
    return folder;
}

std::string DefaultFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset, since the folder must not depend on the working
    // directory.
    std::string base = data && data[0] == '/' ? data : std::string();
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
    return base + "/Mirelight/Scrivora/saves";
}

bool EndsWith(const std::string& name, const std::string& end) {
    // The name must be longer than the ending: a file called just ".journal" does not match.
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// The journal path a pointer names; empty while a running save holds the pointer or it is gone.
std::string ReadPointer(const std::string& path, bool* busy) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::string journal;
    // A save holds this lock while it runs, so a refusal means busy, and LOCK_NB keeps start-up
    // from waiting for it. Once locked, a link count of 0 shows that the pointer was removed after
    // the open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *busy = true;
    } else if (::fstat(fd, &st) == 0 && st.st_nlink > 0 &&
               static_cast<std::size_t>(st.st_size) <= kMaxPointer) {
        journal.resize(static_cast<std::size_t>(st.st_size));
        const ssize_t got = ::pread(fd, journal.data(), journal.size(), 0);
        journal.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(fd);
    return journal;
}

// Sets *busy but does not clear it; the caller starts each name with false.
void Recover(const std::string& journal, std::vector<SRecoveredSave>* recovered, bool* busy) {
    SRecoveredSave save{{}, false, {}};
    switch (CSaveJournal::Recover(journal, &save)) {
        case CSaveJournal::Recovery::kNone:
            return;
        case CSaveJournal::Recovery::kBusy:
        case CSaveJournal::Recovery::kUnreachable:
            // Its pointer stays, for the start after the save ends or the journal is in reach.
            *busy = true;
            return;
        case CSaveJournal::Recovery::kRestored:
            save.restored = true;
            break;
        case CSaveJournal::Recovery::kKept:
            // restored stays false; why and keptAt were filled in by CSaveJournal::Recover.
            break;
    }
    recovered->push_back(std::move(save));
}

std::string ReportLine(const SRecoveredSave& save) {
    if (save.restored) return save.target + kRestored;
    switch (save.why) {
        case KeptBecause::kChanged:
            // Leaves the switch for the return at the end.
            break;
        case KeptBecause::kGone:
            return save.target + kGone + save.keptAt + ".";
        case KeptBecause::kNotWritten:
            return save.target + kNotWritten + ErrorText(save.error) + kNotWrittenEnd + save.keptAt + ".";
        case KeptBecause::kUnreadable:
            // Names no target, because the path could not be read from the journal.
            return kUnreadable + save.keptAt + ".";
    }
    return save.target + kKept + save.keptAt + ".";
}

}  // namespace

void SetSaveJournalFolder(std::string folder) {
    const std::lock_guard lock(FolderMutex());
    Folder() = std::move(folder);
}

std::string SaveJournalFolder() {
    const std::lock_guard lock(FolderMutex());
    // Returned by value, so the caller's copy stays valid after the lock is released.
    return Folder().empty() ? DefaultFolder() : Folder();
}

std::vector<SRecoveredSave> RecoverInterruptedSaves(const std::string& journalFolder) {
    // Comes before the listing, so later saves use this folder even if it cannot be opened now.
    SetSaveJournalFolder(journalFolder);
    std::vector<SRecoveredSave> recovered;
    DIR* dir = ::opendir(journalFolder.c_str());
    if (!dir) return recovered;
    // All names are collected first, because recovery renames and unlinks entries, and readdir
    // does not define whether it shows such changes.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    // Old bytes kept aside as "save.Ab3dE9.journal.kept" match neither ending, so a later start
    // does not write them over the target.
    for (const std::string& name : names) {
        const std::string path = journalFolder + "/" + name;
        bool busy = false;
        if (EndsWith(name, ".journal")) {
            Recover(path, &recovered, &busy);
        } else if (EndsWith(name, ".pointer")) {
            // Empty with busy set means a running save owns the pointer, so it must stay.
            const std::string journal = ReadPointer(path, &busy);
            if (!journal.empty()) Recover(journal, &recovered, &busy);
            // A pointer without its journal is a save that ended, or one that never began writing.
            if (!busy) ::unlink(path.c_str());
        }
    }
    // Takes only "save." plus six letters, so journals and pointers, whose names are longer, are
    // not touched.
    RemoveStaleTemporaries(journalFolder + "/save.");
    return recovered;
}

void ReportRecoveredSaves(const std::vector<SRecoveredSave>& recovered) {
    if (recovered.empty()) return;
    std::string text = kInterrupted;
    for (const SRecoveredSave& save : recovered) text += "\n" + ReportLine(save);
    MessageBox(text, nullptr, MB_OK | MB_ICONWARNING);
}

}  // namespace platform
