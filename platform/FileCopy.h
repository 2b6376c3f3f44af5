#pragma once
// Checked file input and output shared by the save path and the recovery of interrupted saves.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

std::string FolderOf(const std::string& path);
std::string BaseOf(const std::string& path);

// Writes all of data at fd's position, over short writes and EINTR; false with *error set otherwise.
bool WriteAll(int fd, const char* data, std::size_t size, int* error);

// Reads exactly size bytes at offset; a source that ends first fails with ENODATA.
bool ReadExactly(int fd, char* out, std::size_t size, std::uint64_t offset, int* error);

// Appends length bytes of from at offset at to's position: inside the kernel where it can, else
// through a bounded buffer. Fails with ENODATA when the source ends before them.
bool CopyRange(int from, std::uint64_t offset, int to, std::uint64_t length, int* error);

// fsync, checked; a durable step of a save.
bool Sync(int fd, int* error);

// Makes the folder durable after a name in it changed. A folder that cannot be synced costs only
// the durability of that name.
void SyncFolder(const std::string& folder);

// The folder and its parents, made as needed with mode 0700 for the ones made.
bool MakeFolders(const std::string& folder, int* error);

}  // namespace platform
