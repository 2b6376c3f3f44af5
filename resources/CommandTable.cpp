/*
 * Turns command ids and menu descriptions into menus, context menus, toolbar actions and a
 * catalogue of named commands. Prompts, tooltips and icon names come from one table keyed by id,
 * and the actions made here carry their id in QAction::data, from which a handler can tell the
 * command. The catalogue is built once, from the menus first and then from the standard toolbar
 * and the accelerators, so a command takes its menu name where it has one. Icons are handed out
 * unread and load their file on first use.
 */
#include "resources/CommandTable.h"

#include <QAction>
#include <QFile>
#include <QIconEngine>
#include <QMenu>
#include <algorithm>
#include <map>
#include <optional>

// Stands outside the namespace because Q_INIT_RESOURCE declares the resource's initialiser where
// it is used, and inside a namespace that declaration would name a different function.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace res {
namespace {

// An icon file read when the icon is first drawn or measured: the menus and toolbars are built with
// every command's icon, most of which no one sees soon, and each file read means parsing a drawing.
class DeferredIconEngine : public QIconEngine {
public:
    // Keeps the path only; the file isn't touched here.
    explicit DeferredIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // The copy starts from the path alone and reads the file again when it is first used; an icon
    // already loaded here isn't shared with it.
    QIconEngine* clone() const override { return new DeferredIconEngine(m_path); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // Before loading, the answer comes from whether the file exists, so asking doesn't cause the
    // read that this class puts off.
    bool isNull() override { return m_icon ? m_icon->isNull() : !QFile::exists(m_path); }

private:
    // Drawing and measuring go through here, so whichever comes first loads the icon and later
    // calls reuse it.
    const QIcon& Icon() {
        if (!m_icon) m_icon = QIcon(m_path);
        return *m_icon;
    }

    QString m_path;
    // Empty until the first use. A file that gives a null icon still fills it, so a failed load
    // isn't tried again.
    std::optional<QIcon> m_icon;
};

// The texts are UTF-8 literals. The icon is a bare name, which CommandIcon completes to a path
// such as ":/icons/save.svg", or null for a command without one.
struct CommandText {
    const char* tooltip;
    const char* prompt;
    const char* icon;
};

// Prompts for the status bar while an item is highlighted, tooltips and icons of the buttons.
const std::map<UINT, CommandText>& Texts() {
    // One entry for each number: ids that share a number share the entry, and a second entry with
    // the same key would be dropped silently. The tooltip also serves as the catalogue name of a
    // command that the catalogued menus lack.
    static const std::map<UINT, CommandText> texts = {
        {ID_FILE_NEW, {"New", "Create a new document", "new"}},
        {ID_FILE_OPEN, {"Open", "Open an existing document", "open"}},
        {ID_FILE_SAVE, {"Save", "Save the active document", "save"}},
        {ID_FILE_SAVE_AS, {"Save As", "Save the active document with a new name", "saveas"}},
        {ID_FILE_SAVE_ALL, {"Save All", "Save all modified documents", "saveall"}},
        {ID_FILE_PRINT, {"Print", "Print the active document", "print"}},
        {ID_FILE_PRINT_PREVIEW, {"Print Preview", "Display full pages", "preview"}},
        {ID_EDIT_UNDO, {"Undo", "Undo the last action", "undo"}},
        {ID_EDIT_REDO, {"Redo", "Redo the previously undone action", "redo"}},
        {ID_EDIT_CUT, {"Cut", "Cut the selection and put it on the Clipboard", "cut"}},
        {ID_EDIT_COPY, {"Copy", "Copy the selection and put it on the Clipboard", "copy"}},
        {ID_EDIT_PASTE, {"Paste", "Insert Clipboard contents", "paste"}},
        {ID_NAVIGATE_BACKWARD, {"Navigate Backward", "Go back to the previous caret position", "back"}},
        {ID_NAVIGATE_FORWARD, {"Navigate Forward", "Go forward to the next caret position", "forward"}},
        {ID_TOOL_WIZARD, {"Tool Wizard", "Define user tools", "toolwizard"}},
        {ID_TOOLS_STOP_USER_TOOL, {"Stop User Tool", "Stop the running user tool", "stoptool"}},
        {ID_EDITOR_PROPERTIES, {"Editor Properties", "Change the editor settings", "properties"}},
        {ID_VIEW_FONT, {"Font", "Choose the editor font", "font"}},
        {ID_VIEW_AS_MORE, {"View As", "Choose the syntax colouring of the document", "viewas"}},
        {ID_EDIT_FIND, {"Find", "Find the specified text", "find"}},
        {ID_EDIT_REPLACE, {"Replace", "Replace specific text with different text", "replace"}},
        {ID_GOTO, {"Go To", "Go to a line", "goto"}},
        {ID_BLOCK_SELECT_MODE, {"Block Select Mode", "Select rectangular blocks", "blockselect"}},
        {ID_WORD_WRAP, {"Word Wrap", "Wrap long lines", "wordwrap"}},
        {ID_VIEW_FILE_EXPLORER, {"File Explorer", "Show or hide the File Explorer", "fileexplorer"}},
        {ID_VIEW_PROJECT_EXPLORER,
         {"Project Explorer", "Show or hide the Project Explorer", "projectexplorer"}},
        {ID_VIEW_CODE_LIBRARY, {"Code Library", "Show or hide the Code Library", "codelibrary"}},
        {ID_VIEW_LIST_EXPLORER, {"List Explorer", "Show or hide the List Explorer", "listexplorer"}},
        {ID_WORKSPACE_ADD_FOLDER, {"Add Folder", "Add a folder to the workspace", "addfolder"}},
        {ID_WORKSPACE_DELETE_FOLDER,
         {"Delete Folder", "Delete the selected workspace folder", "deletefolder"}},
        {ID_WORKSPACE_RENAME_FOLDER,
         {"Rename Folder", "Rename the selected workspace folder", "renamefolder"}},
        {ID_VIEW_REFRESH_FILE_SYSTEM, {"Refresh", "Refresh the File Explorer", "refresh"}},
        {ID_APP_EXIT, {"Exit", "Quit the application; prompts to save documents", nullptr}},
        {ID_FILE_CLOSE, {"Close", "Close the active document", nullptr}},
        {ID_VIEW_TOOLBAR, {"Toolbar", "Show or hide the toolbar", nullptr}},
        {ID_VIEW_OUTPUT, {"Output Window", "Show or hide the output window", nullptr}},
        {ID_APP_ABOUT, {"About", "Display program information and version", nullptr}},
        {ID_HELP, {"Help", "Display help for the current task or command", nullptr}},
        {ID_CONTEXT_HELP,
         {"Context Help", "Display help for clicked on buttons, menus and windows", nullptr}},
        {ID_NEXT_PANE, {"Next Pane", "Switch to the next window pane", nullptr}},
        {ID_PREV_PANE, {"Previous Pane", "Switch back to the previous window pane", nullptr}},
    };
    return texts;
}

// The pointer leads into the static map and stays valid while the program runs; null means the id
// has no texts.
const CommandText* FindText(UINT id) {
    const auto it = Texts().find(id);
    return it == Texts().end() ? nullptr : &it->second;
}

// Holds the commands found on the standard toolbar or in the accelerator table but in none of the
// catalogued menus.
const QString kOtherCategory = QStringLiteral("Other");
// Items that stand for something filled in later, not for a command of their own.
constexpr UINT kPlaceholders[] = {ID_VIEW_AS_FIRST};

// A menu label as a name: without its '&' marks and trailing dots.
QString PlainLabel(const QString& label) {
    QString plain;
    for (qsizetype i = 0; i < label.size(); ++i) {
        // Skips the mark and takes the character after it, so a doubled mark leaves one '&':
        // "&Find && Replace..." becomes "Find & Replace" once the dots are cut. A lone '&' at the
        // very end is kept.
        if (label[i] == u'&' && i + 1 < label.size()) ++i;
        plain += label[i];
    }
    while (plain.endsWith(u'.') || plain.endsWith(u' ')) plain.chop(1);
    return plain;
}

// Walks a menu depth first. The category stays the top menu's label at every depth, while path
// grows with each popup: a command "&Upper Case" in a popup "&Convert" is named "Convert > Upper
// Case".
void CatalogItems(const std::vector<MenuItem>& items, const QString& category, const QString& path,
                  std::vector<CommandInfo>& catalog) {
    for (const MenuItem& item : items) {
        const QString name = path.isEmpty() ? PlainLabel(item.label) : path + " > " + PlainLabel(item.label);
        if (item.kind == MenuItem::Kind::Popup) CatalogItems(item.items, category, name, catalog);
        // Popups have been walked by now and separators have no command, so neither gets an entry
        // of its own.
        if (item.kind != MenuItem::Kind::Command) continue;
        // The catalogue so far is searched by id, so the first place a command is met decides its
        // name and category, across menu sets as well.
        const bool known = std::any_of(catalog.begin(), catalog.end(),
                                       [&item](const CommandInfo& info) { return info.id == item.id; });
        const bool placeholder =
            std::find(std::begin(kPlaceholders), std::end(kPlaceholders), item.id) != std::end(kPlaceholders);
        if (!known && !placeholder) catalog.push_back({item.id, category, name});
    }
}

// Adds ids that the menus didn't bring, under their tooltip. Ids without a tooltip are passed
// over, which also drops the zeros in a button list and ID_FIND_COMBO.
void CatalogOthers(const std::vector<UINT>& ids, std::vector<CommandInfo>& catalog) {
    for (UINT id : ids) {
        // The check sees entries added earlier in this loop, so an id listed twice, as
        // ID_EDIT_UNDO is for its two keys, is added at most once.
        const bool known = std::any_of(catalog.begin(), catalog.end(),
                                       [id](const CommandInfo& info) { return info.id == id; });
        if (!known && !CommandTooltip(id).isEmpty())
            catalog.push_back({id, kOtherCategory, CommandTooltip(id)});
    }
}

std::vector<CommandInfo> BuildCatalog() {
    std::vector<CommandInfo> catalog;
    // The order matters: a command in several sets keeps the wording of the first, so the text
    // document's menus come before the main frame's.
    for (UINT set : {IDR_TEXT_DOCUMENT, IDR_MAINFRAME, IDR_HEX_DOCUMENT, IDR_COMPARE_DOCUMENT}) {
        for (const MenuItem& top : MenuBar(set)) CatalogItems(top.items, PlainLabel(top.label), {}, catalog);
    }
    // Runs after the menus, since a toolbar entry added earlier would keep the menu name from
    // being used.
    CatalogOthers(ToolbarButtons(IDR_TOOLBAR_LARGE), catalog);
    std::vector<UINT> keyed;
    for (const Accelerator& accelerator : AcceleratorTable()) keyed.push_back(accelerator.id);
    CatalogOthers(keyed, catalog);
    return catalog;
}

// Fills a menu in the order of its description and calls itself for popups. The submenus and
// actions belong to the menu they are added to, so deleting the top menu deletes them too.
void AddItems(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                menu.addSeparator();
                break;
            case MenuItem::Kind::Popup: {
                // Qt shows the text after the tab in the menu's shortcut column. It is only a
                // label and binds no key; a key has to be in AcceleratorTable as well.
                const QString title =
                    item.shortcut.isEmpty() ? item.label : item.label + u'\t' + item.shortcut;
                AddItems(*menu.addMenu(title), item.items);
                break;
            }
            case MenuItem::Kind::Command: {
                const QString text =
                    item.shortcut.isEmpty() ? item.label : item.label + u'\t' + item.shortcut;
                QAction* action = menu.addAction(CommandIcon(item.id), text);
                // The id travels in the action's data, which is how code that handles a triggered
                // action can find the command.
                action->setData(item.id);
                // The prompt is empty for a command without texts, and the action then has no
                // status tip.
                action->setStatusTip(CommandPrompt(item.id));
                break;
            }
        }
    }
}

}  // namespace

