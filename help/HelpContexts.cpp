/*
 * Turns a help context number or the name of a window class into the "page.html#anchor" that
 * answers it, by searching constant tables from top to bottom. TopicForContext takes the base off
 * the number, and the base decides whether the rest is looked up as a pane, a dialog or frame, or
 * a command. TopicForClass first finds the dialog id of the class and goes back through
 * TopicForContext, so a dialog has the same page by class as by id. The other functions hand out
 * the ids and topics of the tables. The tables are constant and the lists are built once or per
 * call, so calls need no order.
 */
#include "help/HelpContexts.h"

#include "resources/CommandIds.h"

#include <cstring>

namespace help {
namespace {

using namespace res;

// Serves the command, frame and pane tables alike. Find reads the members id and topic by name, so
// a table type passed to it needs both.
struct Topic {
    // The bare id, without a HID_BASE_ value; TopicForContext takes the base off before it
    // searches.
    UINT id;
    // Points to a string literal, which lives as long as the program, so the tables own nothing.
    const char* topic;
};

// Commands: one topic for each command of the menus, context menus, toolbars and keys.
constexpr Topic kCommandTopics[] = {
    {ID_FILE_NEW, "menu-file.html#new-file"},
    {ID_FILE_NEW_FROM_TEMPLATE, "menu-file.html#new-from-template"},
    {ID_FILE_NEW_WORKSPACE, "menu-file.html#new-workspace"},
    {ID_FILE_OPEN, "menu-file.html#open"},
    {ID_FILE_OPEN_AS_HEX, "menu-file.html#open-as-hex"},
    {ID_FILE_CLOSE, "menu-file.html#close"},
    {ID_FILE_CLOSE_ALL_BUT_SELECTED, "menu-file.html#close-all-but-selected"},
    {ID_FILE_OPEN_WORKSPACE, "menu-file.html#open-workspace"},
    {ID_FILE_SAVE_WORKSPACE, "menu-file.html#save-workspace"},
    {ID_FILE_CLOSE_WORKSPACE, "menu-file.html#close-workspace"},
    {ID_WORKSPACE_ADD_FOLDER, "menu-file.html#add-folder"},
    {ID_WORKSPACE_DELETE_FOLDER, "menu-file.html#delete-folder"},
    {ID_WORKSPACE_RENAME_FOLDER, "menu-file.html#rename-folder"},
    {ID_FILE_SAVE, "menu-file.html#save"},
    {ID_FILE_SAVE_AS, "menu-file.html#save-as"},
    {ID_FILE_SAVE_ALL, "menu-file.html#save-all"},
    {ID_FILE_SEND_MAIL, "menu-file.html#email"},
    {ID_FILE_VIEW_HISTORY, "menu-file.html#view-document-history"},
    {ID_FILE_PRINT, "menu-file.html#print"},
    {ID_FILE_PRINT_DIRECT, "menu-file.html#print"},
    {ID_FILE_PRINT_PREVIEW, "menu-file.html#print-preview"},
    {ID_FILE_PAGE_SETUP, "menu-file.html#page-setup"},
    {ID_APP_EXIT, "menu-file.html#exit"},
    {ID_EDIT_UNDO, "menu-edit.html#undo"},
    {ID_EDIT_REDO, "menu-edit.html#redo"},
    {ID_EDIT_CUT, "menu-edit.html#cut"},
    {ID_EDIT_COPY, "menu-edit.html#copy"},
    {ID_EDIT_PASTE, "menu-edit.html#paste"},
    {ID_EDIT_CUT_LINE, "menu-edit.html#cut-line"},
    {ID_EDIT_CUT_APPEND, "menu-edit.html#cut-append"},
    {ID_EDIT_COPY_LINE, "menu-edit.html#copy-line"},
    {ID_EDIT_COPY_APPEND, "menu-edit.html#copy-append"},
    {ID_EDIT_COPY_FILEPATH, "menu-edit.html#copy-filepath"},
    {ID_EDIT_DELETE_WORD, "menu-edit.html#delete-word"},
    {ID_EDIT_DELETE_LINE, "menu-edit.html#delete-line"},
    {ID_EDIT_DELETE_TO_END_OF_LINE, "menu-edit.html#delete-to-end-of-line"},
    {ID_EDIT_DELETE, "context-menus.html#editor"},
    {ID_EDIT_CLEAR, "context-menus.html#editor"},
    {ID_INSERT_DATE, "menu-edit.html#insert"},
    {ID_INSERT_TIME, "menu-edit.html#insert"},
    {ID_INSERT_FILE_NAME, "menu-edit.html#insert"},
    {ID_EDIT_SELECT_WORD, "menu-edit.html#select-word"},
    {ID_EDIT_SELECT_LINE, "menu-edit.html#select-line"},
    {ID_EDIT_SELECT_ALL, "menu-edit.html#select-all"},
    {ID_EDIT_FIND, "menu-search.html#find"},
    {ID_FIND_NEXT, "menu-search.html#find-next"},
    {ID_FIND_PREVIOUS, "menu-search.html#find-previous"},
    {ID_EDIT_REPLACE, "menu-search.html#replace"},
    {ID_FIND_IN_FILES, "menu-search.html#find-in-files"},
    {ID_GOTO, "menu-search.html#goto"},
    {ID_NAVIGATE_BACKWARD, "menu-search.html#navigate"},
    {ID_NAVIGATE_FORWARD, "menu-search.html#navigate"},
    {ID_BOOKMARK_TOGGLE, "menu-search.html#bookmarks"},
    {ID_BOOKMARK_NEXT, "menu-search.html#bookmarks"},
    {ID_BOOKMARK_PREVIOUS, "menu-search.html#bookmarks"},
    {ID_BOOKMARK_CLEAR, "menu-search.html#bookmarks"},
    {ID_MATCH_BRACKET, "menu-search.html#match-bracket"},
    {ID_FIND_COMBO, "main-window.html#find-box"},
    {ID_FIND_COMBO_ACCELERATOR, "main-window.html#find-box"},
    {ID_FORMAT_UPPER_CASE, "menu-format.html#case"},
    {ID_FORMAT_LOWER_CASE, "menu-format.html#case"},
    {ID_FORMAT_TABS_TO_SPACES, "menu-format.html#tabs-and-spaces"},
    {ID_FORMAT_SPACES_TO_TABS, "menu-format.html#tabs-and-spaces"},
    {ID_FORMAT_TRIM_TRAILING_SPACES, "menu-format.html#trim-trailing-spaces"},
    {ID_FORMAT_SWAP_LINES, "menu-format.html#swap-lines"},
    {ID_FORMAT_INDENT_RIGHT, "menu-format.html#indent"},
    {ID_FORMAT_INDENT_LEFT, "menu-format.html#indent"},
    {ID_FORMAT_COMMENT, "menu-format.html#comment"},
    {ID_FORMAT_UNCOMMENT, "menu-format.html#comment"},
    {ID_VIEW_TOOLBAR, "menu-view.html#toolbar"},
    {ID_VIEW_PROJECT_EXPLORER, "menu-view.html#panes"},
    {ID_VIEW_OUTPUT, "menu-view.html#output-window"},
    {ID_VIEW_FILE_EXPLORER, "menu-view.html#panes"},
    {ID_VIEW_CODE_LIBRARY, "menu-view.html#panes"},
    {ID_VIEW_LIST_EXPLORER, "menu-view.html#panes"},
    {ID_VIEW_SHOW_ALL_WINDOWS, "menu-view.html#show-all-windows"},
    {ID_VIEW_REFRESH_FILE_SYSTEM, "menu-view.html#refresh-file-system-view"},
    {ID_VIEW_AS_MORE, "menu-view.html#view-as"},
    {ID_VIEW_HIDE_TABS, "menu-view.html#tabs"},
    {ID_TABS_ALIGN_LEFT, "menu-view.html#tabs"},
    {ID_TABS_ALIGN_RIGHT, "menu-view.html#tabs"},
    {ID_TABS_ALIGN_TOP, "menu-view.html#tabs"},
    {ID_TABS_ALIGN_BOTTOM, "menu-view.html#tabs"},
    {ID_VIEW_WHITESPACE, "menu-view.html#editor-switches"},
    {ID_VIEW_LINE_ENDINGS, "menu-view.html#editor-switches"},
    {ID_VIEW_CARET_LINE, "menu-view.html#editor-switches"},
    {ID_VIEW_LINE_NUMBERS, "menu-view.html#editor-switches"},
    {ID_VIEW_CODE_FOLDING, "menu-view.html#editor-switches"},
    {ID_VIEW_FONT, "menu-view.html#font"},
    {ID_BLOCK_SELECT_MODE, "menu-configure.html#block-select-mode"},
    {ID_WORD_WRAP, "menu-configure.html#word-wrap"},
    {ID_KEYBOARD_SHORTCUTS, "menu-configure.html#customize"},
    {ID_CREATE_TOOLBARS, "menu-configure.html#customize"},
    {ID_EDIT_TOOLBARS, "menu-configure.html#customize"},
    {ID_PRESENTATION_OPTIONS, "menu-configure.html#customize"},
    {ID_TOOL_WIZARD, "menu-configure.html#tool-wizard"},
    {ID_EDITOR_PROPERTIES, "menu-configure.html#editor-properties"},
    {ID_TOOLS_COMPARE_FILES, "menu-tools.html#compare-files"},
    {ID_TOOLS_OPEN_IN_FILE_MANAGER, "menu-tools.html#open-in-file-manager"},
    {ID_TOOLS_STOP_USER_TOOL, "menu-tools.html#stop-user-tool"},
    {ID_CHECK_FOR_UPDATES, "menu-help.html#check-for-updates"},
    {ID_WINDOW_ARRANGE, "menu-window.html#arrange"},
    {ID_WINDOW_CASCADE, "menu-window.html#arrange"},
    {ID_WINDOW_TILE_HORZ, "menu-window.html#arrange"},
    {ID_WINDOW_SPLIT, "menu-window.html#split"},
    {ID_HELP_TOPICS, "menu-help.html#help-topics"},
    {ID_HELP_CONTENTS, "menu-help.html#help-topics"},
    {ID_HELP_INDEX, "menu-help.html#index-and-search"},
    {ID_HELP_SEARCH, "menu-help.html#index-and-search"},
    {ID_APP_ABOUT, "menu-help.html#about"},
    {ID_HELP, "menu-help.html#f1"},
    {ID_CONTEXT_HELP, "menu-help.html#shift-f1"},
    {ID_HELP_FINDER, "menu-help.html#help-topics"},
    {ID_DEFAULT_HELP, "menu-help.html#help-topics"},
    {ID_NEXT_PANE, "keyboard.html#panes"},
    {ID_PREV_PANE, "keyboard.html#panes"},
    {ID_PROJECT_OPEN, "project-explorer.html#file-menu"},
    {ID_PROJECT_REMOVE, "project-explorer.html#file-menu"},
    {ID_ITEM_PROPERTIES, "file-properties.html"},
    {ID_TEMPLATE_ADD_TO_DOCUMENT, "code-library.html#template-menu"},
    {ID_TEMPLATE_COPY_TO_CLIPBOARD, "code-library.html#template-menu"},
    {ID_TEMPLATE_CREATE, "code-library.html#template-menu"},
    {ID_TEMPLATE_EDIT, "code-library.html#template-menu"},
    {ID_TEMPLATE_DELETE, "code-library.html#template-menu"},
    {ID_LIBRARY_CREATE_FOLDER, "code-library.html#folder-menu"},
    {ID_LIBRARY_DELETE_FOLDER, "code-library.html#folder-menu"},
};

// Gives one topic to a run of consecutive command ids whose members have no page of their own.
struct RangeTopic {
    UINT first;
    // Belongs to the range: CommandTopic compares with <=, so the last id is the highest one that
    // still gets the topic.
    UINT last;
    const char* topic;
};
// With the first id this makes sixteen entries, offsets 0 to 15. A longer list of recent files
// needs a larger offset here, or its further entries match no range entry for recent files.
constexpr UINT kLastRecentFile = ID_FILE_MRU_FILE1 + 15;
// Ends the range one id before ID_VIEW_AS_MORE, which has its own line in kCommandTopics. The
// range depends on the ids between ID_VIEW_AS_FIRST and ID_VIEW_AS_MORE being numbered without
// other commands among them.
constexpr UINT kLastParser = ID_VIEW_AS_MORE - 1;
// Searched in this order, and only for ids that kCommandTopics does not hold. If two ranges
// overlapped, the earlier one would win.
constexpr RangeTopic kCommandRanges[] = {
    {ID_FILE_MRU_FILE1, kLastRecentFile, "menu-file.html#recent-files"},
    {ID_VIEW_AS_FIRST, kLastParser, "menu-view.html#view-as"},
    {ID_USER_TOOL_FIRST, ID_USER_TOOL_LAST, "user-tools.html#running"},
};

// Ties a dialog's resource id, its class and its page together, so that one row answers a search
// by id as well as one by class name.
struct DialogTopic {
    UINT id;
    // Compared with strcmp, so it must match the class name passed in exactly, upper and lower
    // case included.
    const char* className;
    const char* topic;
};
// An id must not be 0, because DialogIdOfClass returns 0 for a class it does not find. It must not
// equal a frame's resource id either: ResourceTopic searches this table first, and the frame's
// page could no longer be reached.
constexpr DialogTopic kDialogTopics[] = {
    {103, "CBRCompareDlg", "compare-files.html"},
    {131, "CGotoDialog", "goto.html"},
    {132, "CFileInfoDialog", "file-properties.html"},
    {137, "CTemplateManager", "template-manager.html"},
    {139, "CBackupHistoryDlg", "backup-history.html"},
    {140, "CFindInFilesDlg", "find-in-files.html"},
    {141, "CAboutDlg", "menu-help.html#about"},
    {142, "CHexGoto", "hex-dialogs.html#hex-goto"},
    {150, "CNewTemplate", "new-from-template.html"},
    {151, "CFindDialog", "find.html"},
    {152, "CReplaceDialog", "replace.html"},
    {153, "CViewAsManagerDialog", "view-as.html"},
    {3000, "CPageFileFilter", "document-properties.html#file-dialog-filters"},
    {3001, "CPageVersion", "document-properties.html#backup-manager"},
    {3002, "CPageSyntaxColour", "document-properties.html#syntax-coloring"},
    {3003, "CPageGeneral", "document-properties.html#general-settings"},
    {3040, "CPageGeneralMore", "document-properties.html#general-settings-more"},
    {59591, "CHexFindDialog", "hex-dialogs.html#hex-find"},
};

// Windows that have pages but no resource id: the sheets, their pages and the file dialog.
struct ClassTopic {
    // Must not repeat a class of kDialogTopics: TopicForClass looks there first and would never
    // come to this row.
    const char* className;
    const char* topic;
};
// These rows are found by class name alone. Having no id, they have no context number, and
// TopicForContext cannot return them by way of this table.
constexpr ClassTopic kWindowTopics[] = {
    {"CPropertiesSheet", "document-properties.html"},
    {"CFileDialogEx", "file-dialog.html"},
    {"CCustomizeSheet", "customize.html"},
    {"CCreateToolbarsPage", "customize.html#create-toolbars"},
    {"CEditToolbarsPage", "customize.html#edit-toolbars"},
    {"CKeyboardPage", "customize.html#keyboard-shortcuts"},
    {"CToolsPage", "customize.html#tools"},
    {"CPresentationPage", "customize.html#presentation-options"},
    {"CHelpWindow", "menu-help.html#help-window"},
};

// The frames: the main frame without documents and the three document kinds.
constexpr Topic kFrameTopics[] = {
    {IDR_MAINFRAME, "main-window.html"},
    {IDR_TEXT_DOCUMENT, "text-editor.html"},
    {IDR_HEX_DOCUMENT, "hex-editor.html"},
    {IDR_COMPARE_DOCUMENT, "compare-window.html"},
};

// The panes, by the View command that shows them.
constexpr Topic kPaneTopics[] = {
    {ID_VIEW_FILE_EXPLORER, "file-explorer.html"}, {ID_VIEW_PROJECT_EXPLORER, "project-explorer.html"},
    {ID_VIEW_CODE_LIBRARY, "code-library.html"},   {ID_VIEW_LIST_EXPLORER, "list-explorer.html"},
    {ID_VIEW_OUTPUT, "output-window.html"},
};

// Works on each array whose entries have id and topic, which lets Topic and DialogTopic tables
// share one search. The result points into the table's literals and needs no freeing.
template <typename Table>
const char* Find(const Table& table, UINT id) {
    for (const auto& entry : table) {
        // The first match wins, so a second row with the same id would have no effect.
        if (entry.id == id) return entry.topic;
    }
    // Null means "not in this table". Callers use it to go on to the next table or to return an
    // empty topic.
    return nullptr;
}

// Expects the command id with HID_BASE_COMMAND already taken off. Single ids go before ranges, so
// a command inside a range can be given its own page by adding a row to kCommandTopics.
const char* CommandTopic(UINT id) {
    if (const char* topic = Find(kCommandTopics, id)) return topic;
    for (const RangeTopic& range : kCommandRanges) {
        // Both ends count. For recent files, ID_FILE_MRU_FILE1 + 15 still matches this range while
        // ID_FILE_MRU_FILE1 + 16 does not.
        if (id >= range.first && id <= range.last) return range.topic;
    }
    return nullptr;
}

// Dialogs and frames share HID_BASE_RESOURCE, so the number alone does not tell which of them is
// meant; the two tables are tried in turn.
const char* ResourceTopic(UINT id) {
    if (const char* topic = Find(kDialogTopics, id)) return topic;
    return Find(kFrameTopics, id);
}

}  // namespace

// For example 0x20083 is below HID_BASE_CONTROL but not below HID_BASE_RESOURCE. Taking 0x20000
// off leaves 0x83, which is 131, and the dialog table gives "goto.html". A number below 0x10000
// fits no branch and gives an empty string.
QString TopicForContext(UINT contextId) {
    const char* topic = nullptr;
    // The highest base has to be tested first: a pane's context is also above the two lower bases,
    // and would be searched as a resource or command if those came earlier. The same id can stand
    // in two tables. ID_VIEW_OUTPUT plus HID_BASE_CONTROL gives the page of the pane, while plus
    // HID_BASE_COMMAND it gives the section on the menu command.
    if (contextId >= HID_BASE_CONTROL)
        topic = Find(kPaneTopics, contextId - HID_BASE_CONTROL);
    else if (contextId >= HID_BASE_RESOURCE)
        topic = ResourceTopic(contextId - HID_BASE_RESOURCE);
    else if (contextId >= HID_BASE_COMMAND)
        topic = CommandTopic(contextId - HID_BASE_COMMAND);
    // An unknown id and a number without a base end the same way, as an empty string, so the
    // caller need not tell them apart.
    return topic ? QString::fromLatin1(topic) : QString();
}

// The list is built on the first call and kept in a local static, so the returned reference stays
// valid and later calls cost nothing.
const std::vector<DialogHelp>& Dialogs() {
    static const std::vector<DialogHelp> dialogs = [] {
        std::vector<DialogHelp> list;
        // Copies the id and the pointer to the class name but leaves the topic out; callers get
        // that from TopicForContext or TopicForClass.
        for (const DialogTopic& entry : kDialogTopics) list.push_back({entry.id, entry.className});
        return list;
    }();
    return dialogs;
}

// className must not be null, since strcmp reads it. The id comes back without HID_BASE_RESOURCE,
// which the caller has to add to make a context of it.
UINT DialogIdOfClass(const char* className) {
    for (const DialogTopic& entry : kDialogTopics) {
        if (std::strcmp(entry.className, className) == 0) return entry.id;
    }
    // Can stand for "no dialog" because no row of the table has the id 0.
    return 0;
}

// "CGotoDialog" gives the id 131, then the context 0x20083 and so "goto.html". "CKeyboardPage" has
// no dialog id and is found in the second table as "customize.html#keyboard-shortcuts".
QString TopicForClass(const char* className) {
    // An id of 0 counts as false here and lets the search go on to the windows without an id.
    if (const UINT id = DialogIdOfClass(className)) return TopicForContext(HID_BASE_RESOURCE + id);
    for (const ClassTopic& entry : kWindowTopics) {
        if (std::strcmp(entry.className, className) == 0) return QString::fromLatin1(entry.topic);
    }
    return {};
}

// Makes a new list at each call, in the order of the table. It holds topics without their class
// names, so it serves to go through the pages, not to look one up.
QStringList WindowClassTopics() {
    QStringList topics;
    for (const ClassTopic& entry : kWindowTopics) topics << QString::fromLatin1(entry.topic);
    return topics;
}

// The ids come without their base; add HID_BASE_RESOURCE before passing one to TopicForContext. A
// row added to kFrameTopics appears here by itself.
const std::vector<UINT>& FrameResourceIds() {
    static const std::vector<UINT> ids = [] {
        std::vector<UINT> list;
        for (const Topic& entry : kFrameTopics) list.push_back(entry.id);
        return list;
    }();
    return ids;
}

// Built from kPaneTopics, so the list and the lookup in TopicForContext cannot differ. These ids
// are commands too, and which page they lead to depends on the base the caller adds.
const std::vector<UINT>& PaneIds() {
    static const std::vector<UINT> ids = [] {
        std::vector<UINT> list;
        for (const Topic& entry : kPaneTopics) list.push_back(entry.id);
        return list;
    }();
    return ids;
}

}  // namespace help
