#include "panes/SolutionBarProjTree.h"

#include "common/FileUtils.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "panes/ProjectExplorerHost.h"
#include "panes/WorkspaceFile.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

const QString kRootFolderLabel = QStringLiteral("Project");
const QString kNewFolderLabel = QStringLiteral("New Folder");
constexpr const char* kDeleteFolderQuestion = "Delete this folder and all its sub items?";
constexpr const char* kSaveBeforeClosingQuestion = "Save workspace before closing?";

int FileImage(std::int32_t type) {
    return type == ITEMTYPE_BINARY ? CSolutionBarProjTree::ImageBinaryFile
                                   : CSolutionBarProjTree::ImageTextFile;
}

// True when the box is answered with its first button (Yes, or OK).
bool Ask(const QString& text, unsigned type) {
    const int yes =
        (type & platform::MB_BUTTONMASK) == platform::MB_OKCANCEL ? platform::IDOK : platform::IDYES;
    return platform::MessageBox(text.toStdString(), nullptr, type) == yes;
}

}  // namespace

// Builds the tree from a workspace file: top-level nodes go to the top level, whatever is selected.
class CSolutionBarProjTree::CReader : public workspace::CWorkspaceBuilder {
public:
    explicit CReader(CSolutionBarProjTree& tree) : m_tree(tree) {}
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& label) override {
        return m_tree.AddFolderAt(parent, label);
    }
    void AddFile(const QString& path, QTreeWidgetItem* parent, std::int32_t type,
                 std::int32_t encoding) override {
        m_tree.AddFileAt(path, parent, type, encoding);
    }

private:
    CSolutionBarProjTree& m_tree;
};

CSolutionBarProjTree::CSolutionBarProjTree(QWidget* parent) : CBaseTreeCtrl(parent) {
    setObjectName(QStringLiteral("ProjectExplorer"));
    setAccessibleName(QStringLiteral("Project Explorer"));
    AddItemCommands();
}

CSolutionBarProjTree::~CSolutionBarProjTree() {
    m_fileIndex.clear();
    m_itemKeys.clear();
}

bool CSolutionBarProjTree::CreatePane(QWidget* parent) {
    setParent(parent);
    LoadImageList(res::IDB_PROJECT_ITEMS);
    return true;
}

QTreeWidgetItem* CSolutionBarProjTree::FolderOf(QTreeWidgetItem* item) const {
    return item && !IsFolderItem(item) ? item->parent() : item;
}

void CSolutionBarProjTree::AddFile(const QString& path, std::int32_t type, std::int32_t encoding) {
    AddFile(path, nullptr, type, encoding);
}

QTreeWidgetItem* CSolutionBarProjTree::AddFile(const QString& path, QTreeWidgetItem* parent,
                                               std::int32_t type, std::int32_t encoding) {
    if (path.isEmpty()) return nullptr;
    if (!parent) {
        parent = GetSelectedItem();
        if (!parent) {
            if (!m_bOpen) NewWorkspace({});
            parent = GetRootItem();
        }
    }
    return AddFileAt(path, parent, type, encoding);
}

QTreeWidgetItem* CSolutionBarProjTree::AddFileAt(const QString& path, QTreeWidgetItem* parent,
                                                 std::int32_t type, std::int32_t encoding) {
    parent = FolderOf(parent);
    const QString key = KeyOf(path);
    QTreeWidgetItem* item = m_fileIndex.value(key);
    if (!item) {
        const QString label = QFileInfo(path).fileName();
        item = CreateItem(TreeItemData::FitLabel(label), FileImage(type), FileImage(type));
        SetItemData(item, TreeItemData::File(label, path, type, encoding));
        if (m_pLoading && !parent)
            m_pLoading->topLevel << item;
        else
            PlaceItem(item, parent, InsertPosition::AtLast());
        m_fileIndex.insert(key, item);
        m_itemKeys.insert(item, key);
        if (m_pLoading)
            m_pLoading->added = true;
        else
            SetModified(true);
    }
    if (!parent) return item;
    if (m_pLoading) {
        m_pLoading->filled.insert(parent);
        m_pLoading->lastParent = parent;
        return item;
    }
    SelectItem(parent);
    parent->setExpanded(true);
    return item;
}

QString CSolutionBarProjTree::KeyOf(const QString& path) const {
    return m_pLoading ? m_pLoading->keys.Key(path) : common::SamePathKey(path);
}

QTreeWidgetItem* CSolutionBarProjTree::FindFileItem(const QString& path) const {
    if (path.isEmpty()) return nullptr;
    return m_fileIndex.value(KeyOf(path));
}

