/*
 * Turns the command table's description of the editor menu into a QMenu by walking its items
 * recursively, and stores the command id in each action so that whoever runs the menu can tell
 * what was chosen.
 */
#include "text/core/EditorContextMenu.h"

#include <QMenu>
#include <vector>

#include "resources/CommandTable.h"

namespace {

// Labels and commands only: the editor's menu shows no images or prompts.
void AddItems(QMenu& menu, const std::vector<res::MenuItem>& items) {
    for (const res::MenuItem& item : items) {
        switch (item.kind) {
            case res::MenuItem::Kind::Separator:
                menu.addSeparator();
                break;
            case res::MenuItem::Kind::Popup:
                // The parent menu owns the submenu, so freeing the top menu frees the whole tree.
                AddItems(*menu.addMenu(item.label), item.items);
                break;
            case res::MenuItem::Kind::Command:
                menu.addAction(item.label)->setData(static_cast<int>(item.id));
                break;
        }
    }
}

}  // namespace

std::unique_ptr<QMenu> BuildEditorContextMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    AddItems(*menu, res::ContextMenu(res::IDR_EDITOR_MENU));
    return menu;
}
