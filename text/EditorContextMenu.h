#pragma once
// The editing component's context menu (menu 141): labels and the commands they carry.
#include <memory>
#include <vector>

class QMenu;
class QWidget;

// The view handles this command by deleting the selection (CMFCScintilla::Clear).
inline constexpr int EDITOR_COMMAND_CLEAR = 57632;

struct EditorContextMenuEntry {
    const char* label;  // nullptr for a separator
    int command;
    const char* submenu;  // the popup the entry sits in, nullptr for the top level
};

const std::vector<EditorContextMenuEntry>& EditorContextMenuEntries();

// Builds the menu; every action's data() holds its command id.
std::unique_ptr<QMenu> BuildEditorContextMenu(QWidget* parent);
