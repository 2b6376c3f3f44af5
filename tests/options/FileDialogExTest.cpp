/*
 * Drives the open and save dialog with key presses and mouse clicks, then checks what it shows and
 * what its getters report. The fixture points the settings at a temporary folder and stores two
 * file types there before a dialog is built, since the dialog fills its type list from them. The
 * usual path is Show, then Pick and TypeName, then Confirm; opening a file by name also needs
 * WaitForListing before Confirm. Questions the dialog asks are recorded and answered by m_boxes,
 * so they do not stop a test.
 */
#include "options/FileDialogEx.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "common/DialogDefaults.h"
#include "common/Registry.h"
#include "platform/MessageBox.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace {

using common::CRegistryManager;
using common::RegistryRoot;

const char kSourceFilter[] = "Source Files (*.c *.h)";
const char kTextFilter[] = "Text Files (*.txt)";
const char kAllFilter[] = "All Files (*)";

class FileDialogExTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_settings.isValid());
        ASSERT_TRUE(m_files.isValid());
        // The folder must be set before the first registry access below, or the writes would miss
        // the temporary settings.
        common::SetRegistryFolder(m_settings.path());
        const CRegistryManager machine(RegistryRoot::LocalMachine);
        // Clears the key so that the type list holds just the two entries written next, plus the
        // All Files entry the dialog adds itself.
        machine.DeleteKey("FileFilter");
        machine.WriteProfileString("FileFilter", "*.c;*.h", "Source Files");
        machine.WriteProfileString("FileFilter", "*.txt", "Text Files");
    }
    void TearDown() override { common::SetRegistryFolder(QString()); }

    std::unique_ptr<CFileDialogEx> Show(bool open, const QString& fileName = {}) {
        auto dialog = std::make_unique<CFileDialogEx>(open, fileName, nullptr, m_files.path());
        dialog->show();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a dialog cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    QString File(const QString& name, const QByteArray& content = "x") const {
        const QString path = QDir(m_files.path()).filePath(name);
        EXPECT_TRUE(testsupport::WriteFileData(path, content));
        return path;
    }
    // Returns null when the dialog has no such list, which tests use to check that a list is
    // absent.
    static QComboBox* List(CFileDialogEx& dialog, const char* name) {
        return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    // Names typed count as existing files once the folder's listing, read on a worker thread, is there.
    static void WaitForListing(CFileDialogEx& dialog, const QString& path) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // qWaitFor runs the event loop while it waits, so the worker thread's results can reach
        // the model. A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->index(path).isValid(); }));
    }
    static void TypeName(CFileDialogEx& dialog, const QString& name) {
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        // A preset file name would otherwise stay in front of the typed text.
        edit->clear();
        QTest::keyClicks(edit, name);
    }
    static void Confirm(CFileDialogEx& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        // The accept button is Open or Save depending on the mode; asking for the wrong one gives
        // null.
        QPushButton* ok = buttons->button(
            dialog.acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save);
        ASSERT_NE(ok, nullptr);
        // A click on a disabled button does nothing, so this separates a refused name from a click
        // that never counted.
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    // Picks another entry with the keyboard, as a user would.
    static void Pick(QComboBox* list, int position) {
        // The position must be an existing index, because the loops stop only on reaching it. At
        // most one of them presses keys: from 0 to 2 is two Downs, and a list already at the
        // position gets none.
        ASSERT_NE(list, nullptr);
        while (list->currentIndex() < position) QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > position) QTest::keyClick(list, Qt::Key_Up);
    }
    // The default of -99 shows that nothing is stored, as no test here stores that value.
    static int FilterIndex() { return CRegistryManager().GetProfileInt("Settings", "FilterIndex", -99); }

    QTemporaryDir m_settings;
    // Kept apart from the settings folder so that settings files do not show up among the files
    // listed.
    QTemporaryDir m_files;
    // Yes is the answer unless a test sets another one.
    testsupport::MessageBoxAnswerer m_boxes{platform::IDYES};
};

