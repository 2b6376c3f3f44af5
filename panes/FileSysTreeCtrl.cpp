#include "panes/FileSysTreeCtrl.h"

#include <QHeaderView>

CFileSysTreeCtrl::CFileSysTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("FileExplorer"));
    setAccessibleName(QStringLiteral("File Explorer"));
    header()->hide();
}

bool CFileSysTreeCtrl::CreatePane(QWidget* parent) {
    setParent(parent);
    return true;
}
