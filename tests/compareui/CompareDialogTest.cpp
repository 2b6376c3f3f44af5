/*
 * Drives the compare dialog through its own edit boxes and buttons, then checks what it reports,
 * returns and stores. The fixture prepares one path of each kind the dialog has to tell apart, and
 * PressCompare() turns a click into a yes or no that the tests combine with the recorded message
 * boxes and the stored settings. Reopening is tested by building a second dialog after the first
 * is destroyed, so values can only come back through the settings. A last test calls the file
 * check directly, without a dialog.
 */
#include "compareui/BRCompareDlg.h"
#include "compareui/ComparableFile.h"
#include "tests/compareui/CompareTestSupport.h"

#include <sys/stat.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace comparetest {
namespace {

// Must match the section and value names the dialog writes; with a wrong name Stored() would
// return its default even after a successful compare.
const QString kSettings = QStringLiteral("Settings");
const QString kFirstValue = QStringLiteral("CompareFirstFile");
const QString kSecondValue = QStringLiteral("CompareSecondFile");

class CompareDialogTest : public CompareTest {
protected:
    void SetUp() override {
        // The base fixture goes first because Write() and m_dir are used right after it.
        CompareTest::SetUp();
        m_first = Write(QStringLiteral("one.txt"), "a\n");
        m_second = Write(QStringLiteral("two.txt"), "b\n");
        m_folder = m_dir.filePath(QStringLiteral("folder"));
        QDir().mkpath(m_folder);
        m_fifo = m_dir.filePath(QStringLiteral("fifo"));
        // A pipe exists but is not a regular file, and opening one for reading normally blocks
        // until a writer appears, so accepting it could hang the test.
        ASSERT_EQ(::mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);
        m_missing = m_dir.filePath(QStringLiteral("missing.txt"));
    }
    void TearDown() override {
        // Both hooks are static and outlive any one dialog. The chooser set below captures a local
        // variable by reference, so it must not survive its test.
        CBRCompareDlg::SetModalRunner({});
        CBRCompareDlg::SetFileChooser({});
        CompareTest::TearDown();
    }

    // Fills both boxes, presses Compare and reports whether the dialog ended with it.
    bool PressCompare(CBRCompareDlg& dialog, const QString& first, const QString& second) {
        dialog.FirstFileEdit()->setText(first);
        dialog.SecondFileEdit()->setText(second);
        QTest::mouseClick(dialog.CompareButton(), Qt::LeftButton);
        // mouseClick() delivers the click before it returns, so the outcome can be read at once.
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }

    QString Stored(const QString& value) const {
        // The default tells a value that was never stored from one stored as an empty string.
        return common::CRegistryManager().GetProfileString(kSettings, value, QStringLiteral("<none>"));
    }

    QString m_first, m_second, m_folder, m_fifo, m_missing;
};

TEST_F(CompareDialogTest, ChecksThePathsInOrderAndStoresNothingUntilBothAreFiles) {
    struct Case {
        QString first;
        QString second;
        const char* message;
    };
    // The rows fix the order of the checks: with both boxes empty, or a folder first and a good
    // second file, the single message is about the first file. The second is judged only once the
    // first passes.
    const std::vector<Case> cases = {
        {{}, {}, "Please select a file to compare"},
        {{}, m_second, "Please select a file to compare"},
        {m_missing, {}, "File does not exist. Please select a file to compare"},
        {m_folder, m_second, "File does not exist. Please select a file to compare"},
        {m_fifo, m_second, "File does not exist. Please select a file to compare"},
        {m_first, {}, "Please select a second file to compare"},
        {m_first, m_missing, "The second file does not exist. Please select a second file to compare"},
        {m_first, m_folder, "The second file does not exist. Please select a second file to compare"},
        {m_first, m_fifo, "The second file does not exist. Please select a second file to compare"},
    };
    // One dialog serves all rows, so each refusal must leave it open and usable for the next
    // attempt.
    CBRCompareDlg dialog;
    dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Without this the count of one would include boxes from earlier rows.
        m_boxes.Clear();
        EXPECT_FALSE(PressCompare(dialog, c.first, c.second));
        ASSERT_EQ(m_boxes.Count(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].text, c.message);
        EXPECT_EQ(m_boxes.Boxes()[0].caption, "Compare");
        EXPECT_EQ(m_boxes.Boxes()[0].type, platform::MB_OK);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Stored(kFirstValue), "<none>");
        EXPECT_EQ(Stored(kSecondValue), "<none>");
    }
    m_boxes.Clear();
    EXPECT_TRUE(PressCompare(dialog, m_first, m_second));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(dialog.GetFirstFile(), m_first);
    EXPECT_EQ(dialog.GetSecondFile(), m_second);
    EXPECT_EQ(Stored(kFirstValue), m_first);
    EXPECT_EQ(Stored(kSecondValue), m_second);
}

