// The Code Library, the Template Manager, File > New > From Template, "Create template from
// Selection" and the List Explorer in the running program: the tree and the template folder on disk
// change together, names never leave the folder or replace anything, and text goes into the text
// view that has the focus.
#include "../panes/PaneTestSupport.h"
#include "FrameTestSupport.h"
#include "common/Registry.h"
#include "common/UserFolders.h"
#include "panes/ExplorerPanes.h"
#include "panes/NewTemplate.h"
#include "panes/SolutionBarList.h"
#include "panes/SolutionBarTemplateTree.h"
#include "panes/TemplateManager.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "tests/support/FileBytes.h"

#include <unistd.h>

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

using apptest::DialogAnswerer;
using apptest::FrameWithDocumentsTest;

QByteArray Read(const QString& path) {
    return testsupport::ReadFileData(path);
}

// Makes the parent folders first, so a test can name a nested path such as "C++/Loop" in an empty
// folder. The ASSERT leaves only this helper when a write fails; the calling test goes on.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(testsupport::WriteFileData(path, bytes)) << path.toStdString();
}

// Fills the Template Manager as a user does, name typed key by key, and presses OK.
int AnswerTemplateManager(QDialog& dialog, const QString& name, const std::optional<QString>& code) {
    auto* manager = qobject_cast<CTemplateManager*>(&dialog);
    EXPECT_NE(manager, nullptr);
    if (!manager) return QDialog::Rejected;
    // The dialog has to be on screen before keys and clicks are sent to its widgets.
    manager->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(manager));
    // Clears a prefilled name, then types the new one. Real key events put each character through
    // the edit's own checks, so what ends up in the box can differ from the name passed in.
    manager->GetNameEdit()->selectAll();
    QTest::keyClick(manager->GetNameEdit(), Qt::Key_Backspace);
    QTest::keyClicks(manager->GetNameEdit(), name);
    // Without a code the box keeps what the dialog, or the test before this call, put there.
    if (code) {
        manager->GetCodeEdit()->selectAll();
        QTest::keyClick(manager->GetCodeEdit(), Qt::Key_Backspace);
        QTest::keyClicks(manager->GetCodeEdit(), *code);
    }
    // A disabled OK button ignores the click, so the result returned below is the dialog's own
    // verdict and not an assumed Accepted.
    QTest::mouseClick(manager->GetOkButton(), Qt::LeftButton);
    const int result = manager->result();
    manager->hide();
    return result;
}

// Each test gets its own temporary template folder and a setting that points to it. No frame is
// built in advance: Library() makes one on first use, which lets a test change the folder or the
// setting before the tree reads them.
class CodeLibraryFrameTest : public FrameWithDocumentsTest {
protected:
    // The panes are released before the setting is written, and the files exist before any tree is
    // shown, so the first read finds exactly this folder.
    void SetUp() override {
        FrameWithDocumentsTest::SetUp();
        ReleaseExplorerPanes();
        ASSERT_TRUE(m_lib.isValid());
        // The starting tree has two folders and one template at the root. Main and Page carry the
        // placeholder, while Loop and Note have none and go in whole.
        Write(Lib("C++/Main"), "int main() {\n    <%REPLACE%>\n}\n");
        Write(Lib("C++/Loop"), "for (;;) {}\n");
        Write(Lib("Web/Page"), "<p><%REPLACE%></p>");
        Write(Lib("Note"), "note");
        SetTemplateFolder(m_lib.path());
    }
    void TearDown() override {
        FrameWithDocumentsTest::TearDown();
        ReleaseExplorerPanes();
    }
    // A pane that has already read its folder does not have to notice a new value. A test that
    // changes the setting after showing the tree closes the frame and releases the panes first.
    static void SetTemplateFolder(const QString& folder) {
        common::CRegistryManager(common::RegistryRoot::LocalMachine)
            .WriteProfileString(QStringLiteral("TemplateSettings"), QStringLiteral("Directory"), folder);
    }
    QString Lib(const QString& name) const { return m_lib.path() + u'/' + name; }

    // The Code Library as the user sees it: its tab shown, which is when it reads the folder.
    CSolutionBarTemplateTree& Library() {
        // Selecting the tab is what makes the tree read the folder, so a test that needs an unread
        // tree must call GetCodeLibrary() directly. After CloseFrame() this builds a new frame.
        if (!m_frame) ShownFrame();
        m_frame->GetSolutionBar()->GetTabCtrl()->setCurrentWidget(&GetCodeLibrary());
        return GetCodeLibrary();
    }
    // The item at a path of labels below the root.
    QTreeWidgetItem* Item(const QString& labels) {
        // Walks down one label at a time from the root. Empty parts are skipped, so "" means the
        // root itself, and a label that is not found gives null, which tests use to prove that an
        // item is gone. The walk starts afresh each time, so no pointer is kept across a refill.
        QTreeWidgetItem* item = Library().GetRootItem();
        for (const QString& label : labels.split(u'/', Qt::SkipEmptyParts)) {
            if (!item) return nullptr;
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < item->childCount() && !next; ++i)
                if (item->child(i)->text(0) == label) next = item->child(i);
            item = next;
        }
        return item;
    }
    // Gives the labels in tree order, so comparing with a list checks the order too. A missing
    // item and an item without children both give an empty list.
    QStringList Children(const QString& labels) {
        QStringList names;
        if (QTreeWidgetItem* item = Item(labels))
            for (int i = 0; i < item->childCount(); ++i) names << item->child(i)->text(0);
        return names;
    }
    // Selects the item and sends the command to the tree. True means that the command was handled,
    // not that it changed anything: a delete answered with No also returns true. Dialogs and
    // questions come up inside this call, so their answers have to be set up before it.
    bool Run(framework::UINT id, const QString& selected) {
        QTreeWidgetItem* item = Item(selected);
        EXPECT_NE(item, nullptr) << selected.toStdString();
        Library().SelectItem(item);
        return Library().OnCmdMsg(id, nullptr);
    }
    // Text goes to the active view, and the focus change may only take effect once pending events
    // have run; hence Settle() before the check.
    static void Focus(CQuireDoc* doc) {
        ViewOf(doc)->GetScintilla().setFocus();
        Settle();
        EXPECT_EQ(theApp.GetActiveView(), ViewOf(doc));
    }
    CQuireDoc* OpenFile(const QString& path) {
        auto* doc = qobject_cast<CQuireDoc*>(theApp.OpenDocumentFile(path));
        EXPECT_NE(doc, nullptr);
        Settle();
        return doc;
    }

    // The folder and all that is left in it are removed with the fixture, which the test framework
    // creates anew for each test.
    QTemporaryDir m_lib;
};

