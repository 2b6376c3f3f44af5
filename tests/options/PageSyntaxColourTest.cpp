// The "Syntax Coloring" page: file types in name order with their own styles, the preview, and
// Apply writing only the changed definition files, once, then reloading the editors' definitions.
#include <sys/stat.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "OptionsTestSupport.h"
#include "options/ColourPicker.h"
#include "options/PageSyntaxColour.h"
#include "options/SampleWnd.h"
#include "tests/support/FileBytes.h"
#include "tests/text/TextTestSupport.h"

namespace {

// Runs the colour page on a folder with two small definition files and checks what the pickers and
// the sample show, and what Apply leaves on disk. SetUp writes the files and gives the host their
// folder before a sheet is opened. A picked colour first changes just the page; Apply then writes
// the changed file and has the host reload, which m_host.reloads counts. Since the same function
// builds both the input and the expected bytes, a test can compare whole files and so notice any
// change in layout.
QByteArray Definition(const char* menu, const char* first, const char* second) {
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <MENU>") + menu +
           "</MENU>\n  <LEXER>cpp</LEXER>\n  <COLOURS>\n"
           "    <COLOUR STYLE=\"0\" HEXFORE=\"#102030\" HEXBACK=\"#FFFFFF\" EOLFILLED=\"False\">" +
           first +
           "</COLOUR>\n"
           "    <COLOUR STYLE=\"1\" HEXFORE=\"#008000\" HEXBACK=\"#F0F0F0\" EOLFILLED=\"False\">" +
           second + "</COLOUR>\n  </COLOURS>\n</PROPERTIES>\n";
}

class PageSyntaxColourTest : public optionstest::OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        m_folder = m_dir.path() + "/lexers";
        QDir().mkpath(m_folder);
        m_host.lexerFolder = m_folder;
        // File order and name order are opposite.
        Write("1.config", Definition("Zeta", "Plain", "Remark"));
        Write("2.config", Definition("Alpha", "Default", "Comment"));
    }
    void Write(const QString& name, const QByteArray& bytes) {
        ASSERT_TRUE(testsupport::WriteFileData(m_folder + "/" + name, bytes));
    }
    QByteArray Read(const QString& name) { return testsupport::ReadFileData(m_folder + "/" + name); }
    // A save that puts a new file in the old one's place changes the inode even when the bytes are
    // equal, so an unchanged number rules out such a save. The result is 0 when the file cannot be
    // read by stat.
    ino_t Inode(const QString& name) {
        struct stat info {};
        return ::stat(QFile::encodeName(m_folder + "/" + name).constData(), &info) == 0 ? info.st_ino : 0;
    }
    CPageSyntaxColour& Page() {
        OpenSheet();
        return ShowPage<CPageSyntaxColour>();
    }
    static QStringList Styles(QListWidget& list) {
        QStringList names;
        for (int i = 0; i < list.count(); ++i) names << list.item(i)->text();
        return names;
    }
    // A click on the palette's swatch of that colour ("#RRGGBB").
    void PickFromPalette(CPageSyntaxColour& page, int pickerId, const char* colour) {
        auto* picker = Find<CColourPicker>(page, pickerId);
        // Swatches are found by object name, which is the colour's text, so the spelling must
        // match exactly, capitals included.
        auto* swatch = picker->GetMenu()->findChild<QToolButton*>(colour);
        // ASSERT_NE leaves just this helper; the calling test carries on after the failure.
        ASSERT_NE(swatch, nullptr) << colour;
        swatch->click();
    }

    QString m_folder;
};

TEST_F(PageSyntaxColourTest, FileTypesAreInNameOrderAndEachListsItsOwnStyles) {
    CPageSyntaxColour& page = Page();
    auto* types = Find<QComboBox>(page, 1012);
    auto* styles = Find<QListWidget>(page, 3019);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "Alpha");
    EXPECT_EQ(types->itemText(1), "Zeta");
    EXPECT_EQ(types->currentIndex(), 0);
    // Styles are sorted by name as well: "Comment" is style 1 in the file but comes first, so the
    // selected row 0 shows the colours #008000 and #F0F0F0 of style 1.
    EXPECT_EQ(Styles(*styles), QStringList({"Comment", "Default"}));
    EXPECT_EQ(styles->currentRow(), 0);
    EXPECT_EQ(Find<CColourPicker>(page, 3020)->GetColour(), 0x008000u);
    EXPECT_EQ(Find<CColourPicker>(page, 3021)->GetColour(), 0xF0F0F0u);
    auto* sample = Find<CSampleWnd>(page, 3030);
    EXPECT_EQ(sample->GetForeground(), 0x008000u);
    EXPECT_EQ(sample->GetBackground(), 0xF0F0F0u);

    types->setCurrentIndex(1);
    EXPECT_EQ(Styles(*styles), QStringList({"Plain", "Remark"}));
    // Colour numbers hold red in the lowest byte, the reverse of the file's text: "#102030"
    // becomes 0x302010. For the same reason a picked "#FF0000" reads as 0x0000FF.
    EXPECT_EQ(Find<CColourPicker>(page, 3020)->GetColour(), 0x302010u);
}