TEST_F(FileDialogExTest, OpenStartsAtAutoWithTheFirstFileType) {
    auto dialog = Show(true);
    EXPECT_EQ(dialog->windowTitle(), "Open");
    EXPECT_EQ(List(*dialog, "viewAsList")->currentText(), "Auto");
    EXPECT_EQ(List(*dialog, "encodingList")->currentText(), "Auto");
    EXPECT_EQ(List(*dialog, "encodingList")->count(), 5);
    EXPECT_EQ(List(*dialog, "lineEndingList"), nullptr);
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("readOnlyBox")->isChecked());
    EXPECT_EQ(dialog->nameFilters(), QStringList({kSourceFilter, kTextFilter, kAllFilter}));
    EXPECT_EQ(dialog->selectedNameFilter(), kSourceFilter);
    EXPECT_EQ(dialog->GetViewAs(), CFileDialogEx::VIEW_AS_AUTO);
    // Auto is reported as 4, one above the highest encoding, 3, that a save dialog reports.
    EXPECT_EQ(dialog->GetEncoding(), 4);
}

TEST_F(FileDialogExTest, HexEditorGreysOutTheEncodingList) {
    auto dialog = Show(true);
    QComboBox* viewAs = List(*dialog, "viewAsList");
    // The enum value serves as the list position, so the entries must stay in the order of the
    // enum.
    Pick(viewAs, CFileDialogEx::VIEW_AS_HEX);
    EXPECT_EQ(viewAs->currentText(), "Hex Editor (Binary)");
    EXPECT_FALSE(List(*dialog, "encodingList")->isEnabled());
    Pick(viewAs, CFileDialogEx::VIEW_AS_TEXT);
    EXPECT_TRUE(List(*dialog, "encodingList")->isEnabled());
    EXPECT_EQ(dialog->GetViewAs(), CFileDialogEx::VIEW_AS_TEXT);
}

TEST_F(FileDialogExTest, OpenReportsEveryFileAndTheChoices) {
    const QString first = File("a.txt");
    const QString second = File("b.txt");
    auto dialog = Show(true);
    // The type is switched before the wait because the dialog starts on the source filter, which
    // does not match .txt files.
    Pick(dialog->findChild<QComboBox*>("fileTypeCombo"), 1);
    WaitForListing(*dialog, second);
    // Several names are typed each in quotes, and the paths come back in the order typed.
    TypeName(*dialog, "\"a.txt\" \"b.txt\"");
    Pick(List(*dialog, "viewAsList"), CFileDialogEx::VIEW_AS_TEXT);
    Pick(List(*dialog, "encodingList"), 1);
    QTest::keyClick(dialog->findChild<QCheckBox*>("readOnlyBox"), Qt::Key_Space);
    Confirm(*dialog);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetPathNames(), QStringList({first, second}));
    EXPECT_EQ(dialog->GetPathName(), first);
    EXPECT_EQ(dialog->GetViewAs(), CFileDialogEx::VIEW_AS_TEXT);
    EXPECT_EQ(dialog->GetEncoding(), 1);
    EXPECT_TRUE(dialog->GetReadOnlyPref());
}

TEST_F(FileDialogExTest, SaveShowsThePresetEncodingAndLineEnding) {
    struct Case {
        std::int32_t encoding;
        std::int32_t lineEnding;
        const char* encodingText;
        const char* lineEndingText;
        std::int32_t reported;
    } cases[] = {
        {1, 2, "Unicode", "Unix (LF)", 1},
        {4, 0, "Ansi", "Windows (CRLF)", 3},
        {7, 1, "Ansi", "Macintosh (CR)", 3},
    };
    for (const Case& c : cases) {
        // Built here and not through Show, because the presets are to be set before the dialog is
        // shown.
        auto dialog = std::make_unique<CFileDialogEx>(false, QString(), nullptr, m_files.path());
        dialog->SetEncoding(c.encoding);
        dialog->SetLineEnding(c.lineEnding);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_EQ(List(*dialog, "encodingList")->count(), 4);
        EXPECT_EQ(List(*dialog, "encodingList")->currentText(), c.encodingText);
        EXPECT_EQ(List(*dialog, "lineEndingList")->currentText(), c.lineEndingText);
        TypeName(*dialog, "new.txt");
        Confirm(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->GetPathName(), QDir(m_files.path()).filePath("new.txt"));
        EXPECT_EQ(dialog->GetEncoding(), c.reported);
        EXPECT_EQ(dialog->GetLineEnding(), c.lineEnding);
    }
    // Accepting only reports a path and creates no file, so new.txt can be reused in each round
    // without a question about replacing it.
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(FileDialogExTest, SaveReportsTheListsAsPicked) {
    auto dialog = Show(false);
    EXPECT_EQ(dialog->windowTitle(), "Save As");
    EXPECT_EQ(List(*dialog, "viewAsList"), nullptr);
    EXPECT_EQ(dialog->findChild<QCheckBox*>("readOnlyBox"), nullptr);
    Pick(List(*dialog, "encodingList"), 2);
    Pick(List(*dialog, "lineEndingList"), 2);
    TypeName(*dialog, "out.txt");
    Confirm(*dialog);
    EXPECT_EQ(dialog->GetEncoding(), 2);
    EXPECT_EQ(dialog->GetLineEnding(), 2);
    EXPECT_FALSE(dialog->GetReadOnlyPref());
}

TEST_F(FileDialogExTest, SaveStartsInTheFolderWithTheFileName) {
    const QString folder = QDir(m_files.path()).filePath("docs");
    ASSERT_TRUE(QDir().mkpath(folder));
    CFileDialogEx dialog(false, "letter.txt", nullptr, folder);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(folder).canonicalPath());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), "letter.txt");
}