TEST_F(CodeLibraryFrameTest, TheTreeMirrorsTheTemplateFolder) {
    ASSERT_EQ(Library().topLevelItemCount(), 1);
    QTreeWidgetItem* root = Library().GetRootItem();
    EXPECT_EQ(root->text(0), "Templates");
    EXPECT_EQ(Library().GetItemPath(root), m_lib.path());
    // Folders and templates are sorted together by name: the template Note stands between the two
    // folders.
    EXPECT_EQ(Children(""), (QStringList{"C++", "Note", "Web"}));
    EXPECT_EQ(Children("C++"), (QStringList{"Loop", "Main"}));
    EXPECT_TRUE(Library().IsFolderItem(Item("C++")));
    EXPECT_FALSE(Library().IsFolderItem(Item("C++/Main")));
    EXPECT_EQ(Library().GetItemPath(Item("C++/Main")), Lib("C++/Main"));
}

// At a first start the default folder is made and gets the shipped templates; a later start
// brings back nothing the user deleted.
TEST_F(CodeLibraryFrameTest, AFirstStartFillsTheDefaultFolderWithTheShippedTemplates) {
    // Without the value the program falls back on the default folder. That folder is removed as
    // well, since one that exists would not count as a first start.
    common::CRegistryManager(common::RegistryRoot::LocalMachine)
        .DeleteValue(QStringLiteral("TemplateSettings"), QStringLiteral("Directory"));
    const QString folder = common::DefaultTemplateFolder();
    QDir(folder).removeRecursively();
    EXPECT_EQ(Library().GetItemPath(Library().GetRootItem()), folder);
    EXPECT_TRUE(Children("").contains("C++"));
    EXPECT_TRUE(Children("").contains("Python"));
    EXPECT_TRUE(Read(folder + "/C++/Main").contains("<%REPLACE%>"));

    // Closing the frame and releasing the panes stands for a restart. The default folder still
    // exists at the second read, so the deleted template must not be copied in again.
    ASSERT_TRUE(QFile::remove(folder + "/C++/Main"));
    CloseFrame();
    ReleaseExplorerPanes();
    EXPECT_EQ(Children("C++").contains("Main"), false);
    EXPECT_FALSE(QFileInfo::exists(folder + "/C++/Main"));
}

// A start that never shows the tab reads no template and, on a first start, copies none.
TEST_F(CodeLibraryFrameTest, TheFolderIsReadWhenTheTabIsFirstShown) {
    common::CRegistryManager(common::RegistryRoot::LocalMachine)
        .DeleteValue(QStringLiteral("TemplateSettings"), QStringLiteral("Directory"));
    const QString folder = common::DefaultTemplateFolder();
    QDir(folder).removeRecursively();
    // Only the frame is shown here. Library() would switch to the tab and so cause the very read
    // that must not have happened yet.
    ShownFrame();
    EXPECT_EQ(GetCodeLibrary().topLevelItemCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Now the tab is shown, and the same pane makes the folder and fills it.
    EXPECT_EQ(Library().GetItemPath(Library().GetRootItem()), folder);
    EXPECT_TRUE(Children("").contains("C++"));
}

TEST_F(CodeLibraryFrameTest, CreateTemplateFromSelectionReadsAFolderNotShownYet) {
    ShownFrame();
    CQuireDoc* doc = NewText("keep this part");
    Focus(doc);
    // Positions 5 to 9 of "keep this part" are the word "this".
    EditorOf(doc).SetSel(5, 9);
    // Proves that the tree is still unread when the command starts, so the command itself has to
    // get the folder read. With nothing selected in the tree, the template lands at the root.
    ASSERT_EQ(GetCodeLibrary().topLevelItemCount(), 0);
    DialogAnswerer answerer(
        [](QDialog& dialog) { return AnswerTemplateManager(dialog, "This", std::nullopt); });
    EXPECT_TRUE(ViewOf(doc)->OnCmdMsg(res::ID_TEMPLATE_FROM_SELECTION, nullptr));
    EXPECT_EQ(Read(Lib("This")), "this");
    EXPECT_NE(Item("This"), nullptr);
}

TEST_F(CodeLibraryFrameTest, TheContextMenuFitsTheItem) {
    Library().expandAll();
    QStringList seen;
    QString bold;
    const auto rightClick = [&](const QString& labels) {
        // The menu runs its own event loop inside sendEvent, so the check is queued beforehand and
        // runs once the menu is up. Closing the menu there is what lets sendEvent return.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) seen << action->text();
            bold = menu->defaultAction() ? menu->defaultAction()->text() : QString();
            menu->close();
        });
        // The row's rectangle is in viewport coordinates, so the event goes to the viewport. The
        // row must be visible to have a rectangle, which is why the tree was expanded first.
        const QRect row = Library().visualItemRect(Item(labels));
        QContextMenuEvent event(QContextMenuEvent::Mouse, row.center(),
                                Library().viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(Library().viewport(), &event);
    };
    rightClick("C++/Main");
    // The right click also selects the row, so the menu's commands act on the item under the
    // mouse.
    EXPECT_EQ(Library().GetSelectedItem(), Item("C++/Main"));
    EXPECT_EQ(seen, (QStringList{"Add To Document", "Copy To Clipboard", "Create Template", "Edit Template",
                                 "Delete Template"}));
    // The default action is the one a double click performs on a template. A folder has none.
    EXPECT_EQ(bold, "Add To Document");
    // The labels add up over calls, so the list is emptied before the next menu.
    seen.clear();
    rightClick("Web");
    EXPECT_EQ(seen, (QStringList{"Create Folder", "Rename Folder", "Delete Folder", "Create Template"}));
    EXPECT_EQ(bold, QString());
}

