// Writing colours back into definition files: only the colour values change, unchanged files are
// not written, and a failed write keeps the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/text/TextTestSupport.h"
#include "text/lexer/LexerColourWriter.h"

namespace {

// Each test gets a fresh temporary folder, works on one file in it and compares raw bytes, so a
// changed line end, quote or space counts as a failure.
class LexerColourWriter : public ::testing::Test {
protected:
    QString Write(const QByteArray& content) {
        EXPECT_TRUE(testsupport::WriteFileData(Path(), content));
        return Path();
    }
    QByteArray Read() const { return testsupport::ReadFileData(Path()); }
    QString Path() const { return m_dir.filePath("one.config"); }
    // A save that replaces the file with a new one gives the path another inode number even if the
    // bytes are equal, which a comparison of contents would not show. Zero stands for a failed
    // stat.
    static ino_t Inode(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    }
    QTemporaryDir m_dir;
};

// The colours are COLORREF values with red in the lowest byte, while the file holds #RRGGBB. So
// 0x0080FF (red FF, green 80, blue 00) must appear as #FF8000. The style's name is compared with
// the element's text to find its colours.
const std::vector<CLexerStyle> kStyles = {
    CLexerStyle("Default", 0x000000, 0xFFFFFF, 0, false),
    CLexerStyle("Keyword", 0x0080FF, 0xE0E0E0, 5, true),
};

// Each case: the file as it is, and as it must be after the colours are written.
TEST_F(LexerColourWriter, ChangesOnlyTheColourValuesAndKeepsEverythingElse) {
    // Between them the cases cover single and double quotes, CRLF inside a tag, attributes in any
    // order, and a name spelt with a character reference: Key&#119;ord must still match Keyword.
    // The COLOUR with STYLE 9 has no text, so no style matches it and it must stay as it is.
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } kCases[] = {
        {"line ends, quotes, order and odd spacing",
         "<?xml version='1.0'?>\r\n<!-- c -->\r\n<PROPERTIES>\r\n <COLOURS>\r\n"
         "  <COLOUR  EOLFILLED='False'\r\n   HEXBACK = \"#FFFFFF\" STYLE=\"5\" HEXFORE='#000000' "
         ">Keyword</COLOUR>\r\n"
         " </COLOURS>\r\n</PROPERTIES>\r\n",
         "<?xml version='1.0'?>\r\n<!-- c -->\r\n<PROPERTIES>\r\n <COLOURS>\r\n"
         "  <COLOUR  EOLFILLED='True'\r\n   HEXBACK = \"#E0E0E0\" STYLE=\"5\" HEXFORE='#FF8000' "
         ">Keyword</COLOUR>\r\n"
         " </COLOURS>\r\n</PROPERTIES>\r\n"},
        {"missing attributes are appended after the last one",
         "<PROPERTIES><COLOURS><COLOUR STYLE=\"5\"  HEXFORE=\"#000000\"  "
         ">Keyword</COLOUR></COLOURS></PROPERTIES>",
         "<PROPERTIES><COLOURS><COLOUR STYLE=\"5\"  HEXFORE=\"#FF8000\" HEXBACK=\"#E0E0E0\" "
         "EOLFILLED=\"True\"  "
         ">Keyword</COLOUR></COLOURS></PROPERTIES>"},
        {"a byte-order mark, entities and an empty element stay",
         "\xEF\xBB\xBF<PROPERTIES><MENU>A &amp; B</MENU><KEYWORD></KEYWORD><COLOURS>"
         "<COLOUR STYLE=\"5\" HEXFORE=\"#000000\" HEXBACK=\"#FFFFFF\" "
         "EOLFILLED=\"False\">Key&#119;ord</COLOUR>"
         "<COLOUR STYLE=\"9\" HEXFORE=\"#123456\"/></COLOURS></PROPERTIES>",
         "\xEF\xBB\xBF<PROPERTIES><MENU>A &amp; B</MENU><KEYWORD></KEYWORD><COLOURS>"
         "<COLOUR STYLE=\"5\" HEXFORE=\"#FF8000\" HEXBACK=\"#E0E0E0\" "
         "EOLFILLED=\"True\">Key&#119;ord</COLOUR>"
         "<COLOUR STYLE=\"9\" HEXFORE=\"#123456\"/></COLOURS></PROPERTIES>"},
        {"non-ASCII text around the values",
         "<PROPERTIES><MENU>Ü</MENU><COLOURS><COLOUR STYLE=\"0\" HEXFORE=\"#111111\" HEXBACK=\"#FFFFFF\" "
         "EOLFILLED=\"False\">Default</COLOUR><!-- é --></COLOURS></PROPERTIES>",
         "<PROPERTIES><MENU>Ü</MENU><COLOURS><COLOUR STYLE=\"0\" HEXFORE=\"#000000\" HEXBACK=\"#FFFFFF\" "
         "EOLFILLED=\"False\">Default</COLOUR><!-- é --></COLOURS></PROPERTIES>"},
    };
    // The rounds share one path, so each Write replaces what the round before it saved.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Write(c.before);
        const ColourSaveResult result = SaveLexerColours(Path(), kStyles);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_TRUE(result.written);
        EXPECT_EQ(Read(), c.after);
    }
}

