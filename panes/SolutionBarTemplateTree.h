#pragma once
// The Code Library pane: the template folder as a tree under the root "Templates", categories as
// folders and templates as files. A template goes into the text view that has the focus (its
// "<%REPLACE%>" standing for the selection) or onto the clipboard. Creating, editing, renaming,
// moving and deleting items change the files on disk and the tree together; nothing else is saved.
// The New File From Template dialog holds a tree of its own of this kind.
#include "panes/BaseTreeCtrl.h"
#include "panes/ExplorerPane.h"
#include "panes/TemplateFolder.h"

#include <QByteArray>
#include <QString>

class QMenu;

class CSolutionBarTemplateTree : public CBaseTreeCtrl, public CExplorerPane {
    Q_OBJECT
public:
    // Item images of the image list.
    enum Image { ImageFolderSelected = 0, ImageFolder = 1, ImageTemplate = 2, ImageTemplateSelected = 3 };

    static const QString kRootLabel;
    static const QString kNewFolderLabel;

    explicit CSolutionBarTemplateTree(QWidget* parent = nullptr);
    ~CSolutionBarTemplateTree() override;

    // The tree is filled when it is first shown (or first needed): a first start copies the shipped
    // templates only then, and a start that never shows the tab never reads the folder.
    bool CreatePane(QWidget* parent) override;
    // Reads the template folder from the settings and fills the tree, once.
    void EnsureFilled();
    QWidget* GetPaneWindow() override { return this; }

    // Parent null: a new tree under the root "Templates" for the folder. Lists the folder below
    // the parent, every sub-folder but symbolic links filled below its item. False for an empty
    // folder (the root stands alone).
    bool Fill(QTreeWidgetItem* parent, const CTemplateFolder& folder, bool doubleClickInserts);
    // Reads the folder from the settings again and fills the tree anew; a tree not yet filled is
    // left to its first show.
    void Refill();
    const CTemplateFolder& GetTemplateFolder() const { return m_folder; }

    static QByteArray ReadTemplateFile(const QString& path) {
        return CTemplateFolder::ReadTemplateFile(path);
    }
    // A folder is created (never over an existing one), a file written whole through the save path;
    // a failure is reported.
    bool WriteTemplateFile(const QString& path, const QByteArray& text, bool folder);
    // Moves the file or folder to the trash; a failure is reported.
    bool DeletePath(const QString& path);
    // Renames the item's file or folder within its folder, never over an existing entry (a clash
    // beeps); the tree changes only when the disk did.
    bool RenameTemplateItem(QTreeWidgetItem* item, const QString& newName);
    // The Template Manager for a new template (item null, in the selected folder) or for the
    // template of the item (its name and text, both written back; a text read only in part is
    // kept as it is).
    void ShowTemplateManager(const QString& name, const QByteArray& code, QTreeWidgetItem* item,
                             bool codeWhole = true);
    QString GetItemPath(const QTreeWidgetItem* item) const;

    void RenameItem(QTreeWidgetItem* item, QString text, bool updateData) override;

    // The context menus' commands on the selected item.
    void OnAddToDocument();
    void OnCopyToClipboard();
    void OnCreateTemplate();
    void OnEditTemplate();
    void OnDeleteTemplate();
    void OnCreateFolder();
    void OnDeleteFolder();
    void OnRenameFolder();

protected:
    void OnItemCopied(QTreeWidgetItem* parent, QTreeWidgetItem* newItem,
                      const TreeItemData& oldData) override;
    bool OnItemDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddCommands();
    void FillFolder(QTreeWidgetItem* parent, const QString& path);
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& name, const QString& path, bool folder);
    // The folder a new item goes into: the selected folder, the selected template's folder, or the root.
    QTreeWidgetItem* TargetFolder() const;
    // A folder into which items may go: one of the library, not a symbolic link.
    bool IsWritableFolder(const QTreeWidgetItem* folder) const;
    // False, after the message, when the template folder setting cannot be written to.
    bool CheckUsable() const;
    static void DisableFileCommands(QMenu& menu);
    bool CreateTemplate(QTreeWidgetItem* folder, const QString& name, const QByteArray& code);
    bool EditTemplate(QTreeWidgetItem* item, const QString& name, const QByteArray& code, bool codeChanged);
    // Gives the item and everything below it the paths under its new path.
    void UpdatePaths(QTreeWidgetItem* item, const QString& path);
    void OnSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void ReportFailure(const QString& action, const QString& path, const TemplateFileResult& result) const;

    CTemplateFolder m_folder;
    bool m_bDoubleClickInserts = true;
    bool m_bCreated = false;
    bool m_bFilled = false;
};
