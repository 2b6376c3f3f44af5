// Configure > Editor Properties in the program: the sheet, and what its pages change in the open
// text frames, the lexer definition files and the backup store.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "FrameTestSupport.h"
#include "app/EditorOptionsHost.h"
#include "common/Registry.h"
#include "options/ColourPicker.h"
#include "options/NumberEdit.h"
#include "options/PageGeneral.h"
#include "options/PageSyntaxColour.h"
#include "options/PageVersion.h"
#include "options/PropertiesSheet.h"
#include "resources/CommandIds.h"
#include "tests/support/FileBytes.h"
#include "text/document/DocumentBackups.h"

using apptest::DialogAnswerer;
using apptest::FrameWithDocumentsTest;

namespace {

// Drives the Editor Properties sheet through the frame's own command and then checks what it
// leaves in the settings, the open editors, the lexer files and the backup folder. RunSheet hands
// the modal sheet to a lambda, which brings a page to the front, works its controls with simulated
// input and must end the sheet with OK or Cancel before it returns. Results are checked after the
// command has come back, except where a page acts at once. The backup fixture builds on this with
// a store filled by real saves; SavedTimes has to run before StoreEntries, since it sets the
// folder that both use.
class OptionsSheetTest : public FrameWithDocumentsTest {
protected:
    // Runs the command; the action works on the shown sheet and ends it (OK or Cancel).
    int RunSheet(const std::function<void(CPropertiesSheet&)>& act) {
        int shown = 0;
        DialogAnswerer answerer([&](QDialog& dialog) {
            auto* sheet = qobject_cast<CPropertiesSheet*>(&dialog);
            // Another kind of dialog is turned away and not counted, so it shows up as a count of
            // 0.
            if (!sheet) return int(QDialog::Rejected);
            ++shown;
            // The sheet must be on screen before act runs, because the tests send mouse and key
            // events to its controls.
            sheet->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
            act(*sheet);
            // Catches a lambda that forgot to press a button, or a sheet that refused to close on
            // OK.
            EXPECT_FALSE(sheet->isVisible());
            return sheet->result();
        });
        EXPECT_TRUE(m_frame->ExecuteCommand(res::ID_EDITOR_PROPERTIES));
        Settle();
        return shown;
    }
    // Finds the page by its C++ type, so the sheet must hold a page of that type. Making it the
    // current tab brings its controls into view before a test clicks or types in them.
    template <typename Page>
    static Page& ShowPage(CPropertiesSheet& sheet) {
        Page* page = sheet.findChild<Page*>();
        sheet.GetTabControl()->setCurrentWidget(page);
        return *page;
    }
    // Controls carry their numeric id as object name, so id 3022 is looked up as "3022". The check
    // is an EXPECT because the ASSERT macros can't be used in a function that returns a value;
    // after a failure the caller gets null.
    template <typename Control>
    static Control* Find(QWidget& parent, int id) {
        auto* control = parent.findChild<Control*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static void Press(CPropertiesSheet& sheet, QDialogButtonBox::StandardButton which) {
        sheet.findChild<QDialogButtonBox*>()->button(which)->click();
    }
    // Aims near the left edge, where a check box draws its indicator. The middle of a check box
    // stretched by its layout can lie beyond the label, where a click has no effect. With a font
    // height of 16 and a box 20 high the point is (8, 10).
    static void Click(QAbstractButton* box) {
        QTest::mouseClick(box, Qt::LeftButton, {},
                          QPoint(box->fontMetrics().height() / 2, box->height() / 2));
    }
    // Selecting the old number first makes the digits replace it; otherwise a 7 typed after a 4
    // would read 47.
    static void TypeNumber(CNumberEdit* edit, const QString& digits) {
        edit->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(edit, digits);
    }
    // The palette's buttons are named by their colour, such as "#FF0000". The button is clicked
    // directly, without opening the menu.
    static void PickFromPalette(CColourPicker* picker, const char* colour) {
        picker->GetMenu()->findChild<QToolButton*>(colour)->click();
    }
};

TEST_F(OptionsSheetTest, TheMenuCommandAndTheToolbarButtonOpenTheSheetOwnedByTheFrame) {
    CMainFrame& frame = ShownFrame();
    // Noted while the sheet is alive and compared only after the command has returned, when the
    // sheet may be gone.
    QWidget* parent = nullptr;
    const auto look = [&](CPropertiesSheet& sheet) {
        parent = sheet.parentWidget();
        EXPECT_EQ(sheet.windowTitle(), "Document Properties");
        EXPECT_EQ(sheet.GetTabControl()->currentIndex(), 0);
        Press(sheet, QDialogButtonBox::Cancel);
    };
    EXPECT_EQ(RunSheet(look), 1);
    EXPECT_EQ(parent, &frame);

    // The toolbar action is identified by its command id, so the test holds whatever its position
    // or label.
    QAction* button = nullptr;
    for (QAction* action : frame.GetToolBar()->actions()) {
        if (CommandIdOf(action) == res::ID_EDITOR_PROPERTIES) button = action;
    }
    ASSERT_NE(button, nullptr);
    int shown = 0;
    // RunSheet's answerer has gone out of scope by now, so this one alone answers the button. It
    // only counts the sheet and rejects it, as the contents were looked at above.
    DialogAnswerer answerer([&](QDialog& dialog) {
        shown += qobject_cast<CPropertiesSheet*>(&dialog) ? 1 : 0;
        return int(QDialog::Rejected);
    });
    button->trigger();
    EXPECT_EQ(shown, 1);
}

// The active view of every text frame takes the tab and caret-line settings; hex frames are not
// among the frames the sheet reaches; later documents start with the new values.
TEST_F(OptionsSheetTest, GeneralSettingsReachEveryTextFrameAndNoOther) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* first = NewText("a\tb\n");
    CQuireDoc* split = NewText("c\n");
    ASSERT_TRUE(FrameOf(split)->Split());
    CQuireView* lower = FrameOf(split)->GetPanes()[1];
    // The second pane is made active, so the check on lower below shows that the settings follow
    // the active view and not just the first pane.
    FrameOf(split)->SetActiveView(lower);
    // The hex frame is opened last, which also means that no text frame is in front when the sheet
    // opens.
    NewHex();
    // The split frame counts once despite its two panes: two text frames, and three child frames
    // with the hex one.
    EXPECT_EQ(CEditorOptionsHost(frame).GetTextFrames().size(), 2);
    EXPECT_EQ(theApp.GetChildFrames().size(), 3);