TEST_F(CompareDialogTest, ReopeningShowsTheLastStartedPairAndCloseStoresNothing) {
    {
        // The inner scope destroys this dialog before the next one is built.
        CBRCompareDlg dialog;
        dialog.show();
        ASSERT_TRUE(PressCompare(dialog, m_first, m_second));
    }
    CBRCompareDlg again;
    EXPECT_EQ(again.FirstFileEdit()->text(), m_first);
    EXPECT_EQ(again.SecondFileEdit()->text(), m_second);
    EXPECT_EQ(again.GetFirstFile(), m_first);
    again.show();
    // An edit that is then abandoned: the stored first file must still be m_first afterwards, not
    // m_second.
    again.FirstFileEdit()->setText(m_second);
    QTest::mouseClick(again.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(Stored(kFirstValue), m_first);
}

TEST_F(CompareDialogTest, BrowseButtonsFillTheirOwnBoxAndCancelKeepsTheText) {
    QString answer = m_second;
    // Captured by reference, so changing answer later changes what the same chooser returns; an
    // empty answer plays the part of a cancelled choice.
    CBRCompareDlg::SetFileChooser([&answer] { return answer; });
    CBRCompareDlg dialog;
    dialog.show();
    dialog.FirstFileEdit()->setText(m_first);
    QTest::mouseClick(dialog.SecondBrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.FirstFileEdit()->text(), m_first);
    EXPECT_EQ(dialog.GetSecondFile(), m_second);
    answer.clear();
    QTest::mouseClick(dialog.FirstBrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetFirstFile(), m_first);
}

TEST_F(CompareDialogTest, PlacementIsKeptUnderCompareDialog) {
    {
        CBRCompareDlg dialog;
        dialog.show();
        // Only the width is compared later, so 520 has to differ from the width a new dialog gets
        // by default.
        dialog.setGeometry(40, 50, 520, dialog.height());
        QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    }
    EXPECT_FALSE(common::CRegistryManager()
                     .GetProfileBinary(QStringLiteral("CompareDialog"), QStringLiteral("Placement"))
                     .isEmpty());
    CBRCompareDlg again;
    EXPECT_EQ(again.width(), 520);
}

TEST(ComparableFile, OnlyRegularFilesThatCanBeOpened) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement. An empty file still counts as comparable.
    QFile(file).open(QIODevice::WriteOnly);
    const QString link = dir.filePath(QStringLiteral("link"));
    QFile::link(file, link);
    EXPECT_TRUE(compareui::IsComparableFile(file));
    EXPECT_TRUE(compareui::IsComparableFile(link));
    EXPECT_FALSE(compareui::IsComparableFile(dir.path()));
    // Can be opened but is a device, so being readable alone is not enough.
    EXPECT_FALSE(compareui::IsComparableFile(QStringLiteral("/dev/null")));
    EXPECT_FALSE(compareui::IsComparableFile({}));
}

}  // namespace
}  // namespace comparetest
