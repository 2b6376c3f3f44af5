// Names that are not valid UTF-8 are refused where they come in (command line, drops, dialogs), with a
// message that says why; every other name keeps its bytes.
#include "platform/FileNames.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/MessageBox.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace {

class FileNames : public ::testing::Test {
protected:
    testsupport::MessageBoxAnswerer m_boxes;
};

TEST_F(FileNames, CommandLineRefusesNamesThatAreNotUtf8) {
    char program[] = "scrivo";
    char latin[] = "lat\xE9.txt";
    char plain[] = "plain.txt";
    char utf8[] = "caf\xC3\xA9.txt";
    char* argv[] = {program, latin, plain, utf8, nullptr};
    EXPECT_EQ(platform::FileArguments(4, argv),
              (QStringList{"plain.txt", QString::fromUtf8("caf\xC3\xA9.txt")}));
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_EQ(m_boxes.TextList().first(),
              "\"lat\\xE9.txt\" cannot be opened: its name is not valid UTF-8, and file names are handled as "
              "UTF-8 text. Rename the file with a UTF-8 name and open it again.");
}

// A dialog gives names Qt has already decoded: a lost byte shows as U+FFFD in a name that names no file.
TEST_F(FileNames, DialogNamesThatLostTheirBytesAreRefused) {
    QTemporaryDir folder;
    const QByteArray root = QFile::encodeName(folder.path());
    const QByteArray latinName = root + "/lat\xE9.txt";
    const int fd = ::open(latinName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QByteArray withReplacement = root + "/x\xEF\xBF\xBD.txt";
    QFile real(QFile::decodeName(withReplacement));
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.close();

    EXPECT_FALSE(platform::IsOpenableFileName(QFile::decodeName(latinName)));
    EXPECT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(platform::IsOpenableFileName(QFile::decodeName(withReplacement)));
    EXPECT_TRUE(platform::IsOpenableFileName(folder.path() + "/missing.txt"));
    EXPECT_EQ(m_boxes.TextList().size(), 1);
}

// Lists and fields show every name on one line, odd bytes and control characters as \xNN.
TEST(FileNamesDisplay, EveryNameShowsOnOneLine) {
    const struct {
        QByteArray bytes;
        const char* shown;
    } cases[] = {
        {"plain.txt", "plain.txt"},      {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
        {"lat\xE9.txt", "lat\\xE9.txt"}, {"new\nline\ttab", "new\\x0Aline\\x09tab"},
        {"del\x7F", "del\\x7F"},         {"cut\xC3", "cut\\xC3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::DisplayFileName(c.bytes), QString::fromUtf8(c.shown)) << c.shown;
}

}  // namespace
