/*
 * Gives commands, toolbar controls, bars and resources their numbers as plain unsigned constants.
 * The numbers don't follow the grouping, and a few are deliberately or otherwise held by two
 * names, so search for a number before giving it to a new command. CommandTable.cpp uses the
 * command ids as keys for texts, icons, accelerators and toolbar buttons, and the resource ids to
 * choose a menu set or a button list. Zero is given to no name, which lets button lists use it as
 * a gap.
 */
#pragma once
// Every command id of the program's menus, accelerators and toolbars. The numbers are part of the
// program's interface (help contexts, stored toolbars) and never change.
#include <cstdint>

namespace res {

using UINT = std::uint32_t;

// File
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_FILE_SEND_MAIL = 57612;
// No name here uses 57617 to 57631, so a run counted up from this number has room for 16 entries
// before ID_EDIT_CLEAR at 57632.
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
inline constexpr UINT ID_APP_EXIT = 57665;
// Has an accelerator but no text in CommandTable.cpp, so it gets a catalogue name only from a menu
// item.
inline constexpr UINT ID_FILE_NEW_FROM_TEMPLATE = 32774;
inline constexpr UINT ID_FILE_NEW_WORKSPACE = 32775;
inline constexpr UINT ID_FILE_OPEN_AS_HEX = 32790;
inline constexpr UINT ID_FILE_CLOSE_ALL_BUT_SELECTED = 28002;
inline constexpr UINT ID_FILE_OPEN_WORKSPACE = 32777;
inline constexpr UINT ID_FILE_SAVE_WORKSPACE = 32807;
inline constexpr UINT ID_FILE_CLOSE_WORKSPACE = 32778;
// The three folder commands make up the workspace toolbar. The catalogue doesn't read that
// toolbar, so they are listed there only if a menu of the catalogued sets holds them.
inline constexpr UINT ID_WORKSPACE_ADD_FOLDER = 6000;
inline constexpr UINT ID_WORKSPACE_DELETE_FOLDER = 6001;
inline constexpr UINT ID_WORKSPACE_RENAME_FOLDER = 6002;
inline constexpr UINT ID_FILE_SAVE_ALL = 32806;
inline constexpr UINT ID_FILE_VIEW_HISTORY = 7500;
inline constexpr UINT ID_FILE_PAGE_SETUP = 32800;

// Edit
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_EDIT_REDO = 57644;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_CUT_LINE = 32794;
inline constexpr UINT ID_EDIT_CUT_APPEND = 32851;
inline constexpr UINT ID_EDIT_COPY_LINE = 32781;
inline constexpr UINT ID_EDIT_COPY_APPEND = 32852;
inline constexpr UINT ID_EDIT_COPY_FILEPATH = 28000;
// Has the same number as ID_LIBRARY_RENAME_FOLDER, 32786. The two can't both be cases of one
// switch, and a text or icon entered for one would serve the other.
inline constexpr UINT ID_EDIT_DELETE_WORD = 32786;
inline constexpr UINT ID_EDIT_DELETE_LINE = 32785;
inline constexpr UINT ID_EDIT_DELETE_TO_END_OF_LINE = 7001;
// ID_TEMPLATE_FROM_SELECTION below is defined from this constant, so changing the number moves
// both, and the number alone doesn't tell which of the two is meant.
inline constexpr UINT ID_EDIT_DELETE = 32780;
// The framework's Edit Clear: deletes the selection.
inline constexpr UINT ID_EDIT_CLEAR = 57632;
// The editor's "Create template from Selection".
inline constexpr UINT ID_TEMPLATE_FROM_SELECTION = ID_EDIT_DELETE;
inline constexpr UINT ID_INSERT_DATE = 32849;
inline constexpr UINT ID_INSERT_TIME = 32850;
inline constexpr UINT ID_INSERT_FILE_NAME = 32799;
inline constexpr UINT ID_EDIT_SELECT_WORD = 32843;
inline constexpr UINT ID_EDIT_SELECT_LINE = 32844;
inline constexpr UINT ID_EDIT_SELECT_ALL = 57642;

// Search
inline constexpr UINT ID_EDIT_FIND = 57636;
// Like ID_FIND_PREVIOUS, it is reached by F3 but has no tooltip of its own to be catalogued under.
inline constexpr UINT ID_FIND_NEXT = 149;
inline constexpr UINT ID_FIND_PREVIOUS = 32841;
inline constexpr UINT ID_EDIT_REPLACE = 57641;
inline constexpr UINT ID_FIND_IN_FILES = 9000;
inline constexpr UINT ID_GOTO = 161;
inline constexpr UINT ID_NAVIGATE_BACKWARD = 9001;
inline constexpr UINT ID_NAVIGATE_FORWARD = 9002;
inline constexpr UINT ID_BOOKMARK_TOGGLE = 5007;
inline constexpr UINT ID_BOOKMARK_NEXT = 5009;
inline constexpr UINT ID_BOOKMARK_PREVIOUS = 5010;
inline constexpr UINT ID_BOOKMARK_CLEAR = 5011;
inline constexpr UINT ID_MATCH_BRACKET = 32789;
inline constexpr UINT ID_FIND_COMBO_ACCELERATOR = 5080;

// Format
inline constexpr UINT ID_FORMAT_UPPER_CASE = 32846;
inline constexpr UINT ID_FORMAT_LOWER_CASE = 32847;
inline constexpr UINT ID_FORMAT_TABS_TO_SPACES = 9005;
inline constexpr UINT ID_FORMAT_SPACES_TO_TABS = 9006;
inline constexpr UINT ID_FORMAT_TRIM_TRAILING_SPACES = 9007;
inline constexpr UINT ID_FORMAT_SWAP_LINES = 32792;
inline constexpr UINT ID_FORMAT_INDENT_RIGHT = 32821;
inline constexpr UINT ID_FORMAT_INDENT_LEFT = 32822;
inline constexpr UINT ID_FORMAT_COMMENT = 32825;
inline constexpr UINT ID_FORMAT_UNCOMMENT = 32826;

// View
inline constexpr UINT ID_VIEW_TOOLBAR = 59500;
inline constexpr UINT ID_VIEW_PROJECT_EXPLORER = 59586;
// The same number as ID_OUTPUT_BAR: the command that shows or hides the output window and the bar
// share 59590.
inline constexpr UINT ID_VIEW_OUTPUT = 59590;
inline constexpr UINT ID_VIEW_FILE_EXPLORER = 59585;
inline constexpr UINT ID_VIEW_CODE_LIBRARY = 59588;
inline constexpr UINT ID_VIEW_LIST_EXPLORER = 59510;
// The same number as ID_EXPLORER_BAR, 59587.
inline constexpr UINT ID_VIEW_SHOW_ALL_WINDOWS = 59587;
inline constexpr UINT ID_VIEW_REFRESH_FILE_SYSTEM = 6011;
// Kept out of the command catalogue as a placeholder. The numbers 25103 to 25127, up to
// ID_VIEW_AS_MORE, are used by no other name here.
inline constexpr UINT ID_VIEW_AS_FIRST = 25102;
// Unlike ID_VIEW_AS_FIRST, this is a command of its own, with a tooltip, a prompt, an icon and a
// button on the standard toolbar.
inline constexpr UINT ID_VIEW_AS_MORE = 25128;
inline constexpr UINT ID_VIEW_HIDE_TABS = 32805;
inline constexpr UINT ID_TABS_ALIGN_LEFT = 32801;
inline constexpr UINT ID_TABS_ALIGN_RIGHT = 32802;
inline constexpr UINT ID_TABS_ALIGN_TOP = 32803;
inline constexpr UINT ID_TABS_ALIGN_BOTTOM = 32804;
inline constexpr UINT ID_VIEW_WHITESPACE = 31000;
inline constexpr UINT ID_VIEW_LINE_ENDINGS = 31002;
inline constexpr UINT ID_VIEW_CARET_LINE = 32787;
inline constexpr UINT ID_VIEW_LINE_NUMBERS = 213;
inline constexpr UINT ID_VIEW_CODE_FOLDING = 32788;
inline constexpr UINT ID_VIEW_FONT = 32820;

// Configure
inline constexpr UINT ID_BLOCK_SELECT_MODE = 9008;
inline constexpr UINT ID_WORD_WRAP = 31001;
inline constexpr UINT ID_KEYBOARD_SHORTCUTS = 34022;
inline constexpr UINT ID_CREATE_TOOLBARS = 34020;
inline constexpr UINT ID_EDIT_TOOLBARS = 34021;
inline constexpr UINT ID_PRESENTATION_OPTIONS = 34023;
inline constexpr UINT ID_TOOL_WIZARD = 34000;
inline constexpr UINT ID_EDITOR_PROPERTIES = 38806;

// Tools, Window, Help
inline constexpr UINT ID_TOOLS_COMPARE_FILES = 32831;
inline constexpr UINT ID_TOOLS_OPEN_IN_FILE_MANAGER = 28001;
inline constexpr UINT ID_TOOLS_STOP_USER_TOOL = 651;
// With both ends counted, the range to ID_USER_TOOL_LAST holds 251 ids. No other constant here
// falls inside it, and a new one must not.
inline constexpr UINT ID_USER_TOOL_FIRST = 53000;
inline constexpr UINT ID_USER_TOOL_LAST = 53250;
inline constexpr UINT ID_CHECK_FOR_UPDATES = 250;
inline constexpr UINT ID_WINDOW_ARRANGE = 57649;
inline constexpr UINT ID_WINDOW_CASCADE = 57650;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
inline constexpr UINT ID_WINDOW_SPLIT = 57653;
inline constexpr UINT ID_HELP_TOPICS = 32827;
inline constexpr UINT ID_HELP_CONTENTS = 32828;
inline constexpr UINT ID_HELP_INDEX = 57666;
inline constexpr UINT ID_HELP_SEARCH = 32830;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT ID_CONTEXT_HELP = 57669;
inline constexpr UINT ID_HELP_FINDER = 57667;
inline constexpr UINT ID_DEFAULT_HELP = 57671;
// F6 and Shift+F6 reach the two pane commands. Their tooltips name them in the catalogue even when
// no menu lists them.
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;

// Context menus of the panes
inline constexpr UINT ID_PROJECT_OPEN = 32772;
inline constexpr UINT ID_PROJECT_REMOVE = 32779;
inline constexpr UINT ID_ITEM_PROPERTIES = 32773;
inline constexpr UINT ID_TEMPLATE_ADD_TO_DOCUMENT = 32600;
inline constexpr UINT ID_TEMPLATE_COPY_TO_CLIPBOARD = 32601;
inline constexpr UINT ID_TEMPLATE_CREATE = 32782;
inline constexpr UINT ID_TEMPLATE_EDIT = 32783;
inline constexpr UINT ID_TEMPLATE_DELETE = 32784;
inline constexpr UINT ID_LIBRARY_CREATE_FOLDER = 40000;
// Equal to ID_EDIT_DELETE_WORD, so code that receives 32786 needs to know from its context which
// command it has.
inline constexpr UINT ID_LIBRARY_RENAME_FOLDER = 32786;
inline constexpr UINT ID_LIBRARY_DELETE_FOLDER = 40001;

// Toolbar controls and bars
inline constexpr UINT ID_FIND_COMBO = 5000;
// Equal to ID_VIEW_TOOLBAR, so one number names both the bar and the command that shows or hides
// it.
inline constexpr UINT ID_STANDARD_TOOLBAR = 59500;
inline constexpr UINT ID_EXPLORER_BAR = 59587;
inline constexpr UINT ID_OUTPUT_BAR = 59590;

// Resources: menu sets, context menus, accelerator table, toolbars.
inline constexpr UINT IDR_MAINFRAME = 128;
// Its menus are catalogued first, so where menu sets share a command, the label and category found
// here are the ones kept.
inline constexpr UINT IDR_TEXT_DOCUMENT = 129;
inline constexpr UINT IDR_HEX_DOCUMENT = 500;
inline constexpr UINT IDR_COMPARE_DOCUMENT = 501;
inline constexpr UINT IDR_HEX_VIEW_MENU = 117;
inline constexpr UINT IDR_PROJECT_FILE_MENU = 133;
inline constexpr UINT IDR_TEMPLATE_ITEM_MENU = 138;
inline constexpr UINT IDR_TEMPLATE_FOLDER_MENU = 139;
inline constexpr UINT IDR_EDITOR_MENU = 141;
inline constexpr UINT IDR_DOCUMENT_TABS_MENU = 142;
inline constexpr UINT IDR_COMPARE_VIEW_MENU = 143;
inline constexpr UINT IDR_FILE_EXPLORER_MENU = 180;
inline constexpr UINT IDR_EXPLORER_TABS_MENU = 6006;
// The large and small toolbars have the same buttons; the catalogue reads them through this id.
inline constexpr UINT IDR_TOOLBAR_LARGE = 303;
inline constexpr UINT IDR_TOOLBAR_SMALL = 311;
inline constexpr UINT IDR_WORKSPACE_TOOLBAR = 6004;
// Holds the single button ID_VIEW_REFRESH_FILE_SYSTEM.
inline constexpr UINT IDR_FILE_EXPLORER_TOOLBAR = 6010;
// Image lists: the explorer bar's tab images, the Code Library's and the Project Explorer's item images.
inline constexpr UINT IDB_EXPLORER_TABS = 150;
inline constexpr UINT IDB_TEMPLATE_ITEMS = 155;
inline constexpr UINT IDB_PROJECT_ITEMS = 300;

}  // namespace res
