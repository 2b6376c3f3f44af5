/*
 * Loads files from a temporary folder into an editor and saves them again, comparing bytes on
 * disk, editor text and reported status. Small generators build a text for a given encoding and
 * line end, and one test runs them through every combination, passing the mark that the load
 * reports on to the save. The other tests put a known text into the editor first, then make a load
 * or save fail, or set up permissions and links, and check what is left. Both suites use the same
 * fixture, since TextSave is an alias of TextRoundTrip.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <functional>

#include "codec/EncodingDetector.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/ScopedJournalFolder.h"
#include "tests/text/TextTestSupport.h"
#include "text/core/ChunkFile.h"
#include "text/core/MFCScintilla.h"
#include "text/core/TextFileLoader.h"
#include "text/core/TextFileWriter.h"

namespace {

using testsupport::ReadFileBytes;
using texttest::EncodeAs;
using texttest::EncodingVariant;
using texttest::FileBytes;
using texttest::MarkOf;
using texttest::TempFolder;

// Takes four bytes in UTF-8 and a surrogate pair in UTF-16, so it covers characters that are more
// than one code unit in either.
constexpr char32_t kGrin = 0x1F600;

const std::pair<const char*, std::u32string> kLineEnds[] = {{"Lf", U"\n"}, {"CrLf", U"\r\n"}, {"Cr", U"\r"}};

bool IsUtf16(int encoding) {
    return encoding == ENCODING_UTF16LE || encoding == ENCODING_UTF16BE;
}

// A file's text; a UTF-16 file may end in a lone byte after it.
struct Sample {
    std::u32string text;
    // Kept apart from the text because half a UTF-16 unit is no character; the test appends a raw
    // byte after encoding.
    bool loneByte = false;
};

// Short lines up to the given file size; an odd size in UTF-16 ends in a lone byte.
Sample OfSize(const EncodingVariant& v, const std::u32string& eol, size_t size) {
    Sample sample;
    // The size counts the mark, so the text gets only what the mark leaves.
    size_t bytes = MarkOf(v).size();
    const std::u32string line = U"line of text" + eol;
    const size_t lineBytes = EncodeAs(line, v.encoding).size();
    const size_t unitBytes = IsUtf16(v.encoding) ? 2 : 1;
    for (; bytes + lineBytes <= size; bytes += lineBytes) sample.text += line;
    // Fills the rest with single units. With a size of mark plus one, a one-byte encoding gets one
    // "x"; UTF-16 has no room for a two-byte unit, so the text stays empty and loneByte is set
    // below.
    for (; bytes + unitBytes <= size; bytes += unitBytes) sample.text += U"x";
    sample.loneByte = bytes < size;
    return sample;
}

Sample SeveralChunks(const EncodingVariant&, const std::u32string& eol) {
    Sample sample;
    // With "\n" a line is 20 bytes in UTF-8 and 30 in UTF-16, which gives 600,000 and 900,000
    // bytes.
    for (int i = 0; i < 30000; ++i)
        sample.text += U"caf\u00E9 \u20AC " + std::u32string(1, kGrin) + U" line" + eol;
    return sample;
}

Sample LongLine(const EncodingVariant&, const std::u32string& eol) {
    Sample sample{U"first" + eol};
    // The middle line alone takes 630,000 bytes in UTF-8 and 840,000 in UTF-16, with short lines
    // before and after it.
    for (int i = 0; i < 70000; ++i) sample.text += U"abcd\u00E9\u20AC";
    sample.text += eol + U"last" + eol;
    return sample;
}

// Characters above U+FFFF at every alignment around the chunk edges, with no separator near them.
Sample WideCharactersAtChunkEdges(const EncodingVariant&, const std::u32string& eol) {
    Sample sample;
    // One wide character and two narrow ones, 50,000 times: six bytes a group in UTF-8, eight in
    // UTF-16.
    for (int i = 0; i < 150000; ++i) sample.text += (i % 3 == 0) ? kGrin : U'a';
    sample.text += eol;
    return sample;
}

struct Content {
    const char* name;
    std::function<Sample(const EncodingVariant&, const std::u32string&)> make;
};

// Functions rather than ready texts, because the byte count of a text depends on the variant's
// mark and unit size and on the line end.
const Content kContents[] = {
    {"Empty", [](const EncodingVariant&, const std::u32string&) { return Sample{}; }},
    {"OneByte", [](const EncodingVariant& v,
                   const std::u32string& eol) { return OfSize(v, eol, MarkOf(v).size() + 1); }},
    {"ChunkSize",
     [](const EncodingVariant& v, const std::u32string& eol) { return OfSize(v, eol, TEXT_CHUNK_SIZE); }},
    {"ChunkSizePlusOne",
     [](const EncodingVariant& v, const std::u32string& eol) { return OfSize(v, eol, TEXT_CHUNK_SIZE + 1); }},
    {"SeveralChunks", SeveralChunks},
    {"LineLongerThanAChunk", LongLine},
    {"WideCharactersAtChunkEdges", WideCharactersAtChunkEdges},
};

// The editor is prepared once per test, not per load, so a test that loads in a loop also checks
// that a load clears what the previous one left.
class TextRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { m_editor.PrepareEditor(); }
    std::string EditorText() const {
        auto length = m_editor.GetLength();
        return std::string(m_editor.GetRangePointer(0, length), static_cast<size_t>(length));
    }
    CMFCScintilla m_editor;
    TempFolder m_folder;
};

// Load and save without a change give back the same bytes, whatever the encoding, mark, size and line
// ends; the encoding is chosen by hand, so its mark is expected whether the file has one or not.
TEST_F(TextRoundTrip, SavingAnUnchangedFileGivesBackItsBytes) {
    for (const EncodingVariant& variant : texttest::kEncodingVariants) {
        for (const auto& [eolName, eol] : kLineEnds) {
            for (const Content& content : kContents) {
                SCOPED_TRACE(std::string(variant.name) + " " + eolName + " " + content.name);
                Sample sample = content.make(variant, eol);
                std::string bytes = FileBytes(variant, sample.text);
                if (sample.loneByte) bytes += "z";
                QString path = m_folder.Write("file", bytes);
                CChunkFile file;
                // The mark length follows from the encoding alone, so for an unmarked file the
                // loader is told to expect bytes that are not there and must not drop text in
                // their place.
                TextLoadResult loaded =
                    LoadTextFile(file, path.toUtf8().constData(), variant.encoding,
                                 CEncodingDetector::GetBomLength(variant.encoding), m_editor);
                ASSERT_TRUE(loaded.ok());
                // This value goes into the save below; a wrong one would add a mark to the file or
                // lose it.
                EXPECT_EQ(loaded.byteOrderMark, variant.mark);
                EXPECT_FALSE(m_editor.CanUndo());
                EXPECT_FALSE(m_editor.IsModified());
                // What the editor shows for half a unit is left open here, but the byte must still
                // come back in the saved file.
                if (!sample.loneByte) {
                    // The editor holds ANSI text in its own bytes and text of the other encodings
                    // as UTF-8.
                    int shown = variant.encoding == ENCODING_ANSI ? ENCODING_ANSI : ENCODING_UTF8;
                    EXPECT_TRUE(EditorText() == EncodeAs(sample.text, shown));
                }
                TextSaveResult saved =
                    CTextFileWriter::Save(m_editor, path, variant.encoding, loaded.byteOrderMark);
                ASSERT_TRUE(saved.ok) << saved.error.toStdString();
                EXPECT_TRUE(ReadFileBytes(path) == bytes);
            }
        }
    }
}

TEST_F(TextRoundTrip, LoadReportsTheFirstLineEnd) {
    // The first line end decides even when others follow, "\r\n" counts as one, a "\r" as the last
    // byte still counts, and -1 means that there is none.
    struct Case {
        std::string bytes;
        int lineEnding;
    } cases[] = {{"a\r\nb\n", LINEENDING_CRLF},
                 {"a\rb\r\n", LINEENDING_CR},
                 {"a\nb\r\n", LINEENDING_LF},
                 {"abc\r", LINEENDING_CR},
                 {"abc", -1}};
    for (const Case& c : cases) {
        CChunkFile file;
        TextLoadResult loaded =
            LoadTextFile(file, m_folder.Write("f", c.bytes).toUtf8().constData(), ENCODING_ANSI, 0, m_editor);
        EXPECT_EQ(loaded.lineEnding, c.lineEnding) << c.bytes;
    }
}

TEST_F(TextRoundTrip, AFailedLoadLeavesTheEditorsText) {
    m_editor.AddText("kept");
    QString fifo = m_folder.Path("fifo");
    // Opening a FIFO for reading normally blocks until a writer comes, so a loader that simply
    // opened and read it would hang this test.
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    struct Case {
        QString path;
        TextLoadResult::Status status;
    } cases[] = {{m_folder.Path("missing"), TextLoadResult::Status::CannotOpen},
                 {fifo, TextLoadResult::Status::NotRegularFile},
                 {m_folder.path(), TextLoadResult::Status::NotRegularFile}};
    for (const Case& c : cases) {
        CChunkFile file;
        EXPECT_EQ(LoadTextFile(file, c.path.toUtf8().constData(), ENCODING_UTF8, 0, m_editor).status,
                  c.status);
        EXPECT_EQ(EditorText(), "kept");
    }
}

// The new document is shown while it fills; a file that shrinks while it is read gives the editor
// its old document back.
TEST_F(TextRoundTrip, AFileThatShrinksWhileReadLeavesTheEditorsText) {
    m_editor.AddText("kept");
    const QString path = m_folder.Write("f", std::string(3 * TEXT_CHUNK_SIZE, 'a'));
    bool prepared = false;
    CChunkFile file;
    // Progress is reported after a chunk is read, so the first call cuts the file to ten bytes
    // past that chunk while the load still expects three chunks.
    const TextLoadResult loaded = LoadTextFile(
        file, path.toUtf8().constData(), ENCODING_ANSI, 0, m_editor,
        [&](int64_t, int64_t) { QFile::resize(path, TEXT_CHUNK_SIZE + 10); },
        [&] {
            prepared = true;
            // The editor already shows the new, empty document at this point, so "kept" can only
            // return if the old document is put back.
            EXPECT_EQ(m_editor.GetLength(), 0);
        });
    EXPECT_TRUE(prepared);
    EXPECT_EQ(loaded.status, TextLoadResult::Status::ReadFailed);
    EXPECT_EQ(EditorText(), "kept");
    // The undo step of AddText survives, which copying the old text into a new document would not
    // give.
    EXPECT_TRUE(m_editor.CanUndo());
}

TEST_F(TextRoundTrip, ProgressFollowsTheFileBytes) {
    QString path = m_folder.Write("f", std::string(3 * TEXT_CHUNK_SIZE, 'a'));
    std::vector<int64_t> steps;
    CChunkFile file;
    LoadTextFile(file, path.toUtf8().constData(), ENCODING_ANSI, 0, m_editor,
                 [&](int64_t done, int64_t total) {
                     EXPECT_EQ(total, 3 * TEXT_CHUNK_SIZE);
                     steps.push_back(done);
                 });
    // One call per chunk with the running total, no call at zero and no extra one at the end.
    EXPECT_EQ(steps, (std::vector<int64_t>{TEXT_CHUNK_SIZE, 2 * TEXT_CHUNK_SIZE, 3 * TEXT_CHUNK_SIZE}));
}

using TextSave = TextRoundTrip;

// Writes that fail part way, on a full file system (root only) and past a file size limit (in a
// forked child), leave the original byte for byte and say why.
TEST_F(TextSave, AWriteThatFailsPartWayLeavesTheOriginalAndSaysWhy) {
    const QString folder = m_folder.Path("small");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/f";
    const std::string original(3000, 'o');
    const std::string text(2 * TEXT_CHUNK_SIZE, 'n');
    m_editor.AddText(text.data(), static_cast<CMFCScintilla::Position>(text.size()));
    // Gives the outcome as a string, so the same call serves in the forked child and directly.
    const auto save = [this, &path] {
        const TextSaveResult saved = CTextFileWriter::Save(m_editor, path, ENCODING_UTF16LE, true);
        return saved.ok ? std::string("saved") : saved.error.toStdString();
    };
    m_folder.Write("small/f", original);
    // The original's 3000 bytes fit under the limit of 4096, but the new text, doubled by UTF-16,
    // does not.
    EXPECT_EQ(testsupport::RunWithFileSizeLimit(4096, save), "File too large");
    EXPECT_TRUE(ReadFileBytes(path) == original);
    // The failed save must not leave a partly written file beside the original, hidden ones
    // included.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"f"});

    testsupport::ScopedTmpfs tmpfs(folder.toStdString());
    if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    // The mount hides the file written earlier, so it is written again, and before Fill takes the
    // remaining space.
    m_folder.Write("small/f", original);
    tmpfs.Fill();
    EXPECT_EQ(save(), "No space left on device");
    EXPECT_TRUE(ReadFileBytes(path) == original);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"f", "filler"}));
}

// The user may write the file but not the folder: the file is written in place.
TEST_F(TextSave, AWritableFileInAReadOnlyFolderIsSaved) {
    QString folder = m_folder.Path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Others need search permission on the outer folder, or the unprivileged user could not reach
    // the file at all.
    ASSERT_EQ(::chmod(m_folder.path().toUtf8().constData(), 0755), 0);
    QString path = m_folder.Write("locked/f", "original");
    ASSERT_EQ(::chmod(path.toUtf8().constData(), 0666), 0);
    ASSERT_EQ(::chmod(folder.toUtf8().constData(), 0555), 0);
    m_editor.AddText("changed");
    // Outlives the inner block, so it is in place during the save and goes only after the user is
    // switched back.
    const testsupport::ScopedJournalFolder journals(testsupport::ScopedUnprivileged::kNobody);
    {
        texttest::ScopedUnprivileged user;
        const TextSaveResult saved = CTextFileWriter::Save(m_editor, path, ENCODING_UTF8, false);
        EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    }
    EXPECT_EQ(ReadFileBytes(path), "changed");
    ::chmod(folder.toUtf8().constData(), 0755);
}

TEST_F(TextSave, AFileThisUserMayNotWriteIsNotReplaced) {
    // The folder is writable here, so the user could rename a new file over the old one; only the
    // file's own mode forbids the change, and the save must respect it.
    ASSERT_EQ(::chmod(m_folder.path().toUtf8().constData(), 0777), 0);
    QString path = m_folder.Write("f", "original");
    ASSERT_EQ(::chmod(path.toUtf8().constData(), 0444), 0);
    m_editor.AddText("changed");
    {
        texttest::ScopedUnprivileged user;
        EXPECT_FALSE(CTextFileWriter::Save(m_editor, path, ENCODING_UTF8, false).ok);
    }
    EXPECT_EQ(ReadFileBytes(path), "original");
}

TEST_F(TextSave, KeepsPermissionsAndWritesThroughASymlink) {
    QString target = m_folder.Write("target", "old");
    // Group read without access for others differs from the usual mode of a new file, so a
    // replacement that did not copy the mode would show.
    ASSERT_EQ(::chmod(target.toUtf8().constData(), 0640), 0);
    QString link = m_folder.Path("link");
    ASSERT_TRUE(QFile::link(target, link));
    m_editor.AddText("new");
    ASSERT_TRUE(CTextFileWriter::Save(m_editor, link, ENCODING_UTF8, false).ok);
    // Renaming a new file over the link's path would turn the link into a plain file and leave the
    // target with "old".
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(target), "new");
    struct stat info {};
    ASSERT_EQ(::stat(target.toUtf8().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(TextSave, RefusesAnEncodingItCannotWrite) {
    QString path = m_folder.Write("f", "original");
    m_editor.AddText("changed");
    EXPECT_FALSE(CTextFileWriter::Save(m_editor, path, ENCODING_UTF32LE, false).ok);
    EXPECT_EQ(ReadFileBytes(path), "original");
}

TEST_F(TextSave, AnExplicitUtf8ChoiceWritesTheMarkOnce) {
    QString path = m_folder.Path("f");
    // The euro sign starts on the last byte of the first chunk and its other two bytes fall into
    // the next; neither the split nor a second chunk may alter the text or add another mark.
    std::string text = std::string(TEXT_CHUNK_SIZE - 1, 'a') + "\xE2\x82\xAC" + "b";
    m_editor.AddText(text.data(), static_cast<CMFCScintilla::Position>(text.size()));
    ASSERT_TRUE(CTextFileWriter::Save(m_editor, path, ENCODING_UTF8, true).ok);
    EXPECT_TRUE(ReadFileBytes(path) == "\xEF\xBB\xBF" + text);
}

}  // namespace

namespace {

// The document is sized from the first chunk; text that decodes longer later still loads whole.
TEST_F(TextRoundTrip, AUnicodeFileWhoseLaterChunksDecodeLongerLoadsWhole) {
    // In UTF-16 this is six chunks of bytes. The first chunk halves in UTF-8, which suggests three
    // chunks in all, but U+4E2D grows from two bytes to three, so the result is five and the
    // document must grow during the load.
    std::u32string text =
        std::u32string(2 * TEXT_CHUNK_SIZE, U'a') + std::u32string(TEXT_CHUNK_SIZE, U'\u4E2D');
    std::string bytes = EncodeAs(text, ENCODING_UTF16LE);
    QString path = m_folder.Write("f", bytes);
    CChunkFile file;
    ASSERT_TRUE(LoadTextFile(file, path.toUtf8().constData(), ENCODING_UTF16LE, 0, m_editor).ok());
    EXPECT_TRUE(EditorText() == EncodeAs(text, ENCODING_UTF8));
}

}  // namespace
