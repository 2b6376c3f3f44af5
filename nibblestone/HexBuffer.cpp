#include "nibblestone/HexBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/AtomicSave.h"
#include "platform/ErrorText.h"

namespace nibblestone {
namespace {

// Bytes written to the temporary file at a time.
constexpr std::size_t kSaveChunk = 8 * 1024 * 1024;
// Runs of the original at least this long are copied file to file by the kernel; shorter ones go
// through the chunk with the edited bytes around them, so scattered edits cost no call per piece.
constexpr std::uint64_t kKernelCopyMin = 64 * 1024;

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string ShrankText(const std::string& path) {
    return Quoted(path) +
           " has become shorter since it was opened: bytes past its new end can no longer be read.";
}

// snprintf, not std::to_string: the latter's digit table is a unique symbol that would keep the
// loaded library from unloading.
std::string Decimal(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
    return text;
}

// A run of the replaced file and where the saved file holds it.
struct MovedRun {
    std::uint64_t from = 0;  // in the replaced file
    std::uint64_t length = 0;
    std::uint64_t to = 0;  // in the saved file
};

// The runs of the replaced file that the saved data holds, in the order of the replaced file.
std::vector<MovedRun> MovedRuns(const std::vector<Piece>& saved) {
    std::vector<MovedRun> runs;
    std::uint64_t position = 0;
    for (const Piece& piece : saved) {
        if (piece.source == Piece::Original) runs.push_back({piece.offset, piece.length, position});
        position += piece.length;
    }
    std::sort(runs.begin(), runs.end(), [](const MovedRun& a, const MovedRun& b) { return a.from < b.from; });
    return runs;
}

// Cuts a piece of the replaced file into its parts, in order, each handed on with the piece of the
// saved file that holds the same bytes, or with none where the saved file does not hold them.
template <typename Emit>
void SplitByRuns(const Piece& piece, const std::vector<MovedRun>& runs, Emit emit) {
    const std::uint64_t end = piece.offset + piece.length;
    for (std::uint64_t position = piece.offset; position < end;) {
        const auto next =
            std::upper_bound(runs.begin(), runs.end(), position,
                             [](std::uint64_t at, const MovedRun& run) { return at < run.from; });
        if (next != runs.begin() && position < std::prev(next)->from + std::prev(next)->length) {
            const MovedRun& run = *std::prev(next);
            const std::uint64_t stop = std::min(end, run.from + run.length);
            const Piece moved{run.to + (position - run.from), stop - position, Piece::Original};
            emit(Piece{position, stop - position, Piece::Original}, &moved);
            position = stop;
            continue;
        }
        const std::uint64_t stop = next == runs.end() ? end : std::min(end, next->from);
        emit(Piece{position, stop - position, Piece::Original}, nullptr);
        position = stop;
    }
}

// Replaces each piece of the replaced file in every step by what part makes of each of its parts.
template <typename Part>
void ChangeFilePieces(CEditHistory& history, const std::vector<MovedRun>& runs, Part part) {
    history.ChangePieces([&](std::vector<Piece>& pieces) {
        std::vector<Piece> changed;
        for (const Piece& piece : pieces) {
            if (piece.source != Piece::Original) {
                changed.push_back(piece);
                continue;
            }
            SplitByRuns(piece, runs, [&](const Piece& before, const Piece* after) {
                changed.push_back(part(before, after));
            });
        }
        pieces = std::move(changed);
    });
}

// Bytes of the replaced file that the history refers to and the saved file will not hold.
std::uint64_t DroppedBytes(CEditHistory& history, const std::vector<MovedRun>& runs) {
    std::uint64_t dropped = 0;
    history.ChangePieces([&](const std::vector<Piece>& pieces) {
        for (const Piece& piece : pieces) {
            if (piece.source != Piece::Original) continue;
            SplitByRuns(piece, runs, [&](const Piece& before, const Piece* after) {
                dropped += after ? 0 : before.length;
            });
        }
    });
    return dropped;
}

}  // namespace

CHexBuffer::CHexBuffer(std::size_t blockSize, std::size_t blockCount) : m_cache(blockSize, blockCount) {
    m_reader = [this](std::uint64_t offset, std::uint8_t* out, std::size_t size) {
        return ReadOriginal(offset, out, size);
    };
}

CHexBuffer::~CHexBuffer() = default;

void CHexBuffer::Adopt(std::unique_ptr<IByteSource> source, std::uint64_t length, std::string path,
                       bool keepHistory) {
    m_source = std::move(source);
    m_cache.SetSource(m_source.get());
    if (keepHistory) {
        m_table.Rebase(length);
        m_history.SetSavePoint();
    } else {
        m_table.Reset(length);
        m_history.Clear();
    }
    m_path = std::move(path);
}

bool CHexBuffer::Open(const std::string& path, std::string& error) {
    auto file = std::make_unique<CFileByteSource>();
    switch (file->Open(path, kLengthLimit)) {
        case CFileByteSource::OpenStatus::Ok:
            break;
        case CFileByteSource::OpenStatus::NotRegularFile:
            error = Quoted(path) + " is not a regular file and cannot be opened as hex.";
            return false;
        case CFileByteSource::OpenStatus::TooLarge:
            error = Quoted(path) + " is too large for the hex editor (" + Decimal(file->Length()) +
                    " bytes): it opens files smaller than 4 GB (4294967296 bytes).";
            return false;
        case CFileByteSource::OpenStatus::OpenFailed:
            error = "Cannot open " + Quoted(path) + ": " + platform::ErrorText(file->OpenError()) + ".";
            return false;
    }
    const std::uint64_t length = file->Length();
    Adopt(std::move(file), length, path);
    return true;
}

void CHexBuffer::Clear() {
    Adopt(nullptr, 0, {});
}

void CHexBuffer::Attach(std::unique_ptr<IByteSource> source, std::uint64_t length) {
    Adopt(std::move(source), length, {});
}

std::size_t CHexBuffer::ReadOriginal(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    return m_cache.Read(offset, out, size);
}

std::size_t CHexBuffer::Read(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    return m_table.Read(offset, out, size, m_reader);
}

bool CHexBuffer::Insert(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    return Replace(offset, 0, data, size);
}

bool CHexBuffer::Erase(std::uint64_t offset, std::uint64_t length) {
    return Replace(offset, length, nullptr, 0);
}

bool CHexBuffer::Replace(std::uint64_t offset, std::uint64_t removeLength, const std::uint8_t* data,
                         std::size_t size, bool joinLast) {
    const std::uint64_t length = Length();
    if (offset > length || removeLength > length - offset) return false;
    if (length - removeLength + size >= kLengthLimit) return false;
    if (removeLength == 0 && size == 0) return false;
    CEditHistory::Step step;
    step.offset = offset;
    step.removed = m_table.PiecesIn(offset, removeLength);
    if (size > 0) step.inserted.push_back(m_table.AddBytes(data, size));
    m_table.Erase(offset, removeLength);
    m_table.InsertPieces(offset, step.inserted);
    if (joinLast && m_history.CanJoin(offset, removeLength))
        m_history.JoinLast(std::move(step.inserted));
    else
        m_history.Record(std::move(step));
    return true;
}

std::optional<std::uint64_t> CHexBuffer::Find(const CBytePattern& pattern, std::uint64_t start, bool up) {
    const ByteReader reader = [this](std::uint64_t offset, std::uint8_t* out, std::size_t size) {
        return Read(offset, out, size);
    };
    const StreamSearch data{Length()};
    return up ? FindBackward(pattern, reader, data, start) : FindForward(pattern, reader, data, start);
}

std::string CHexBuffer::ReadProblem() const {
    if (m_cache.ReadError() != 0)
        return "Reading " + Quoted(m_path) + " failed: " + platform::ErrorText(m_cache.ReadError()) + ".";
    if (m_cache.HadShortRead()) return ShrankText(m_path);
    return {};
}

CHexBuffer::SaveStep CHexBuffer::WriteRange(platform::CAtomicSave& save, std::uint64_t from, std::uint64_t to,
                                            std::vector<std::uint8_t>& chunk) {
    if (from < to && chunk.empty()) chunk.resize(kSaveChunk);
    for (std::uint64_t offset = from; offset < to;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), to - offset));
        const std::size_t got = Read(offset, chunk.data(), want);
        if (got < want) return SaveStep::kReadFailed;
        if (!save.Write(chunk.data(), got)) return SaveStep::kWriteFailed;
        offset += got;
    }
    return SaveStep::kDone;
}

