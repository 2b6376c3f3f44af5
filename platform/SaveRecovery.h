#pragma once
// Where saves in place keep the old bytes they write over, and their recovery after a crash.
#include <string>
#include <vector>

namespace platform {

// The program's own folder for journals (absolute, bytes). Until it is set, it is
// $XDG_DATA_HOME/Mirelight/Scrivora/saves (XDG_DATA_HOME defaulting to ~/.local/share).
void SetSaveJournalFolder(std::string folder);
std::string SaveJournalFolder();

// Why old bytes were kept aside rather than put back.
enum class KeptBecause { kChanged, kGone, kNotWritten, kUnreadable };

struct SRecoveredSave {
    std::string target;  // the file whose save was interrupted (empty when its journal is unreadable)
    bool restored;       // its old bytes are back
    std::string keptAt;  // when not: the file that holds them
    KeptBecause why = KeptBecause::kChanged;
    int error = 0;  // kNotWritten: errno of the failed attempt
};

// Sets the journal folder and puts back the old bytes of every save in place that a crash
// interrupted (one listing of the folder when there is nothing to do). Journals a running save
// holds are left to it.
std::vector<SRecoveredSave> RecoverInterruptedSaves(const std::string& journalFolder);

// Tells the user, in one message box, which files had their old bytes put back or kept aside.
void ReportRecoveredSaves(const std::vector<SRecoveredSave>& recovered);

}  // namespace platform
