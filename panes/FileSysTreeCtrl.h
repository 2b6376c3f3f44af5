#pragma once
// The File Explorer pane: the file system as a tree. Its filling, watcher and commands come with
// their own work; until then the pane is an empty tree.
#include "panes/ExplorerPane.h"

#include <QTreeWidget>

class CFileSysTreeCtrl : public QTreeWidget, public CExplorerPane {
    Q_OBJECT
public:
    explicit CFileSysTreeCtrl(QWidget* parent = nullptr);

    bool CreatePane(QWidget* parent) override;
    QWidget* GetPaneWindow() override { return this; }
    // View > Refresh File System View: the root item read again, with everything below it.
    virtual void RefreshRoot() {}
};
