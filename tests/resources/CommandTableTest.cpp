/*
 * Compares the menu bars, context menus, accelerators, toolbar, icons and strings of the resource
 * tables with expected values written out here. The tables are read directly, while the built Qt
 * menus are checked separately for the texts and ids they take from them. Nested menus are first
 * flattened to a list of command ids, so one comparison covers order, number and submenus
 * together. Many ids stand as plain numbers, so a changed id in a table shows up as a failure.
 */
#include "resources/CommandTable.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSet>

using namespace res;

namespace {

// Lists the top level only, in table order and with the ampersands kept, so a moved mnemonic
// counts as a difference.
QStringList Titles(UINT id) {
    QStringList titles;
    for (const MenuItem& m : MenuBar(id)) titles << m.label;
    return titles;
}

// Walks depth first: an item's own id comes before those of its submenu, so a submenu's commands
// stand where the submenu does. Items of other kinds add no id, but their children are still
// visited. Repeated ids are kept, which lets a test count them.
void CollectIds(const std::vector<MenuItem>& items, QList<UINT>& ids) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command) ids << item.id;
        CollectIds(item.items, ids);
    }
}

QList<UINT> Ids(const std::vector<MenuItem>& items) {
    QList<UINT> ids;
    CollectIds(items, ids);
    return ids;
}

// The result refers into what MenuBar returns, so that table must outlive the call. An unknown
// title gives a shared empty item, whose id list is empty, instead of an invalid reference.
const MenuItem& Top(UINT set, const QString& title) {
    for (const MenuItem& m : MenuBar(set)) {
        if (m.label == title) return m;
    }
    static const MenuItem none;
    return none;
}

TEST(CommandTableTest, FourMenuSetsWithTheirMenus) {
    EXPECT_EQ(Titles(IDR_MAINFRAME), (QStringList{"&File", "&View", "Configure", "Tools", "&Help"}));
    EXPECT_EQ(Titles(IDR_TEXT_DOCUMENT), (QStringList{"&File", "&Edit", "Search", "Format", "&View",
                                                      "Configure", "Tools", "&Window", "&Help"}));
    EXPECT_EQ(Titles(IDR_HEX_DOCUMENT),
              (QStringList{"&File", "&Edit", "&View", "Configure", "Tools", "&Window", "&Help"}));
    EXPECT_EQ(Titles(IDR_COMPARE_DOCUMENT),
              (QStringList{"&File", "&View", "Configure", "Tools", "&Window", "&Help"}));
    // An id that names no menu set yields an empty list.
    EXPECT_TRUE(MenuBar(999).empty());
}

TEST(CommandTableTest, MenuSetsDifferWhereTheDocumentKindsDo) {
    const QList<UINT> textFile = Ids(Top(IDR_TEXT_DOCUMENT, "&File").items);
    const QList<UINT> hexFile = Ids(Top(IDR_HEX_DOCUMENT, "&File").items);
    EXPECT_TRUE(textFile.contains(ID_FILE_SEND_MAIL) && textFile.contains(ID_FILE_VIEW_HISTORY));
    EXPECT_FALSE(hexFile.contains(ID_FILE_SEND_MAIL) || hexFile.contains(ID_FILE_VIEW_HISTORY));
    // Together with the two checks above, this fixes the difference in number: mail and history
    // are the two commands by which the text File menu is longer.
    EXPECT_EQ(textFile.size(), hexFile.size() + 2);
    EXPECT_EQ(Ids(Top(IDR_TEXT_DOCUMENT, "&Window").items).size(), 4);
    EXPECT_EQ(Ids(Top(IDR_HEX_DOCUMENT, "&Window").items).size(), 3);
    EXPECT_TRUE(Ids(Top(IDR_COMPARE_DOCUMENT, "&View").items).contains(ID_VIEW_FONT));
    EXPECT_FALSE(Ids(Top(IDR_HEX_DOCUMENT, "&View").items).contains(ID_VIEW_FONT));
    // The list comparison is ordered, so moving a command within the menu fails here as much as
    // adding or dropping one.
    EXPECT_EQ(Ids(Top(IDR_MAINFRAME, "&File").items),
              (QList<UINT>{57600, 32774, 32775, 57601, 32790, 32777, 32807, 32778, 6000, 6001, 6002, 57616,
                           57665}));
    EXPECT_EQ(Ids(Top(IDR_MAINFRAME, "Configure").items), (QList<UINT>{34022, 34020, 34021, 34023}));
}

