/*
 * Each row carries two texts: the one it displays and, as item data, the bytes it inserts.
 * FillList sets both from a table; a left double click or Enter leads to InsertSelected, which
 * reads the bytes back, converts them and passes them to the library host.
 */
#include "panes/SolutionBarList.h"

#include "panes/LibraryHost.h"
#include "panes/ListTables.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kInsertRole = Qt::UserRole;
}  // namespace

CSolutionBarList::CSolutionBarList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("ListExplorer"));
    setAccessibleName(QStringLiteral("List Explorer"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

bool CSolutionBarList::CreatePane(QWidget* parent) {
    setParent(parent);
    return true;
}

void CSolutionBarList::FillList(int table) {
    clear();
    for (const ListEntry& entry : GetListTable(table)) AddEntry(entry.display, entry.insert);
}

void CSolutionBarList::AddEntry(const QString& display, const QByteArray& insert) {
    // Constructing the item with the list as parent appends it and gives the list ownership, so
    // clear() deletes it.
    auto* item = new QListWidgetItem(display, this);
    item->setData(kInsertRole, insert);
}

// The row's characters go into the focused text document, whatever its encoding.
bool CSolutionBarList::InsertSelected() {
    const QListWidgetItem* item = currentItem();
    CLibraryHost* host = LibraryHost();
    // The current row can be unselected, as after a Ctrl+click on it.
    if (!item || !item->isSelected() || !host) return false;
    const QByteArray insert = item->data(kInsertRole).toByteArray();
    return !insert.isEmpty() && host->InsertSnippet(ListInsertText(insert));
}

void CSolutionBarList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    // A double click below the last row must not insert the row still selected.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())) InsertSelected();
}

void CSolutionBarList::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is ignored; Ctrl+Enter goes to the
    // base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        InsertSelected();
        return;
    }
    QListWidget::keyPressEvent(event);
}
