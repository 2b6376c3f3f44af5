// The content of the menu sets and context menus, item by item.
#include "resources/CommandTable.h"

#include <map>

namespace res {
namespace {

// The braces fill kind, label, id, shortcut and items by position, so reordering the fields of
// MenuItem means changing this function, Sep and Pop with it. The shortcut stays empty unless
// given; the context menus below pass none.
MenuItem Cmd(const char* label, UINT id, const char* shortcut = "") {
    return {MenuItem::Kind::Command, QString::fromUtf8(label), id, QString::fromUtf8(shortcut), {}};
}
// Separators and popups both have id 0, so code that walks the items has to look at kind, not at
// the id, to tell them apart.
MenuItem Sep() {
    return {MenuItem::Kind::Separator, {}, 0, {}, {}};
}
// Takes the children by value and moves them into the node: a caller with a finished vector hands
// it over with std::move and avoids a deep copy of the nested items, while a braced list works as
// well.
MenuItem Pop(const char* label, std::vector<MenuItem> items, const char* shortcut = "") {
    return {MenuItem::Kind::Popup, QString::fromUtf8(label), 0, QString::fromUtf8(shortcut),
            std::move(items)};
}

// Shared by the File menus of all four menu sets, so a change here shows in each of them. Ctrl+N
// is text beside the popup itself, which has no command id; none of its three children shows a
// key.
MenuItem NewPopup() {
    return Pop("&New",
               {Cmd("&File", ID_FILE_NEW), Cmd("F&rom Template", ID_FILE_NEW_FROM_TEMPLATE),
                Cmd("&Workspace", ID_FILE_NEW_WORKSPACE)},
               "Ctrl+N");
}
MenuItem OpenItem() {
    return Cmd("&Open...", ID_FILE_OPEN, "Ctrl+O");
}
MenuItem OpenAsHexItem() {
    return Cmd("Open as &Hex...", ID_FILE_OPEN_AS_HEX, "Ctrl+Shift+O");
}
MenuItem WorkspacePopup() {
    return Pop(
        "Workspace",
        {Cmd("Op&en Workspace", ID_FILE_OPEN_WORKSPACE), Cmd("Sa&ve Workspace", ID_FILE_SAVE_WORKSPACE),
         Cmd("Close &Workspace", ID_FILE_CLOSE_WORKSPACE), Sep(), Cmd("Add Folder", ID_WORKSPACE_ADD_FOLDER),
         Cmd("Delete Folder", ID_WORKSPACE_DELETE_FOLDER), Cmd("Rename Folder", ID_WORKSPACE_RENAME_FOLDER)});
}
// A single fixed item, present in all four menu sets. The table holds no file names, so the label
// is the same whatever was opened before.
MenuItem RecentFileItem() {
    return Cmd("Recent File", ID_FILE_MRU_FILE1);
}
MenuItem ExitItem() {
    return Cmd("E&xit", ID_APP_EXIT);
}

// Serves the text set (documentItems true) and the hex set (false). The main frame and compare
// sets write out their own shorter File menus because they have no Save, Save As or Print items.
MenuItem FileMenu(bool documentItems) {
    std::vector<MenuItem> items = {NewPopup(),
                                   OpenItem(),
                                   OpenAsHexItem(),
                                   Cmd("&Close", ID_FILE_CLOSE),
                                   Cmd("Close All But Selected...", ID_FILE_CLOSE_ALL_BUT_SELECTED),
                                   Sep(),
                                   WorkspacePopup(),
                                   Sep(),
                                   Cmd("&Save", ID_FILE_SAVE, "Ctrl+S"),
                                   Cmd("Save &As...", ID_FILE_SAVE_AS),
                                   Cmd("Save A&ll", ID_FILE_SAVE_ALL, "Ctrl+Shift+S"),
                                   Sep()};
    // The list so far ends with a separator and this block ends with its own, so no separator is
    // doubled either way. Text gets Save All, separator, Email, separator, History, separator,
    // Print; hex gets Save All, separator, Print.
    if (documentItems) {
        items.insert(items.end(), {Cmd("Email Active Document", ID_FILE_SEND_MAIL), Sep(),
                                   Cmd("View Document History", ID_FILE_VIEW_HISTORY), Sep()});
    }
    items.insert(items.end(),
                 {Cmd("&Print...", ID_FILE_PRINT, "Ctrl+P"), Cmd("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                  Cmd("Page Setup...", ID_FILE_PAGE_SETUP), Sep(), RecentFileItem(), Sep(), ExitItem()});
    return Pop("&File", std::move(items));
}

// Returned by value, so each View menu gets its own copies and may move the strings out of them.
// What comes before them is the caller's choice: the main frame and text sets put a separator
// after Toolbar, DocumentViewMenu does not.
std::vector<MenuItem> PaneItems() {
    return {Cmd("&Project Explorer", ID_VIEW_PROJECT_EXPLORER),
            Cmd("&Output Window", ID_VIEW_OUTPUT),
            Cmd("&File Explorer", ID_VIEW_FILE_EXPLORER),
            Cmd("Code &Library", ID_VIEW_CODE_LIBRARY),
            Cmd("List Explorer", ID_VIEW_LIST_EXPLORER),
            Cmd("&Show All Windows", ID_VIEW_SHOW_ALL_WINDOWS)};
}

// The context menu of the document tabs repeats these four commands as plain items instead of
// calling this function, so a changed label or id has to be changed there too.
MenuItem TabsPopup() {
    return Pop("Tabs", {Cmd("Align Left", ID_TABS_ALIGN_LEFT), Cmd("Align Right", ID_TABS_ALIGN_RIGHT),
                        Cmd("Align Top", ID_TABS_ALIGN_TOP), Cmd("Align Bottom", ID_TABS_ALIGN_BOTTOM)});
}

// A plain list and not a popup, because it is the whole Configure menu in three of the sets but
// only the middle part of it in the text set.
std::vector<MenuItem> CustomiseItems() {
    return {Cmd("Keyboard Shortcuts", ID_KEYBOARD_SHORTCUTS), Cmd("Create Toolbars", ID_CREATE_TOOLBARS),
            Cmd("Edit Toolbars", ID_EDIT_TOOLBARS), Cmd("Presentation Options", ID_PRESENTATION_OPTIONS)};
}

MenuItem HelpMenu() {
    return Pop("&Help", {Cmd("&Help Topics", ID_HELP_TOPICS), Sep(), Cmd("&Contents", ID_HELP_CONTENTS),
                         Sep(), Cmd("&About Scrivora...", ID_APP_ABOUT)});
}

MenuItem CompareFilesItem() {
    return Cmd("Compare Files...", ID_TOOLS_COMPARE_FILES);
}
// Used in the Tools menus of the text and hex sets and also in the context menus of the document
// tabs and the file explorer, so the label has to suit both places.
MenuItem OpenInFileManagerItem() {
    return Cmd("Open in File Manager", ID_TOOLS_OPEN_IN_FILE_MANAGER);
}
MenuItem StopUserToolItem() {
    return Cmd("&Stop User Tool", ID_TOOLS_STOP_USER_TOOL);
}

// Only the text set passes true; in the hex and compare sets the menu ends at Arrange Icons. The
// main frame set has no Window menu at all.
MenuItem WindowMenu(bool split) {
    std::vector<MenuItem> items = {Cmd("&Cascade", ID_WINDOW_CASCADE), Cmd("&Tile", ID_WINDOW_TILE_HORZ),
                                   Cmd("&Arrange Icons", ID_WINDOW_ARRANGE)};
    if (split) items.push_back(Cmd("&Split", ID_WINDOW_SPLIT));
    return Pop("&Window", std::move(items));
}

// View menu of the hex and compare documents: bar items, tabs.
MenuItem DocumentViewMenu(bool font) {
    std::vector<MenuItem> items = {Cmd("Toolbar", ID_VIEW_TOOLBAR)};
    // The range-for keeps the temporary vector alive until the loop ends, and nobody else sees its
    // items, so they can be moved out. The braced lists passed to insert are copied instead, since
    // the elements of an initializer list are const.
    for (MenuItem& pane : PaneItems()) items.push_back(std::move(pane));
    items.insert(items.end(), {Sep(), Cmd("Hide Tabs", ID_VIEW_HIDE_TABS), TabsPopup()});
    // True for the compare set only. The separator is added together with the item, so without a
    // font the menu ends at the Tabs popup and not at a stray separator.
    if (font) items.insert(items.end(), {Sep(), Cmd("Font...", ID_VIEW_FONT)});
    return Pop("&View", std::move(items));
}

// The set without document commands: File has no Close, Save or Print, and there is no Edit,
// Search, Format or Window menu. The view items are collected first because a braced list cannot
// splice in the vector from PaneItems.
std::vector<MenuItem> MainFrameMenus() {
    std::vector<MenuItem> view = {Cmd("Toolbar", ID_VIEW_TOOLBAR), Sep()};
    for (MenuItem& pane : PaneItems()) view.push_back(std::move(pane));
    return {Pop("&File", {NewPopup(), OpenItem(), OpenAsHexItem(), Sep(), WorkspacePopup(), Sep(),
                          RecentFileItem(), Sep(), ExitItem()}),
            Pop("&View", std::move(view)), Pop("Configure", CustomiseItems()),
            Pop("Tools", {CompareFilesItem(), Sep(), StopUserToolItem()}), HelpMenu()};
}

// The fullest set, with nine top-level menus, and the only one with Search and Format. The view
// and configure vectors mix fixed items with shared lists, so they are put together first and
// moved into the result; they must not be read after that.
std::vector<MenuItem> TextMenus() {
    std::vector<MenuItem> view = {Cmd("Toolbar", ID_VIEW_TOOLBAR), Sep()};
    for (MenuItem& pane : PaneItems()) view.push_back(std::move(pane));
    // These follow the pane items, so each group opens with a separator and the last one, Font,
    // needs none after it. Parser List is one fixed item with the id ID_VIEW_AS_FIRST; the table
    // itself names no parsers.
    view.insert(
        view.end(),
        {Sep(), Cmd("Refresh File System View", ID_VIEW_REFRESH_FILE_SYSTEM), Sep(),
         Pop("View As ...", {Cmd("Parser List", ID_VIEW_AS_FIRST), Sep(), Cmd("More ...", ID_VIEW_AS_MORE)}),
         Sep(), Cmd("Hide Tabs", ID_VIEW_HIDE_TABS), TabsPopup(), Sep(),
         Cmd("Wh&itespace", ID_VIEW_WHITESPACE), Cmd("Line &Endings", ID_VIEW_LINE_ENDINGS),
         Cmd("&Caret Line", ID_VIEW_CARET_LINE), Cmd("&Line Numbers", ID_VIEW_LINE_NUMBERS),
         Cmd("C&ode Folding", ID_VIEW_CODE_FOLDING), Sep(), Cmd("Font...", ID_VIEW_FONT)});
    // The separator at the end of this list and the one that opens the list inserted below frame
    // the shared items, which contain none themselves. The result is block select, separator, word
    // wrap, separator, four shared items, separator, editor properties.
    std::vector<MenuItem> configure = {Cmd("Block Select Mode", ID_BLOCK_SELECT_MODE), Sep(),
                                       Cmd("&Word Wrap", ID_WORD_WRAP), Sep()};
    for (MenuItem& item : CustomiseItems()) configure.push_back(std::move(item));
    configure.insert(configure.end(), {Sep(), Cmd("Editor Properties", ID_EDITOR_PROPERTIES)});
    return {
        FileMenu(true),
        Pop("&Edit", {Cmd("&Undo", ID_EDIT_UNDO, "Ctrl+Z"),
                      Cmd("&Redo", ID_EDIT_REDO, "Ctrl+Y"),
                      Sep(),
                      Cmd("Cu&t", ID_EDIT_CUT, "Ctrl+X"),
                      Cmd("&Copy", ID_EDIT_COPY, "Ctrl+C"),
                      Cmd("&Paste", ID_EDIT_PASTE, "Ctrl+V"),
                      Sep(),
                      Cmd("Cut Line", ID_EDIT_CUT_LINE),
                      Cmd("Cut Append", ID_EDIT_CUT_APPEND),
                      Sep(),
                      Cmd("Copy Line", ID_EDIT_COPY_LINE),
                      Cmd("Copy Append", ID_EDIT_COPY_APPEND),
                      Cmd("Copy Filepath", ID_EDIT_COPY_FILEPATH),
                      Sep(),
                      Cmd("Delete Word", ID_EDIT_DELETE_WORD),
                      Cmd("Delete Line", ID_EDIT_DELETE_LINE),
                      Cmd("Delete to End of Line", ID_EDIT_DELETE_TO_END_OF_LINE),
                      Sep(),
                      Pop("Insert", {Cmd("Date", ID_INSERT_DATE), Sep(), Cmd("Time", ID_INSERT_TIME),
                                     Cmd("File Name", ID_INSERT_FILE_NAME)}),
                      Sep(),
                      Cmd("Select Word", ID_EDIT_SELECT_WORD),
                      Cmd("Select Line", ID_EDIT_SELECT_LINE),
                      Sep(),
                      Cmd("Select All", ID_EDIT_SELECT_ALL, "Ctrl+A")}),
        Pop("Search",
            {Cmd("Find...", ID_EDIT_FIND, "Ctrl+F"), Cmd("Find Next", ID_FIND_NEXT, "F3"),
             Cmd("Find Previous", ID_FIND_PREVIOUS, "Shift+F3"), Cmd("Replace...", ID_EDIT_REPLACE, "Ctrl+H"),
             Sep(), Cmd("Find in Files", ID_FIND_IN_FILES, "Ctrl+Shift+F"), Sep(),
             Cmd("Goto...", ID_GOTO, "Ctrl+G"), Sep(), Cmd("Navigate Backward", ID_NAVIGATE_BACKWARD),
             Cmd("Navigate Forward", ID_NAVIGATE_FORWARD), Sep(), Cmd("Toggle Bookmark", ID_BOOKMARK_TOGGLE),
             Cmd("Next Bookmark", ID_BOOKMARK_NEXT), Cmd("Previous Bookmark", ID_BOOKMARK_PREVIOUS),
             Cmd("Clear Bookmarks", ID_BOOKMARK_CLEAR), Sep(), Cmd("&Match Bracket", ID_MATCH_BRACKET)}),
        Pop("Format",
            {Cmd("Upper Case", ID_FORMAT_UPPER_CASE), Cmd("Lower Case", ID_FORMAT_LOWER_CASE), Sep(),
             Cmd("Tabs to Spaces", ID_FORMAT_TABS_TO_SPACES), Cmd("Spaces to Tabs", ID_FORMAT_SPACES_TO_TABS),
             Sep(), Cmd("Trim Trailing Spaces", ID_FORMAT_TRIM_TRAILING_SPACES), Sep(),
             Cmd("Swap Lines", ID_FORMAT_SWAP_LINES), Sep(), Cmd("Indent Right", ID_FORMAT_INDENT_RIGHT),
             Cmd("Indent Left", ID_FORMAT_INDENT_LEFT), Sep(), Cmd("Comment", ID_FORMAT_COMMENT),
             Cmd("UnComment", ID_FORMAT_UNCOMMENT)}),
        Pop("&View", std::move(view)),
        Pop("Configure", std::move(configure)),
        Pop("Tools", {CompareFilesItem(), Sep(), OpenInFileManagerItem(), Sep(), StopUserToolItem()}),
        WindowMenu(true),
        HelpMenu()};
}

// Edit is much shorter than in the text set, without line commands or Select All. Its last item
// has a longer label than Copy Filepath in the text set but the same id, so an item should be
// recognised by its id and not by its label.
std::vector<MenuItem> HexMenus() {
    return {FileMenu(false),
            Pop("&Edit", {Cmd("&Undo", ID_EDIT_UNDO, "Ctrl+Z"), Cmd("&Redo", ID_EDIT_REDO, "Ctrl+Y"), Sep(),
                          Cmd("Cu&t", ID_EDIT_CUT, "Ctrl+X"), Cmd("&Copy", ID_EDIT_COPY, "Ctrl+C"),
                          Cmd("&Paste", ID_EDIT_PASTE, "Ctrl+V"), Sep(),
                          Cmd("Copy Current Filepath to Clipboard", ID_EDIT_COPY_FILEPATH)}),
            DocumentViewMenu(false),
            Pop("Configure", CustomiseItems()),
            Pop("Tools", {CompareFilesItem(), Sep(), OpenInFileManagerItem(), Sep(), StopUserToolItem()}),
            WindowMenu(false),
            HelpMenu()};
}

// There is no Edit menu here; Copy and Select All are offered by the context menu under
// IDR_COMPARE_VIEW_MENU. File has Close but nothing to save or print, which is why it does not
// come from FileMenu.
std::vector<MenuItem> CompareMenus() {
    return {Pop("&File", {NewPopup(), OpenItem(), OpenAsHexItem(), Cmd("&Close", ID_FILE_CLOSE),
                          Cmd("Close All But Selected...", ID_FILE_CLOSE_ALL_BUT_SELECTED), Sep(),
                          WorkspacePopup(), Sep(), RecentFileItem(), Sep(), ExitItem()}),
            DocumentViewMenu(true),
            Pop("Configure", CustomiseItems()),
            Pop("Tools", {CompareFilesItem(), Sep(), StopUserToolItem()}),
            WindowMenu(false),
            HelpMenu()};
}

// One id can have several labels: ID_FILE_CLOSE_ALL_BUT_SELECTED ends in "Selected..." in the File
// menus and in "This..." on the tabs. An id can also sit in several context menus, as
// ID_ITEM_PROPERTIES and ID_TEMPLATE_CREATE do, so it does not tell which menu was used.
std::map<UINT, std::vector<MenuItem>> BuildContextMenus() {
    // The order of the entries has no effect, since the map sorts them by id. Each id may be
    // listed once only: of two entries with the same id the map would keep one and drop the other
    // without an error.
    return {
        {IDR_HEX_VIEW_MENU,
         {Cmd("Undo", ID_EDIT_UNDO), Cmd("Redo", ID_EDIT_REDO), Sep(), Cmd("Cut", ID_EDIT_CUT),
          Cmd("Copy", ID_EDIT_COPY), Cmd("Paste", ID_EDIT_PASTE)}},
        {IDR_PROJECT_FILE_MENU,
         {Cmd("&Open", ID_PROJECT_OPEN), Cmd("&Remove", ID_PROJECT_REMOVE), Sep(),
          Cmd("&Properties", ID_ITEM_PROPERTIES)}},
        {IDR_TEMPLATE_ITEM_MENU,
         {Cmd("Add To Document", ID_TEMPLATE_ADD_TO_DOCUMENT),
          Cmd("Copy To Clipboard", ID_TEMPLATE_COPY_TO_CLIPBOARD), Sep(),
          Cmd("Create Template", ID_TEMPLATE_CREATE), Cmd("Edit Template", ID_TEMPLATE_EDIT),
          Cmd("Delete Template", ID_TEMPLATE_DELETE)}},
        {IDR_TEMPLATE_FOLDER_MENU,
         {Cmd("Create Folder", ID_LIBRARY_CREATE_FOLDER), Cmd("Rename Folder", ID_LIBRARY_RENAME_FOLDER),
          Cmd("Delete Folder", ID_LIBRARY_DELETE_FOLDER), Sep(), Cmd("Create Template", ID_TEMPLATE_CREATE)}},
        {IDR_EDITOR_MENU,
         {Cmd("Undo", ID_EDIT_UNDO), Cmd("Redo", ID_EDIT_REDO), Sep(), Cmd("Cut", ID_EDIT_CUT),
          Cmd("Copy", ID_EDIT_COPY), Cmd("Paste", ID_EDIT_PASTE), Cmd("Delete", ID_EDIT_CLEAR), Sep(),
          Cmd("Cut Append", ID_EDIT_CUT_APPEND), Cmd("Copy Append", ID_EDIT_COPY_APPEND), Sep(),
          Cmd("Upper Case", ID_FORMAT_UPPER_CASE), Cmd("Lower Case", ID_FORMAT_LOWER_CASE), Sep(),
          Pop("Insert", {Cmd("Date", ID_INSERT_DATE), Sep(), Cmd("Time", ID_INSERT_TIME),
                         Cmd("File Name", ID_INSERT_FILE_NAME)}),
          Sep(), Cmd("Select All", ID_EDIT_SELECT_ALL), Sep(),
          Cmd("Create template from Selection", ID_TEMPLATE_FROM_SELECTION)}},
        {IDR_DOCUMENT_TABS_MENU,
         {Cmd("Save", ID_FILE_SAVE), Cmd("Save As", ID_FILE_SAVE_AS), Cmd("Close", ID_FILE_CLOSE),
          Cmd("Close All But This...", ID_FILE_CLOSE_ALL_BUT_SELECTED), Sep(),
          Cmd("Copy Filepath to Clipboard", ID_EDIT_COPY_FILEPATH), OpenInFileManagerItem(), Sep(),
          Cmd("Email Document", ID_FILE_SEND_MAIL), Sep(), Cmd("Align Left", ID_TABS_ALIGN_LEFT),
          Cmd("Align Right", ID_TABS_ALIGN_RIGHT), Cmd("Align Top", ID_TABS_ALIGN_TOP),
          Cmd("Align Bottom", ID_TABS_ALIGN_BOTTOM), Sep(), Cmd("Hide Tabs", ID_VIEW_HIDE_TABS)}},
        {IDR_COMPARE_VIEW_MENU, {Cmd("Copy", ID_EDIT_COPY), Sep(), Cmd("Select All", ID_EDIT_SELECT_ALL)}},
        {IDR_FILE_EXPLORER_MENU,
         {Cmd("Open", ID_FILE_OPEN), Cmd("Open As Hex", ID_FILE_OPEN_AS_HEX), Sep(),
          Cmd("Copy Filepath to Clipboard", ID_EDIT_COPY_FILEPATH), OpenInFileManagerItem(), Sep(),
          Cmd("Properties", ID_ITEM_PROPERTIES)}},
        {IDR_EXPLORER_TABS_MENU,
         {Cmd("File Explorer", ID_VIEW_FILE_EXPLORER), Cmd("Project Explorer", ID_VIEW_PROJECT_EXPLORER),
          Cmd("Code Library", ID_VIEW_CODE_LIBRARY), Cmd("List Explorer", ID_VIEW_LIST_EXPLORER)}},
    };
}

// The sets are built on the first call, and C++ guarantees that this happens once even with
// several threads. Nothing changes them afterwards, so references into the map stay valid until
// static objects are destroyed at exit.
const std::map<UINT, std::vector<MenuItem>>& MenuSets() {
    static const std::map<UINT, std::vector<MenuItem>> sets = {{IDR_MAINFRAME, MainFrameMenus()},
                                                               {IDR_TEXT_DOCUMENT, TextMenus()},
                                                               {IDR_HEX_DOCUMENT, HexMenus()},
                                                               {IDR_COMPARE_DOCUMENT, CompareMenus()}};
    return sets;
}

// Kept apart from the menu sets, so an id of one kind is not found in the other: MenuBar(117) and
// ContextMenu(128) are both empty.
const std::map<UINT, std::vector<MenuItem>>& ContextMenus() {
    static const std::map<UINT, std::vector<MenuItem>> menus = BuildContextMenus();
    return menus;
}

// A std::map is walked in ascending key order, so the ids come out sorted: the menu sets give 128,
// 129, 500, 501 however their initialiser is arranged.
std::vector<UINT> KeysOf(const std::map<UINT, std::vector<MenuItem>>& map) {
    std::vector<UINT> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

}  // namespace

// The call to MenuSets() builds the sets if nothing has done so yet, so this may be called before
// MenuBar. The ids are copied once and the same vector is returned each time.
const std::vector<UINT>& MenuSetIds() {
    static const std::vector<UINT> ids = KeysOf(MenuSets());
    return ids;
}

// Works like MenuSetIds, on the context menus: 117 comes first and 6006 last.
const std::vector<UINT>& ContextMenuIds() {
    static const std::vector<UINT> ids = KeysOf(ContextMenus());
    return ids;
}

const std::vector<MenuItem>& MenuBar(UINT resourceId) {
    const auto& sets = MenuSets();
    // Static because the function returns a reference: a local empty vector would be gone by the
    // time the caller looked at it. All unknown ids share this one.
    static const std::vector<MenuItem> none;
    const auto it = sets.find(resourceId);
    return it == sets.end() ? none : it->second;
}

const std::vector<MenuItem>& ContextMenu(UINT resourceId) {
    const auto& menus = ContextMenus();
    static const std::vector<MenuItem> none;
    // The map is const, so the lookup uses find; operator[] would not compile, and on a mutable
    // map it would add an empty menu for each unknown id.
    const auto it = menus.find(resourceId);
    return it == menus.end() ? none : it->second;
}

}  // namespace res
