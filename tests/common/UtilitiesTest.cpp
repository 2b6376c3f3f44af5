/*
 * Tests small helpers that mostly serve dialogs: histories of combo boxes, file filters, dialog
 * defaults, colour texts, and questions about files and paths. Histories, filters and defaults
 * live in the settings store, so the fixture gives each test a store in its own temporary folder,
 * and tests fill it through a manager before calling the helper. The tests of colours, path keys
 * and the file manager need no store and stand outside the fixture.
 */
#include "common/ColourText.h"
#include "common/ComboHistory.h"
#include "common/DialogDefaults.h"
#include "common/FileFilters.h"
#include "common/FileUtils.h"
#include "common/Registry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/ScopedUnprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

using common::CRegistryManager;
using common::RegistryRoot;

namespace {

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        common::SetRegistryFolder(m_dir.path());
    }
    // Releases the store before m_dir deletes the folder.
    void TearDown() override { common::SetRegistryFolder({}); }

    static QStringList Items(const QComboBox& combo) {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
        return items;
    }
    // The patterns are the value name and the label is its data. The section is deleted first
    // because a new machine file already holds the shipped filters. Values are listed in the order
    // of their names, so the order of the argument does not matter.
    static void SetFilters(const std::vector<std::pair<QString, QString>>& filters) {
        const CRegistryManager machine(RegistryRoot::LocalMachine);
        machine.DeleteKey("FileFilter");
        for (const auto& [patterns, label] : filters)
            machine.WriteProfileString("FileFilter", patterns, label);
    }

    QTemporaryDir m_dir;
};

TEST_F(UtilitiesTest, HistoryLoadSkipsEmptyEntriesAndSelectsByStoredPosition) {
    const CRegistryManager reg;
    reg.WriteProfileString("SearchHistory", "0", "beta");
    reg.WriteProfileString("SearchHistory", "1", "");
    reg.WriteProfileString("SearchHistory", "2", "alpha");
    // The position counts the items that were loaded, not the stored names. With the empty entry
    // "1" dropped, position 1 is "alpha", stored under "2".
    reg.WriteProfileInt("SearchHistory", "Selected", 1);
    QComboBox combo;
    common::LoadComboHistory(combo, "SearchHistory");
    EXPECT_EQ(Items(combo), (QStringList{"beta", "alpha"}));
    EXPECT_EQ(combo.currentIndex(), 1);

    struct SelectedCase {
        int stored;
        int expected;
    };
    // A stored -1 selects the first item. Other positions outside the list, such as 2 with two
    // items or -5, select nothing.
    for (const SelectedCase c : {SelectedCase{-1, 0}, {2, -1}, {0, 0}, {-5, -1}}) {
        reg.WriteProfileInt("SearchHistory", "Selected", c.stored);
        common::LoadComboHistory(combo, "SearchHistory");
        EXPECT_EQ(combo.currentIndex(), c.expected) << c.stored;
    }
}

TEST_F(UtilitiesTest, HistorySaveKeepsFiftyAndLeavesOlderValues) {
    QComboBox combo;
    for (int i = 0; i < 60; ++i) combo.addItem(QString("e%1").arg(i));
    combo.setCurrentIndex(2);
    common::SaveComboHistory(combo, "ReplaceHistory");
    const CRegistryManager reg;
    // Fifty entries named "0" to "49" and the value "Selected" make 51.
    EXPECT_EQ(reg.EnumValues("ReplaceHistory").size(), 51);
    EXPECT_FALSE(reg.HasValue("ReplaceHistory", "50"));

    QComboBox shorter;
    shorter.addItems({"new0", "new1", "new2"});
    shorter.setCurrentIndex(-1);
    reg.DeleteKey("ReplaceHistory");
    for (int i = 0; i < 10; ++i)
        reg.WriteProfileString("ReplaceHistory", QString::number(i), QString("old%1").arg(i));
    // Saving three items writes over "0" to "2" and deletes nothing, so old3 to old9 are loaded
    // after the new ones.
    common::SaveComboHistory(shorter, "ReplaceHistory");
    QComboBox loaded;
    common::LoadComboHistory(loaded, "ReplaceHistory");
    EXPECT_EQ(Items(loaded),
              (QStringList{"new0", "new1", "new2", "old3", "old4", "old5", "old6", "old7", "old8", "old9"}));
    // The shorter box was saved with no item selected, which is loaded as the first item.
    EXPECT_EQ(loaded.currentIndex(), 0);
}

