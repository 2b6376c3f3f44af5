#pragma once
// The Code Library pane: a tree of template folders and templates on the tree base. Its folder,
// templates and commands come with their own work; until then the tree is empty.
#include "panes/BaseTreeCtrl.h"
#include "panes/ExplorerPane.h"

class CSolutionBarTemplateTree : public CBaseTreeCtrl, public CExplorerPane {
    Q_OBJECT
public:
    explicit CSolutionBarTemplateTree(QWidget* parent = nullptr);

    bool CreatePane(QWidget* parent) override;
    QWidget* GetPaneWindow() override { return this; }

protected:
    // Library items carry their label, path and folder flag.
    void OnItemCopied(QTreeWidgetItem* parent, QTreeWidgetItem* newItem,
                      const TreeItemData& oldData) override;
    void OnItemDropped(QTreeWidgetItem*, QTreeWidgetItem*) override {}
};