// The menus come back in the order of the description, one for each top-level entry. They are
// children of parent; with a null parent the caller has to delete them.
QList<QMenu*> BuildMenuBar(UINT resourceId, QWidget* parent) {
    QList<QMenu*> menus;
    for (const MenuItem& top : MenuBar(resourceId)) {
        auto* menu = new QMenu(top.label, parent);
        AddItems(*menu, top.items);
        menus.append(menu);
    }
    return menus;
}

QMenu* BuildContextMenu(UINT resourceId, QWidget* parent) {
    const auto& items = ContextMenu(resourceId);
    // A resource without items gives nullptr, not an empty menu, so callers must check before
    // showing it.
    if (items.empty()) return nullptr;
    auto* menu = new QMenu(parent);
    AddItems(*menu, items);
    return menu;
}

// A command may have several keys, as undo has Ctrl+Z and Alt+Backspace, but each key sequence
// stands once and so leads to one command. BuildCatalog reads this table too, so a new entry with
// a tooltip can add a command to the catalogue.
const std::vector<Accelerator>& AcceleratorTable() {
    static const std::vector<Accelerator> table = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), ID_FILE_NEW},
        {QKeySequence(Qt::CTRL | Qt::Key_R), ID_FILE_NEW_FROM_TEMPLATE},
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), ID_FILE_OPEN_AS_HEX},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), ID_FILE_SAVE_ALL},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::CTRL | Qt::Key_A), ID_EDIT_SELECT_ALL},
        {QKeySequence(Qt::CTRL | Qt::Key_F), ID_EDIT_FIND},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), ID_FIND_IN_FILES},
        {QKeySequence(Qt::Key_F3), ID_FIND_NEXT},
        {QKeySequence(Qt::SHIFT | Qt::Key_F3), ID_FIND_PREVIOUS},
        {QKeySequence(Qt::CTRL | Qt::Key_H), ID_EDIT_REPLACE},
        {QKeySequence(Qt::CTRL | Qt::Key_G), ID_GOTO},
        {QKeySequence(Qt::Key_F1), ID_HELP},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), ID_CONTEXT_HELP},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    };
    return table;
}

