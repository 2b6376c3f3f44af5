#pragma once
// The Project Explorer pane: the open workspace as a tree of folders and files under one root
// folder, "Project" or "Project [name]" with "*" while it has unsaved changes. Every document
// loaded or saved joins it (AddFile); it is kept in a ".qpf" file.
#include "common/FileUtils.h"
#include "framework/WorkspaceFiles.h"
#include "panes/BaseTreeCtrl.h"
#include "panes/ExplorerPane.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class CProjectExplorerHost;

class CSolutionBarProjTree : public CBaseTreeCtrl, public CExplorerPane, public CWorkspaceFiles {
    Q_OBJECT
public:
    // Item images of the image list.
    enum Image { ImageFolder = 0, ImageFolderOpen = 1, ImageBinaryFile = 2, ImageTextFile = 3 };

    explicit CSolutionBarProjTree(QWidget* parent = nullptr);
    ~CSolutionBarProjTree() override;

    bool CreatePane(QWidget* parent) override;
    QWidget* GetPaneWindow() override { return this; }
    void SetHost(CProjectExplorerHost* host) { m_pHost = host; }

    // Null parent: the selected item's folder, or the root folder of the open workspace (a new
    // one when none is open). A path already in the workspace is not added again. The folder
    // that took it, or would have, ends selected and expanded.
    QTreeWidgetItem* AddFile(const QString& path, QTreeWidgetItem* parent, std::int32_t type,
                             std::int32_t encoding);
    void AddFile(const QString& path, std::int32_t type, std::int32_t encoding) override;
    // Null parent: the selected folder (none: the top level). Without a name a "New Folder" is
    // added and its label editing starts.
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& name = QString());
    void DeleteFolder();
    void RenameFolder();

    bool NewWorkspace(const QString& path);
    // An unreadable file is reported and opened as an empty workspace under its name.
    bool OpenWorkspace(const QString& path);
    // Empty path: the workspace's own file, or one the user chooses. False when nothing was saved.
    bool SaveWorkspace(const QString& path);
    // False when the user chose to save and the save failed: the workspace then stays open.
    bool CloseWorkspace();
    bool IsWorkspaceOpen() const { return m_bOpen; }
    QString GetWorkspacePath() const { return m_strWorkspacePath; }

    // The file item of the path (the same file, however it is written); null when none.
    QTreeWidgetItem* FindFileItem(const QString& path) const;
    // The item's path; null item: the item under the pointer, which becomes selected.
    QString GetItemPath(QTreeWidgetItem* item);
    // Brings the path's document forward, or opens it.
    void OpenItemFile(const QString& path);

    void SetModified(bool modified) override;
    void RenameItem(QTreeWidgetItem* item, QString text, bool updateData) override;

protected:
    void OnItemCopied(QTreeWidgetItem* parent, QTreeWidgetItem* newItem,
                      const TreeItemData& oldData) override;
    bool OnItemDropped(QTreeWidgetItem*, QTreeWidgetItem*) override { return true; }
    void OnItemDeleting(QTreeWidgetItem* item) override;
    void OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) override;

    void mousePressEvent(QMouseEvent* event) override;
    // The menu key and Shift+F10 bring up the selected file's menu; the mouse's comes with the press.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class CReader;

    QTreeWidgetItem* AddFolderAt(QTreeWidgetItem* parent, const QString& label);
    QTreeWidgetItem* AddFileAt(const QString& path, QTreeWidgetItem* parent, std::int32_t type,
                               std::int32_t encoding);
    void AddItemCommands();
    void ShowItemMenu(const QPoint& globalPos);
    // A folder that is not one is replaced by its own parent.
    QTreeWidgetItem* FolderOf(QTreeWidgetItem* item) const;
    QString RootLabel() const;
    QString KeyOf(const QString& path) const;
    void GatherTopLevelFiles();
    void ExpandFolders(const QSet<QTreeWidgetItem*>& folders);
    void ReportUnreadable(const QString& path, QString reason) const;
    bool ConfirmReplacingUnread() const;

    CProjectExplorerHost* m_pHost = nullptr;
    QString m_strWorkspacePath;
    QString m_strRootLabel;
    bool m_bOpen = false;
    // The workspace file could not be read: it is not replaced without asking.
    bool m_bFileUnread = false;
    bool m_bClosing = false;
    // While a workspace file is read the tree is built apart from the view and joins it whole:
    // path keys share their folders' lookups, and the folders that take files are expanded and the
    // last one selected at the end.
    struct Loading {
        common::CSamePathKeys keys;
        QList<QTreeWidgetItem*> topLevel;
        QTreeWidgetItem* lastParent = nullptr;
        QSet<QTreeWidgetItem*> filled;
        bool added = false;
    };
    std::unique_ptr<Loading> m_pLoading;
    // Every file item by the key of its path, so adding a file does not search the tree.
    QHash<QString, QTreeWidgetItem*> m_fileIndex;
    // The key each file item was indexed under, which stays valid when the file system changes.
    QHash<const QTreeWidgetItem*, QString> m_itemKeys;
};
