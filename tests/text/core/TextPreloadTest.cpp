// A file read into a document on a worker thread is handed to the open only when the open asks for
// that very file, unchanged, in the same encoding; otherwise the open reads it itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <string>

#include "codec/TextEncoding.h"
#include "tests/support/TempFolder.h"
#include "text/core/EditorDocumentBuilder.h"
#include "text/core/MFCScintilla.h"
#include "text/core/ScintillaLoader.h"
#include "text/core/TextPreload.h"

namespace {

using Sci = QsciScintillaBase;

std::string EditorText(const CMFCScintilla& editor) {
    const auto length = editor.GetLength();
    return std::string(editor.GetRangePointer(0, length), static_cast<size_t>(length));
}

// Several chunks, CRLF line ends, a multi-byte character cut by no chunk boundary in particular.
std::string SampleText() {
    std::string text;
    for (int i = 0; text.size() < 3 * static_cast<size_t>(TEXT_CHUNK_SIZE); ++i)
        text += "line " + std::to_string(i) + " caf\xC3\xA9\r\n";
    return text;
}

class TextPreloadTest : public ::testing::Test {
protected:
    QByteArray Write(const char* name, const std::string& bytes) {
        return QByteArray::fromStdString(m_folder.Write(name, bytes));
    }

    testsupport::TempFolder m_folder;
};

TEST_F(TextPreloadTest, TheSameFileUnchangedInTheSameEncodingIsHandedOverWhole) {
    const std::string text = SampleText();
    const QByteArray path = Write("a.c", text);
    const QByteArray otherName = QByteArray::fromStdString(m_folder.Path("b.c"));
    ASSERT_EQ(::link(path.constData(), otherName.constData()), 0);
    for (const QByteArray& asked : {path, otherName}) {
        SCOPED_TRACE(asked.toStdString());
        CTextPreload preload;
        preload.Start(path, ENCODING_UTF8, 0);
        int progressCalls = 0;
        auto loaded = preload.Take(asked, ENCODING_UTF8, 0, [&](int64_t, int64_t) { ++progressCalls; });
        ASSERT_TRUE(loaded.has_value());
        EXPECT_TRUE(loaded->result.ok());
        EXPECT_EQ(loaded->result.fileBytes, static_cast<int64_t>(text.size()));
        EXPECT_EQ(loaded->result.lineEnding, LINEENDING_CRLF);

        CMFCScintilla editor;
        editor.PrepareEditor();
        bool prepared = false;
        CEditorDocumentBuilder::ShowDocument(editor, loaded->document, [&] {
            prepared = true;
            EXPECT_EQ(editor.GetLength(), static_cast<int64_t>(text.size()));
        });
        EXPECT_TRUE(prepared);
        EXPECT_EQ(EditorText(editor), text);
        EXPECT_EQ(editor.Call(Sci::SCI_GETCODEPAGE), Sci::SC_CP_UTF8);
        EXPECT_EQ(editor.Call(Sci::SCI_CANUNDO), 0);
        EXPECT_EQ(editor.Call(Sci::SCI_GETMODIFY), 0);
        // Undo is recorded again for the user's edits.
        editor.Call(Sci::SCI_INSERTTEXT, 0, reinterpret_cast<intptr_t>("x"));
        EXPECT_EQ(editor.Call(Sci::SCI_CANUNDO), 1);
        // One hand-over only.
        EXPECT_FALSE(preload.Take(asked, ENCODING_UTF8, 0).has_value());
    }
}

TEST_F(TextPreloadTest, AnythingElseThanWhatWasReadIsNotHandedOver) {
    struct Case {
        const char* name;
        int encoding;
        int bomLength;
        // Done to the file between the worker's read and the open.
        std::function<void(const std::string& path)> change;
    };
    const auto rewrite = [](const std::string& path) {
        // Same size, other bytes, and a time the read cannot have seen.
        FILE* f = std::fopen(path.c_str(), "r+");
        ASSERT_NE(f, nullptr);
        std::fputc('X', f);
        std::fclose(f);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const auto replace = [this](const std::string& path) {
        const std::string other = m_folder.Write("other", SampleText());
        ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    };
    const auto remove = [](const std::string& path) { ASSERT_EQ(::unlink(path.c_str()), 0); };
    const Case cases[] = {
        {"another encoding", ENCODING_UTF16LE, 0, {}}, {"another mark length", ENCODING_UTF8, 3, {}},
        {"rewritten", ENCODING_UTF8, 0, rewrite},      {"replaced", ENCODING_UTF8, 0, replace},
        {"removed", ENCODING_UTF8, 0, remove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = Write("a.c", SampleText());
        CTextPreload preload;
        preload.Start(path, ENCODING_UTF8, 0);
        preload.Wait();
        if (c.change) c.change(path.toStdString());
        EXPECT_FALSE(preload.Take(path, c.encoding, c.bomLength).has_value());
    }
}

TEST_F(TextPreloadTest, AFileThatCannotBeReadIsNotHandedOver) {
    const QByteArray folder = QByteArray::fromStdString(m_folder.Path());
    for (const QByteArray& path : {folder, folder + "/missing.c"}) {
        SCOPED_TRACE(path.toStdString());
        CTextPreload preload;
        preload.Start(path, ENCODING_UTF8, 0);
        EXPECT_FALSE(preload.Take(path, ENCODING_UTF8, 0).has_value());
    }
}

// Dropped while the worker still reads (the program's window failed, say): it stops and frees all.
TEST_F(TextPreloadTest, APreloadNobodyTakesStopsAndFreesItsDocument) {
    const QByteArray path = Write("big.c", std::string(16 << 20, 'a'));
    for (int i = 0; i < 3; ++i) {
        CTextPreload preload;
        preload.Start(path, ENCODING_UTF8, 0);
    }
    CTextPreload finished;
    finished.Start(path, ENCODING_UTF8, 0);
    EXPECT_FALSE(finished.Take(path, ENCODING_ANSI, 0).has_value());
}

}  // namespace