// With nothing selected the folder joins the root folder, as a file does: beside it, it would be a
// second root that can be neither deleted nor removed.
QTreeWidgetItem* CSolutionBarProjTree::AddFolder(QTreeWidgetItem* parent, const QString& name) {
    if (!parent) parent = GetSelectedItem();
    if (!parent) parent = GetRootItem();
    parent = FolderOf(parent);
    if (!name.isNull()) return AddFolderAt(parent, name);
    QTreeWidgetItem* item = InsertItem(kNewFolderLabel, ImageFolder, ImageFolderOpen, parent);
    if (parent) {
        SelectItem(parent);
        parent->setExpanded(true);
    }
    SetItemData(item, TreeItemData::Folder(kNewFolderLabel));
    // A folder added by the user is a change of the workspace, whether or not it is renamed.
    SetModified(true);
    EditLabel(item);
    return item;
}

QTreeWidgetItem* CSolutionBarProjTree::AddFolderAt(QTreeWidgetItem* parent, const QString& label) {
    parent = FolderOf(parent);
    const QString fitted = TreeItemData::FitLabel(label);
    QTreeWidgetItem* item = CreateItem(fitted, ImageFolder, ImageFolderOpen);
    SetItemData(item, TreeItemData::Folder(fitted));
    if (m_pLoading && !parent)
        m_pLoading->topLevel << item;
    else
        PlaceItem(item, parent, InsertPosition::AtLast());
    return item;
}

