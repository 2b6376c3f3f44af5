#include "panes/SolutionBarProjTree.h"

#include "panes/ProjectExplorerHost.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <QFileInfo>

namespace {

const QString kRootFolderLabel = QStringLiteral("Project");
const QString kNewFolderLabel = QStringLiteral("New Folder");
constexpr const char* kDeleteFolderQuestion = "Delete this folder and all its sub items?";
constexpr const char* kSaveBeforeClosingQuestion = "Save workspace before closing?";

}  // namespace

CSolutionBarProjTree::CSolutionBarProjTree(QWidget* parent) : CBaseTreeCtrl(parent) {
    setObjectName(QStringLiteral("ProjectExplorer"));
    setAccessibleName(QStringLiteral("Project Explorer"));
}

CSolutionBarProjTree::~CSolutionBarProjTree() = default;

bool CSolutionBarProjTree::CreatePane(QWidget* parent) {
    setParent(parent);
    LoadImageList(res::IDB_PROJECT_ITEMS);
    return true;
}

QTreeWidgetItem* CSolutionBarProjTree::FolderOf(QTreeWidgetItem* item) const {
    return item && !IsFolderItem(item) ? item->parent() : item;
}

QTreeWidgetItem* CSolutionBarProjTree::AddFolder(QTreeWidgetItem* parent, const QString& name) {
    if (!parent) parent = GetSelectedItem();
    parent = FolderOf(parent);
    const QString label = name.isNull() ? kNewFolderLabel : TreeItemData::FitLabel(name);
    QTreeWidgetItem* item = InsertItem(label, ImageFolder, ImageFolderOpen, parent);
    SetItemData(item, TreeItemData::Folder(label));
    if (!name.isNull()) return item;
    if (parent) {
        SelectItem(parent);
        parent->setExpanded(true);
    }
    EditLabel(item);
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
    if (item->childCount() > 0 &&
        platform::MessageBox(kDeleteFolderQuestion, nullptr,
                             platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK)
        return;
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
    AddFolder(nullptr, kRootFolderLabel);
    m_bOpen = true;
    SetModified(false);
    return true;
}

bool CSolutionBarProjTree::CloseWorkspace() {
    if (IsModified() &&
        platform::MessageBox(kSaveBeforeClosingQuestion, nullptr,
                             platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
        // Saving is built with the workspace file.
    }
    DeleteAllItems();
    SetModified(false);
    m_strWorkspacePath.clear();
    m_bOpen = false;
    return true;
}

void CSolutionBarProjTree::SetModified(bool modified) {
    CBaseTreeCtrl::SetModified(modified);
    m_strRootLabel = m_strWorkspacePath.isEmpty()
                         ? kRootFolderLabel
                         : QStringLiteral("%1 [%2]").arg(kRootFolderLabel,
                                                         QFileInfo(m_strWorkspacePath).completeBaseName());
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
}

// A folder renamed in place is a change of the workspace like any other.
void CSolutionBarProjTree::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) {
    if (text.isEmpty()) return;
    RenameItem(item, text, true);
    SetModified(true);
}