TEST_F(UtilitiesTest, HistoryOfAMissingSectionIsEmpty) {
    QComboBox combo;
    // Loading replaces the items of the box, so even a missing section must clear this one.
    combo.addItem("stale");
    common::LoadComboHistory(combo, "DirectoryHistory");
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(UtilitiesTest, FiltersSkipEmptyLabelsInEveryReader) {
    // "*.log" has no label and must be missing from every list. "*.c;*.h" sorts before "*.txt", so
    // Source Files comes first.
    SetFilters({{"*.txt", "Text Files"}, {"*.log", ""}, {"*.c;*.h", "Source Files"}});
    // Each filter is a label and its patterns, both ended by a bar, and one more bar closes the
    // whole text.
    EXPECT_EQ(common::BuildFileDialogFilter(),
              "Source Files (*.c;*.h)|*.c;*.h|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    // Qt wants blanks between patterns. "*.*" becomes "*", since as a glob it would leave out
    // names without a dot.
    EXPECT_EQ(common::BuildQtFileDialogFilters(),
              (QStringList{"Source Files (*.c *.h)", "Text Files (*.txt)", "All Files (*)"}));
    QComboBox masks;
    common::FillFileMaskCombo(masks);
    EXPECT_EQ(Items(masks), (QStringList{"*.*", "*.c;*.h", "*.txt"}));
    // The index counts from 1 and leaves out skipped filters. Index 3 would be the All Files
    // entry, which has no stored pattern and gives an empty text, as 0 does.
    EXPECT_EQ(common::GetFilterPattern(1), "*.c;*.h");
    EXPECT_EQ(common::GetFilterPattern(2), "*.txt");
    EXPECT_EQ(common::GetFilterPattern(3), "");
    EXPECT_EQ(common::GetFilterPattern(0), "");
    EXPECT_EQ(common::PatternsToQt("*.*;*.c"), "* *.c");
}

TEST_F(UtilitiesTest, NoFiltersGiveOnlyAllFiles) {
    SetFilters({});
    EXPECT_EQ(common::BuildFileDialogFilter(), "All Files (*.*)|*.*||");
    EXPECT_EQ(common::GetFilterPattern(1), "");
}

TEST_F(UtilitiesTest, DialogDefaults) {
    // Nothing is stored yet, so these are the built-in defaults; the same calls give the stored
    // values further down.
    EXPECT_EQ(common::GetDefaultExtension(), "txt");
    EXPECT_EQ(common::GetFindInFilesTypeIndex(), -2);
    EXPECT_TRUE(common::SetDefaultExtension("cpp"));
    EXPECT_TRUE(common::SetFindInFilesTypeIndex(3));
    EXPECT_EQ(common::GetDefaultExtension(), "cpp");
    EXPECT_EQ(common::GetFindInFilesTypeIndex(), 3);
    EXPECT_TRUE(common::GetFileDialogFlags(true).allowMultiSelect);
    EXPECT_TRUE(common::GetFileDialogFlags(true).showReadOnly);
    EXPECT_FALSE(common::GetFileDialogFlags(false).allowMultiSelect);
}

TEST(ColourTextTest, HexBytesAndColourTexts) {
    EXPECT_EQ(common::ParseHexByte('7', 'f'), 127);
    // A character that is no hex digit counts as 0: "G1" gives 0 * 16 + 1 = 1.
    EXPECT_EQ(common::ParseHexByte('G', '1'), 1);
    EXPECT_EQ(common::ParseHexByte('z', 'z'), 0);
    // The text runs red, green, blue, while the number keeps red in its lowest byte. "#FF8000" has
    // red FF and green 80, which gives 0x000080FF.
    EXPECT_EQ(common::ColourFromText("#0000FF"), 0x00FF0000u);
    EXPECT_EQ(common::ColourFromText("#FF8000"), 0x000080FFu);
    // The first character is skipped whatever it is, and missing digits count as 0, so only red is
    // set.
    EXPECT_EQ(common::ColourFromText("xFF"), 0x000000FFu);
    EXPECT_EQ(common::ColourToText(0x00FF0000u), "#0000FF");
    EXPECT_EQ(common::ColourToText(0x000080FFu), "#FF8000");
    EXPECT_EQ(common::ColourToText(common::ColourFromText("#0a1B2c")), "#0A1B2C");
}

TEST_F(UtilitiesTest, FilesAndFolders) {
    const QString folder = m_dir.path() + "/a/b/c";
    EXPECT_TRUE(common::CreateFolderPath(folder));
    EXPECT_TRUE(QDir(folder).exists());
    // False also means that there was nothing to create, so a caller cannot take it for a failure
    // alone.
    EXPECT_FALSE(common::CreateFolderPath(folder));
    EXPECT_FALSE(common::IsFileReadOnly(m_dir.path() + "/missing"));
    const QString file = m_dir.path() + "/f.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(file, std::string()));
    // Root may write any file: the check runs as a plain user who owns the file.
    if (::geteuid() == 0) {
        // QTemporaryDir makes its folder for its owner alone, so the plain user could not reach
        // the file inside. Both changes need root and therefore come before the switch of user.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), testsupport::ScopedUnprivileged::kNobody, 0),
                  0);
    }
    // Stays in force to the end of the test, so both checks and the change of permissions run as
    // the owner of the file.
    const testsupport::ScopedUnprivileged user;
    EXPECT_FALSE(common::IsFileReadOnly(file));
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    EXPECT_TRUE(common::IsFileReadOnly(file));
}

}  // namespace