void CSolutionBarProjTree::DeleteFolder() {
    QTreeWidgetItem* item = GetSelectedItem();
    if (!IsFolderItem(item)) return;
    if (!item->parent()) {
        platform::MessageBox(res::LoadString(res::IDS_PROJECT_FOLDER_NOT_DELETABLE).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    // The question runs a nested event loop in which the workspace may close: the item is looked up
    // again after it.
    const QPersistentModelIndex asked = indexFromItem(item);
    if (item->childCount() > 0 &&
        !Ask(QString::fromLatin1(kDeleteFolderQuestion),
             platform::MB_OKCANCEL | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2))
        return;
    item = itemFromIndex(asked);
    if (!item) return;
    DeleteItemTree(item);
    SetModified(true);
}

void CSolutionBarProjTree::RenameFolder() {
    QTreeWidgetItem* item = GetSelectedItem();
    if (!IsFolderItem(item)) return;
    EditLabel(item);
    SetModified(true);
}

bool CSolutionBarProjTree::NewWorkspace(const QString& path) {
    if (m_bOpen && !CloseWorkspace()) return false;
    m_strWorkspacePath = path;
    m_strRootLabel.clear();
    AddFolderAt(nullptr, kRootFolderLabel);
    m_bOpen = true;
    SetModified(false);
    return true;
}

// The workspace is open under the path while it is read, so nothing read can start another.
bool CSolutionBarProjTree::OpenWorkspace(const QString& path) {
    if (path.isEmpty()) return false;
    if (m_bOpen && !CloseWorkspace()) return false;
    m_strWorkspacePath = path;
    m_bOpen = true;
    CReader reader(*this);
    QString error;
    m_pLoading = std::make_unique<Loading>();
    const bool read = workspace::ReadWorkspaceFile(path, reader, &error);
    GatherTopLevelFiles();
    const std::unique_ptr<Loading> loaded = std::move(m_pLoading);
    addTopLevelItems(loaded->topLevel);
    ExpandFolders(loaded->filled);
    SelectItem(loaded->lastParent);
    SetModified(false);
    if (!read) {
        m_bFileUnread = true;
        ReportUnreadable(path, error);
    }
    return true;
}

// The root is the first folder read; a file that gave none still opens under its name with a root
// folder. Files read at the top level go into the root, those before it first: there they can be
// removed and moved, at the top level they could be neither.
void CSolutionBarProjTree::GatherTopLevelFiles() {
    QList<QTreeWidgetItem*>& topLevel = m_pLoading->topLevel;
    const auto isFolder = [this](const QTreeWidgetItem* item) { return IsFolderItem(item); };
    auto rootAt = std::find_if(topLevel.begin(), topLevel.end(), isFolder);
    if (rootAt == topLevel.end()) {
        AddFolderAt(nullptr, kRootFolderLabel);
        rootAt = std::prev(topLevel.end());
    }
    QTreeWidgetItem* root = *rootAt;
    int before = 0;
    bool pastRoot = false;
    QList<QTreeWidgetItem*> kept;
    for (QTreeWidgetItem* item : std::as_const(topLevel)) {
        if (item == root) pastRoot = true;
        if (item == root || IsFolderItem(item)) {
            kept << item;
            continue;
        }
        root->insertChild(pastRoot ? root->childCount() : before++, item);
        m_pLoading->filled.insert(root);
        m_pLoading->lastParent = root;
    }
    topLevel = kept;
}

// The folders are reached by walking the model's rows: an item asked for its own place searches its
// siblings, and a view without a layout pending searches its rows for every folder it opens. With
// the layout pending the view only notes each one and lays the tree out once.
void CSolutionBarProjTree::ExpandFolders(const QSet<QTreeWidgetItem*>& folders) {
    if (folders.isEmpty()) return;
    scheduleDelayedItemsLayout();
    std::vector<QModelIndex> pending;
    for (int row = 0; row < topLevelItemCount(); ++row) pending.push_back(model()->index(row, 0));
    while (!pending.empty()) {
        const QModelIndex index = pending.back();
        pending.pop_back();
        QTreeWidgetItem* item = itemFromIndex(index);
        if (folders.contains(item)) expand(index);
        for (int row = 0; row < item->childCount(); ++row)
            if (item->child(row)->childCount() > 0) pending.push_back(model()->index(row, 0, index));
    }
}

void CSolutionBarProjTree::ReportUnreadable(const QString& path, QString reason) const {
    // The parser's own texts end with a full stop; the sentence adds its own.
    while (reason.endsWith(u'.')) reason.chop(1);
    const QString text = QStringLiteral(
                             "The workspace %1 could not be read: %2.\n\n"
                             "It is opened as an empty workspace; the file is left as it is.")
                             .arg(path, reason);
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
}

bool CSolutionBarProjTree::ConfirmReplacingUnread() const {
    const QString text = QStringLiteral(
                             "The workspace file %1 could not be read when it was opened.\n\n"
                             "Replace it with this workspace?")
                             .arg(m_strWorkspacePath);
    return Ask(text, platform::MB_YESNO | platform::MB_ICONWARNING);
}

bool CSolutionBarProjTree::SaveWorkspace(const QString& path) {
    if (!m_bOpen) return false;
    const QString previousPath = m_strWorkspacePath;
    const bool previousUnread = m_bFileUnread;
    if (!path.isEmpty() && path != m_strWorkspacePath) {
        m_strWorkspacePath = path;
        m_bFileUnread = false;
    }
    if (m_strWorkspacePath.isEmpty()) {
        const QString chosen = m_pHost ? m_pHost->PromptWorkspacePath() : QString();
        if (chosen.isEmpty()) return false;
        m_strWorkspacePath = chosen;
        m_bFileUnread = false;
    }
    if (m_bFileUnread && !ConfirmReplacingUnread()) return false;
    // Cleared first: the root folder's label is written without the "*".
    SetModified(false);
    QString error;
    if (!workspace::WriteWorkspaceFile(m_strWorkspacePath, *this, &error)) {
        const QString text =
            QStringLiteral("The workspace could not be saved to %1: %2").arg(m_strWorkspacePath, error);
        // A place that failed at once is not kept, so the next save asks for another. Still unsaved:
        // the next close asks again.
        m_strWorkspacePath = previousPath;
        m_bFileUnread = previousUnread;
        SetModified(true);
        platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    m_bFileUnread = false;
    return true;
}

// Cancelling the file dialog of the save closes without saving; a save that fails keeps the
// workspace open, so the tree is not lost.
// A second close while the question is up is refused: the workspace is asked about once.
bool CSolutionBarProjTree::CloseWorkspace() {
    if (m_bClosing) return false;
    m_bClosing = true;
    const bool save = IsModified() && Ask(QString::fromLatin1(kSaveBeforeClosingQuestion),
                                          platform::MB_YESNO | platform::MB_ICONQUESTION);
    // Only a cancelled file dialog leaves the path empty.
    const bool kept = save && !SaveWorkspace({}) && !m_strWorkspacePath.isEmpty();
    m_bClosing = false;
    if (kept) return false;
    m_fileIndex.clear();
    m_itemKeys.clear();
    DeleteAllItems();
    SetModified(false);
    m_strWorkspacePath.clear();
    m_bOpen = false;
    m_bFileUnread = false;
    return true;
}

QString CSolutionBarProjTree::RootLabel() const {
    if (m_strWorkspacePath.isEmpty()) return kRootFolderLabel;
    return QStringLiteral("%1 [%2]").arg(kRootFolderLabel, QFileInfo(m_strWorkspacePath).completeBaseName());
}

void CSolutionBarProjTree::SetModified(bool modified) {
    CBaseTreeCtrl::SetModified(modified);
    m_strRootLabel = RootLabel();
    RenameItem(GetRootItem(), modified ? m_strRootLabel + u'*' : m_strRootLabel, true);
}

void CSolutionBarProjTree::RenameItem(QTreeWidgetItem* item, QString text, bool updateData) {
    if (!item) return;
    const QString label = TreeItemData::FitLabel(text);
    CBaseTreeCtrl::RenameItem(item, label, updateData);
    if (!updateData) return;
    if (const TreeItemData* old = GetItemData(item)) {
        TreeItemData data = *old;
        data.szLabel = label;
        SetItemData(item, data);
    }
}

void CSolutionBarProjTree::OnItemCopied(QTreeWidgetItem*, QTreeWidgetItem* newItem,
                                        const TreeItemData& oldData) {
    SetItemData(newItem, oldData);
    if (oldData.bFolder || oldData.szPath.isEmpty()) return;
    const QString key = common::SamePathKey(oldData.szPath);
    m_fileIndex.insert(key, newItem);
    m_itemKeys.insert(newItem, key);
}

void CSolutionBarProjTree::OnItemDeleting(QTreeWidgetItem* item) {
    const auto it = m_itemKeys.constFind(item);
    if (it == m_itemKeys.constEnd()) return;
    if (m_fileIndex.value(*it) == item) m_fileIndex.remove(*it);
    m_itemKeys.erase(it);
}

// A folder renamed in place is a change of the workspace like any other.
void CSolutionBarProjTree::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) {
    if (text.isEmpty()) return;
    RenameItem(item, text, true);
    SetModified(true);
}

QString CSolutionBarProjTree::GetItemPath(QTreeWidgetItem* item) {
    if (!item) {
        item = ItemHit(viewport()->mapFromGlobal(QCursor::pos()));
        if (!item) return {};
        SelectItem(item);
    }
    const TreeItemData* data = GetItemData(item);
    return data ? data->szPath : QString();
}

void CSolutionBarProjTree::OpenItemFile(const QString& path) {
    if (path.isEmpty() || !m_pHost) return;
    if (m_pHost->ActivateOpenDocument(path)) {
        m_pHost->FocusActiveDocument();
        return;
    }
    m_pHost->OpenFileAuto(path);
}

void CSolutionBarProjTree::mousePressEvent(QMouseEvent* event) {
    CBaseTreeCtrl::mousePressEvent(event);
    if (event->button() != Qt::RightButton) return;
    QTreeWidgetItem* item = ItemHit(event->position().toPoint());
    if (!item) return;
    SelectItem(item);
    // Folders have no menu of their own: their commands are on the workspace toolbar.
    if (!IsFolderItem(item) && GetItemData(item)) ShowItemMenu(event->globalPosition().toPoint());
}

void CSolutionBarProjTree::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    QTreeWidgetItem* item = GetSelectedItem();
    if (event->reason() == QContextMenuEvent::Mouse || !item || IsFolderItem(item) || !GetItemData(item))
        return;
    scrollToItem(item);
    ShowItemMenu(viewport()->mapToGlobal(visualItemRect(item).center()));
}

void CSolutionBarProjTree::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragging = IsDragging();
    CBaseTreeCtrl::mouseReleaseEvent(event);
    if (dragging || event->button() != Qt::LeftButton || !m_pHost) return;
    QTreeWidgetItem* item = ItemHit(event->position().toPoint());
    if (!item) return;
    const QString path = GetItemPath(item);
    if (!path.isEmpty()) m_pHost->ActivateOpenDocument(path);
}