// Shift+F10 brings up the selected item's menu, as the menu key does.
TEST_F(CodeLibraryFrameTest, TheKeyboardBringsUpTheMenuOfTheSelectedItem) {
    Library().expandAll();
    const auto menuKey = [&] {
        // A keyboard event carries no useful position, so the menu has to follow the selection.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), Library().mapToGlobal(QPoint()));
        QApplication::sendEvent(&Library(), &event);
    };
    const auto shiftF10 = [&] { QTest::keyClick(&Library(), Qt::Key_F10, Qt::ShiftModifier); };
    Library().SelectItem(Item("C++/Main"));
    // If no menu came up, value(0) gives an empty label and the comparison fails without reading
    // past the end of the list.
    EXPECT_EQ(panestest::MenuShownBy(menuKey).value(0), "Add To Document");
    EXPECT_EQ(panestest::MenuShownBy(shiftF10).value(0), "Add To Document");
    Library().SelectItem(Item("Web"));
    EXPECT_EQ(panestest::MenuShownBy(shiftF10).value(0), "Create Folder");
}

// A linked folder shows, but the tree does not go into it; deleting it takes only the link.
TEST_F(CodeLibraryFrameTest, ALinkedFolderIsNotEnteredAndItsDeleteSparesTheTarget) {
    QTemporaryDir outside;
    Write(outside.path() + "/precious", "keep me");
    // The link is made before the tree is first shown, so the first read already meets it and no
    // refill is needed.
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                        QFile::encodeName(Lib("Shared")).constData()),
              0);
    ASSERT_NE(Item("Shared"), nullptr);
    EXPECT_TRUE(Library().IsFolderItem(Item("Shared")));
    EXPECT_EQ(Item("Shared")->childCount(), 0);

    m_boxes.Answer(platform::IDOK);
    ASSERT_TRUE(Run(res::ID_LIBRARY_DELETE_FOLDER, "Shared"));
    EXPECT_EQ(Item("Shared"), nullptr);
    // Asks about the link itself. An exists() test would follow the link and speak of its target
    // instead.
    EXPECT_FALSE(QFileInfo(Lib("Shared")).isSymLink());
    EXPECT_EQ(Read(outside.path() + "/precious"), "keep me");
}

TEST_F(CodeLibraryFrameTest, CreatingATemplateWritesItsFileInTheSelectedFolder) {
    DialogAnswerer answerer(
        [](QDialog& dialog) { return AnswerTemplateManager(dialog, "While", "while (x) {}"); });
    // The selected item is a template, not a folder, so the new file goes into the folder that
    // holds it.
    ASSERT_TRUE(Run(res::ID_TEMPLATE_CREATE, "C++/Main"));
    EXPECT_EQ(Read(Lib("C++/While")), "while (x) {}");
    EXPECT_EQ(Children("C++"), (QStringList{"Loop", "Main", "While"}));
    // The new template becomes the selected item, ready for the next command.
    EXPECT_EQ(Library().GetSelectedItem(), Item("C++/While"));
    EXPECT_TRUE(Library().IsModified());
}

// A folder swapped for a link to outside while the Template Manager is open: Create and Edit write
// nothing there, and say why.
TEST_F(CodeLibraryFrameTest, AFolderSwappedForALinkWhileTheDialogIsOpenTakesNothing) {
    QTemporaryDir outside;
    Write(outside.path() + "/Loop", "theirs");
    // The swap happens inside the dialog's answer, after the command has started and before it
    // writes. A check of the path made only before the dialog would therefore miss it.
    const auto swapThenAnswer = [&](const QString& name) {
        // The name is captured by value because the returned function outlives this parameter.
        // What it takes by reference belongs to the test and lives long enough.
        return [&, name](QDialog& dialog) {
            // The second dialog finds the link already in place and leaves it, as the rename can
            // be done only once.
            if (!QFileInfo(Lib("C++")).isSymLink()) {
                EXPECT_TRUE(QDir(m_lib.path()).rename("C++", "C++.moved"));
                EXPECT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                                    QFile::encodeName(Lib("C++")).constData()),
                          0);
            }
            return AnswerTemplateManager(dialog, name, QStringLiteral("evil"));
        };
    };
    // Every question gets a Yes, so a refusal must come from the link and not from a declined
    // replacement.
    m_boxes.Answer(platform::IDYES);
    {
        DialogAnswerer answerer(swapThenAnswer("New"));
        ASSERT_TRUE(Run(res::ID_TEMPLATE_CREATE, "C++/Main"));
    }
    {
        DialogAnswerer answerer(swapThenAnswer("Loop"));
        ASSERT_TRUE(Run(res::ID_TEMPLATE_EDIT, "C++/Loop"));
    }
    // Hidden entries are listed too, so even a temporary file left beside the target would show.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Loop"});
    EXPECT_EQ(Read(outside.path() + "/Loop"), "theirs");
    // The real template, now in the moved folder, is untouched as well.
    EXPECT_EQ(Read(Lib("C++.moved/Loop")), "for (;;) {}\n");
    ASSERT_FALSE(m_boxes.TextList().isEmpty());
    EXPECT_TRUE(m_boxes.TextList().last().endsWith("the path leads through a symbolic link."))
        << m_boxes.TextList().last().toStdString();
}

