#pragma once
// The file a save writes before it takes the target's place (or before it keeps the target's old
// bytes, for a save in place).
#include <string>

namespace platform {

// Where the file system allows, the file has no name until it is linked (O_TMPFILE), so a crash
// leaves nothing behind; elsewhere it is named prefix + six letters at once. It is locked (flock)
// for as long as it is open, so that another save's clean-up leaves it alone.
class CSaveTemporary {
public:
    explicit CSaveTemporary(std::string prefix) : m_prefix(std::move(prefix)) {}
    ~CSaveTemporary() { Discard(); }
    CSaveTemporary(const CSaveTemporary&) = delete;
    CSaveTemporary& operator=(const CSaveTemporary&) = delete;

    // access is O_WRONLY or O_RDWR; the file is made with mode (0666 by default) narrowed by the umask.
    bool Create(int access, int* error, unsigned mode = 0666);
    int Fd() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Gives a file without a name the name prefix + six letters; a named file keeps its name.
    bool Link(int* error);
    // Gives the file exactly this name (where it had one, by renaming it).
    bool LinkAs(const std::string& name, int* error);
    const std::string& Name() const { return m_name; }
    // The name now belongs to another file (it was renamed over the target): Discard leaves it.
    void ForgetName() { m_name.clear(); }
    bool Close(int* error);  // closes (checked); the name stays
    void Discard();          // closes and removes the name, if any

private:
    std::string m_prefix;
    std::string m_name;
    int m_fd = -1;
};

// The start of the names of a target's temporaries: "." + its name + ".scrivora~" beside it.
std::string TemporaryPrefix(const std::string& target);

// prefix + six random letters.
std::string NewTemporaryName(const std::string& prefix);

// Removes this program's temporaries named prefix + six letters that a crash left: files of this
// user with one link, untouched for a minute and locked by no save. Names of any other form stay.
void RemoveStaleTemporaries(const std::string& prefix);

}  // namespace platform
