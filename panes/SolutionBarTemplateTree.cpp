/*
 * Mirrors a directory of template files as a tree and turns menu commands, label edits and drops
 * into operations on the disk. Each item carries its path and folder flag in a TreeItemData, and
 * the commands work from that path. Filling runs from EnsureFilled or Refill through Fill and the
 * recursive FillFolder to AddItem. A change goes to the disk first, through CTemplateFolder, and
 * the items are altered only once it has succeeded. Fill also sets m_folder, so it must have run
 * before a command that writes.
 */
#include "panes/SolutionBarTemplateTree.h"

#include "common/FileUtils.h"
#include "framework/MDIFrameWnd.h"
#include "panes/LibraryHost.h"
#include "panes/TemplateManager.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>

const QString CSolutionBarTemplateTree::kRootLabel = QStringLiteral("Templates");
const QString CSolutionBarTemplateTree::kNewFolderLabel = QStringLiteral("New Folder");

namespace {

constexpr const char* kDeleteTemplateQuestion = "Are you sure you want to delete '%1'?";
constexpr const char* kDeleteFolderQuestion = "Delete this folder and all its sub items?";
constexpr const char* kReplaceQuestion = "'%1' already exists. Do you want to replace it?";
constexpr const char* kFolderExists = "A folder named '%1' already exists.";

QString FileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

void Beep() {
    QApplication::beep();
}

int Ask(const QString& text, unsigned type) {
    return platform::MessageBox(text.toStdString(), nullptr, type);
}

}  // namespace

CSolutionBarTemplateTree::CSolutionBarTemplateTree(QWidget* parent) : CBaseTreeCtrl(parent) {
    setObjectName(QStringLiteral("CodeLibrary"));
    setAccessibleName(QStringLiteral("Code Library"));
    // With this policy Qt delivers menu requests to contextMenuEvent, from the mouse and the
    // keyboard alike.
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QTreeWidget::currentItemChanged, this, &CSolutionBarTemplateTree::OnSelectionChanged);
    AddCommands();
}

CSolutionBarTemplateTree::~CSolutionBarTemplateTree() = default;

// Handlers are bound to command ids because contextMenuEvent passes a chosen action on as its id.
void CSolutionBarTemplateTree::AddCommands() {
    AddCommand(res::ID_TEMPLATE_ADD_TO_DOCUMENT, [this] { OnAddToDocument(); });
    AddCommand(res::ID_TEMPLATE_COPY_TO_CLIPBOARD, [this] { OnCopyToClipboard(); });
    AddCommand(res::ID_TEMPLATE_CREATE, [this] { OnCreateTemplate(); });
    AddCommand(res::ID_TEMPLATE_EDIT, [this] { OnEditTemplate(); });
    AddCommand(res::ID_TEMPLATE_DELETE, [this] { OnDeleteTemplate(); });
    AddCommand(res::ID_LIBRARY_CREATE_FOLDER, [this] { OnCreateFolder(); });
    AddCommand(res::ID_LIBRARY_DELETE_FOLDER, [this] { OnDeleteFolder(); });
    AddCommand(res::ID_LIBRARY_RENAME_FOLDER, [this] { OnRenameFolder(); });
}

bool CSolutionBarTemplateTree::CreatePane(QWidget* parent) {
    // Reparenting comes before the check, so a later call still moves the tree to its new parent.
    setParent(parent);
    if (m_bCreated) return true;
    m_bCreated = true;
    return true;
}

void CSolutionBarTemplateTree::EnsureFilled() {
    // Fill sets the flag itself. A tree filled directly with a folder of the caller's choice is
    // therefore not overwritten with the settings' folder at its first show.
    if (m_bFilled) return;
    Fill(nullptr, CTemplateFolder::FromSettings(), true);
}

void CSolutionBarTemplateTree::showEvent(QShowEvent* event) {
    EnsureFilled();
    CBaseTreeCtrl::showEvent(event);
}

void CSolutionBarTemplateTree::Refill() {
    // A tree that never went through CreatePane keeps the folder it was given; only a created pane
    // follows the settings. The double-click mode of the last full fill is carried over.
    if (!m_bCreated || !m_bFilled) return;
    Fill(nullptr, CTemplateFolder::FromSettings(), m_bDoubleClickInserts);
}

