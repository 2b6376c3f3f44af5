#pragma once
// Points the save journals at a fresh folder for the scope, so no test writes the user's data folder.
#include <unistd.h>

#include <string>

#include "platform/SaveRecovery.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

class ScopedJournalFolder {
public:
    // owner: the user who saves (the folder is given to them where the test runs as root).
    explicit ScopedJournalFolder(uid_t owner = ::geteuid()) : m_path(m_root.Path("journals")) {
        m_root.MakeFolder("journals");
        if (owner != ::geteuid()) (void)::chown(m_path.c_str(), owner, static_cast<gid_t>(-1));
        platform::SetSaveJournalFolder(m_path);
    }
    ~ScopedJournalFolder() { platform::SetSaveJournalFolder({}); }
    ScopedJournalFolder(const ScopedJournalFolder&) = delete;
    ScopedJournalFolder& operator=(const ScopedJournalFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    TempFolder m_root;
    std::string m_path;
};

}  // namespace testsupport
