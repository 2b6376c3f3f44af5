// The "General Settings More" page: the file manager's "Open with Scrivora" entry (its settings
// value and the desktop entry), reset undo on save and the toolbar icon size.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include "OptionsTestSupport.h"
#include "options/FileManagerEntry.h"
#include "options/PageGeneralMore.h"
#include "tests/support/FileBytes.h"

namespace {

// Follows one check box, 1008, into the two places it controls: a value under this key in the
// classes store and a desktop entry file. The key has to exist before the box has any effect, so
// tests first create it with InstallKey or the page's own InstallContextMenuKey, then toggle the
// box and read both places back. An empty value means off. The remaining tests cover the other
// settings of the page and the text of the desktop entry for awkward program paths.
const QString kKey = QString::fromLatin1(CPageGeneralMore::kContextMenuKey);

class PageGeneralMoreTest : public optionstest::OptionsTest {
protected:
    // The entry file lies in the user's data location, outside m_dir, so it has to be removed by
    // hand; left there, it would break the next test that expects no entry.
    void TearDown() override {
        QFile::remove(options::FileManagerEntryPath());
        OptionsTest::TearDown();
    }
    static common::CRegistryManager Classes() {
        return common::CRegistryManager(common::RegistryRoot::ClassesRoot);
    }
    // The key as the handler's installation leaves it, with its value.
    void InstallKey(const QString& value) {
        const QString folder = m_dir.path() + "/Mirelight";
        QDir().mkpath(folder);
        QFile file(folder + "/Scrivora-classes.conf");
        // Append creates the file when it is absent and, unlike Truncate, keeps anything it
        // already holds.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.close();
        common::SetRegistryFolder(m_dir.path());
        ASSERT_TRUE(Classes().WriteProfileString(kKey, {}, value));
        Classes().Sync();
    }
    QString StoredValue() {
        common::SetRegistryFolder(m_dir.path());
        // The default "missing" tells an absent value from an empty one, so a result of "" proves
        // that the value is there and off.
        return Classes().GetProfileString(kKey, {}, "missing");
    }
    CPageGeneralMore& Page() {
        OpenSheet();
        return ShowPage<CPageGeneralMore>();
    }
    // Page() opens a new sheet each time, so the click flips whatever the store holds at that
    // moment: a first call switches the entry on, a second one off.
    void ClickEntryAndPressOk() {
        Click(Find<QCheckBox>(Page(), 1008));
        m_sheet->accept();
        m_sheet->ApplyShownPages();
    }
    static QByteArray EntryFile() { return testsupport::ReadFileData(options::FileManagerEntryPath()); }
};

TEST_F(PageGeneralMoreTest, WithoutTheKeyTheEntryIsOffAndNothingIsWritten) {
    EXPECT_FALSE(Find<QCheckBox>(Page(), 1008)->isChecked());
    // Without the key, checking the box and pressing OK creates neither the store's file nor the
    // entry, and no message tells the user.
    ClickEntryAndPressOk();
    EXPECT_FALSE(QFile::exists(m_dir.path() + "/Mirelight/Scrivora-classes.conf"));
    EXPECT_FALSE(QFile::exists(options::FileManagerEntryPath()));
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
}

// The program's installation makes the key with the entry off, so a first start can switch it on;
// a file that is there already keeps what it holds.
TEST_F(PageGeneralMoreTest, InstallingMakesTheKeySoTheEntryCanBeSwitchedOn) {
    CPageGeneralMore::InstallContextMenuKey();
    EXPECT_EQ(StoredValue(), "");
    ClickEntryAndPressOk();
    EXPECT_EQ(StoredValue(), CPageGeneralMore::kContextMenuHandler);
    EXPECT_TRUE(QFile::exists(options::FileManagerEntryPath()));
    // Installing again over a switched-on entry must not reset it to the empty value.
    CPageGeneralMore::InstallContextMenuKey();
    EXPECT_EQ(StoredValue(), CPageGeneralMore::kContextMenuHandler);
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
}

TEST_F(PageGeneralMoreTest, TheEntryIsWrittenWhenSwitchedOnAndRemovedWhenOff) {
    InstallKey("");
    EXPECT_FALSE(Find<QCheckBox>(Page(), 1008)->isChecked());
    ClickEntryAndPressOk();
    EXPECT_EQ(StoredValue(), CPageGeneralMore::kContextMenuHandler);
    EXPECT_EQ(QFileInfo(options::FileManagerEntryPath()).path(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications");
    const QByteArray entry = EntryFile();
    EXPECT_EQ(entry, *options::FileManagerEntryText(QCoreApplication::applicationFilePath()));
    EXPECT_TRUE(entry.contains("\nMimeType=text/plain;\n"));
    EXPECT_TRUE(entry.contains("\n[Desktop Action open-with-scrivora]\nName=Open with Scrivora\n"));

    EXPECT_TRUE(Find<QCheckBox>(Page(), 1008)->isChecked());
    // Switching off empties the value but leaves it in place, so the entry can be switched on
    // again later.
    ClickEntryAndPressOk();
    EXPECT_EQ(StoredValue(), "");
    EXPECT_FALSE(QFile::exists(options::FileManagerEntryPath()));
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
}

TEST_F(PageGeneralMoreTest, AValueAlreadyPresentIsNotRewritten) {
    // A value that differs from the program's own handler still counts as on. Applying keeps it as
    // it is, yet creates the missing entry file.
    InstallKey("{00000000-0000-0000-0000-000000000001}");
    ASSERT_TRUE(Find<QCheckBox>(Page(), 1008)->isChecked());
    // Apply is disabled while nothing has changed; enabling it by hand lets the test apply an
    // untouched page.
    m_sheet->GetApplyButton()->setEnabled(true);
    m_sheet->GetApplyButton()->click();
    EXPECT_EQ(StoredValue(), "{00000000-0000-0000-0000-000000000001}");
    EXPECT_TRUE(QFile::exists(options::FileManagerEntryPath()));
}

TEST_F(PageGeneralMoreTest, UndoAndIconSizeReachTheSettings) {
    CPageGeneralMore& page = Page();
    auto* large = Find<QRadioButton>(page, 1900);
    ASSERT_TRUE(large->isChecked());
    // Clicking a radio button that is already checked does not uncheck it, so the stored size
    // stays 1.
    Click(large);
    m_sheet->ApplyShownPages();
    EXPECT_EQ(m_host.settings.GetViewSettings().LargeTBIcons, 1);

    Click(Find<QRadioButton>(page, 1901));
    Click(Find<QCheckBox>(page, 1034));
    m_sheet->ApplyShownPages();
    EXPECT_EQ(m_host.settings.GetViewSettings().LargeTBIcons, 0);
    EXPECT_FALSE(m_host.settings.GetResetUndoOnSave());
}

// The program's path goes into the Exec lines as one quoted argument, whatever it holds.
TEST(FileManagerEntry, TheProgramPathIsQuotedAsOneArgument) {
    // Two layers of escaping apply. Quoting the argument puts a backslash before a quote, dollar
    // sign, backtick or backslash, and the entry file's string format then doubles every
    // backslash. A quote thus ends up behind two backslashes, and a single backslash becomes four.
    // A percent sign is doubled because it would otherwise start a field code such as %F.
    const struct {
        const char* path;
        const char* exec;
    } kCases[] = {
        {"/usr/bin/scrivo", "Exec=\"/usr/bin/scrivo\" %F"},
        {"/opt/my tools/scrivo", "Exec=\"/opt/my tools/scrivo\" %F"},
        {"/opt/a\"b$c`d/scrivo", "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d/scrivo\" %F"},
        {"/opt/back\\slash/scrivo", "Exec=\"/opt/back\\\\\\\\slash/scrivo\" %F"},
        {"/opt/100%/scrivo", "Exec=\"/opt/100%%/scrivo\" %F"},
    };
    for (const auto& c : kCases) {
        const auto text = options::FileManagerEntryText(QString::fromUtf8(c.path));
        ASSERT_TRUE(text) << c.path;
        // The line occurs twice, once for the program and once for its desktop action. The added
        // line break makes the match run to the end of the line.
        EXPECT_EQ(text->count(QByteArray(c.exec) + "\n"), 2) << text->toStdString();
    }
    // A path with a line break gets no text at all instead of a broken entry.
    EXPECT_FALSE(options::FileManagerEntryText("/opt/new\nline/scrivo"));
}

}  // namespace
