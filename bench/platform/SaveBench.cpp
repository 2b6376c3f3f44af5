// save_bench SIZE_MIB FOLDER: a hex-style save (runs copied from the file itself between a few
// written bytes) of a SIZE_MIB file, in place (the file hard-linked) and by rename, each in a child
// of its own; prints the time and the child's peak memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/AtomicSave.h"
#include "platform/SaveRecovery.h"

namespace {

// Fills one file with a fixed pattern and saves over it twice through the same path, first while a
// second hard link names it, then once that link is gone. HexSave rebuilds the content from short
// written pieces and runs copied from the old file. Measure runs it in a forked child, so one
// save's peak memory does not show up in the other's figure. The parent waits for each child, so
// the saves never overlap.
constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kRun = 64 * kMiB;

bool MakeFile(const std::string& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::string block(kMiB, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + i / 7);
    bool written = true;
    // Writes whole blocks, which gives the exact size because main passes a multiple of kMiB. A
    // short write counts as a failure.
    for (std::uint64_t done = 0; written && done < size; done += kMiB)
        written = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    // The close comes first in the condition so that it also runs after a failed write.
    return ::close(fd) == 0 && written;
}

bool HexSave(const std::string& path, std::uint64_t size, bool* inPlace) {
    // The source descriptor keeps reading the old content even when the path is later replaced by
    // a rename.
    const int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    platform::CAtomicSave save(path);
    bool saved = source >= 0 && save.Open();
    *inPlace = save.WritesInPlace();
    // For 100 MiB this makes two rounds, copying 64 and then 36 MiB, each after 12 written bytes,
    // so the saved file ends 24 bytes longer.
    for (std::uint64_t offset = 0; saved && offset < size; offset += kRun)
        saved =
            save.Write("edited bytes", 12) && save.CopyFrom(source, offset, std::min(kRun, size - offset));
    saved = saved && save.Commit();
    if (source >= 0) ::close(source);
    return saved;
}

void Measure(const std::string& path, std::uint64_t size) {
    const pid_t child = ::fork();
    if (child == 0) {
        const auto start = std::chrono::steady_clock::now();
        bool inPlace = false;
        const bool saved = HexSave(path, size, &inPlace);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("%-9s %6llu MiB  %8.3f s  peak %8.1f MB%s\n", inPlace ? "in place" : "rename",
                    static_cast<unsigned long long>(size / kMiB), seconds.count(), usage.ru_maxrss / 1024.0,
                    saved ? "" : "  FAILED");
        // _exit does not flush stdio buffers, so without this the child's line could be lost when
        // output goes to a pipe or file.
        std::fflush(stdout);
        ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_bench SIZE_MIB FOLDER\n");
        return 2;
    }
    const std::uint64_t size = std::strtoull(argv[1], nullptr, 10) * kMiB;
    const std::string folder = argv[2];
    const std::string path = folder + "/save-bench.bin";
    const std::string link = folder + "/save-bench-link.bin";
    // Set before the forks so that both children inherit the folder.
    platform::SetSaveJournalFolder(folder + "/journals");
    if (!MakeFile(path, size)) return 1;
    ::unlink(link.c_str());
    // link fails on an existing name, which is why a link left by an earlier run is removed first.
    if (::link(path.c_str(), link.c_str()) != 0) return 1;
    Measure(path, size);
    ::unlink(link.c_str());
    Measure(path, size);
    ::unlink(path.c_str());
    return 0;
}
