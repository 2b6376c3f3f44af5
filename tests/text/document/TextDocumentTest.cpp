/*
 * Drives text documents through open, edit, save, Save As, close and mail as a user would, and
 * compares the resulting files byte for byte. Commands go through Run, while m_host supplies the
 * answers of the open and Save As dialogs and m_boxes those of message boxes; both also record
 * what they were asked. Because these records add up during a test, loops clear them before the
 * step whose messages they count. File failures are real ones, made with permissions, a FIFO, a
 * full file system or a removed folder. Documents opened in a loop are closed before the next
 * round starts.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include <QAccessible>
#include <QDir>
#include <QFileInfo>

#include "DocumentTestSupport.h"
#include "framework/StandardIds.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "tests/support/DescriptorListing.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/text/TextTestSupport.h"
#include "text/core/TextFileWriter.h"
#include "text/core/TextPreload.h"

namespace {

using namespace std::string_literals;
using testsupport::ReadFileBytes;
using texttest::EncodeAs;
using texttest::EncodingVariant;
using texttest::TempFolder;
using texttest::TextDocumentTest;

// Lies above U+FFFF, so it takes four bytes in UTF-8 and a surrogate pair in UTF-16, either of
// which a chunk edge can cut in two.
constexpr char32_t kGrin = 0x1F600;

// Texts whose file crosses the chunk size, with characters above U+FFFF near the chunk edges and a
// line longer than a chunk.
std::u32string AcrossChunks(const std::u32string& eol) {
    std::u32string text;
    while (text.size() < 140000) text += U"caf\u00E9 " + std::u32string(1, kGrin) + U" x" + eol;
    // Every third character takes four bytes in UTF-8 and the others one, so this line alone has
    // 23334 x 4 + 46666 = 140002 bytes there, without any line end.
    for (int i = 0; i < 70000; ++i) text += (i % 3 == 0) ? kGrin : U'a';
    return text + eol + U"last";
}

class TextDocument : public TextDocumentTest {
protected:
    TempFolder m_folder;
};

// What the user gets from opening a file in automatic mode and saving it without a change: the same
// bytes, in every encoding, with or without a mark, with any line ends.
TEST_F(TextDocument, SavingAnUnchangedDocumentGivesBackTheFileBytes) {
    const std::pair<const char*, std::u32string> lineEnds[] = {
        {"Lf", U"\n"}, {"CrLf", U"\r\n"}, {"Cr", U"\r"}};
    for (const EncodingVariant& variant : texttest::kEncodingVariants) {
        for (const auto& [eolName, eol] : lineEnds) {
            // OneByte and OddLength add a single byte after the encoded text. In a two-byte
            // encoding that is half a unit which forms no character, yet the save has to give it
            // back.
            const std::pair<const char*, std::string> contents[] = {
                {"Empty", texttest::FileBytes(variant, U"")},
                {"OneByte", texttest::FileBytes(variant, U"") + "q"},
                {"AcrossChunks", texttest::FileBytes(variant, AcrossChunks(eol))},
                {"OddLength", texttest::FileBytes(variant, U"ab" + eol + U"c") + "z"},
            };
            for (const auto& [contentName, bytes] : contents) {
                SCOPED_TRACE(std::string(variant.name) + " " + eolName + " " + contentName);
                const QString path = m_folder.Write("file.txt", bytes);
                CQuireDoc* doc = Open(path);
                ASSERT_NE(doc, nullptr);
                EXPECT_FALSE(doc->IsModified());
                // Loading must not enter the undo history, or the first Undo after an open would
                // take away the file's text.
                EXPECT_FALSE(EditorOf(doc).CanUndo());
                ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
                // Compared inside EXPECT_TRUE so that a failure doesn't print contents of many
                // thousand bytes.
                EXPECT_TRUE(ReadFileBytes(path) == bytes);
                EXPECT_FALSE(doc->IsModified());
                // The next round writes and opens the same path, so this document has to be gone
                // by then.
                doc->OnCloseDocument();
                Settle();
            }
        }
    }
    EXPECT_TRUE(m_boxes.TextList().isEmpty()) << m_boxes.TextList().join("\n").toStdString();
}

TEST_F(TextDocument, AnEditIsSavedInTheFilesEncodingAndLineEnd) {
    struct Case {
        EncodingVariant variant;
        std::u32string eol;
    } cases[] = {{{"Utf16BeMark", ENCODING_UTF16BE, true}, U"\r\n"},
                 {{"Utf8Mark", ENCODING_UTF8, true}, U"\r"},
                 {{"Utf16LeMark", ENCODING_UTF16LE, true}, U"\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant.name);
        const QString path = m_folder.Write("edit.txt", texttest::FileBytes(c.variant, U"\u20AC1" + c.eol));
        CQuireDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetEncoding(), c.variant.encoding);
        CMFCScintilla& editor = EditorOf(doc);
        // A file opens with the caret at its start, so it is moved to the end, where the expected
        // bytes have the new text.
        editor.GotoPos(editor.GetLength());
        editor.setFocus();
        // The \r is the Enter key, not a byte for the file: it has to become the file's own line
        // end. For the UTF-16 file with CRLF, the typed "2\r3" is stored as 2, CR, LF, 3, each as
        // two bytes.
        Type(editor, "2\r3");
        EXPECT_TRUE(doc->IsModified());
        ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
        EXPECT_TRUE(ReadFileBytes(path) ==
                    texttest::FileBytes(c.variant, U"\u20AC1" + c.eol + U"2" + c.eol + U"3"));
        doc->OnCloseDocument();
        Settle();
    }
}

// A file without the mark of the encoding chosen by hand keeps its first bytes, and gets no mark.
TEST_F(TextDocument, AnEncodingChosenByHandSkipsOnlyARealMark) {
    const QString path = m_folder.Write("plain.txt", "abc\n");
    // The 3 is the length of the UTF-8 mark to skip, but the file begins with plain letters.
    // Skipping three bytes without comparing them would lose "abc" and leave just the line end.
    CQuireDoc* doc = OpenAs(path, ENCODING_UTF8, 3);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextOf(EditorOf(doc)), "abc\n");
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    EXPECT_EQ(ReadFileBytes(path), "abc\n");
}

// A save that fails (a full file system, a folder that is gone) leaves the file as it was; the
// document stays modified with its undo history, and the message says why.
TEST_F(TextDocument, AFailedSaveKeepsTheFileAndTheDocumentModified) {
    std::string original;
    while (original.size() < 3000) original += std::string(79, 'o') + "\n";
    struct Case {
        const char* name;
        const char* says;
        bool needsTmpfs;
        // Runs after the document was opened and edited, right before the save. The full file
        // system has no such function, since it is filled through tmpfs.
        std::function<void(const QString& folder)> breakIt;
    } cases[] = {
        {"FullFileSystem", "No space left on device", true, {}},
        {"FolderGone", "No such file or directory", false,
         [](const QString& folder) { QDir(folder).removeRecursively(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = m_folder.Path(c.name);
        ASSERT_TRUE(QDir().mkpath(folder));
        // Mounted before the file is written, because a later mount would hide the file. The
        // object lives until the end of the round, after the document on it was closed.
        std::optional<testsupport::ScopedTmpfs> tmpfs;
        if (c.needsTmpfs) tmpfs.emplace(folder.toStdString());
        // Where the file system can't be mounted, this case is left out and the other still runs.
        if (tmpfs && !tmpfs->Mounted()) continue;
        const QString path = m_folder.Write(QString(c.name) + "/f.txt", original);
        CQuireDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        CMFCScintilla& editor = EditorOf(doc);
        editor.setFocus();
        Type(editor, "new");
        // Drops earlier messages so that the count below covers the save alone.
        m_boxes.Clear();
        if (c.breakIt) c.breakIt(folder);
        if (tmpfs) tmpfs->Fill();
        Run(framework::ID_FILE_SAVE);
        if (c.needsTmpfs) {
            EXPECT_TRUE(ReadFileBytes(path) == original);
            // Besides the file itself there is just the filler, so the failed save left no partly
            // written temporary file behind.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"f.txt", "filler"}));
        }
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->GetTitle(), "f.txt*");
        EXPECT_TRUE(editor.CanUndo());
        ASSERT_EQ(m_boxes.TextList().size(), 1);
        EXPECT_TRUE(m_boxes.TextList().first().startsWith(res::LoadString(res::IDS_FILE_CREATE_FAILED)));
        EXPECT_TRUE(m_boxes.TextList().first().endsWith(c.says)) << m_boxes.TextList().first().toStdString();
        doc->SetModifiedFlag(false);
        doc->OnCloseDocument();
        Settle();
    }
}

TEST_F(TextDocument, TitleShowsModifiedAndReadOnly) {
    const QString path = m_folder.Write("notes.txt", "abc");
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "notes.txt");
    CMFCScintilla& editor = EditorOf(doc);
    editor.setFocus();
    Type(editor, "x");
    EXPECT_EQ(doc->GetTitle(), "notes.txt*");
    EXPECT_EQ(FrameOf(doc)->windowTitle(), "notes.txt*");
    // Undo leads back to the text as loaded, so the star goes away: the mark follows the state of
    // the text and isn't a flag that stays once set.
    editor.Undo();
    EXPECT_EQ(doc->GetTitle(), "notes.txt");
    Type(editor, "y");
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    EXPECT_EQ(doc->GetTitle(), "notes.txt");
    // One refresh in total after the open, the edits, the undo and the save.
    EXPECT_EQ(m_host.refresh[CTextHost::RF_DOCUMENT_TABS], 1);

    CQuireDoc* locked = OpenAs(m_folder.Write("locked.txt", "abc"), ENCODING_ANSI, 0, true);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->GetTitle(), "locked.txt [Read Only]");
    CMFCScintilla& lockedEditor = EditorOf(locked);
    lockedEditor.setFocus();
    // The keystroke reaches a read-only editor, which must keep its text and so show no star
    // either.
    Type(lockedEditor, "z");
    EXPECT_EQ(TextOf(lockedEditor), "abc");
    EXPECT_EQ(locked->GetTitle(), "locked.txt [Read Only]");
}

// A screen reader names the editing area after its document, as its tab shows it.
TEST_F(TextDocument, TheEditingAreaIsNamedAfterItsDocument) {
    CQuireDoc* doc = Open(m_folder.Write("notes.txt", "abc"));
    ASSERT_NE(doc, nullptr);
    CMFCScintilla& editor = EditorOf(doc);
    // Asks for the accessible object anew on each call. Without one the name is empty, which fails
    // the comparison instead of crashing.
    const auto name = [&editor] {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&editor);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(name(), "notes.txt");
    editor.setFocus();
    Type(editor, "x");
    EXPECT_EQ(name(), "notes.txt*");
}

// A read-only document saves through Save As; the new file is editable.
TEST_F(TextDocument, ReadOnlyDocumentSavesAsANewEditableFile) {
    CQuireDoc* doc = OpenAs(m_folder.Write("ro.txt", "abc"), ENCODING_ANSI, 0, true);
    ASSERT_NE(doc, nullptr);
    const QString copy = m_folder.Path("copy.txt");
    // Plays the user in the Save As dialog: it fills in the choice, and true accepts it. The path
    // is captured by value because the host keeps the function after the test's local variables
    // are gone.
    m_host.saveAs = [copy](SaveAsChoice& choice) {
        choice.path = copy;
        return true;
    };
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    // Plain Save turned into Save As, which offers the document's present path as its starting
    // point.
    EXPECT_EQ(m_host.saveAsOffered, m_folder.path() + "/ro.txt");
    EXPECT_EQ(doc->GetTitle(), "copy.txt");
    EXPECT_EQ(doc->GetPathName(), copy);
    // Once bound to the copy, the document drops its read-only state, so the user can go on
    // editing in the new file.
    EXPECT_FALSE(EditorOf(doc).GetReadOnly());
    EXPECT_EQ(ReadFileBytes(copy), "abc");
    EXPECT_TRUE(m_host.workspace.contains(copy));
}

TEST_F(TextDocument, NewDocumentSavesAsPlainBytesUnderTheChosenName) {
    CQuireDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Untitled1");
    EXPECT_EQ(doc->GetEncoding(), ENCODING_AUTO);
    CMFCScintilla& editor = EditorOf(doc);
    editor.setFocus();
    Type(editor, QString::fromUtf8("caf\u00E9\r"));
    EXPECT_EQ(doc->GetTitle(), "Untitled1*");
    // The question names the document, not its title's mark of changes.
    m_boxes.Answer(platform::IDCANCEL);
    // Cancel makes SaveModified return false, which tells the caller not to close the document.
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(m_boxes.TextList().join(u'|').toStdString(), "Save changes to Untitled1?");
    const QString path = m_folder.Path("new.txt");
    // The choice arrives already filled with the document's own encoding and line end, so
    // accepting just a path keeps both.
    m_host.saveAs = [path](SaveAsChoice& choice) {
        EXPECT_EQ(choice.encoding, ENCODING_AUTO);
        EXPECT_EQ(choice.lineEnding, LINEENDING_LF);
        choice.path = path;
        return true;
    };
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    EXPECT_EQ(m_host.saveAsOffered, "Untitled1");
    // With the automatic encoding the text is written as UTF-8 without a mark: the accented letter
    // becomes C3 A9 and the Enter key a single line feed.
    EXPECT_EQ(ReadFileBytes(path), "caf\xC3\xA9\n");
    EXPECT_EQ(doc->GetTitle(), "new.txt");
    Type(editor, "\rx");
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    // The text already ended with a line feed, so Enter adds a second one and leaves an empty line
    // before the x.
    EXPECT_EQ(ReadFileBytes(path), "caf\xC3\xA9\n\nx");
}

// Ansi bytes saved in a Unicode encoding are converted from Windows-1252; the editor then holds the
// saved text, and a later save writes the same characters again.
TEST_F(TextDocument, AnsiDocumentSavedAsUnicodeIsConverted) {
    // In Windows-1252 E9 is an accented e and 80 the euro sign U+20AC, which gives AC 20 in
    // UTF-16LE and E2 82 AC in UTF-8. The suffix s keeps the zero bytes inside the UTF-16
    // literals. The UTF-8 literals are split after the mark because a hex escape would also
    // swallow the c and a that follow it.
    const struct {
        int encoding;
        std::string file;
        std::string afterTyping;
    } cases[] = {
        {ENCODING_UTF16LE, "\xFF\xFE\x63\x00\x61\x00\x66\x00\xE9\x00\xAC\x20"s,
         "\xFF\xFE\x63\x00\x61\x00\x66\x00\xE9\x00\xAC\x20!\x00"s},
        {ENCODING_UTF8,
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\xE2\x82\xAC",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\xE2\x82\xAC!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        CQuireDoc* doc = OpenAs(m_folder.Write("latin.txt", "caf\xE9\x80"), ENCODING_ANSI, 0);
        ASSERT_NE(doc, nullptr);
        const QString other = m_folder.Path("unicode.txt");
        m_host.saveAs = [&](SaveAsChoice& choice) {
            choice.path = other;
            choice.encoding = c.encoding;
            return true;
        };
        m_boxes.Clear();
        ASSERT_TRUE(Run(framework::ID_FILE_SAVE_AS));
        // Both high bytes have a character in Windows-1252, so there is nothing to ask the user
        // about.
        EXPECT_TRUE(m_boxes.TextList().isEmpty());
        EXPECT_TRUE(ReadFileBytes(other) == c.file);
        CMFCScintilla& editor = EditorOf(doc);
        // The editor no longer holds the old single bytes but UTF-8. Otherwise the next save would
        // convert from the wrong encoding.
        EXPECT_EQ(TextOf(editor), "caf\xC3\xA9\xE2\x82\xAC");
        EXPECT_FALSE(doc->IsModified());
        editor.GotoPos(editor.GetLength());
        editor.setFocus();
        Type(editor, "!");
        ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
        EXPECT_TRUE(ReadFileBytes(other) == c.afterTyping);
        doc->OnCloseDocument();
        Settle();
    }
}

// Bytes that are not valid UTF-8 in a Unicode document: Save As asks before it writes them as
// characters; No writes nothing.
TEST_F(TextDocument, SaveAsAsksBeforeConvertingStrayBytes) {
    // FF can't occur in valid UTF-8. The literal is split because the b would otherwise be read as
    // another digit of the hex escape.
    CQuireDoc* doc = OpenAs(m_folder.Write("stray.txt",
                                           "a\xFF"
                                           "b"),
                            ENCODING_UTF8, 0);
    ASSERT_NE(doc, nullptr);
    const QString other = m_folder.Path("wide.txt");
    m_host.saveAs = [other](SaveAsChoice& choice) {
        choice.path = other;
        choice.encoding = ENCODING_UTF16LE;
        return true;
    };
    m_boxes.Answer(platform::IDNO);
    Run(framework::ID_FILE_SAVE_AS);
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList().first().contains("1 byte(s) that are not valid text"))
        << m_boxes.TextList().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(other));
    // Refusing leaves the document as it was, its encoding included, not merely the disk.
    EXPECT_EQ(doc->GetEncoding(), ENCODING_UTF8);

    m_boxes.Answer(platform::IDYES);
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE_AS));
    // The list wasn't cleared, so it holds the refused question and the accepted one.
    EXPECT_EQ(m_boxes.TextList().size(), 2);
    // The stray byte FF becomes the character U+00FF: FF 00 in the UTF-16LE file and C3 BF in the
    // editor's UTF-8.
    EXPECT_TRUE(ReadFileBytes(other) == "\xFF\xFE\x61\x00\xFF\x00\x62\x00"s);
    EXPECT_EQ(TextOf(EditorOf(doc)),
              "a\xC3\xBF"
              "b");
}

TEST_F(TextDocument, SaveAsInAnotherEncodingWritesItsMarkAndKeepsIt) {
    const QString path = m_folder.Write("a.txt", "x\n");
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    const QString other = m_folder.Path("b.txt");
    m_host.saveAs = [other](SaveAsChoice& choice) {
        choice.path = other;
        choice.encoding = ENCODING_UTF16BE;
        choice.lineEnding = LINEENDING_CRLF;
        return true;
    };
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE_AS));
    // The length is given because the bytes contain zeros: two for the mark, two for x, two for
    // the line feed. The chosen CRLF doesn't rewrite the line end that was already there.
    EXPECT_EQ(ReadFileBytes(other), std::string("\xFE\xFF\0x\0\n", 6));
    EXPECT_EQ(doc->GetEncoding(), ENCODING_UTF16BE);
    CMFCScintilla& editor = EditorOf(doc);
    editor.GotoPos(editor.GetLength());
    editor.setFocus();
    Type(editor, "\ry");
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    // Just the newly typed Enter uses CRLF. It and the y add 0D, 0A and y at two bytes each, so 6
    // + 6 = 12 bytes.
    EXPECT_EQ(ReadFileBytes(other), std::string("\xFE\xFF\0x\0\n\0\r\0\n\0y", 12));
    EXPECT_EQ(ReadFileBytes(path), "x\n");

    // An empty function stands for a cancelled Save As, after which the document must keep its
    // path.
    m_host.saveAs = {};
    Run(framework::ID_FILE_SAVE_AS);
    EXPECT_EQ(doc->GetPathName(), other);
}

// Encodings that can be read but not written open read-only, so no save turns them into garbage.
TEST_F(TextDocument, AnEncodingThatCannotBeWrittenOpensReadOnly) {
    // The UTF-32LE mark FF FE 00 00 begins with the two bytes of the UTF-16LE mark, so detection
    // has to prefer the longer one. Each letter then takes four bytes.
    const std::string utf32 = std::string("\xFF\xFE\0\0h\0\0\0i\0\0\0", 12);
    const QString path = m_folder.Write("wide.txt", utf32);
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetEncoding(), ENCODING_UTF32LE);
    EXPECT_EQ(TextOf(EditorOf(doc)), "hi");
    EXPECT_TRUE(EditorOf(doc).GetReadOnly());
    EXPECT_EQ(doc->GetTitle(), "wide.txt [Read Only]");
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList().first().contains("UTF-32"));
    m_host.saveAs = {};
    Run(framework::ID_FILE_SAVE);
    // Something was offered, so Save went to Save As instead of writing over the file.
    EXPECT_FALSE(m_host.saveAsOffered.isEmpty());
    EXPECT_TRUE(ReadFileBytes(path) == utf32);
}

// Missing, special and unreadable files: a message, and no document bound to the path.
TEST_F(TextDocument, FilesThatCannotBeReadOpenNoDocument) {
    const QString fifo = m_folder.Path("fifo");
    // Opening a FIFO for reading normally waits until someone writes to it, so the open has to
    // recognise it as no regular file instead of hanging there.
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0666), 0);
    // The file loses all permissions while its folder stays open to others, so the refusal comes
    // from the file and not from the way to it.
    const QString locked = m_folder.Write("locked.txt", "secret");
    ::chmod(locked.toUtf8().constData(), 0);
    ::chmod(m_folder.path().toUtf8().constData(), 0755);
    struct Case {
        QString path;
        const char* says;
    } cases[] = {{m_folder.Path("missing.txt"), "No such file"},
                 {fifo, "not a regular file"},
                 {m_folder.path(), "not a regular file"},
                 {locked, "Permission denied"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        m_boxes.Clear();
        // Permission bits don't stop root, so the open runs with reduced rights. They are returned
        // at the end of each round.
        texttest::ScopedUnprivileged user;
        EXPECT_EQ(OpenAs(c.path, ENCODING_ANSI, 0), nullptr);
        ASSERT_EQ(m_boxes.TextList().size(), 1);
        EXPECT_TRUE(m_boxes.TextList().first().contains(c.says)) << m_boxes.TextList().first().toStdString();
    }
    Settle();
    // The failed opens must leave neither a document nor an empty window behind.
    EXPECT_TRUE(m_template->GetDocuments().isEmpty());
    EXPECT_TRUE(m_main->GetChildFrames().isEmpty());
}

// A file deleted while open is written anew by Save; one made unwritable goes through Save As.
TEST_F(TextDocument, SaveCopesWithAFileChangedUnderneath) {
    ::chmod(m_folder.path().toUtf8().constData(), 0777);
    const QString path = m_folder.Write("gone.txt", "abc");
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    QFile::remove(path);
    // The text is still in the editor, so a missing file is no reason to ask: Save creates it
    // again at the same path.
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    EXPECT_EQ(ReadFileBytes(path), "abc");

    ::chmod(path.toUtf8().constData(), 0444);
    // The folder is writable for everyone, so replacing the file by a rename would work even
    // though its mode is 0444. Save therefore has to respect the mode of the file itself.
    m_host.saveAs = {};
    {
        texttest::ScopedUnprivileged user;
        Run(framework::ID_FILE_SAVE);
    }
    EXPECT_EQ(m_host.saveAsOffered, m_folder.path() + "/gone.txt");
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
}

// Save, and Yes to the question before a close, follow one rule: a document that may not write its
// own file goes through Save As and the file is left as it was.
TEST_F(TextDocument, SaveAndTheCloseQuestionRefuseTheSameFiles) {
    const std::string utf32 = std::string("\xFF\xFE\0\0h\0\0\0", 8);
    // Three different reasons why a document may not write its own file. Each is tried once
    // through the Save command and once by answering Yes to the question.
    struct Case {
        const char* name;
        std::string bytes;
        bool openReadOnly;
        bool makeUnwritable;
    } cases[] = {
        {"OpenedReadOnly", "abc", true, false},
        {"EncodingNotWritable", utf32, false, false},
        {"FileNotWritable", "abc", false, true},
    };
    ::chmod(m_folder.path().toUtf8().constData(), 0777);
    for (const Case& c : cases) {
        for (const bool byQuestion : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byQuestion ? " by the question" : " by Save"));
            const QString path = m_folder.Write(QString(c.name) + ".txt", c.bytes);
            m_host.OpenAuto(path);
            // Set in each round, false included, so that no round depends on the one before.
            m_host.openReadOnly = c.openReadOnly;
            auto* doc = qobject_cast<CQuireDoc*>(m_template->OpenDocumentFile(path));
            ASSERT_NE(doc, nullptr);
            if (c.makeUnwritable) ::chmod(path.toUtf8().constData(), 0444);
            // Marked directly instead of by typing, which a read-only editor would ignore. Without
            // the mark SaveModified would have nothing to ask.
            doc->SetModifiedFlag(true);
            m_host.saveAs = {};
            m_host.saveAsOffered.clear();
            m_boxes.Clear();
            // Used just by the question. The Save command must show no box at all, as the count
            // below checks.
            m_boxes.Answer(platform::IDYES);
            {
                texttest::ScopedUnprivileged user;
                if (byQuestion)
                    EXPECT_FALSE(doc->SaveModified());
                else
                    Run(framework::ID_FILE_SAVE);
            }
            // In both ways the user was sent to Save As with the file's own path. Save As is
            // cancelled here, so SaveModified returns false and the document would stay open.
            EXPECT_EQ(m_host.saveAsOffered, path);
            EXPECT_TRUE(ReadFileBytes(path) == c.bytes);
            EXPECT_EQ(m_boxes.TextList().size(), byQuestion ? 1 : 0)
                << m_boxes.TextList().join(u'|').toStdString();
            ::chmod(path.toUtf8().constData(), 0644);
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
            Settle();
        }
    }
}

TEST_F(TextDocument, LoadingShowsProgressAndPutsTheCaretAtTheStart) {
    const QString path = m_folder.Write("big.txt", std::string(3 * TEXT_CHUNK_SIZE, 'a') + "\nend");
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    // Guarantees that the entry before the last, read below, exists and isn't the first report.
    ASSERT_GE(m_host.progress.size(), 3u);
    EXPECT_TRUE(m_host.progress.front().active);
    EXPECT_FALSE(m_host.progress.back().active);
    // The last entry reports the end of loading, so the one before it holds the final position.
    // The line feed and "end" add 4 bytes to the three chunks.
    EXPECT_EQ(m_host.progress[m_host.progress.size() - 2].position, 3 * TEXT_CHUNK_SIZE + 4);
    EXPECT_EQ(EditorOf(doc).GetCurrentPos(), 0);
    EXPECT_TRUE(m_host.workspace.contains(path));
}

TEST_F(TextDocument, TheLexerFollowsTheExtension) {
    m_host.lexers.LoadAll(QStringLiteral(SCRIVORA_SOURCE_DIR "/resources/lexers"));
    ASSERT_GT(m_host.lexers.GetCount(), 2u);
    // The entry for plain text, used for names with an unknown extension, without an extension,
    // and for new documents.
    const int text = m_host.lexers.FindByExtension(".*");
    // The upper-case extension in b.PY has to find the same entry as .py.
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"a.cpp", m_host.lexers.FindByExtension(".cpp")},
                 {"b.PY", m_host.lexers.FindByExtension(".py")},
                 {"c.unknown", text},
                 {"Makefile", text}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuireDoc* doc = Open(m_folder.Write(c.name, "x"));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(FrameOf(doc)->GetLexerIndex(), c.index);
    }
    CQuireDoc* fresh = New();
    EXPECT_EQ(FrameOf(fresh)->GetLexerIndex(), text);

    CQuireDoc* source = Open(m_folder.Write("coloured.cpp", "// note\nint x;\n"));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(FrameOf(source)->Split());
    for (CQuireView* pane : FrameOf(source)->GetPanes()) {
        CMFCScintilla& editor = pane->GetScintilla();
        // Styles the text at once. Otherwise Scintilla does so when it paints, and the style read
        // below might not be set yet.
        editor.Colourise();
        EXPECT_EQ(editor.GetLexer(), QsciScintillaBase::SCLEX_CPP);
        // Position 0 lies in the // comment, so its style and colour are those of a line comment.
        EXPECT_EQ(editor.GetStyleAt(0), 2);
        EXPECT_EQ(editor.Call(QsciScintillaBase::SCI_STYLEGETFORE, 2), 0x008000);
    }
    // View As in one pane colours both: the two show one text, styled once.
    const QList<CQuireView*> panes = FrameOf(source)->GetPanes();
    const int python = m_host.lexers.FindByExtension(".py");
    // The command goes to the upper pane alone, and its identifier is the first View As command
    // plus the lexer's index.
    ASSERT_TRUE(
        panes.first()->OnCmdMsg(res::ID_VIEW_AS_FIRST + static_cast<framework::UINT>(python), nullptr));
    CMFCScintilla& upper = panes.first()->GetScintilla();
    CMFCScintilla& lower = panes.last()->GetScintilla();
    EXPECT_EQ(FrameOf(source)->GetLexerIndex(), python);
    EXPECT_EQ(lower.GetLexer(), QsciScintillaBase::SCLEX_PYTHON);
    // Styles 0 to 31 belong to the lexer; from 32 on come Scintilla's predefined ones, such as the
    // default style.
    for (int style = 0; style < 32; ++style) {
        EXPECT_EQ(lower.Call(QsciScintillaBase::SCI_STYLEGETFORE, style),
                  upper.Call(QsciScintillaBase::SCI_STYLEGETFORE, style))
            << style;
    }
}

// A file read on a worker thread while the window was made opens exactly as one read by the open:
// the document handed over when the open asks for it as it was read, the file read anew otherwise.
TEST_F(TextDocument, AFileReadWhileTheWindowWasMadeOpensAsIfReadByTheOpen) {
    m_host.lexers.LoadAll(QStringLiteral(SCRIVORA_SOURCE_DIR "/resources/lexers"));
    std::string bytes;
    while (bytes.size() < 3 * static_cast<size_t>(TEXT_CHUNK_SIZE)) bytes += "// caf\xC3\xA9\r\nint x;\r\n";
    const QString path = m_folder.Write("read.cpp", bytes);
    // What a user or a later command could notice about a freshly opened document. Comparing these
    // values shows whether both ways of reading end in the same state.
    struct State {
        std::string text;
        int lexer, styleAtStart, eolMode, canUndo, modified;
        int64_t caret;
    };
    const auto stateOf = [](CQuireDoc* doc) {
        CMFCScintilla& editor = EditorOf(doc);
        editor.Colourise();
        return State{TextOf(editor),
                     editor.GetLexer(),
                     editor.GetStyleAt(0),
                     static_cast<int>(editor.GetEolMode()),
                     static_cast<int>(editor.Call(QsciScintillaBase::SCI_CANUNDO)),
                     static_cast<int>(editor.Call(QsciScintillaBase::SCI_GETMODIFY)),
                     editor.GetCurrentPos()};
    };
    CQuireDoc* plain = Open(path);
    ASSERT_NE(plain, nullptr);
    // The ordinary open gives the reference. Its document is closed before the same path is opened
    // again.
    const State expected = stateOf(plain);
    EXPECT_EQ(expected.text, bytes);
    EXPECT_EQ(expected.lexer, QsciScintillaBase::SCLEX_CPP);
    plain->OnCloseDocument();

    // With UTF-8 the worker read the file just as the open asks for it, so its result can be taken
    // over. With ANSI it doesn't fit and the file is read again.
    for (const int readAs : {ENCODING_UTF8, ENCODING_ANSI}) {
        SCOPED_TRACE(readAs);
        CTextPreload preload;
        preload.Start(QFile::encodeName(path), readAs, 0);
        m_host.preload = &preload;
        m_host.progress.clear();
        CQuireDoc* doc = OpenAs(path, ENCODING_UTF8, 0);
        // The preload lives just for this round, so the host must not keep its address beyond the
        // open.
        m_host.preload = nullptr;
        ASSERT_NE(doc, nullptr);
        const State state = stateOf(doc);
        EXPECT_EQ(state.text, expected.text);
        EXPECT_EQ(state.lexer, expected.lexer);
        EXPECT_EQ(state.styleAtStart, expected.styleAtStart);
        EXPECT_EQ(state.eolMode, expected.eolMode);
        EXPECT_EQ(state.canUndo, 0);
        EXPECT_EQ(state.modified, 0);
        EXPECT_EQ(state.caret, 0);
        // Even if the text was read beforehand, the progress has to be ended, or the display would
        // stay active.
        ASSERT_FALSE(m_host.progress.empty());
        EXPECT_FALSE(m_host.progress.back().active);
        EXPECT_EQ(doc->GetEncoding(), ENCODING_UTF8);
        doc->OnCloseDocument();
    }
}

// The mail program gets the file, or a copy of a text not yet saved; the document is left as it was.
TEST_F(TextDocument, EmailHandsTheFileOrACopyToTheMailProgram) {
    const QString bin = m_folder.Path("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString log = m_folder.Path("mail.log");
    // Stands in for the mail program: it appends each argument it receives as one line to the log,
    // so the log keeps both runs in order.
    const QString script =
        m_folder.Write("bin/xdg-email", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log.toStdString() + "'\n");
    ::chmod(script.toUtf8().constData(), 0755);
    const QByteArray oldPath = qgetenv("PATH");
    // Placed first in PATH, the folder with the script is searched before any installed mail
    // program. The old value is put back once both runs have written their lines.
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    const QString path = m_folder.Write("letter.txt", "dear");
    CQuireDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(Run(res::ID_FILE_SEND_MAIL));
    CMFCScintilla& editor = EditorOf(doc);
    editor.GotoPos(editor.GetLength());
    editor.setFocus();
    Type(editor, " friend");
    ASSERT_TRUE(Run(res::ID_FILE_SEND_MAIL));
    // Both runs of the mail program have written their two arguments.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The program runs on its own after the command returns. Counting line ends shows that
            // all lines are complete, not merely that the log exists.
            const std::string written = ReadFileBytes(log);
            return std::count(written.begin(), written.end(), '\n') == 4;
        },
        5000));
    qputenv("PATH", oldPath);
    const QStringList lines = QString::fromStdString(ReadFileBytes(log)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], path);
    // The second mail was sent with unsaved text, so it gets the path of a copy holding "dear
    // friend". The document's own file still has the old text and the document stays modified.
    EXPECT_NE(lines[3], path);
    EXPECT_EQ(ReadFileBytes(lines[3]), "dear friend");
    EXPECT_EQ(ReadFileBytes(path), "dear");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "letter.txt*");
}

// A descriptor of the program that lacks close-on-exec does not reach the mail program.
TEST_F(TextDocument, TheMailProgramSeesOnlyItsStandardStreams) {
    const QString bin = m_folder.Path("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString log = m_folder.Path("descriptors.log");
    const std::string target = log.toStdString();
    // The list is written under another name and then renamed, so the awaited file appears only
    // once it is complete.
    const QString script =
        m_folder.Write("bin/xdg-email", "#!/bin/sh\nls -l /proc/self/fd > '" + target + ".tmp'; mv '" +
                                            target + ".tmp' '" + target + "'\n");
    ::chmod(script.toUtf8().constData(), 0755);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    CQuireDoc* doc = Open(m_folder.Write("letter.txt", "dear"));
    ASSERT_NE(doc, nullptr);
    // Opened without O_CLOEXEC on purpose, so a plain fork and exec would pass it on to the mail
    // program.
    const int inherited = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(inherited, 3);
    // Kept in a variable instead of asserted at once, so that the descriptor is closed and PATH
    // restored even if the command failed.
    const bool ran = Run(res::ID_FILE_SEND_MAIL);
    ::close(inherited);
    qputenv("PATH", oldPath);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(log); }, 5000));
    EXPECT_EQ(testsupport::ListedDescriptors(QString::fromStdString(ReadFileBytes(log))),
              (std::set<int>{0, 1, 2}))
        << ReadFileBytes(log);
}

TEST_F(TextDocument, GoToLineColumnMovesTheCaret) {
    CQuireDoc* doc = Open(m_folder.Write("lines.txt", "one\ntwo\nthree\n"));
    ASSERT_NE(doc, nullptr);
    doc->GoToLineColumn(3, 2);
    CMFCScintilla& editor = EditorOf(doc);
    EXPECT_EQ(editor.GetCurrentLine(), 2);
    EXPECT_EQ(editor.GetColumn(-1), 2);
}

}  // namespace