    RunSheet([&](CPropertiesSheet& sheet) {
        CPageGeneral& page = ShowPage<CPageGeneral>(sheet);
        // A click flips the box. TabAsSpaces is expected to be 0 afterwards, so the test relies on
        // the setting being on at the start.
        Click(Find<QAbstractButton>(page, 3022));
        // A 0 is typed before the 7 to show that the edit still takes a new number after it; the
        // width that counts in the end is 7.
        TypeNumber(Find<CNumberEdit>(page, 3024), "0");
        TypeNumber(Find<CNumberEdit>(page, 3024), "7");
        PickFromPalette(Find<CColourPicker>(page, 3026), "#FF0000");
        Press(sheet, QDialogButtonBox::Ok);
    });
    const ViewSettings& settings = frame.GetEditorSettings().GetViewSettings();
    EXPECT_EQ(settings.TabWidth, 7);
    EXPECT_EQ(settings.TabAsSpaces, 0);
    // The palette names colours as RRGGBB while the setting and Scintilla keep red in the low
    // byte, so #FF0000 becomes 0x0000FF.
    EXPECT_EQ(settings.CaretLineColour, 0x0000FFu);
    // The last editor in the list belongs to a document created after OK, which covers the values
    // that new documents start with. SCI_GETUSETABS is the inverse of TabAsSpaces, hence 1 against
    // 0.
    for (CMFCScintilla* editor : {&EditorOf(first), &lower->GetScintilla(), &EditorOf(NewText("d\n"))}) {
        EXPECT_EQ(editor->Call(QsciScintillaBase::SCI_GETTABWIDTH), 7);
        EXPECT_EQ(editor->Call(QsciScintillaBase::SCI_GETUSETABS), 1);
        EXPECT_EQ(editor->Call(QsciScintillaBase::SCI_GETCARETLINEBACK), 0x0000FF);
    }
}

// New colours reach the open editors from the rewritten file; each frame keeps its language and
// no text off screen is styled again.
TEST_F(OptionsSheetTest, SyntaxColoursReachTheEditorsWithoutStylingTheTextAgain) {
    CMainFrame& frame = ShownFrame();
    const int cpp = frame.GetLexerDefinitions().FindByExtension(".cpp");
    const int python = frame.GetLexerDefinitions().FindByExtension(".py");
    ASSERT_GE(cpp, 0);
    ASSERT_GE(python, 0);
    // Held as a copy, so the menu name used inside the sheet doesn't depend on the frame's set of
    // definitions while the sheet is changing it.
    const CLexerDefinition cppDefinition = frame.GetLexerDefinitions().GetDefinition(cpp);
    // The style number is looked up by name, so the test doesn't depend on the order of the styles
    // in the definition; -1 means the name wasn't found.
    int comment = -1;
    for (int i = 0; i < cppDefinition.GetStyleCount(); ++i) {
        if (cppDefinition.GetStyle(i).name == "Comment") comment = cppDefinition.GetStyle(i).styleNumber;
    }
    ASSERT_GE(comment, 0);
    std::string source;
    // 3000 lines leave nearly all of the text outside the window, where restyling would otherwise
    // go unnoticed.
    for (int i = 0; i < 3000; ++i)
        source += "/* c */ int x" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    CQuireDoc* c = NewText(source);
    ViewOf(c)->ApplyLexerIndex(cpp);
    CQuireDoc* py = NewText("# note\nx = 1\n");
    ViewOf(py)->ApplyLexerIndex(python);
    CMFCScintilla& cEditor = EditorOf(c);
    // Styles the whole text up front; an end of -1 means the end of the document. From here on the
    // styled end equals the length, which is what the later check compares with.
    cEditor.Call(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const auto length = cEditor.GetLength();
    // The end of the text, far off screen, carries a style by hand: styling it again would change it.
    constexpr int kMarked = 7;
    constexpr int kMarkedLength = 100;
    // SCI_STARTSTYLING moves the styled end back to length - 100, and styling exactly 100 bytes
    // brings it up to length again. A shorter run would leave a tail unstyled and spoil the later
    // check of the styled end.
    cEditor.Call(QsciScintillaBase::SCI_STARTSTYLING, static_cast<uintptr_t>(length - kMarkedLength));
    cEditor.Call(QsciScintillaBase::SCI_SETSTYLING, kMarkedLength, kMarked);
    // Style 1 is the comment line style of Scintilla's Python lexer. Its colour is kept to show
    // that a change to C++ comments stays with C++.
    const long pythonComment = EditorOf(py).Call(QsciScintillaBase::SCI_STYLEGETFORE, 1);
    QFile pythonFile(frame.GetLexerDefinitions().GetDefinition(python).GetPath());
    ASSERT_TRUE(pythonFile.open(QIODevice::ReadOnly));
    const QByteArray pythonBytes = pythonFile.readAll();
    // Closed before the sheet runs, so an open handle can't get in the way of files being written;
    // the same object is opened again for the comparison.
    pythonFile.close();

    RunSheet([&](CPropertiesSheet& sheet) {
        CPageSyntaxColour& page = ShowPage<CPageSyntaxColour>(sheet);
        auto* types = Find<QComboBox>(page, 1012);
        types->setCurrentIndex(types->findText(cppDefinition.GetMenuName()));
        auto* styles = Find<QListWidget>(page, 3019);
        // The exact match keeps out longer style names that merely contain the word.
        styles->setCurrentItem(styles->findItems("Comment", Qt::MatchExactly).value(0));
        PickFromPalette(Find<CColourPicker>(page, 3020), "#FF0000");
        Press(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(cEditor.Call(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<uintptr_t>(comment)), 0x0000FF);
    // Had the styling been thrown away, the styled end would have dropped below the length, as
    // Scintilla styles again only as far as it needs to.
    EXPECT_EQ(cEditor.Call(QsciScintillaBase::SCI_GETENDSTYLED), length);
    // Samples the middle of the marked run, 50 bytes before the end. The lexer would have put its
    // own style there in place of 7.
    EXPECT_EQ(
        cEditor.Call(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<uintptr_t>(length - kMarkedLength / 2)),
        kMarked);
    EXPECT_EQ(FrameOf(c)->GetLexerIndex(), cpp);
    EXPECT_EQ(FrameOf(py)->GetLexerIndex(), python);
    EXPECT_EQ(EditorOf(py).GetLexer(), QsciScintillaBase::SCLEX_PYTHON);
    EXPECT_EQ(EditorOf(py).Call(QsciScintillaBase::SCI_STYLEGETFORE, 1), pythonComment);
    ASSERT_TRUE(pythonFile.open(QIODevice::ReadOnly));
    // Byte for byte equality shows that OK left the file of the language that wasn't edited as it
    // was.
    EXPECT_EQ(pythonFile.readAll(), pythonBytes);
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
}

// The Backup Manager against a store of real backups made by saves.
class BackupManagerTest : public OptionsSheetTest {
protected:
    // Opens a file holding "v0" and saves it the given number of times, adding a line before each
    // save; after two saves it reads v0, v1, v2. The backup settings come first, so that every
    // save goes to the test's own store. The limit of 10 lies above the counts the tests use, so
    // nothing is pruned before the sheet opens.
    CQuireDoc* SavedTimes(CMainFrame& frame, int saves) {
        m_store = m_dir.path() + "/store";
        frame.GetEditorSettings().SetBackupSettings({true, m_store, 10, false});
        const QString path = m_dir.path() + "/notes.txt";
        EXPECT_TRUE(testsupport::WriteFileData(path, "v0\n"));
        auto* doc = qobject_cast<CQuireDoc*>(theApp.GetTextTemplate()->OpenDocumentFile(path));
        EXPECT_NE(doc, nullptr);
        for (int i = 1; i <= saves; ++i) {
            const std::string line = "v" + std::to_string(i) + "\n";
            // AddText inserts at the caret, so the caret goes to the end first and each version
            // extends the one before.
            EditorOf(doc).GotoPos(EditorOf(doc).GetLength());
            EditorOf(doc).AddText(line.c_str(), static_cast<CMFCScintilla::Position>(line.size()));
            EXPECT_TRUE(doc->DoFileSave());
        }
        return doc;
    }
    // Gives the names of files and folders, sorted, so they can be compared with a fixed list. A
    // folder that doesn't exist gives an empty list too, so an emptied store and a removed one
    // look alike.
    QStringList StoreEntries(const QString& sub = {}) const {
        return QDir(m_store + sub).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString m_store;
};

TEST_F(BackupManagerTest, FewerVersionsPruneEveryOpenDocumentsOldestBackups) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = SavedTimes(frame, 5);
    ASSERT_EQ(doc->GetBackups().GetCount(), 5);
    // Entries run from oldest to newest, so index 4 of 5 is the last save. After pruning to three
    // the same path must be found at index 2.
    const QString newest = doc->GetBackups().GetEntry(4).path;
    RunSheet([&](CPropertiesSheet& sheet) {
        TypeNumber(Find<CNumberEdit>(ShowPage<CPageVersion>(sheet), 3016), "3");
        Press(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(frame.GetEditorSettings().GetBackupSettings().versions, 3);
    ASSERT_EQ(doc->GetBackups().GetCount(), 3);
    EXPECT_EQ(doc->GetBackups().GetEntry(2).path, newest);
    // The survivors keep their names: 0 and 1 are deleted and nothing is renumbered.
    EXPECT_EQ(StoreEntries("/0"), QStringList({"2", "3", "4"}));
}

TEST_F(BackupManagerTest, SwitchingBackupsOffWipesTheStoreAndNumberingStartsAgain) {
    CMainFrame& frame = ShownFrame();
    SavedTimes(frame, 2);
    // Set to 4 so that the 0 expected below can only come from a reset. Reading it back with a
    // default of -1 also tells a stored 0 from a missing value.
    common::CRegistryManager().WriteProfileInt("BackupSettings", "NextFolderId", 4);
    RunSheet([&](CPropertiesSheet& sheet) {
        Click(Find<QAbstractButton>(ShowPage<CPageVersion>(sheet), 3010));
        Press(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_FALSE(frame.GetEditorSettings().GetBackupSettings().enabled);
    EXPECT_TRUE(StoreEntries().isEmpty());
    EXPECT_EQ(common::CRegistryManager().GetProfileInt("BackupSettings", "NextFolderId", -1), 0);
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
}

TEST_F(BackupManagerTest, AStoreFolderThatHoldsOtherFilesIsNotWiped) {
    CMainFrame& frame = ShownFrame();
    SavedTimes(frame, 2);
    // One file that no backup made is enough to hold back the whole wipe, including the real
    // backups in folder 0.
    QFile mine(m_store + "/mine.txt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    const QStringList before = StoreEntries("/0");
    RunSheet([&](CPropertiesSheet& sheet) {
        Click(Find<QAbstractButton>(ShowPage<CPageVersion>(sheet), 3010));
        Press(sheet, QDialogButtonBox::Ok);
    });
    // Exactly one message has to appear, and it must name the folder that was left alone.
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList().first().contains(m_store)) << m_boxes.TextList().first().toStdString();
    EXPECT_EQ(StoreEntries(), QStringList({"0", "mine.txt"}));
    EXPECT_EQ(StoreEntries("/0"), before);
}

TEST_F(BackupManagerTest, DeleteFilesAsksFirstAndActsWhateverTheSheetsEnd) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = SavedTimes(frame, 2);
    RunSheet([&](CPropertiesSheet& sheet) {
        QWidget& page = ShowPage<CPageVersion>(sheet);
        // The answer must be set before the click, because the question is asked and answered
        // while click() runs.
        m_boxes.Answer(platform::IDNO);
        Find<QPushButton>(page, 1002)->click();
        EXPECT_EQ(m_boxes.TextList(), QStringList({"Delete all file backups?"}));
        EXPECT_EQ(StoreEntries(), QStringList({"0"}));
        m_boxes.Answer(platform::IDYES);
        Find<QPushButton>(page, 1002)->click();
        // Cancel comes after the deletion and doesn't bring the files back, but it does leave the
        // settings alone, so backups stay enabled.
        Press(sheet, QDialogButtonBox::Cancel);
    });
    EXPECT_TRUE(StoreEntries().isEmpty());
    // The open document has to drop its entries as well, or its list would point to files that no
    // longer exist.
    EXPECT_EQ(doc->GetBackups().GetCount(), 0);
    EXPECT_TRUE(frame.GetEditorSettings().GetBackupSettings().enabled);
}

TEST_F(BackupManagerTest, ANewLocationIsCreatedWithItsParents) {
    CMainFrame& frame = ShownFrame();
    // Neither the folder nor its two parents exist yet, so creating just the last level would
    // fail.
    const QString location = m_dir.path() + "/new/deeper/backups";
    RunSheet([&](CPropertiesSheet& sheet) {
        auto* edit = Find<QLineEdit>(ShowPage<CPageVersion>(sheet), 1006);
        edit->selectAll();
        QTest::keyClicks(edit, location);
        // Typing alone must mark the page as changed, before the edit loses the focus.
        EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
        Press(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(QFileInfo(location).isDir());
    EXPECT_EQ(frame.GetEditorSettings().GetBackupSettings().folder, location);
}

}  // namespace