const std::vector<UINT>& ToolbarButtons(UINT resourceId) {
    // A zero marks a gap between groups of buttons and is no command, so code that walks the list
    // must test for it before making an action.
    static const std::vector<UINT> standard = {ID_FILE_NEW,
                                               ID_FILE_OPEN,
                                               ID_FILE_SAVE,
                                               ID_FILE_SAVE_AS,
                                               ID_FILE_SAVE_ALL,
                                               0,
                                               ID_FILE_PRINT,
                                               ID_FILE_PRINT_PREVIEW,
                                               0,
                                               ID_EDIT_UNDO,
                                               ID_EDIT_REDO,
                                               0,
                                               ID_EDIT_CUT,
                                               ID_EDIT_COPY,
                                               ID_EDIT_PASTE,
                                               0,
                                               ID_NAVIGATE_BACKWARD,
                                               ID_NAVIGATE_FORWARD,
                                               0,
                                               ID_TOOL_WIZARD,
                                               ID_TOOLS_STOP_USER_TOOL,
                                               0,
                                               ID_EDITOR_PROPERTIES,
                                               ID_VIEW_FONT,
                                               ID_VIEW_AS_MORE,
                                               0,
                                               ID_FIND_COMBO,
                                               ID_EDIT_FIND,
                                               ID_EDIT_REPLACE,
                                               ID_GOTO,
                                               0,
                                               ID_BLOCK_SELECT_MODE,
                                               ID_WORD_WRAP};
    static const std::vector<UINT> workspace = {ID_WORKSPACE_ADD_FOLDER, ID_WORKSPACE_DELETE_FOLDER,
                                                ID_WORKSPACE_RENAME_FOLDER};
    static const std::vector<UINT> fileExplorer = {ID_VIEW_REFRESH_FILE_SYSTEM};
    // An unknown resource gets this empty list, so the returned reference is valid for any id.
    static const std::vector<UINT> none;
    switch (resourceId) {
        case IDR_TOOLBAR_LARGE:
        // Both sizes share one list, so a button added to it appears in each.
        case IDR_TOOLBAR_SMALL:
            return standard;
        case IDR_WORKSPACE_TOOLBAR:
            return workspace;
        case IDR_FILE_EXPLORER_TOOLBAR:
            return fileExplorer;
        default:
            return none;
    }
}

