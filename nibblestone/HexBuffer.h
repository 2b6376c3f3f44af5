#pragma once
// The data of one hex editor: a file opened for reading, the piece table over it, the cache of its
// blocks and the edit history. Offsets are 64-bit inside; the window's contract counts in 32 bits,
// so files and data stay below 4 GiB. Saving writes a temporary file beside the target and renames
// it over the target (or, where the save path must, writes into the target itself), then reads the
// new file; long runs still as the file had them are copied file to file, never through this process.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nibblestone/BlockCache.h"
#include "nibblestone/ByteSearch.h"
#include "nibblestone/ByteSource.h"
#include "nibblestone/EditHistory.h"
#include "nibblestone/PieceTable.h"

namespace platform {
class CAtomicSave;
}

namespace nibblestone {

class CHexBuffer {
public:
    // The data's length stays below this: offsets are 32-bit.
    static constexpr std::uint64_t kLengthLimit = std::uint64_t{1} << 32;
    static constexpr std::uint64_t kCarriedBytesLimit = std::uint64_t{64} << 20;

    // The cache's geometry; tests use small blocks to put block edges where they want them.
    explicit CHexBuffer(std::size_t blockSize = CBlockCache::kDefaultBlockSize,
                        std::size_t blockCount = CBlockCache::kDefaultBlockCount);
    ~CHexBuffer();
    CHexBuffer(const CHexBuffer&) = delete;
    CHexBuffer& operator=(const CHexBuffer&) = delete;

    // Opens a file for editing; on failure the buffer is unchanged and error says why.
    bool Open(const std::string& path, std::string& error);
    // No file: empty data, no history.
    void Clear();
    // Reads from another source (tests feed faulty ones); the data becomes its length bytes.
    void Attach(std::unique_ptr<IByteSource> source, std::uint64_t length);
    const std::string& Path() const { return m_path; }

    std::uint64_t Length() const { return m_table.Length(); }
    // Copies up to size bytes at offset; fewer where the data ends or the file no longer has them.
    std::size_t Read(std::uint64_t offset, std::uint8_t* out, std::size_t size);

    // Each edit is one undo step; false (and nothing changes) when it would reach the length limit
    // or lies outside the data.
    bool Insert(std::uint64_t offset, const std::uint8_t* data, std::size_t size);
    bool Erase(std::uint64_t offset, std::uint64_t length);
    // Removes removeLength bytes at offset and puts data there. With joinLast, a change of exactly
    // what the last edit put there is undone together with it.
    bool Replace(std::uint64_t offset, std::uint64_t removeLength, const std::uint8_t* data, std::size_t size,
                 bool joinLast = false);

    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    EditRange Undo() { return m_history.Undo(m_table); }
    EditRange Redo() { return m_history.Redo(m_table); }
    bool IsModified() const { return m_history.IsModified(); }

    // The first match at or after from, or the last one before before (searching up).
    std::optional<std::uint64_t> Find(const CBytePattern& pattern, std::uint64_t start, bool up);

    // Writes the data to path; on success the buffer reads the new file and keeps its history, so
    // that undo after a save brings back the bytes as they were (unless the history would have to
    // copy more than kCarriedBytesLimit bytes that only the replaced file held: it is then emptied).
    bool Save(const std::string& path, std::string& error);

    // What went wrong reading the file since it was opened; empty when nothing did.
    std::string ReadProblem() const;
    std::size_t CachedBytes() const { return m_cache.HeldBytes(); }
    std::size_t PieceCount() const { return m_table.PieceCount(); }
    std::size_t AddedBytes() const { return m_table.AddBufferSize(); }

private:
    enum class SaveStep { kDone, kReadFailed, kSourceEnded, kWriteFailed };

    std::size_t ReadOriginal(std::uint64_t offset, std::uint8_t* out, std::size_t size);
    bool WriteTo(const std::string& target, std::string& error);
    SaveStep WriteData(platform::CAtomicSave& save);
    SaveStep WriteRange(platform::CAtomicSave& save, std::uint64_t from, std::uint64_t to,
                        std::vector<std::uint8_t>& chunk);
    // Reads source as the data; with keepHistory the source holds the data as it is now (just saved)
    // and the history, already pointed at it, stays.
    void Adopt(std::unique_ptr<IByteSource> source, std::uint64_t length, std::string path,
               bool keepHistory = false);
    // The two halves of keeping the history across a save of the data as saved (its pieces).
    bool CopyWhatTheSaveDrops(const std::vector<Piece>& saved);
    void MoveHistoryOnto(const std::vector<Piece>& saved);
    std::optional<Piece> CopyOriginal(const Piece& piece);

    std::unique_ptr<IByteSource> m_source;
    CBlockCache m_cache;
    CPieceTable m_table;
    CEditHistory m_history;
    CPieceTable::OriginalReader m_reader;
    std::string m_path;
};

}  // namespace nibblestone