TEST_F(PageSyntaxColourTest, APickedColourShowsAtOnceAndApplyRewritesOnlyThatFileOnce) {
    CPageSyntaxColour& page = Page();
    const QByteArray untouched = Read("1.config");
    const ino_t untouchedInode = Inode("1.config");
    PickFromPalette(page, 3020, "#FF0000");
    EXPECT_EQ(Find<CSampleWnd>(page, 3030)->GetForeground(), 0x0000FFu);
    ASSERT_TRUE(m_sheet->GetApplyButton()->isEnabled());
    // Until Apply is pressed the pick lives in the page alone, and the file on disk is still the
    // original.
    EXPECT_EQ(Read("2.config"), Definition("Alpha", "Default", "Comment"));

    m_sheet->GetApplyButton()->click();
    // Just the one attribute may differ. "#008000" occurs once in the file, so the replacement
    // touches nothing else, and the comparison covers every other byte.
    QByteArray expected = Definition("Alpha", "Default", "Comment");
    expected.replace("HEXFORE=\"#008000\"", "HEXFORE=\"#FF0000\"");
    EXPECT_EQ(Read("2.config"), expected);
    EXPECT_EQ(Read("1.config"), untouched);
    EXPECT_EQ(Inode("1.config"), untouchedInode);
    EXPECT_EQ(m_host.reloads, 1);
    EXPECT_TRUE(m_boxes.TextList().isEmpty());

    // Nothing changed since: OK applies the page again and writes nothing, reloads nothing.
    const ino_t written = Inode("2.config");
    m_sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(Inode("2.config"), written);
    EXPECT_EQ(m_host.reloads, 1);
}

TEST_F(PageSyntaxColourTest, TheDefaultEntryPicksThePickersDefaultColour) {
    CPageSyntaxColour& page = Page();
    auto* background = Find<CColourPicker>(page, 3021);
    background->GetMenu()->findChild<QAction*>(CColourPicker::kDefaultName)->trigger();
    // The default for the background is white, not the #F0F0F0 that the file holds for this style.
    EXPECT_EQ(background->GetColour(), 0xFFFFFFu);
    EXPECT_EQ(Find<CSampleWnd>(page, 3030)->GetBackground(), 0xFFFFFFu);
    EXPECT_TRUE(m_sheet->GetApplyButton()->isEnabled());
}

TEST_F(PageSyntaxColourTest, WithoutDefinitionsEveryControlIsDisabled) {
    QFile::remove(m_folder + "/1.config");
    QFile::remove(m_folder + "/2.config");
    CPageSyntaxColour& page = Page();
    for (int id : {1012, 3019, 3020, 3021, 3030, 1022, 1023, 1024, 1025})
        EXPECT_FALSE(Find<QWidget>(page, id)->isEnabled()) << id;
    // With every control disabled no change can enable Apply, so the test does it by hand.
    // Applying without definitions must not make the host reload.
    m_sheet->GetApplyButton()->setEnabled(true);
    m_sheet->GetApplyButton()->click();
    EXPECT_EQ(m_host.reloads, 0);
}

TEST_F(PageSyntaxColourTest, AReadOnlyFolderKeepsTheFilesAndSaysWhichFailed) {
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto search = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The outer folder has to be open to other users, or the test's restricted user could not
    // reach the definitions at all.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), readable | search | QFileDevice::WriteOwner));
    // Without write permission on the folder no new file can be created in it or moved over an old
    // one. The read-only file below closes the other way, writing in place.
    ASSERT_TRUE(QFile::setPermissions(m_folder, readable | search));
    ASSERT_TRUE(QFile::setPermissions(m_folder + "/2.config", readable));
    const QByteArray before = Read("2.config");
    {
        // Permission bits do not hold back root, so the attempt runs inside this scope, and the
        // permissions are put back after it has ended.
        texttest::ScopedUnprivileged user;
        CPageSyntaxColour& page = Page();
        PickFromPalette(page, 3020, "#FF0000");
        m_sheet->GetApplyButton()->click();
    }
    QFile::setPermissions(m_folder, readable | search | QFileDevice::WriteOwner);
    EXPECT_EQ(Read("2.config"), before);
    // A failed save must not trigger a reload, since the files still hold the old colours.
    EXPECT_EQ(m_host.reloads, 0);
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList().first().contains(m_folder + "/2.config"))
        << m_boxes.TextList().first().toStdString();
    // Hidden files are counted too, so a temporary file left over from the failed save would show
    // up as a third entry.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}  // namespace