const std::vector<CommandInfo>& CommandCatalog() {
    // Built on the first call and then fixed. BuildCatalog and its helpers must not call
    // CommandCatalog or CommandName, as that would enter this initialisation again while it runs;
    // they use CommandTooltip instead.
    static const std::vector<CommandInfo> catalog = BuildCatalog();
    return catalog;
}

// The name includes the popups on the way to the command but not its top menu, which is the
// category. An id outside the catalogue gives an empty string.
QString CommandName(UINT id) {
    for (const CommandInfo& info : CommandCatalog()) {
        if (info.id == id) return info.name;
    }
    return {};
}

QStringList CommandCategories() {
    QStringList categories;
    for (const CommandInfo& info : CommandCatalog()) {
        // Categories keep the order in which the catalogue first meets them, which follows the
        // menus.
        if (!categories.contains(info.category)) categories << info.category;
    }
    // Taking the category out and adding it again puts it last, and lists it even when no command
    // falls in it.
    categories.removeAll(kOtherCategory);
    categories << kOtherCategory;
    return categories;
}

// Ids without texts give an empty string, which menu and toolbar code passes on as it is.
QString CommandPrompt(UINT id) {
    const CommandText* text = FindText(id);
    return text ? QString::fromUtf8(text->prompt) : QString();
}

QString CommandTooltip(UINT id) {
    const CommandText* text = FindText(id);
    return text ? QString::fromUtf8(text->tooltip) : QString();
}

QIcon CommandIcon(UINT id) {
    // The comma expression registers the icon resources once, on the first call, before an engine
    // made below can look for its file.
    static const bool initialised = (InitIconResources(), true);
    (void)initialised;
    const CommandText* text = FindText(id);
    // A command without texts or without an icon name gets a null icon, and its menu item shows
    // text alone.
    if (!text || !text->icon) return {};
    // The QIcon takes ownership of the engine. The SVG is read only when the icon is drawn or
    // measured.
    return QIcon(new DeferredIconEngine(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(text->icon))));
}

// Carries the id in its data just as the menu actions do, so one handler can serve both. Zero
// isn't treated specially: it would give an action with no text or icon, so separators are for the
// caller to make. The action belongs to parent.
QAction* CreateToolbarAction(UINT id, QObject* parent) {
    auto* action = new QAction(CommandIcon(id), CommandTooltip(id), parent);
    action->setData(id);
    action->setToolTip(CommandTooltip(id));
    action->setStatusTip(CommandPrompt(id));
    return action;
}

}  // namespace res