// Two paths are the same file when their canonical forms are; the cached lookup for many paths
// gives the key of the one rule for every kind of path.
TEST(SamePathKeyTest, TheCachedLookupAgreesWithTheRule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path();
    ASSERT_TRUE(QDir(base).mkdir("real"));
    // The unnamed QFile creates an empty file and closes it at the end of the statement.
    QFile(base + "/real/a.txt").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(base + "/real", base + "/folderlink"));
    ASSERT_TRUE(QFile::link(base + "/real/a.txt", base + "/real/filelink.txt"));
    // The temporary folder may itself lie behind a link, so the expected key is the canonical path
    // and not base with the name added.
    const QString real = QFileInfo(base + "/real/a.txt").canonicalFilePath();
    // Links, ".." and "." lead to the same file. "A.txt" is another name where letter case counts,
    // and paths that do not exist have no canonical form to share with the real file.
    const struct {
        QString path;
        bool sameAsReal;
    } cases[] = {
        {base + "/real/a.txt", true},        {base + "/folderlink/a.txt", true},
        {base + "/real/filelink.txt", true}, {base + "/real/../real/a.txt", true},
        {base + "/real/./a.txt", true},      {base + "/real/A.txt", false},
        {base + "/real/missing.txt", false}, {base + "/nofolder/a.txt", false},
        {base + "/real/..", false},          {QStringLiteral("relative/a.txt"), false},
    };
    // One object serves all cases, so later paths in the same folder are looked up with whatever
    // earlier ones left in the cache.
    common::CSamePathKeys keys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString key = common::SamePathKey(c.path);
        EXPECT_EQ(keys.Key(c.path), key);
        EXPECT_EQ(key == real, c.sameAsReal);
    }
}

// Open in File Manager where nothing opens folders (the offscreen platform has no opener): the
// user is told in words which folder did not open.
TEST(FileUtilsTest, OpenWithShellSaysSoWhenNoProgramOpensTheFolder) {
    // Only the offscreen platform is sure to have no program that opens folders.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        GTEST_SKIP() << "a desktop may open the folder";
    // Must exist before the call, since a message box would otherwise wait for a user.
    testsupport::MessageBoxAnswerer boxes;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(common::OpenWithShell(dir.filePath("file.txt")));
    ASSERT_EQ(boxes.TextList().size(), 1);
    // The box names the folder, with its closing slash, and not the file that was passed in.
    EXPECT_TRUE(boxes.TextList()[0].startsWith("No program opens \"" + dir.path() + "/\""))
        << boxes.TextList()[0].toStdString();
}
