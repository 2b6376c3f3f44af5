/*
 * Takes two paths through one whole comparison: each is resolved to a file, both files are read
 * into line lists that share a memory pool, the lines are matched into sections, and the listing
 * is written. A lock covers the run, and a second caller is turned away at once instead of
 * waiting. Failures along the way are collected in a status, while running out of memory is thrown
 * and becomes a status in the outer function.
 */
#include "duoscan/ComparePaths.h"

#include "duoscan/CompareSection.h"
#include "duoscan/EngineError.h"
#include "duoscan/FileLines.h"
#include "duoscan/FileScan.h"
#include "duoscan/LineMatcher.h"
#include "duoscan/ListingWriter.h"
#include "duoscan/MemoryPool.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <mutex>
#include <optional>

namespace duoscan {
namespace {

std::mutex& ComparisonLock() {
    static std::mutex lock;
    return lock;
}

std::string PathText(const char* path) {
    return path ? path : "";
}

std::optional<std::string> ResolveFile(const char* path) {
    std::optional<ScanRoot> root = ScanRootOf(path);
    return root ? FirstFile(*root) : std::nullopt;
}

constexpr mode_t kListingMode = 0600;

CompareStatus WriteEmptyListing(const char* outputPath, CompareStatus status) {
    if (!outputPath) return status;
    const int fd = open(outputPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, kListingMode);
    if (fd >= 0) close(fd);
    return status;
}

CompareStatus Compare(const char* leftPath, const char* rightPath, const char* outputPath) {
    CompareStatus status;
    // Declared before the line lists so that it is destroyed after them, since they hold a
    // reference to it.
    std::unique_ptr<MemoryPool> pool = MemoryPool::Create();
    if (!pool) throw EngineOutOfMemory{};
    const std::optional<std::string> leftFile = ResolveFile(leftPath);
    const std::optional<std::string> rightFile = ResolveFile(rightPath);
    // When neither path resolves, leftFile is empty and so the left path is the one reported.
    if (!leftFile || !rightFile)
        status = {COMPARE_NOT_FOUND, ENOENT, PathText(leftFile ? rightPath : leftPath)};

    LineList leftLines(*pool);
    LineList rightLines(*pool);
    CompareItem item;
    if (leftFile && rightFile) {
        for (auto [file, lines] : {std::pair{&*leftFile, &leftLines}, std::pair{&*rightFile, &rightLines}}) {
            const int error = ReadFileLines(*file, *lines);
            // The first failure is kept, so with two unreadable files the left one is named.
            if (error != 0 && status.result == COMPARE_OK) status = {COMPARE_READ_FAILED, error, *file};
        }
        item.left = &leftLines;
        item.right = &rightLines;
    }
    MatchLines(*pool, item);
    const int error = WriteListing(*item.listing, leftLines, rightLines, outputPath);
    // A write failure replaces an earlier status, because the listing is then of no use.
    if (error != 0) status = {COMPARE_WRITE_FAILED, error, PathText(outputPath)};
    return status;
}

}  // namespace

CompareStatus ComparePaths(const char* leftPath, const char* rightPath, const char* outputPath) {
    std::unique_lock lock(ComparisonLock(), std::try_to_lock);
    if (!lock.owns_lock()) return {COMPARE_BUSY, 0, {}};
    try {
        return Compare(leftPath, rightPath, outputPath);
    } catch (const EngineOutOfMemory&) {
        return WriteEmptyListing(outputPath, {COMPARE_OUT_OF_MEMORY, ENOMEM, {}});
    }
}

}  // namespace duoscan