// Typed or pasted, a name never reaches outside the folder: the separators are refused as they
// come, and a pasted path leaves the last accepted name.
TEST_F(CodeLibraryFrameTest, TraversalNamesNeverLeaveTheFolder) {
    const QString home = QDir::homePath() + "/.bashrc";
    Write(home, "# mine\n");
    DialogAnswerer answerer([](QDialog& dialog) {
        auto* manager = qobject_cast<CTemplateManager*>(&dialog);
        // setText() hands over the whole path at once, as a paste does. The edit rejects it as one
        // piece and keeps "Safe".
        manager->GetNameEdit()->setText("Safe");
        manager->GetNameEdit()->setText("../../.bashrc");
        EXPECT_EQ(manager->GetNameEdit()->text(), "Safe");
        return AnswerTemplateManager(dialog, "../../.bashrc", QStringLiteral("evil"));
    });
    ASSERT_TRUE(Run(res::ID_TEMPLATE_CREATE, "Web"));
    EXPECT_EQ(Read(home), "# mine\n");
    // Typed key by key, only the two slashes are dropped. The dots of "..", ".." and ".bashrc" run
    // together, 2 + 2 + 1 = 5, which gives ".....bashrc", an ordinary file name inside Web.
    EXPECT_EQ(Read(Lib("Web/.....bashrc")), "evil");
    EXPECT_EQ(Children("Web"), (QStringList{"Page", ".....bashrc"}));

    // A label edit takes the same check.
    EXPECT_FALSE(Library().RenameTemplateItem(Item("Web"), "../../Web"));
    EXPECT_FALSE(Library().RenameTemplateItem(Item("Web"), ".."));
    EXPECT_TRUE(QFileInfo(Lib("Web")).isDir());
    EXPECT_EQ(Item("Web")->text(0), "Web");
}

// A name that is taken asks before its file is replaced, and No brings the dialog back.
TEST_F(CodeLibraryFrameTest, ANewTemplateReplacesAnExistingOneOnlyWhenTheUserSaysSo) {
    int shown = 0;
    // The dialog accepts "Loop" twice and is then cancelled. Each No brings it back, so it shows
    // three times with two questions; without the cancel the loop would never end.
    DialogAnswerer answerer([&](QDialog& dialog) {
        return ++shown <= 2 ? AnswerTemplateManager(dialog, "Loop", QStringLiteral("do {} while (1);"))
                            : static_cast<int>(QDialog::Rejected);
    });
    m_boxes.Answer(platform::IDNO);
    ASSERT_TRUE(Run(res::ID_TEMPLATE_CREATE, "C++"));
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(Read(Lib("C++/Loop")), "for (;;) {}\n");
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_EQ(m_boxes.TextList()[0], "'Loop' already exists. Do you want to replace it?");

    // The counter starts again so that the dialog accepts once more. This time Yes ends the
    // command at the first question.
    shown = 0;
    m_boxes.Answer(platform::IDYES);
    ASSERT_TRUE(Run(res::ID_TEMPLATE_CREATE, "C++"));
    EXPECT_EQ(Read(Lib("C++/Loop")), "do {} while (1);");
    // Replacing reuses the item: a second "Loop" in the tree would mean that the file was listed
    // twice.
    EXPECT_EQ(Children("C++"), (QStringList{"Loop", "Main"}));
}

// Edit writes the text back through the save path, keeping the template's CR LF line ends, and
// renames the file when the name changed.
TEST_F(CodeLibraryFrameTest, EditTemplateWritesTheTextBackAndRenames) {
    Write(Lib("C++/Loop"), "for (;;)\r\n{\r\n}\r\n");
    // The file was rewritten behind the tree's back, so the folder is read again before the edit.
    Library().Refill();
    DialogAnswerer answerer([](QDialog& dialog) {
        auto* manager = qobject_cast<CTemplateManager*>(&dialog);
        EXPECT_EQ(manager->GetNameEdit()->text(), "Loop");
        // The edit box holds plain LF line ends. The CR LF style has to be remembered from the
        // file and put back on saving.
        EXPECT_EQ(manager->GetCodeEdit()->toPlainText(), "for (;;)\n{\n}\n");
        EXPECT_TRUE(manager->IsCodeEditable());
        // Sets the text directly and then passes no code, so the helper changes just the name and
        // presses OK.
        manager->GetCodeEdit()->setPlainText("while (1)\n{\n}\n");
        return AnswerTemplateManager(dialog, "Forever", std::nullopt);
    });
    ASSERT_TRUE(Run(res::ID_TEMPLATE_EDIT, "C++/Loop"));
    // Text and name change in one edit: the old file is gone, and the new one has each LF written
    // as CR LF.
    EXPECT_FALSE(QFileInfo::exists(Lib("C++/Loop")));
    EXPECT_EQ(Read(Lib("C++/Forever")), "while (1)\r\n{\r\n}\r\n");
    EXPECT_EQ(Library().GetItemPath(Item("C++/Forever")), Lib("C++/Forever"));
}

// A text the box cannot hold byte for byte, or holds only in part, is shown read-only and stays
// as it is on disk.
TEST_F(CodeLibraryFrameTest, EditKeepsATemplateItCannotShowWholeByteForByte) {
    // Four bytes longer than the limit, so the box can show only the first part. Saving that part
    // would lose "tail".
    const QByteArray big = QByteArray(CTemplateFolder::kMaxTemplateBytes, 'x') + "tail";
    // Each entry fails in its own way: a lone byte E9 is not valid UTF-8, mixed line ends cannot
    // be restored from one style, a NUL byte does not fit a text box, and the last is too long.
    // The length 8 is given because the text would otherwise end at its NUL.
    const QByteArray kept[] = {"caf\xe9 <%REPLACE%>\n", "mixed\r\nends\n", QByteArray("nul\0byte", 8), big};
    for (const QByteArray& bytes : kept) {
        Write(Lib("Kept"), bytes);
        Library().Refill();
        DialogAnswerer answerer([](QDialog& dialog) {
            auto* manager = qobject_cast<CTemplateManager*>(&dialog);
            EXPECT_FALSE(manager->IsCodeEditable());
            EXPECT_TRUE(manager->GetCodeEdit()->isReadOnly());
            // The keys typed into the read-only box have no effect, but the new name is still
            // accepted. The edit then is a pure rename, and the bytes must come through unchanged.
            return AnswerTemplateManager(dialog, "Renamed", QStringLiteral("typed"));
        });
        ASSERT_TRUE(Run(res::ID_TEMPLATE_EDIT, "Kept"));
        EXPECT_EQ(Read(Lib("Renamed")), bytes);
        // Puts the file back under its old name for the next round, which refills the tree before
        // it looks for "Kept".
        ASSERT_TRUE(QFile::rename(Lib("Renamed"), Lib("Kept")));
    }
}

