#pragma once
// The editing component's context menu (menu 141), as the command table defines it.
#include <memory>

class QMenu;
class QWidget;

// Builds the menu; every action's data() holds its command id.
std::unique_ptr<QMenu> BuildEditorContextMenu(QWidget* parent);
