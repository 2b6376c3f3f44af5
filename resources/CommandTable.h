#pragma once
// The program's command set: the four menu sets, the context menus, the accelerator table and the
// toolbars, built from one table. Menu items and buttons carry their command id in data(); the
// main frame routes them.
#include "resources/CommandIds.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace res {

struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    QString label;     // exact, with its '&'
    UINT id = 0;       // commands only
    QString shortcut;  // shown after the label; the accelerator table decides what a key does
    std::vector<MenuItem> items;
};

// The top-level menus of a menu set (128, 129, 500, 501); empty for any other id.
const std::vector<MenuItem>& MenuBar(UINT resourceId);
// The items of a context menu (117, 133, 138, 139, 141, 142, 143, 180, 6006); empty when unknown.
const std::vector<MenuItem>& ContextMenu(UINT resourceId);
// The resource ids of the menu sets and of the context menus.
const std::vector<UINT>& MenuSetIds();
const std::vector<UINT>& ContextMenuIds();
QList<QMenu*> BuildMenuBar(UINT resourceId, QWidget* parent);
QMenu* BuildContextMenu(UINT resourceId, QWidget* parent);

struct Accelerator {
    QKeySequence keys;
    UINT id;
};
// The main frame's accelerator table (128).
const std::vector<Accelerator>& AcceleratorTable();

// Toolbar buttons in order; 0 is a separator, ID_FIND_COMBO the place of the find box.
const std::vector<UINT>& ToolbarButtons(UINT resourceId);

// A command as the customise sheet lists it: the menu it sits in ("Other" for keys and buttons
// that no menu carries) and its name, the path below that menu without '&' and trailing dots.
struct CommandInfo {
    UINT id;
    QString category;
    QString name;
};
// Every command that a key or a toolbar button can run, each once: the items of the menu sets in
// menu order (text documents first), then the buttons and keys that no menu item carries.
const std::vector<CommandInfo>& CommandCatalog();
// The name of a catalogued command; empty for any other id.
QString CommandName(UINT id);
// The categories of the catalogue in its order; the last one holds the commands no menu carries.
QStringList CommandCategories();

// Status-bar prompt, tooltip and icon of a command (empty when it has none).
QString CommandPrompt(UINT id);
QString CommandTooltip(UINT id);
QIcon CommandIcon(UINT id);
// A toolbar button for the command: icon, tooltip, prompt and id.
QAction* CreateToolbarAction(UINT id, QObject* parent);

}  // namespace res