// Long runs of the original go file to file; everything between them through the chunk. Written in
// place, the target may be the very file the pieces read, already overwritten where a run lay: every
// run of it then goes through the save, which reads the target's old bytes from its journal.
CHexBuffer::SaveStep CHexBuffer::WriteData(platform::CAtomicSave& save) {
    std::vector<std::uint8_t> chunk;
    const int fd = m_source ? m_source->FileDescriptor() : -1;
    const std::uint64_t copyMin = save.WritesInPlace() ? 0 : kKernelCopyMin;
    std::uint64_t written = 0;
    std::uint64_t position = 0;
    for (const Piece& piece : fd >= 0 ? m_table.PiecesIn(0, Length()) : std::vector<Piece>{}) {
        if (piece.source == Piece::Original && piece.length >= copyMin) {
            const SaveStep before = WriteRange(save, written, position, chunk);
            if (before != SaveStep::kDone) return before;
            if (!save.CopyFrom(fd, piece.offset, piece.length))
                return save.Error() == ENODATA ? SaveStep::kSourceEnded : SaveStep::kWriteFailed;
            written = position + piece.length;
        }
        position += piece.length;
    }
    return WriteRange(save, written, Length(), chunk);
}

bool CHexBuffer::WriteTo(const std::string& target, std::string& error) {
    platform::CAtomicSave save(target);
    const SaveStep step = save.Open() ? WriteData(save) : SaveStep::kWriteFailed;
    if (step == SaveStep::kDone && save.Commit()) return true;
    save.Abort();
    if (step == SaveStep::kReadFailed || step == SaveStep::kSourceEnded) {
        error = (step == SaveStep::kReadFailed ? ReadProblem() : ShrankText(m_path)) + " Nothing was saved.";
        return false;
    }
    error = "Saving " + Quoted(target) + " failed: " + save.ErrorText() + ". The file was left as it was.";
    return false;
}