// Built away from the view and added whole, so a large library joins the tree at once.
bool CSolutionBarTemplateTree::Fill(QTreeWidgetItem* parent, const CTemplateFolder& folder,
                                    bool doubleClickInserts) {
    // Here the folder and double-click arguments are ignored and m_folder stays as it is. Existing
    // children are not removed, so the parent should be empty or its entries are listed twice.
    if (parent) {
        FillFolder(parent, GetItemPath(parent));
        return true;
    }
    // Set even when the folder turns out to be unusable, so later shows do not try again; Refill
    // does.
    m_bFilled = true;
    m_bDoubleClickInserts = doubleClickInserts;
    m_folder = folder;
    DeleteAllItems();
    LoadImageList(res::IDB_TEMPLATE_ITEMS);
    QTreeWidgetItem* root = AddItem(nullptr, kRootLabel, m_folder.GetPath(), true);
    if (!m_folder.IsUsable()) return false;
    // AddItem with a null parent has put the root into the tree, so it is taken out while its
    // children are added. The early return above leaves it in place.
    takeTopLevelItem(indexOfTopLevelItem(root));
    FillFolder(root, m_folder.GetPath());
    addTopLevelItem(root);
    // Expansion is a state of the view, so it can only be set once the root is back in the tree.
    root->setExpanded(true);
    return true;
}

void CSolutionBarTemplateTree::FillFolder(QTreeWidgetItem* parent, const QString& path) {
    for (const TemplateEntry& entry : CTemplateFolder::List(path)) {
        QTreeWidgetItem* item = AddItem(parent, entry.name, entry.path, entry.folder);
        // A linked folder gets an item but no children. Following a link "a/b" that points to "a"
        // would list a/b/b/b without end.
        if (entry.folder && !entry.link) FillFolder(item, entry.path);
    }
}

QTreeWidgetItem* CSolutionBarTemplateTree::AddItem(QTreeWidgetItem* parent, const QString& name,
                                                   const QString& path, bool folder) {
    // FitLabel may give a label that differs from the name, so code that builds paths takes the
    // file name from szPath and not from the label.
    const QString label = TreeItemData::FitLabel(name);
    QTreeWidgetItem* item = folder ? InsertItem(label, ImageFolder, ImageFolderSelected, parent)
                                   : InsertItem(label, ImageTemplate, ImageTemplateSelected, parent);
    TreeItemData data;
    data.szLabel = label;
    data.szPath = path;
    data.bFolder = folder ? 1 : 0;
    SetItemData(item, data);
    return item;
}

QString CSolutionBarTemplateTree::GetItemPath(const QTreeWidgetItem* item) const {
    const TreeItemData* data = GetItemData(item);
    return data ? data->szPath : QString();
}