TEST_F(CodeLibraryFrameTest, RenamingAFolderInPlaceRenamesItOnDiskAndUpdatesEverythingBelow) {
    Library();
    QTreeWidgetItem* folder = Item("C++");
    Library().SelectItem(folder);
    // The label is edited in the tree's own edit control, as a user does. Return commits it, and
    // the rename on disk follows from there.
    ASSERT_TRUE(Library().EditLabel(folder));
    CTreeEditCtrl* editor = Library().GetEditControl();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Cpp");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(QFileInfo(Lib("Cpp")).isDir());
    EXPECT_FALSE(QFileInfo::exists(Lib("C++")));
    // The children were not renamed themselves, but their paths must lead through the new folder
    // name, or later commands would look for files that are no longer there.
    EXPECT_EQ(Library().GetItemPath(Item("Cpp/Main")), Lib("Cpp/Main"));

    // The moved template is still the one inserted.
    CQuireDoc* doc = NewText("");
    Focus(doc);
    ASSERT_TRUE(Run(res::ID_TEMPLATE_ADD_TO_DOCUMENT, "Cpp/Loop"));
    EXPECT_EQ(TextOf(EditorOf(doc)), "for (;;) {}\n");
}

// A rename or move onto a name that is taken beeps and leaves disk and tree as they were.
TEST_F(CodeLibraryFrameTest, RenamesAndMovesNeverReplace) {
    Write(Lib("Web/Main"), "<main></main>");
    Library().Refill();
    // Main is taken in the same folder. The next rename tries the same with a folder, whose new
    // name Web is taken at the root.
    EXPECT_FALSE(Library().RenameTemplateItem(Item("C++/Loop"), "Main"));
    EXPECT_EQ(Read(Lib("C++/Loop")), "for (;;) {}\n");
    EXPECT_EQ(Children("C++"), (QStringList{"Loop", "Main"}));
    EXPECT_FALSE(Library().RenameTemplateItem(Item("C++"), "Web"));
    EXPECT_EQ(Children(""), (QStringList{"C++", "Note", "Web"}));

    // Dragging works on visible rows, so the folders are opened first.
    Library().expandAll();
    // Web already has a template called Main with other text, so the contents of both files show
    // whether either was overwritten.
    panestest::DragOnto(Library(), Item("C++/Main"), Item("Web"));
    EXPECT_EQ(Read(Lib("C++/Main")), "int main() {\n    <%REPLACE%>\n}\n");
    EXPECT_EQ(Read(Lib("Web/Main")), "<main></main>");
    EXPECT_EQ(Children("C++"), (QStringList{"Loop", "Main"}));
    EXPECT_EQ(Children("Web"), (QStringList{"Main", "Page"}));
}

TEST_F(CodeLibraryFrameTest, DraggingMovesFilesAndFoldersOnDisk) {
    Library().expandAll();
    panestest::DragOnto(Library(), Item("Note"), Item("Web"));
    EXPECT_EQ(Read(Lib("Web/Note")), "note");
    EXPECT_FALSE(QFileInfo::exists(Lib("Note")));
    EXPECT_EQ(Library().GetItemPath(Item("Web/Note")), Lib("Web/Note"));

    // A folder moves with all its contents. The paths of the items below it are checked too, since
    // they change although those items were not dragged.
    Library().expandAll();
    panestest::DragOnto(Library(), Item("C++"), Item("Web"));
    EXPECT_EQ(Read(Lib("Web/C++/Main")), "int main() {\n    <%REPLACE%>\n}\n");
    EXPECT_EQ(Library().GetItemPath(Item("Web/C++/Loop")), Lib("Web/C++/Loop"));

    // Onto a template of another folder: the tree keeps the item at home, and so does the disk.
    Library().SelectItem(Item("Web/Page"));
    Library().expandAll();
    // The target is a template and cannot hold children, so there is no folder to move the file
    // into.
    panestest::DragOnto(Library(), Item("Web/Page"), Item("Web/C++/Loop"));
    EXPECT_EQ(Read(Lib("Web/Page")), "<p><%REPLACE%></p>");
    EXPECT_NE(Item("Web/Page"), nullptr);
}

TEST_F(CodeLibraryFrameTest, DeletingMovesToTheTrashAfterAsking) {
    // Run() returns true for No as well, so the file and the tree are what show the outcome.
    m_boxes.Answer(platform::IDNO);
    ASSERT_TRUE(Run(res::ID_TEMPLATE_DELETE, "Note"));
    EXPECT_EQ(m_boxes.TextList().value(0), "Are you sure you want to delete 'Note'?");
    EXPECT_TRUE(QFileInfo::exists(Lib("Note")));
    m_boxes.Answer(platform::IDYES);
    ASSERT_TRUE(Run(res::ID_TEMPLATE_DELETE, "Note"));
    EXPECT_FALSE(QFileInfo::exists(Lib("Note")));
    EXPECT_EQ(Item("Note"), nullptr);
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    // The pattern allows for a changed name, as the trash may have to rename a file when one of
    // that name is already there.
    EXPECT_FALSE(QDir(trash).entryList({"Note*"}, QDir::Files).isEmpty());

    // The earlier questions are dropped so that the list below holds just the folder's. That
    // question is answered with OK or Cancel, not with Yes or No.
    m_boxes.Clear();
    m_boxes.Answer(platform::IDCANCEL);
    ASSERT_TRUE(Run(res::ID_LIBRARY_DELETE_FOLDER, "C++"));
    EXPECT_EQ(m_boxes.TextList(), QStringList{"Delete this folder and all its sub items?"});
    EXPECT_TRUE(QFileInfo::exists(Lib("C++/Main")));
    m_boxes.Answer(platform::IDOK);
    ASSERT_TRUE(Run(res::ID_LIBRARY_DELETE_FOLDER, "C++"));
    EXPECT_FALSE(QFileInfo::exists(Lib("C++")));
    EXPECT_EQ(Item("C++"), nullptr);

    m_boxes.Clear();
    // The root is the template folder itself. It gets a single message instead of a question, and
    // it stays on disk.
    ASSERT_TRUE(Run(res::ID_LIBRARY_DELETE_FOLDER, ""));
    EXPECT_EQ(m_boxes.TextList(), QStringList{res::LoadString(res::IDS_TEMPLATE_FOLDER_NOT_DELETABLE)});
    EXPECT_TRUE(QFileInfo(m_lib.path()).isDir());
}

