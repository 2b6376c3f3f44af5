#pragma once
// The one way the program opens a file it reads by name. No Qt in it: Qt-free libraries read through
// it too.
#include <cstdint>
#include <string>

namespace platform {

// What opening a file for reading gave: a descriptor, or why there is none.
struct RegularFile {
    int fd = -1;              // close-on-exec; the caller closes it
    int error = 0;            // errno of a failed open, or of the fstat
    bool notRegular = false;  // opened, but a folder, FIFO, device or socket: not read, fd is -1
    std::int64_t size = 0;
    bool ok() const { return fd >= 0; }
};

// Opens path (bytes, not necessarily UTF-8) for reading without waiting on a FIFO's writer or a
// device, then checks with fstat that what was opened is a regular file; nothing swapped in between
// is read. folderFd, when given, is the folder a relative path is taken from.
RegularFile OpenRegularFile(const char* path, int folderFd = -1);

// The whole of a regular file. False with *errorText (the errno's text, or "not a regular file").
bool ReadRegularFile(const std::string& path, std::string* bytes, std::string* errorText = nullptr);

// The text for an open that failed.
std::string RegularFileErrorText(const RegularFile& file);

}  // namespace platform