std::optional<Piece> CHexBuffer::CopyOriginal(const Piece& piece) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(piece.length));
    if (ReadOriginal(piece.offset, bytes.data(), bytes.size()) < bytes.size()) return std::nullopt;
    return m_table.AddBytes(bytes.data(), bytes.size());
}

// Before the write, since a save in place overwrites the very file the source reads: the bytes the
// history needs and the saved file will not hold are copied into the add buffer. No step's bytes
// change, so a save that then fails leaves a history that still works. False when that would copy
// too much or a read fails (the history is then emptied once the save is done).
bool CHexBuffer::CopyWhatTheSaveDrops(const std::vector<Piece>& saved) {
    const std::vector<MovedRun> runs = MovedRuns(saved);
    if (DroppedBytes(m_history, runs) > kCarriedBytesLimit) return false;
    bool complete = true;
    ChangeFilePieces(m_history, runs, [&](const Piece& before, const Piece* after) {
        if (after) return before;
        const std::optional<Piece> copy = CopyOriginal(before);
        complete = complete && copy.has_value();
        return copy ? *copy : before;
    });
    return complete;
}

// After the write: what the history still reads from the replaced file, the saved file holds.
void CHexBuffer::MoveHistoryOnto(const std::vector<Piece>& saved) {
    ChangeFilePieces(m_history, MovedRuns(saved),
                     [](const Piece& before, const Piece* after) { return after ? *after : before; });
}

// The save path follows a symbolic link to its file and refuses a file the user may not write.
// The edit history outlives the save, as the data's history, not the file's.
bool CHexBuffer::Save(const std::string& path, std::string& error) {
    const std::vector<Piece> saved = m_table.PiecesIn(0, Length());
    const bool historyReady = CopyWhatTheSaveDrops(saved);
    if (!WriteTo(path, error)) return false;
    auto file = std::make_unique<CFileByteSource>();
    if (file->Open(path, kLengthLimit) != CFileByteSource::OpenStatus::Ok) {
        // The bytes are on disk; the old pieces stay readable through the file still open.
        m_history.SetSavePoint();
        return true;
    }
    const std::uint64_t length = file->Length();
    const bool keepHistory = historyReady && length == Length();
    if (keepHistory) MoveHistoryOnto(saved);
    Adopt(std::move(file), length, path, keepHistory);
    return true;
}

}  // namespace nibblestone