TEST(CommandTableTest, BuiltMenusShowLabelsShortcutsAndCarryIds) {
    QWidget parent;
    const QList<QMenu*> menus = BuildMenuBar(IDR_TEXT_DOCUMENT, &parent);
    // Nine is the number of titles the first test expects for the text set. It is asserted because
    // the lines below index into the list.
    ASSERT_EQ(menus.size(), 9);
    const QList<QAction*> file = menus[0]->actions();
    // Qt shows what follows the tab in the shortcut column, so the key is only text here. This
    // entry opens a submenu, and the command id sits on the submenu's first action.
    EXPECT_EQ(file[0]->text(), "&New\tCtrl+N");
    ASSERT_NE(file[0]->menu(), nullptr);
    // The id travels in the action's data, which is how a triggered action can be traced back to
    // its command.
    EXPECT_EQ(file[0]->menu()->actions()[0]->data().toUInt(), ID_FILE_NEW);
    EXPECT_EQ(file[1]->text(), "&Open...\tCtrl+O");
    EXPECT_EQ(file[1]->data().toUInt(), ID_FILE_OPEN);
    EXPECT_TRUE(file[1]->shortcut().isEmpty());  // keys belong to the accelerator table
    const QList<QAction*> edit = menus[1]->actions();
    EXPECT_EQ(edit[1]->text(), "&Redo\tCtrl+Y");
}

TEST(CommandTableTest, NineContextMenus) {
    for (UINT id : {IDR_HEX_VIEW_MENU, IDR_PROJECT_FILE_MENU, IDR_TEMPLATE_ITEM_MENU,
                    IDR_TEMPLATE_FOLDER_MENU, IDR_EDITOR_MENU, IDR_DOCUMENT_TABS_MENU, IDR_COMPARE_VIEW_MENU,
                    IDR_FILE_EXPLORER_MENU, IDR_EXPLORER_TABS_MENU})
        EXPECT_FALSE(ContextMenu(id).empty()) << id;
    // The editor's "Delete" deletes the selection; "Create template from Selection" keeps its command.
    EXPECT_EQ(Ids(ContextMenu(IDR_EDITOR_MENU)).count(ID_EDIT_DELETE), 1);
    // Counting, unlike a contains check, also fails when the command appears twice.
    EXPECT_EQ(Ids(ContextMenu(IDR_EDITOR_MENU)).count(ID_EDIT_CLEAR), 1);
    EXPECT_EQ(
        Ids(ContextMenu(IDR_DOCUMENT_TABS_MENU)),
        (QList<UINT>{57603, 57604, 57602, 28002, 28000, 28001, 57612, 32801, 32802, 32803, 32804, 32805}));
    EXPECT_EQ(Ids(ContextMenu(IDR_TEMPLATE_FOLDER_MENU)), (QList<UINT>{40000, 32786, 40001, 32782}));
    // An unknown id gives a null menu, not an empty one, so callers of BuildContextMenu have to
    // test the result.
    EXPECT_EQ(BuildContextMenu(12345, nullptr), nullptr);
}

