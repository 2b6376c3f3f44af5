#include "panes/SolutionBarList.h"

CSolutionBarList::CSolutionBarList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("ListExplorer"));
    setAccessibleName(QStringLiteral("List Explorer"));
}

bool CSolutionBarList::CreatePane(QWidget* parent) {
    setParent(parent);
    return true;
}

void CSolutionBarList::FillList(int) {
    clear();
}