// The failure is shown here, so callers just return. Code that must stay silent, such as the
// context menu, asks m_folder.IsUsable() itself.
bool CSolutionBarTemplateTree::CheckUsable() const {
    if (m_folder.IsUsable()) return true;
    platform::MessageBox(m_folder.UnusableMessage().toStdString(), nullptr,
                         platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

void CSolutionBarTemplateTree::ReportFailure(const QString& action, const QString& path,
                                             const TemplateFileResult& result) const {
    // The action is a verb phrase that fits after "Cannot". Passing all three values in one arg
    // call replaces the markers in one pass, so a path that itself contains "%3" stays as it is.
    platform::MessageBox(
        QStringLiteral("Cannot %1 \"%2\": %3.").arg(action, path, result.reason).toStdString(), nullptr,
        platform::MB_OK | platform::MB_ICONWARNING);
}

QTreeWidgetItem* CSolutionBarTemplateTree::TargetFolder() const {
    QTreeWidgetItem* item = GetSelectedItem();
    // A template cannot hold items, so its parent folder takes the new one.
    if (item && !IsFolderItem(item)) item = item->parent();
    return item ? item : GetRootItem();
}

// The contents of a linked folder lie outside the library, and the tree does not show them.
bool CSolutionBarTemplateTree::IsWritableFolder(const QTreeWidgetItem* folder) const {
    if (!IsFolderItem(folder) || !m_folder.Contains(GetItemPath(folder))) return false;
    // The root is exempt from the link test: the library folder may itself be reached through a
    // symbolic link.
    return !folder->parent() || !CTemplateFolder::IsLink(GetItemPath(folder));
}

// For a folder the text is ignored. Only the disk changes here; the caller adds or selects the
// item after a true result.
bool CSolutionBarTemplateTree::WriteTemplateFile(const QString& path, const QByteArray& text, bool folder) {
    const TemplateFileResult result =
        folder ? m_folder.MakeFolder(path) : m_folder.WriteTemplateFile(path, text);
    if (!result.ok())
        ReportFailure(folder ? QStringLiteral("create") : QStringLiteral("write"), path, result);
    return result.ok();
}

// The item stays in the tree; callers remove it with DeleteItemTree once this returns true.
bool CSolutionBarTemplateTree::DeletePath(const QString& path) {
    const TemplateFileResult result = CTemplateFolder::MoveToTrash(path);
    if (!result.ok()) ReportFailure(QStringLiteral("move to the trash"), path, result);
    return result.ok();
}

bool CSolutionBarTemplateTree::RenameTemplateItem(QTreeWidgetItem* item, const QString& newName) {
    const TreeItemData* data = GetItemData(item);
    // An item without a parent is the root, which stands for the library folder itself and is not
    // renamed. CheckUsable comes last, so its message appears only for an item that could be
    // renamed.
    if (!data || !item->parent() || !CheckUsable()) return false;
    const QString oldPath = data->szPath;
    // An unchanged name counts as success. Going on would ask for a move of the entry onto itself.
    if (newName == FileNameOf(oldPath)) return true;
    const QString newPath = m_folder.ChildPath(GetItemPath(item->parent()), newName);
    if (newPath.isEmpty()) {
        Beep();
        return false;
    }
    const TemplateFileResult result = m_folder.Move(oldPath, newPath);
    if (!result.ok()) {
        // A name clash is an ordinary slip and only beeps; other errors carry a reason worth
        // showing.
        if (result.error == EEXIST)
            Beep();
        else
            ReportFailure(QStringLiteral("rename"), oldPath, result);
        return false;
    }
    // The paths of all items below begin with the old path, so they have to change with it, or
    // later commands would look for files that have moved.
    UpdatePaths(item, newPath);
    SetModified(true);
    return true;
}

void CSolutionBarTemplateTree::UpdatePaths(QTreeWidgetItem* item, const QString& path) {
    const TreeItemData* old = GetItemData(item);
    if (!old) return;
    TreeItemData data = *old;
    data.szLabel = TreeItemData::FitLabel(FileNameOf(path));
    data.szPath = path;
    SetItemData(item, data);
    item->setText(0, data.szLabel);
    // Each child keeps its own file name, read from its old path before the recursive call
    // replaces it. Renaming /t/a to /t/b turns the child /t/a/x into /t/b/x, and that path is then
    // the base for its own children.
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        UpdatePaths(child, path + u'/' + FileNameOf(GetItemPath(child)));
    }
}

// The flag is ignored: RenameTemplateItem changes text, data and the paths below together, or
// leaves them all alone when the rename is refused.
void CSolutionBarTemplateTree::RenameItem(QTreeWidgetItem* item, QString text, bool) {
    RenameTemplateItem(item, text);
}

void CSolutionBarTemplateTree::OnItemCopied(QTreeWidgetItem* parent, QTreeWidgetItem* newItem,
                                            const TreeItemData& oldData) {
    TreeItemData data = oldData;
    // The path is built from the parent's path, so in a copied branch a folder needs its new path
    // before its children are handled. An item from /t/a/x under the parent /t/b gets /t/b/x.
    data.szPath = GetItemPath(parent) + u'/' + FileNameOf(oldData.szPath);
    SetItemData(newItem, data);
}

// The tree follows only a move the disk made; a drop onto a template moves nothing on disk.
bool CSolutionBarTemplateTree::OnItemDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
    const TreeItemData* data = GetItemData(dragged);
    if (!data || !target) return false;
    // A template as target stands for the folder the dragged item is already in, which the next
    // test accepts without a move.
    QTreeWidgetItem* folder = IsFolderItem(target) ? target : dragged->parent();
    if (folder == dragged->parent()) return true;
    if (!CheckUsable()) return false;
    // A folder that may not be written to yields the empty path, so it shares the beep with a name
    // ChildPath refuses.
    const QString newPath = IsWritableFolder(folder)
                                ? m_folder.ChildPath(GetItemPath(folder), FileNameOf(data->szPath))
                                : QString();
    if (newPath.isEmpty()) {
        Beep();
        return false;
    }
    const TemplateFileResult result = m_folder.Move(data->szPath, newPath);
    if (result.ok()) return true;
    if (result.error == EEXIST)
        Beep();
    else
        ReportFailure(QStringLiteral("move"), data->szPath, result);
    return false;
}

