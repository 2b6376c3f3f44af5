#pragma once
// The File Explorer pane: the file system as a tree under two top items that stand for the desktop,
// the user's home folder and the file-system root. A folder is read when first expanded and kept in
// step with the disk by View > Refresh File System View and, for the folder of the selection, by a
// folder watcher. Its context menu opens a file, opens it as hex, copies its path, shows its folder
// in the file manager and shows its properties.
#include "common/ShellIcons.h"
#include "framework/CmdTarget.h"
#include "panes/ExplorerPane.h"
#include "panes/FolderListing.h"
#include "panes/FolderWatcher.h"

#include <QByteArray>
#include <QCollator>
#include <QPersistentModelIndex>
#include <QTreeWidget>
#include <cstdint>

class CFileExplorerHost;

// What each item of the tree stands for.
struct ShellItemData {
    QByteArray name;  // bytes, as the file system keeps them
    QByteArray path;  // absolute
    bool bFolder = false;
    // The folder has been read; cleared when a refresh collapses it and drops its children.
    bool bExpandedOnce = false;
    // A symbolic link (to a folder, a file or nothing).
    bool bLink = false;
    // Folders: which folder on the disk; one that is open higher on the same branch (a link back up)
    // is never read, so the tree does not follow a loop.
    FolderIdentity identity;
    bool bLoop = false;
};

class CFileSysTreeCtrl : public QTreeWidget, public CExplorerPane, public CCmdTarget {
    Q_OBJECT
public:
    explicit CFileSysTreeCtrl(QWidget* parent = nullptr);
    ~CFileSysTreeCtrl() override;

    bool CreatePane(QWidget* parent) override;
    QWidget* GetPaneWindow() override { return this; }
    void SetHost(CFileExplorerHost* host) { m_pHost = host; }

    // The top items that stand for the desktop: the home folder, when there is one, and "/".
    // False when none could be added.
    bool AddRootItems();
    // Reads an expanded folder again: vanished names go, new ones come in at their place, folders
    // gain or lose their expand button; expanded sub-folders are refreshed as well when recursive,
    // otherwise collapsed so that they are read again at their next expansion.
    void RefreshFolder(QTreeWidgetItem* item, bool recursive);
    // View > Refresh File System View: every top item, with everything expanded below it.
    void RefreshRoot();

    // The item's path; empty for a folder unless allowFolder. With folderOfFile, a file gives the
    // path of the folder that holds it.
    QByteArray GetItemPath(QTreeWidgetItem* item, bool allowFolder, bool folderOfFile) const;
    static const ShellItemData* GetItemData(const QTreeWidgetItem* item);
    static bool IsFolderItem(const QTreeWidgetItem* item);
    // The item whose label lies under the point (viewport coordinates); null over a branch, an
    // icon or empty space.
    QTreeWidgetItem* ItemLabelAt(const QPoint& pos) const;

    // The folder watcher follows the selection.
    bool IsWatching() const { return m_watcher.IsWatching(); }
    QTreeWidgetItem* GetWatchedItem() const;

    // The context menu's commands, on the selected item.
    void OnOpen();
    void OnOpenAsHex();
    void OnCopyPath();
    void OnOpenInFileManager();
    void OnProperties();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class CShellItem;
    enum class OpenAs { Auto, Hex };

    CShellItem* MakeItem(const FolderEntry& entry, const QByteArray& path, const QString& label, bool loop);
    CShellItem* MakeChildItem(const FolderEntry& entry, QTreeWidgetItem* parent);
    void AddChildrenSorted(QTreeWidgetItem* parent, QList<QTreeWidgetItem*> items);
    void FillOnce(QTreeWidgetItem* item);
    static bool IsOpenOnBranch(const QTreeWidgetItem* item, const FolderIdentity& identity);
    static bool IsSameEntry(const FolderEntry& now, const ShellItemData& shown);
    void RefreshChildFolder(QTreeWidgetItem* child, bool hasContent, bool recursive);
    void RemoveChildren(QTreeWidgetItem* folder, const QSet<QTreeWidgetItem*>& stale);
    static void CollectOpenFolders(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& open);
    // The names of the listing not shown yet go in at their places.
    void AddNewItems(QTreeWidgetItem* item, const std::vector<FolderEntry>& listing,
                     const std::vector<bool>& shown);
    void SetHasContent(QTreeWidgetItem* item, bool hasContent);
    void CollapseReset(QTreeWidgetItem* item);
    void OnItemExpanding(QTreeWidgetItem* item, bool expanding);
    void OnSelChanged(QTreeWidgetItem* item);
    void OnFolderChanged(std::uint64_t tag);
    void StopWatching();
    void ShowContextMenu(const QPoint& globalPos);
    void ShowMenuAtSelection();
    void OpenSelected(OpenAs mode);
    QRect LabelRect(QTreeWidgetItem* item) const;

    CFileExplorerHost* m_pHost = nullptr;
    CShellIcons m_icons;
    QCollator m_collator;
    // Expansions and collapses the tree makes itself are not the user's.
    int m_nQuiet = 0;

    // The folder watcher: the item whose folder it watches, the tag of the running watch (reports
    // of an earlier one are ignored), and whether its refresh runs.
    CFolderWatcher m_watcher;
    QPersistentModelIndex m_watchedItem;
    std::uint64_t m_nWatchTag = 0;
    bool m_bRefreshing = false;
};
