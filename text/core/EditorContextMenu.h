#pragma once
// The editing component's context menu (menu 141), as the command table defines it.
#include <memory>

#include "resources/CommandIds.h"

class QMenu;
class QWidget;

// The view handles this command by deleting the selection (CMFCScintilla::Clear).
inline constexpr int EDITOR_COMMAND_CLEAR = static_cast<int>(res::ID_EDIT_CLEAR);

// Builds the menu; every action's data() holds its command id.
std::unique_ptr<QMenu> BuildEditorContextMenu(QWidget* parent);