TEST_F(LexerColourWriter, AFileThatAlreadyHoldsTheColoursIsNotWritten) {
    // These are exactly the values of the Default entry in kStyles, with all three attributes
    // present, so there is nothing to change or to append.
    const QByteArray same =
        "<PROPERTIES><COLOURS><COLOUR STYLE=\"0\" HEXFORE=\"#000000\" HEXBACK=\"#FFFFFF\" "
        "EOLFILLED=\"False\">Default</COLOUR></COLOURS></PROPERTIES>";
    Write(same);
    // Taken before the save: equal bytes alone would not prove that the file was left unwritten.
    const ino_t before = Inode(Path());
    const ColourSaveResult result = SaveLexerColours(Path(), kStyles);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(Inode(Path()), before);
    EXPECT_EQ(Read(), same);
}

TEST_F(LexerColourWriter, AFileInAnotherEncodingIsRewrittenAsUtf8WithTheColours) {
    // In ISO-8859-1 the single byte DC is the letter Ü. Copied unchanged into a UTF-8 file it
    // would be an invalid sequence.
    Write(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PROPERTIES><MENU>\xDC</MENU><COLOURS>"
        "<COLOUR STYLE=\"5\" HEXFORE=\"#000000\">Keyword</COLOUR></COLOURS></PROPERTIES>");
    const ColourSaveResult result = SaveLexerColours(Path(), kStyles);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const QByteArray after = Read();
    EXPECT_TRUE(after.contains("HEXFORE=\"#FF8000\"")) << after.toStdString();
    // The same letter as UTF-8 takes two bytes, C3 9C, which shows that the text was converted and
    // not just copied.
    EXPECT_TRUE(after.contains("<MENU>\xC3\x9C</MENU>")) << after.toStdString();
}

TEST_F(LexerColourWriter, FailuresKeepTheOldFileAndSayWhy) {
    // Saving to a path that does not exist must fail and must not create a file there.
    ASSERT_FALSE(SaveLexerColours(m_dir.filePath("gone.config"), kStyles).ok);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("gone.config")));

    // The colour differs from kStyles and two attributes are absent, so the save has something to
    // write and cannot end early as unchanged.
    const QByteArray old =
        "<PROPERTIES><COLOURS><COLOUR STYLE=\"5\" "
        "HEXFORE=\"#000000\">Keyword</COLOUR></COLOURS></PROPERTIES>";
    Write(old);
    // Readable and searchable by everyone, writable by no one but root.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto search = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The folder loses its write permission too, because replacing a file by renaming a new one
    // over it needs write access to the folder, not to the old file.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), readOnly | search));
    ASSERT_TRUE(QFile::setPermissions(Path(), readOnly));
    ColourSaveResult result;
    {
        // Permission bits do not stop root, so the save runs within this object's lifetime. The
        // inner block ends it before the folder's permissions are restored and the file is read.
        texttest::ScopedUnprivileged user;
        result = SaveLexerColours(Path(), kStyles);
    }
    // QTemporaryDir can delete its contents at the end only if the owner may write to the folder
    // again.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(result.ok);
    // The reported text must be the system's own message for a refused access, not a general one.
    EXPECT_EQ(result.error, QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(Read(), old);
    // One entry means that just the old file is left. Hidden files are counted so that a temporary
    // file with a leading dot would show up.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
