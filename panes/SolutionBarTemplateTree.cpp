#include "panes/SolutionBarTemplateTree.h"

CSolutionBarTemplateTree::CSolutionBarTemplateTree(QWidget* parent) : CBaseTreeCtrl(parent) {
    setObjectName(QStringLiteral("CodeLibrary"));
    setAccessibleName(QStringLiteral("Code Library"));
}

bool CSolutionBarTemplateTree::CreatePane(QWidget* parent) {
    setParent(parent);
    return true;
}

void CSolutionBarTemplateTree::OnItemCopied(QTreeWidgetItem*, QTreeWidgetItem* newItem,
                                            const TreeItemData& oldData) {
    TreeItemData data;
    data.szLabel = oldData.szLabel;
    data.szPath = oldData.szPath;
    data.bFolder = oldData.bFolder;
    SetItemData(newItem, data);
}
