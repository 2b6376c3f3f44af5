/*
 * A flat static table drives the menu: the builder walks it once, adding separators, commands and
 * popups as the entries ask for them, so the order of the table is the order on screen. The
 * actions carry their command ids as data and are connected to nothing here, so the caller has to
 * act on the chosen one.
 */
#include "text/EditorContextMenu.h"

#include <QMenu>

const std::vector<EditorContextMenuEntry>& EditorContextMenuEntries() {
    static const std::vector<EditorContextMenuEntry> kEntries = {
        {"Undo", 57643, nullptr},
        {"Redo", 57644, nullptr},
        {nullptr, 0, nullptr},
        {"Cut", 57635, nullptr},
        {"Copy", 57634, nullptr},
        {"Paste", 57637, nullptr},
        // Deletes the selection (the framework's Edit Clear command), rather than opening the
        // template manager as "Create template from Selection" does.
        {"Delete", EDITOR_COMMAND_CLEAR, nullptr},
        {nullptr, 0, nullptr},
        {"Cut Append", 32851, nullptr},
        {"Copy Append", 32852, nullptr},
        {nullptr, 0, nullptr},
        {"Upper Case", 32846, nullptr},
        {"Lower Case", 32847, nullptr},
        {nullptr, 0, nullptr},
        {"Date", 32849, "Insert"},
        {nullptr, 0, "Insert"},
        {"Time", 32850, "Insert"},
        {"File Name", 32799, "Insert"},
        {nullptr, 0, nullptr},
        {"Select All", 57642, nullptr},
        {nullptr, 0, nullptr},
        {"Create template from Selection", 32780, nullptr},
    };
    return kEntries;
}

std::unique_ptr<QMenu> BuildEditorContextMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    QMenu* submenu = nullptr;
    const char* submenuName = nullptr;
    for (const EditorContextMenuEntry& entry : EditorContextMenuEntries()) {
        QMenu* target = menu.get();
        if (entry.submenu) {
            // A popup is opened whenever the name differs from the last one used, so returning to
            // an earlier name would add a second popup of that name. "Date" opens "Insert"; "Time"
            // and "File Name" join it.
            if (!submenu || qstrcmp(submenuName, entry.submenu) != 0) {
                submenu = menu->addMenu(QString::fromUtf8(entry.submenu));
                submenuName = entry.submenu;
            }
            target = submenu;
        }
        // Tested after the target is chosen, so a separator that names a popup lands inside it.
        if (!entry.label) {
            target->addSeparator();
            continue;
        }
        QAction* action = target->addAction(QString::fromUtf8(entry.label));
        action->setData(entry.command);
    }
    return menu;
}