TEST_F(CodeLibraryFrameTest, CreateFolderMakesANewFolderAndStartsItsLabelEdit) {
    // With a template selected, the folder is made beside it, inside Web.
    ASSERT_TRUE(Run(res::ID_LIBRARY_CREATE_FOLDER, "Web/Page"));
    EXPECT_TRUE(QFileInfo(Lib("Web/New Folder")).isDir());
    EXPECT_EQ(Library().GetSelectedItem(), Item("Web/New Folder"));
    CTreeEditCtrl* editor = Library().GetEditControl();
    ASSERT_NE(editor, nullptr);
    // Nothing is selected by hand here: the typed name replaces "New Folder" only because the
    // label edit opens with its whole text selected.
    QTest::keyClicks(editor, "Snippets");
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(QFileInfo(Lib("Web/Snippets")).isDir());
    EXPECT_NE(Item("Web/Snippets"), nullptr);
}

// An empty or relative setting would put files in the current folder or at "/": the commands
// that write say so and do nothing.
TEST_F(CodeLibraryFrameTest, AnEmptyOrRelativeFolderSettingDisablesTheFileCommands) {
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    // A relative path is taken from the current folder. An empty temporary one is used, so a stray
    // file would be noticed.
    QDir::setCurrent(cwd.path());
    for (const QString& setting : {QString(), QStringLiteral("templates")}) {
        SCOPED_TRACE(setting.toStdString());
        // The tree reads the setting when it is first shown, so the old pane must be gone before
        // each new value is written.
        CloseFrame();
        ReleaseExplorerPanes();
        SetTemplateFolder(setting);
        int shown = 0;
        // Counts the dialog and accepts it. A command that wrongly opened one would then go on to
        // write, which the checks below would catch.
        DialogAnswerer answerer([&](QDialog&) { return ++shown, static_cast<int>(QDialog::Accepted); });
        m_boxes.Clear();
        ASSERT_EQ(Library().GetRootItem()->childCount(), 0);
        ASSERT_TRUE(Run(res::ID_TEMPLATE_CREATE, ""));
        ASSERT_TRUE(Run(res::ID_LIBRARY_CREATE_FOLDER, ""));
        EXPECT_EQ(shown, 0);
        // One message for each of the two commands, and no dialog before it.
        EXPECT_EQ(m_boxes.Count(), 2u);
        EXPECT_TRUE(QDir(cwd.path()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists("/New Folder"));
        QStringList enabled;
        // Queued before the click because the menu blocks until it is closed. No entry may be
        // enabled on the root.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isEnabled()) enabled << action->text();
            menu->close();
        });
        const QRect row = Library().visualItemRect(Library().GetRootItem());
        QContextMenuEvent event(QContextMenuEvent::Mouse, row.center(),
                                Library().viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(Library().viewport(), &event);
        EXPECT_TRUE(enabled.isEmpty()) << enabled.join(", ").toStdString();
    }
    // The current folder belongs to the whole process, so it is put back for the tests that follow
    // and before the temporary one is removed.
    QDir::setCurrent(before);
}

TEST_F(CodeLibraryFrameTest, AddToDocumentPutsTheSelectionInPlaceOfThePlaceholder) {
    Library();
    CQuireDoc* doc = NewText("return 0;");
    Focus(doc);
    // Selects all nine characters of "return 0;". The template replaces the selection and takes it
    // in where the placeholder stood, after the four spaces of indent.
    EditorOf(doc).SetSel(0, 9);
    ASSERT_TRUE(Run(res::ID_TEMPLATE_ADD_TO_DOCUMENT, "C++/Main"));
    EXPECT_EQ(TextOf(EditorOf(doc)), "int main() {\n    return 0;\n}\n");

    // Without a selection the placeholder goes, and the caret stays before the text.
    EditorOf(doc).SetSel(0, 0);
    Item("Web")->setExpanded(true);
    m_frame->ShowExplorerPane(CSolutionBarTemplateTree::staticMetaObject);
    // Only an active window has a focus widget. The focus is moved to the tree on purpose, so that
    // the double click has to hand it back to the document.
    m_frame->activateWindow();
    Library().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &Library(); }, 2000));
    const QRect row = Library().visualItemRect(Item("Web/Page"));
    QTest::mouseDClick(Library().viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(TextOf(EditorOf(doc)), "<p></p>int main() {\n    return 0;\n}\n");
    EXPECT_EQ(EditorOf(doc).GetCurrentPos(), 0);
    // Typing goes on in the document, not in the tree.
    EXPECT_EQ(QApplication::focusWidget(), &EditorOf(doc));

    ASSERT_TRUE(Run(res::ID_TEMPLATE_COPY_TO_CLIPBOARD, "Note"));
    EXPECT_EQ(QApplication::clipboard()->text(), "note");
}

TEST_F(CodeLibraryFrameTest, NothingGoesIntoAViewThatIsNoTextView) {
    Library();
    CQuireDoc* doc = NewText("x");
    Library();
    CDocument* hex = NewHex();
    ASSERT_NE(hex, nullptr);
    CView* hexView = hex->GetViews().value(0);
    ASSERT_NE(hexView, nullptr);
    hexView->setFocus();
    Settle();
    // The text document is still open but no longer active. Insertion must look at the active view
    // alone and not fall back on the other document.
    ASSERT_EQ(theApp.GetActiveView(), hexView);
    // The command counts as handled although nothing is inserted, while InsertSelected() below
    // reports the failure by returning false.
    ASSERT_TRUE(Run(res::ID_TEMPLATE_ADD_TO_DOCUMENT, "Note"));
    GetListExplorer().FillList(CSolutionBarList::AsciiCodes);
    GetListExplorer().setCurrentRow(0);
    EXPECT_FALSE(GetListExplorer().InsertSelected());
    EXPECT_EQ(TextOf(EditorOf(doc)), "x");
}

