/*
 * Checks how a file is read piece by piece into a caller's buffer: where the pieces are cut, which
 * files are refused, and what happens when a file changes during reading. ReadAllChunks drives the
 * read loop for the cutting tests; the others call OpenRead and ReadChunk themselves to see single
 * results.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <vector>

#include "tests/text/TextTestSupport.h"
#include "text/core/ChunkFile.h"

namespace {

using texttest::TempFolder;

std::vector<std::string> ReadAllChunks(CChunkFile& file, size_t size = TEXT_CHUNK_SIZE) {
    // The extra byte holds the terminator that ReadChunk writes after the data. The '#' filling
    // makes a missing terminator show.
    std::vector<char> buffer(size + 1, '#');
    std::vector<std::string> chunks;
    CChunkFile::ReadResult result;
    while ((result = file.ReadChunk(buffer.data(), size)) == CChunkFile::READ_CHUNK) {
        EXPECT_EQ(buffer[file.GetChunkLength()], '\0');
        chunks.emplace_back(buffer.data(), file.GetChunkLength());
    }
    EXPECT_EQ(result, CChunkFile::READ_END);
    return chunks;
}

// With size 6, "ab cd ef" offers "ab cd "; the cut falls before the last space, giving "ab cd",
// and the next read starts with that space. In " abcdef" with size 4 the only separator comes
// first, where a cut would give an empty chunk, so all four bytes are returned.
TEST(ChunkFile, CutsEightBitTextBeforeItsLastSeparator) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t size;
        std::vector<std::string> chunks;
    } cases[] = {
        {"nine bytes", "xyz abc\r\n", 16, {"xyz abc\r", "\n"}},
        {"one byte", "A", 16, {"A"}},
        {"separator only first", " abcdef", 4, {" abc", "def"}},
        {"cut at space", "ab cd ef", 6, {"ab cd", " ef"}},
        {"no separator",
         std::string(TEXT_CHUNK_SIZE, 'x') + "y",
         TEXT_CHUNK_SIZE,
         {std::string(TEXT_CHUNK_SIZE, 'x'), "y"}},
        // Without a separator a chunk does not end inside a UTF-8 character.
        {"unfinished character", "abc\xE2\x82\xAC", 5, {"abc", "\xE2\x82\xAC"}},
        {"finished character", "ab\xE2\x82\xAC", 5, {"ab\xE2\x82\xAC"}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        CChunkFile file;
        ASSERT_TRUE(file.OpenRead(folder.Write("f", c.bytes).toUtf8().constData())) << c.name;
        EXPECT_EQ(file.GetSize(), static_cast<int64_t>(c.bytes.size()));
        EXPECT_EQ(ReadAllChunks(file, c.size), c.chunks) << c.name;
    }
}

TEST(ChunkFile, ReadsUtf16InWholeUnitsWithoutCuttingAtSeparators) {
    TempFolder folder;
    // The explicit length 6 keeps the embedded zero bytes. Size 5 holds only two whole units, so 4
    // bytes come first. An eight-bit cut before the 0x20 at index 1 would split a unit.
    std::string bytes = std::string("\x00\x20\x00\x41\x00\x0A", 6) + "\x00";
    CChunkFile file;
    ASSERT_TRUE(file.OpenRead(folder.Write("f", bytes).toUtf8().constData(), ENCODING_UTF16BE));
    EXPECT_EQ(ReadAllChunks(file, 5), (std::vector<std::string>{bytes.substr(0, 4), bytes.substr(4)}));
}

TEST(ChunkFile, RefusesWhatIsNotARegularFile) {
    TempFolder folder;
    QString fifo = folder.Path("fifo");
    // Nobody opens the writing end, so a plain blocking open for reading would hang here instead
    // of failing.
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    struct Case {
        QString path;
        CChunkFile::OpenError error;
    } cases[] = {
        {fifo, CChunkFile::OpenError::NotRegularFile},
        {folder.path(), CChunkFile::OpenError::NotRegularFile},
        {folder.Path("missing"), CChunkFile::OpenError::CannotOpen},
    };
    for (const Case& c : cases) {
        CChunkFile file;
        EXPECT_FALSE(file.OpenRead(c.path.toUtf8().constData()));
        EXPECT_EQ(file.GetOpenError(), c.error);
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(ChunkFile, AFileThatShrinksWhileReadFails) {
    TempFolder folder;
    QString path = folder.Write("f", std::string(3 * 1000, 'a'));
    CChunkFile file;
    ASSERT_TRUE(file.OpenRead(path.toUtf8().constData()));
    std::vector<char> buffer(1001);
    ASSERT_EQ(file.ReadChunk(buffer.data(), 1000), CChunkFile::READ_CHUNK);
    ASSERT_EQ(::truncate(path.toUtf8().constData(), 1500), 0);
    ASSERT_EQ(file.ReadChunk(buffer.data(), 1000), CChunkFile::READ_CHUNK);
    EXPECT_EQ(file.GetChunkLength(), 500u);
    // Reading stops at 1500 bytes although the file had 3000 when opened. That must count as an
    // error, not as READ_END, or a caller would take half a text for the whole.
    EXPECT_EQ(file.ReadChunk(buffer.data(), 1000), CChunkFile::READ_ERROR);
}

TEST(ChunkFile, ReadOnlyMeansThisUserMayNotWrite) {
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().toUtf8().constData(), 0755), 0);
    QString writable = folder.Write("writable", "x");
    QString locked = folder.Write("locked", "x");
    ASSERT_EQ(::chmod(writable.toUtf8().constData(), 0666), 0);
    ASSERT_EQ(::chmod(locked.toUtf8().constData(), 0444), 0);
    // Root may write whatever the mode bits say, so the check needs an ordinary user. The files
    // and modes are set up before the switch, and 0755 on the folder lets that user reach them.
    texttest::ScopedUnprivileged user;
    CChunkFile file;
    ASSERT_TRUE(file.OpenRead(writable.toUtf8().constData()));
    EXPECT_FALSE(file.IsReadOnly());
    // The same object is opened again without a close in between, so the answer must come from the
    // new file and not from the previous one.
    ASSERT_TRUE(file.OpenRead(locked.toUtf8().constData()));
    EXPECT_TRUE(file.IsReadOnly());
}

}  // namespace