TEST(CommandTableTest, AcceleratorTableHasItsKeysAndAlternates) {
    const auto& table = AcceleratorTable();
    // 26 entries for 22 different commands leave four keys over as second bindings.
    EXPECT_EQ(table.size(), 26u);
    QSet<QString> keys;
    QSet<UINT> commands;
    for (const Accelerator& a : table) {
        keys.insert(a.keys.toString());
        commands.insert(a.id);
    }
    // As many distinct keys as entries means that no key is bound twice, so a lookup by key has at
    // most one answer.
    EXPECT_EQ(keys.size(), 26);
    EXPECT_EQ(commands.size(), 22);
    const auto idOf = [&](const QKeySequence& k) {
        for (const Accelerator& a : table) {
            if (a.keys == k) return a.id;
        }
        // Zero reports a key that the table lacks. The cast gives both returns the same type,
        // which a lambda without a declared return type requires.
        return UINT(0);
    };
    EXPECT_EQ(idOf(QKeySequence(Qt::ALT | Qt::Key_Backspace)), ID_EDIT_UNDO);
    EXPECT_EQ(idOf(QKeySequence(Qt::SHIFT | Qt::Key_Delete)), ID_EDIT_CUT);
    EXPECT_EQ(idOf(QKeySequence(Qt::CTRL | Qt::Key_Insert)), ID_EDIT_COPY);
    EXPECT_EQ(idOf(QKeySequence(Qt::SHIFT | Qt::Key_Insert)), ID_EDIT_PASTE);
    // Ctrl+Y stands in the menu text of Redo, yet the accelerator table has no entry for it.
    EXPECT_EQ(idOf(QKeySequence(Qt::CTRL | Qt::Key_Y)), 0u);
}

TEST(CommandTableTest, StandardToolbarHasThirtyThreeEntriesWithIcons) {
    const auto& buttons = ToolbarButtons(IDR_TOOLBAR_LARGE);
    // Both toolbar sizes must list the same entries in the same order.
    EXPECT_EQ(buttons, ToolbarButtons(IDR_TOOLBAR_SMALL));
    ASSERT_EQ(buttons.size(), 33u);
    EXPECT_EQ(buttons[26], ID_FIND_COMBO);
    // Of the 33 entries, eight are zero and one is the find box, which leaves 24 commands that
    // need both a tooltip and an icon in the loop below.
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), 0u), 8);
    for (UINT id : buttons) {
        if (id == 0 || id == ID_FIND_COMBO) continue;
        EXPECT_FALSE(CommandTooltip(id).isEmpty()) << id;
        EXPECT_FALSE(CommandIcon(id).isNull()) << id;
    }
    // The leading colon makes this a path in the Qt resources built into the program, not on disk.
    EXPECT_TRUE(QFile::exists(":/icons/new.svg"));
}

// A command's icon, read when it is first drawn, is its drawing at every size and in every mode;
// a command without one has a null icon.
TEST(CommandTableTest, CommandIconsDrawTheirFiles) {
    const QIcon icon = CommandIcon(ID_FILE_NEW);
    const QIcon file(QStringLiteral(":/icons/new.svg"));
    for (int size : {16, 24, 32}) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            SCOPED_TRACE(size);
            // The images are compared by their pixels. A fixed pixel ratio of 1.0 keeps the result
            // independent of the screen's scaling.
            EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0, mode).toImage(),
                      file.pixmap(QSize(size, size), 1.0, mode).toImage());
        }
    }
    EXPECT_EQ(icon.actualSize(QSize(24, 24)), file.actualSize(QSize(24, 24)));
    EXPECT_TRUE(CommandIcon(ID_FIND_COMBO).isNull());
}

TEST(StringTableTest, MessagesAndResourceStrings) {
    const char* messages[] = {"Failed to create a new file when saving the current document",
                              "The search text was not found",
                              "No more bookmarks have been found",
                              "Failed to save the file extension",
                              "Please select one or more filters before pressing Delete.",
                              "Please provide a search value",
                              "The project folder cannot be deleted.",
                              "The template folder cannot be deleted.",
                              "Find has nothing to do"};
    // The array's order is the id order: entry 0 is string 10500 and entry 8 is 10508.
    for (UINT i = 0; i < 9; ++i) EXPECT_EQ(LoadString(10500 + i), messages[i]);
    EXPECT_EQ(LoadString(57344), "Scrivora");
    EXPECT_EQ(LoadString(132), "Scrivora Project File (*.qpf)|*.qpf||");
    // This string holds several fields separated by newlines, and the third is the one compared.
    EXPECT_EQ(LoadString(IDR_TEXT_DOCUMENT).split('\n')[2], "Scrivora");
    // An unknown id gives an empty string.
    EXPECT_TRUE(LoadString(4242).isEmpty());
}

}  // namespace