// The template's bytes, placeholder gone, become a new document; a folder gives an empty one.
TEST_F(CodeLibraryFrameTest, NewFromTemplateStartsADocumentWithTheTemplatesBytes) {
    Write(Lib("Latin"), "caf\xe9 <%REPLACE%>!\n");
    CMainFrame& frame = ShownFrame();
    // The answerer holds this by reference, so changing it later makes the same answerer pick
    // another item.
    QString choose = "Latin";
    DialogAnswerer answerer([&](QDialog& dialog) {
        auto* picker = qobject_cast<CNewTemplate*>(&dialog);
        EXPECT_NE(picker, nullptr);
        if (!picker) return static_cast<int>(QDialog::Rejected);
        picker->show();
        // Nothing is chosen yet, so OK is disabled. Selecting an item in the tree is what enables
        // it.
        EXPECT_FALSE(picker->GetOkButton()->isEnabled());
        CSolutionBarTemplateTree* tree = picker->GetTree();
        for (QTreeWidgetItem* item : tree->findItems(choose, Qt::MatchExactly | Qt::MatchRecursive))
            tree->setCurrentItem(item);
        QTest::mouseClick(picker->GetOkButton(), Qt::LeftButton);
        return picker->result();
    });
    const int before = theApp.GetChildFrames().size();
    // The first dialog is opened by its shortcut, Ctrl+R, and the second one below by the command
    // itself, so both ways in are covered.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(theApp.GetChildFrames().size(), before + 1);
    auto* doc = qobject_cast<CQuireDoc*>(theApp.GetChildFrames().last()->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    // Only the placeholder is cut out. The space before it and the "!" after it stay, and the byte
    // E9 is not converted.
    EXPECT_EQ(TextOf(EditorOf(doc)), "caf\xe9 !\n");

    choose = "C++";
    ASSERT_TRUE(frame.ExecuteCommand(res::ID_FILE_NEW_FROM_TEMPLATE));
    Settle();
    ASSERT_EQ(theApp.GetChildFrames().size(), before + 2);
    doc = qobject_cast<CQuireDoc*>(theApp.GetChildFrames().last()->GetActiveView()->GetDocument());
    EXPECT_EQ(TextOf(EditorOf(doc)), "");
}

// The dialog's tree works on the folder as the pane does, and the pane follows what it changed.
TEST_F(CodeLibraryFrameTest, ChangesMadeInTheNewFromTemplateTreeReachTheCodeLibrary) {
    CMainFrame& frame = ShownFrame();
    DialogAnswerer answerer([](QDialog& dialog) {
        auto* picker = qobject_cast<CNewTemplate*>(&dialog);
        CSolutionBarTemplateTree* tree = picker->GetTree();
        tree->SelectItem(tree->findItems("Web", Qt::MatchExactly | Qt::MatchRecursive).value(0));
        // The folder is made at once. Rejecting the dialog afterwards gives no new document, but
        // it does not undo the folder.
        EXPECT_TRUE(tree->OnCmdMsg(res::ID_LIBRARY_CREATE_FOLDER, nullptr));
        return static_cast<int>(QDialog::Rejected);
    });
    const int before = theApp.GetChildFrames().size();
    ASSERT_TRUE(frame.ExecuteCommand(res::ID_FILE_NEW_FROM_TEMPLATE));
    Settle();
    EXPECT_EQ(theApp.GetChildFrames().size(), before);
    EXPECT_TRUE(QFileInfo(Lib("Web/New Folder")).isDir());
    // The pane shows the folder without an explicit refill by the test.
    EXPECT_EQ(Children("Web"), (QStringList{"New Folder", "Page"}));
}

// The dialog's tree is a pick list: dragging a folder onto another moves nothing on disk.
TEST_F(CodeLibraryFrameTest, TheNewFromTemplateTreeMovesNothingByDrag) {
    // The picker is shown without its own event loop, so the test can drag in it directly and
    // needs no answerer.
    CNewTemplate picker(&ShownFrame());
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    CSolutionBarTemplateTree* tree = picker.GetTree();
    tree->expandAll();
    const auto item = [tree](const QString& label) {
        return tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    };
    ASSERT_NE(item("Web"), nullptr);
    ASSERT_NE(item("C++"), nullptr);
    panestest::DragOnto(*tree, item("Web"), item("C++"));
    EXPECT_FALSE(tree->IsDragging());
    EXPECT_TRUE(QFileInfo(Lib("Web/Page")).isFile());
    EXPECT_FALSE(QFileInfo(Lib("C++/Web")).exists());
    // The item stays under the root as well: a tree that moved it while the disk did not would be
    // out of step.
    EXPECT_EQ(item("Web")->parent(), tree->GetRootItem());
}

TEST_F(CodeLibraryFrameTest, CreateTemplateFromSelectionTakesTheSelectedText) {
    Library();
    CQuireDoc* doc = NewText("keep this part");
    Focus(doc);
    CQuireView* view = ViewOf(doc);
    // The command needs a selection; the caret alone leaves it disabled.
    EXPECT_FALSE(m_frame->IsCommandEnabled(res::ID_TEMPLATE_FROM_SELECTION));
    EditorOf(doc).SetSel(5, 9);
    ASSERT_TRUE(m_frame->IsCommandEnabled(res::ID_TEMPLATE_FROM_SELECTION));
    // The item selected in the library decides where the template goes, here Web.
    Library().SelectItem(Item("Web"));
    DialogAnswerer answerer([](QDialog& dialog) {
        auto* manager = qobject_cast<CTemplateManager*>(&dialog);
        // The text comes from the selection but the name starts empty, so OK stays disabled until
        // one is typed.
        EXPECT_EQ(manager->GetNameEdit()->text(), "");
        EXPECT_FALSE(manager->GetOkButton()->isEnabled());
        EXPECT_EQ(manager->GetCodeEdit()->toPlainText(), "this");
        return AnswerTemplateManager(dialog, "This", std::nullopt);
    });
    EXPECT_TRUE(view->OnCmdMsg(res::ID_TEMPLATE_FROM_SELECTION, nullptr));
    EXPECT_EQ(Read(Lib("Web/This")), "this");
    EXPECT_NE(Item("Web/This"), nullptr);
}

// Tags go around the selection; entities and codes go in at the caret, a code above 127 as its
// character in UTF-8 in every document: an Ansi document's code page is UTF-8 here, so a lone byte
// would be no character at all.
TEST_F(CodeLibraryFrameTest, ListExplorerInsertsIntoTheFocusedTextView) {
    // Both files lie beside the library folder, not in it, so they do not appear as templates.
    const QString ansiPath = m_lib.path() + "/../ansi.txt";
    const QString utf8Path = m_lib.path() + "/../utf8.txt";
    Write(ansiPath, "ab");
    Write(utf8Path, "caf\xc3\xa9 au lait\n");
    ShownFrame();
    CSolutionBarList& list = GetListExplorer();
    // Fills the list with one table and double-clicks the first row that starts with the given
    // text. The tab in "65\t" closes the code column, so a longer entry with the same beginning
    // does not match.
    const auto doubleClick = [&](int table, const QString& display) {
        list.FillList(table);
        const QList<QListWidgetItem*> rows = list.findItems(display, Qt::MatchStartsWith);
        ASSERT_FALSE(rows.isEmpty()) << display.toStdString();
        // A row outside the visible part has no place to click, so it is scrolled into view first.
        list.scrollToItem(rows.first());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                           list.visualItemRect(rows.first()).center());
    };

    CQuireDoc* doc = NewText("word");
    Focus(doc);
    EditorOf(doc).SetSel(0, 4);
    doubleClick(CSolutionBarList::HtmlTags, "B");
    EXPECT_EQ(TextOf(EditorOf(doc)), "<B>word</B>");
    // From here each text goes in at position 0 and the caret stays before it, so the result reads
    // in reverse: code 233, code 65, the entity, BR, then the first text.
    EditorOf(doc).SetSel(0, 0);
    doubleClick(CSolutionBarList::HtmlTags, "BR");
    doubleClick(CSolutionBarList::HtmlEntities, "&amp\t");
    doubleClick(CSolutionBarList::AsciiCodes, "65\t");
    doubleClick(CSolutionBarList::AsciiCodes, "233\t");
    // The literal is split after \xa9 because the letter A is a hex digit and would be read as
    // part of the escape.
    EXPECT_EQ(TextOf(EditorOf(doc)),
              "\xc3\xa9"
              "A&amp;<BR/><B>word</B>");

    const struct {
        QString path;
        std::int32_t encoding;
        // 233 goes in first as C3 A9. 128 then goes in before it as E2 82 AC, the euro sign, which
        // has code 128 in Windows-1252 but not in Unicode.
        QByteArray inserted;
    } files[] = {
        {ansiPath, ENCODING_ANSI, "\xe2\x82\xac\xc3\xa9"},
        {utf8Path, ENCODING_UTF8, "\xe2\x82\xac\xc3\xa9"},
    };
    for (const auto& file : files) {
        CQuireDoc* opened = OpenFile(file.path);
        ASSERT_EQ(opened->GetEncoding(), file.encoding);
        Focus(opened);
        EditorOf(opened).SetSel(0, 0);
        doubleClick(CSolutionBarList::AsciiCodes, "233\t");
        doubleClick(CSolutionBarList::AsciiCodes, "128\t");
        // The file is read before it is saved, so this is the old content with the new bytes in
        // front. After saving, the disk must hold the same bytes as the editor.
        const QByteArray expected = file.inserted + Read(file.path);
        EXPECT_EQ(QByteArray::fromStdString(TextOf(EditorOf(opened))), expected);
        ASSERT_TRUE(m_frame->ExecuteCommand(res::ID_FILE_SAVE));
        EXPECT_EQ(Read(file.path), expected);
    }
}