void CSolutionBarTemplateTree::ShowTemplateManager(const QString& name, const QByteArray& code,
                                                   QTreeWidgetItem* item, bool codeWhole) {
    // The call can come before the tree was ever shown, and both m_folder and the root item exist
    // only after a fill.
    EnsureFilled();
    if (!CheckUsable()) return;
    QTreeWidgetItem* folder = item ? item->parent() : TargetFolder();
    if (!IsWritableFolder(folder)) {
        Beep();
        return;
    }
    CTemplateManager dialog(name, code, LibraryHost() ? LibraryHost()->GetMainWindow() : window(), codeWhole);
    // A name that is taken brings the dialog back with what was typed.
    while (RunLibraryDialog(dialog) == QDialog::Accepted) {
        // True means that the dialog is finished with, not that the template was saved: a failed
        // write has already been reported and ends the loop too.
        const bool done = item
                              ? EditTemplate(item, dialog.GetName(), dialog.GetCode(), dialog.IsCodeChanged())
                              : CreateTemplate(folder, dialog.GetName(), dialog.GetCode());
        if (done) return;
    }
}

// False only when the name is taken and the user keeps the entry that has it.
bool CSolutionBarTemplateTree::CreateTemplate(QTreeWidgetItem* folder, const QString& name,
                                              const QByteArray& code) {
    const QString path = m_folder.ChildPath(GetItemPath(folder), name);
    if (path.isEmpty()) {
        Beep();
        return false;
    }
    if (CTemplateFolder::Exists(path)) {
        // A template never takes the place of a folder, so only an existing file leads to the
        // question about replacing.
        if (QFileInfo(path).isDir()) {
            platform::MessageBox(QString::fromLatin1(kFolderExists).arg(name).toStdString(), nullptr,
                                 platform::MB_OK | platform::MB_ICONWARNING);
            return false;
        }
        if (Ask(QString::fromLatin1(kReplaceQuestion).arg(name),
                platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
            return false;
    }
    if (!WriteTemplateFile(path, code, false)) return true;
    QTreeWidgetItem* item = nullptr;
    // A replaced file usually has its item already, and reusing it avoids a second one for the
    // same path. A file that appeared on disk after the tree was filled has none, so one is added.
    for (int i = 0; i < folder->childCount() && !item; ++i)
        if (GetItemPath(folder->child(i)) == path) item = folder->child(i);
    if (!item) item = AddItem(folder, name, path, false);
    SelectItem(item);
    SetModified(true);
    return true;
}

// The text is written first and the name changed after, so a name that is taken changes nothing.
bool CSolutionBarTemplateTree::EditTemplate(QTreeWidgetItem* item, const QString& name,
                                            const QByteArray& code, bool codeChanged) {
    const QString path = GetItemPath(item);
    const QString newPath = m_folder.ChildPath(GetItemPath(item->parent()), name);
    // With the name unchanged newPath equals path, and the entry that exists is the template
    // itself, which is no clash.
    if (newPath.isEmpty() || (newPath != path && CTemplateFolder::Exists(newPath))) {
        Beep();
        return false;
    }
    // Only a changed text is written, so editing just the name leaves the contents of the file
    // untouched.
    if (codeChanged && !WriteTemplateFile(path, code, false)) return true;
    // Returns at once when the name is the same, and gives its own signal when the rename fails.
    RenameTemplateItem(item, name);
    SetModified(true);
    return true;
}

void CSolutionBarTemplateTree::OnAddToDocument() {
    QTreeWidgetItem* item = GetSelectedItem();
    if (!GetItemData(item) || IsFolderItem(item) || !LibraryHost()) return;
    LibraryHost()->InsertSnippet(ReadTemplateFile(GetItemPath(item)));
}

void CSolutionBarTemplateTree::OnCopyToClipboard() {
    QTreeWidgetItem* item = GetSelectedItem();
    if (!GetItemData(item) || IsFolderItem(item)) return;
    // The clipboard takes text, so the bytes are decoded as UTF-8; the insert command hands them
    // to the host undecoded.
    common::CopyTextToClipboard(QString::fromUtf8(ReadTemplateFile(GetItemPath(item))));
}

void CSolutionBarTemplateTree::OnCreateTemplate() {
    ShowTemplateManager({}, {}, nullptr);
}

void CSolutionBarTemplateTree::OnEditTemplate() {
    QTreeWidgetItem* item = GetSelectedItem();
    if (!GetItemData(item) || IsFolderItem(item)) return;
    bool whole = false;
    // The flag tells whether the file was read to its end and travels on to the dialog with the
    // text.
    const QByteArray text = CTemplateFolder::ReadTemplateFile(GetItemPath(item), &whole);
    ShowTemplateManager(FileNameOf(GetItemPath(item)), text, item, whole);
}

// The question runs a nested event loop in which the tree may be read again: the item is looked up
// again after it, and gone means nothing to delete.
void CSolutionBarTemplateTree::OnDeleteTemplate() {
    QTreeWidgetItem* item = GetSelectedItem();
    if (!item) return;
    // A persistent index follows its item through changes in the model and turns invalid when the
    // item is removed, where a plain pointer would be left dangling.
    const QPersistentModelIndex asked = indexFromItem(item);
    if (Ask(QString::fromLatin1(kDeleteTemplateQuestion).arg(item->text(0)),
            platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    item = itemFromIndex(asked);
    // Besides an item that has gone, this turns away the root, which has no parent.
    if (!GetItemData(item) || !item->parent()) {
        Beep();
        return;
    }
    if (!CheckUsable() || !DeletePath(GetItemPath(item))) return;
    DeleteItemTree(item);
    SetModified(true);
}

void CSolutionBarTemplateTree::OnCreateFolder() {
    QTreeWidgetItem* folder = TargetFolder();
    if (!folder || !CheckUsable()) return;
    const QString path = m_folder.ChildPath(GetItemPath(folder), kNewFolderLabel);
    if (path.isEmpty() || !IsWritableFolder(folder)) {
        Beep();
        return;
    }
    // MakeFolder is called directly because WriteTemplateFile would answer a name clash with a
    // message. An earlier "New Folder" that was never renamed is such a clash and only beeps.
    const TemplateFileResult result = m_folder.MakeFolder(path);
    if (!result.ok()) {
        if (result.error == EEXIST)
            Beep();
        else
            ReportFailure(QStringLiteral("create"), path, result);
        return;
    }
    QTreeWidgetItem* item = AddItem(folder, kNewFolderLabel, path, true);
    folder->setExpanded(true);
    SelectItem(item);
    SetModified(true);
    // Editing starts last, when the folder is already on disk under the default name; giving up
    // the edit leaves it there as "New Folder".
    EditLabel(item);
}

// A symbolic link goes by itself: what it points to stays.
void CSolutionBarTemplateTree::OnDeleteFolder() {
    QTreeWidgetItem* item = GetSelectedItem();
    if (!IsFolderItem(item)) return;
    if (!item->parent()) {
        platform::MessageBox(res::LoadString(res::IDS_TEMPLATE_FOLDER_NOT_DELETABLE).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    if (!CheckUsable()) return;
    const QString path = GetItemPath(item);
    // An empty folder is deleted without a question. The disk is consulted as well as the tree,
    // since entries may have been added after the fill. What a link points to is not counted, as
    // it is not deleted.
    const bool holdsItems =
        item->childCount() > 0 || (!CTemplateFolder::IsLink(path) && !CTemplateFolder::List(path).empty());
    const QPersistentModelIndex asked = indexFromItem(item);
    if (holdsItems &&
        Ask(QString::fromLatin1(kDeleteFolderQuestion),
            platform::MB_OKCANCEL | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2) != platform::IDOK)
        return;
    item = itemFromIndex(asked);
    // The path must still be the one the user was asked about, since the item may have been
    // renamed while the question was open.
    if (!item || GetItemPath(item) != path || !DeletePath(path)) return;
    DeleteItemTree(item);
    SetModified(true);
}

void CSolutionBarTemplateTree::OnRenameFolder() {
    QTreeWidgetItem* item = GetSelectedItem();
    if (!IsFolderItem(item) || !EditLabel(item)) Beep();
}

void CSolutionBarTemplateTree::contextMenuEvent(QContextMenuEvent* event) {
    // A request from the keyboard does not aim at an item with the pointer, so it applies to the
    // selected one.
    QTreeWidgetItem* item =
        event->reason() == QContextMenuEvent::Mouse ? ItemHit(event->pos()) : GetSelectedItem();
    if (!item) return;
    // The commands act on the selection, so the item under the pointer has to be selected before
    // the menu opens.
    SelectItem(item);
    if (!GetItemData(item)) return;
    const bool folder = IsFolderItem(item);
    std::unique_ptr<QMenu> menu(
        res::BuildContextMenu(folder ? res::IDR_TEMPLATE_FOLDER_MENU : res::IDR_TEMPLATE_ITEM_MENU, this));
    if (!menu) return;
    if (!folder && !menu->actions().isEmpty()) menu->setDefaultAction(menu->actions().first());
    if (!m_folder.IsUsable()) DisableFileCommands(*menu);
    // For the keyboard the menu opens at the middle of the item's row; visualItemRect is in
    // viewport coordinates and has to be mapped to the screen.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : viewport()->mapToGlobal(visualItemRect(item).center());
    QAction* chosen = menu->exec(at);
    if (chosen) OnCmdMsg(CommandIdOf(chosen), nullptr);
}

// Without a usable folder the commands that change files have nowhere safe to write.
void CSolutionBarTemplateTree::DisableFileCommands(QMenu& menu) {
    // Inserting and copying are not in the list: they only read a template.
    static const framework::UINT kFileCommands[] = {
        res::ID_TEMPLATE_CREATE,       res::ID_TEMPLATE_EDIT,         res::ID_TEMPLATE_DELETE,
        res::ID_LIBRARY_CREATE_FOLDER, res::ID_LIBRARY_DELETE_FOLDER, res::ID_LIBRARY_RENAME_FOLDER};
    for (QAction* action : menu.actions())
        if (std::find(std::begin(kFileCommands), std::end(kFileCommands), CommandIdOf(action)) !=
            std::end(kFileCommands))
            action->setEnabled(false);
}

void CSolutionBarTemplateTree::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_bDoubleClickInserts && event->button() == Qt::LeftButton) {
        QTreeWidgetItem* item = ItemHit(event->position().toPoint());
        if (item && !IsFolderItem(item)) {
            // OnAddToDocument takes the selected item, so the one that was hit is selected first.
            SelectItem(item);
            OnAddToDocument();
        }
    }
    CBaseTreeCtrl::mouseDoubleClickEvent(event);
}

// One branch open at a time: the new selection opens, the branch left behind closes.
void CSolutionBarTemplateTree::OnSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (!current) return;
    // Walks up from the old item and stops where the branches meet. Going from Templates/A/x to
    // Templates/B closes A, while the root, having no parent, stays open. An item taken out of the
    // tree has no tree widget, which ends the walk as well.
    for (QTreeWidgetItem* item = previous; item && item->treeWidget() == this; item = item->parent()) {
        if (item == current || IsChildItem(item, current)) break;
        if (item->parent()) item->setExpanded(false);
    }
    if (current->childCount() > 0) current->setExpanded(true);
}
