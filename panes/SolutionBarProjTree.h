#pragma once
// The Project Explorer pane: the open workspace as a tree of folders and files under one root
// folder, "Project" or "Project [name]" with "*" while it has unsaved changes.
#include "panes/BaseTreeCtrl.h"
#include "panes/ExplorerPane.h"

#include <QString>

class CProjectExplorerHost;

class CSolutionBarProjTree : public CBaseTreeCtrl, public CExplorerPane {
    Q_OBJECT
public:
    // Item images of the image list.
    enum Image { ImageFolder = 0, ImageFolderOpen = 1, ImageBinaryFile = 2, ImageTextFile = 3 };

    explicit CSolutionBarProjTree(QWidget* parent = nullptr);
    ~CSolutionBarProjTree() override;

    bool CreatePane(QWidget* parent) override;
    QWidget* GetPaneWindow() override { return this; }
    void SetHost(CProjectExplorerHost* host) { m_pHost = host; }

    // Null parent: the selected folder (none: the top level). Without a name a "New Folder" is
    // added and its label editing starts.
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& name = QString());
    void DeleteFolder();
    void RenameFolder();

    bool NewWorkspace(const QString& path);
    // False when the user chose to save and the save failed: the workspace then stays open.
    bool CloseWorkspace();
    bool IsWorkspaceOpen() const { return m_bOpen; }
    QString GetWorkspacePath() const { return m_strWorkspacePath; }

    void SetModified(bool modified) override;
    void RenameItem(QTreeWidgetItem* item, QString text, bool updateData) override;

protected:
    void OnItemCopied(QTreeWidgetItem* parent, QTreeWidgetItem* newItem,
                      const TreeItemData& oldData) override;
    bool OnItemDropped(QTreeWidgetItem*, QTreeWidgetItem*) override { return true; }
    void OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) override;

    // A folder that is not one may be replaced by its own parent.
    QTreeWidgetItem* FolderOf(QTreeWidgetItem* item) const;

    CProjectExplorerHost* m_pHost = nullptr;
    QString m_strWorkspacePath;
    QString m_strRootLabel;
    bool m_bOpen = false;
};