// Without a mouse, Enter inserts the selected row.
TEST_F(CodeLibraryFrameTest, EnterInTheListExplorerInsertsTheSelectedRow) {
    ShownFrame();
    CSolutionBarList& list = GetListExplorer();
    CQuireDoc* doc = NewText("word");
    Focus(doc);
    EditorOf(doc).SetSel(0, 4);
    list.FillList(CSolutionBarList::HtmlTags);
    // An exact match is needed, since other tags also begin with B.
    list.setCurrentItem(list.findItems("B", Qt::MatchExactly).value(0));
    // The focus leaves the editor here, but the text still goes to the document that was active
    // before.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(TextOf(EditorOf(doc)), "<B>word</B>");
    EditorOf(doc).SetSel(0, 0);
    list.setCurrentItem(list.findItems("BR", Qt::MatchExactly).value(0));
    // The Enter key of the number pad has its own key code, so it is tested apart from Return.
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(TextOf(EditorOf(doc)), "<BR/><B>word</B>");
}

}  // namespace

// The delete questions run a nested event loop in which the item may go (deleted again, the folder
// read anew): the item is looked up again after the answer, and nothing else is deleted.
TEST_F(CodeLibraryFrameTest, AnItemThatWentWhileItsDeleteQuestionWasUpIsLeftAlone) {
    struct Case {
        framework::UINT id;
        const char* item;
        int yes;
    };
    // The two commands ask different questions, so each case brings the answer that means yes for
    // it.
    for (const Case& c : {Case{res::ID_TEMPLATE_DELETE, "Note", platform::IDYES},
                          Case{res::ID_LIBRARY_DELETE_FOLDER, "C++", platform::IDOK}}) {
        SCOPED_TRACE(c.item);
        int asked = 0;
        m_boxes.Clear();
        m_boxes.Respond([&](const testsupport::ShownBox&) {
            // While the first question is up, the same delete runs once more and is confirmed. The
            // item is gone when the outer question gets its yes. The count keeps the inner
            // question from starting a third run.
            if (++asked == 1) apptest::DeliverInNestedLoop([&] { Run(c.id, c.item); });
            return c.yes;
        });
        ASSERT_TRUE(Run(c.id, c.item));
        // One question from the outer run and one from the inner run.
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(Item(c.item), nullptr);
        EXPECT_FALSE(QFileInfo::exists(Lib(c.item)));
    }
    // Note and C++ went in turn. Had the outer run deleted whatever was selected by then, Web
    // would be missing too.
    EXPECT_EQ(Children(""), (QStringList{"Web"}));
    EXPECT_TRUE(QFileInfo::exists(Lib("Web/Page")));
}