void CSolutionBarProjTree::mouseDoubleClickEvent(QMouseEvent* event) {
    CBaseTreeCtrl::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    QTreeWidgetItem* item = ItemHit(event->position().toPoint());
    if (!item) return;
    SelectItem(item);
    OpenItemFile(GetItemPath(item));
}

void CSolutionBarProjTree::ShowItemMenu(const QPoint& globalPos) {
    QMenu* menu = res::BuildContextMenu(res::IDR_PROJECT_FILE_MENU, this);
    if (!menu) return;
    if (CMDIFrameWnd* frame = AfxGetMainWnd())
        frame->TrackPopupMenu(menu, globalPos, this);
    else if (QAction* chosen = menu->exec(globalPos))
        OnCmdMsg(CommandIdOf(chosen), nullptr);
    menu->deleteLater();
}

void CSolutionBarProjTree::AddItemCommands() {
    AddCommand(res::ID_PROJECT_OPEN, [this] { OpenItemFile(GetItemPath(GetSelectedItem())); });
    AddCommand(res::ID_ITEM_PROPERTIES, [this] {
        const QString path = GetItemPath(GetSelectedItem());
        if (!path.isEmpty() && m_pHost) m_pHost->ShowFileProperties(this, path);
    });
    AddUpdate(res::ID_ITEM_PROPERTIES,
              [this](CCmdUI* ui) { ui->Enable(m_pHost && m_pHost->CanShowFileProperties()); });
    AddCommand(res::ID_PROJECT_REMOVE, [this] {
        QTreeWidgetItem* item = GetSelectedItem();
        // The root folder is the workspace itself.
        if (!item || !item->parent()) return;
        DeleteItemTree(item);
        SetModified(true);
    });
}