TEST_F(FileDialogExTest, ReplacingAFileIsAskedFirst) {
    const QString existing = File("old.txt", "keep");
    for (const int answer : {platform::IDNO, platform::IDYES}) {
        m_boxes.Answer(answer);
        // Drops the boxes of the round before, so the count of one below belongs to this answer
        // alone.
        m_boxes.Clear();
        auto dialog = Show(false);
        TypeName(*dialog, "old.txt");
        Confirm(*dialog);
        ASSERT_EQ(m_boxes.Count(), 1u);
        EXPECT_EQ(m_boxes.Texts()[0], "old.txt already exists.\nDo you want to replace it?");
        // No leaves the dialog open and unaccepted for another name; Yes accepts and closes it.
        EXPECT_EQ(dialog->result() == QDialog::Accepted, answer == platform::IDYES);
        EXPECT_EQ(dialog->isVisible(), answer == platform::IDNO);
    }
}

TEST_F(FileDialogExTest, SavingIntoAMissingFolderIsRefused) {
    auto dialog = Show(false);
    // An absolute path is typed whose folder was never made. The dialog reports this in one box
    // and stays open.
    TypeName(*dialog, QDir(m_files.path()).filePath("missing/new.txt"));
    Confirm(*dialog);
    EXPECT_EQ(m_boxes.Count(), 1u);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(FileDialogExTest, PickingAFileTypeRecordsItsExtension) {
    auto dialog = Show(true);
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    struct Step {
        int position;
        const char* extension;
    } steps[] = {{1, "txt"}, {2, ""}, {0, "h"}};
    for (const Step& step : steps) {
        Pick(types, step.position);
        EXPECT_EQ(common::GetDefaultExtension(), step.extension) << step.position;
    }
}

TEST_F(FileDialogExTest, ConfirmedFileTypeIsWhereTheNextDialogStarts) {
    const QString file = File("a.txt");
    {
        auto dialog = Show(true);
        Pick(dialog->findChild<QComboBox*>("fileTypeCombo"), 1);
        WaitForListing(*dialog, file);
        TypeName(*dialog, "a.txt");
        Confirm(*dialog);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    // The stored index counts from 1, so list position 1 is stored as 2. Open and save share it,
    // as the save dialog below starts at the same type.
    EXPECT_EQ(FilterIndex(), 2);
    EXPECT_EQ(Show(false)->selectedNameFilter(), kTextFilter);
}

TEST_F(FileDialogExTest, StoredFileTypeOutOfRangeStartsAtTheFirst) {
    // With three types the valid values are 1 to 3. Only 3 selects its own entry here; 0, 4, -1
    // and 1000 fall back to the first.
    for (const int stored : {0, 3, 4, -1, 1000}) {
        CRegistryManager().WriteProfileInt("Settings", "FilterIndex", stored);
        // The dialog is never shown, so the starting type must already be chosen in the
        // constructor.
        CFileDialogEx dialog(true);
        EXPECT_EQ(dialog.selectedNameFilter(), stored == 3 ? kAllFilter : kSourceFilter) << stored;
    }
}

TEST_F(FileDialogExTest, CancelDoesNotRememberTheFileType) {
    CRegistryManager().WriteProfileInt("Settings", "FilterIndex", 1);
    auto dialog = Show(true);
    Pick(dialog->findChild<QComboBox*>("fileTypeCombo"), 1);
    dialog->reject();
    // The pick alone would have stored 2; the index is written only when the dialog is accepted.
    EXPECT_EQ(FilterIndex(), 1);
}

}  // namespace
