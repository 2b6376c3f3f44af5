#include "panes/TreeHitTest.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace panes {

namespace {

// Where the style starts the item's text within its cell.
int TextLeft(const QTreeWidget& tree, const QTreeWidgetItem& item, const QRect& cell) {
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = cell;
    option.font = tree.font();
    option.text = item.text(0);
    option.icon = item.icon(0);
    const int small = tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
    option.decorationSize = tree.iconSize().isValid() ? tree.iconSize() : QSize(small, small);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.features = QStyleOptionViewItem::HasDisplay;
    if (!option.icon.isNull()) option.features |= QStyleOptionViewItem::HasDecoration;
    return tree.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &tree).left();
}

}  // namespace

QTreeWidgetItem* TreeItemHit(const QTreeWidget& tree, const QPoint& pos, TreeHitPart part) {
    QTreeWidgetItem* item = tree.itemAt(pos);
    if (!item) return nullptr;
    // The item's cell begins right of the branch indicator and runs to the row's end.
    const QRect cell = tree.visualItemRect(item);
    const int left = part == TreeHitPart::Label ? TextLeft(tree, *item, cell) : cell.left();
    return pos.x() >= left && pos.x() <= cell.right() ? item : nullptr;
}

}  // namespace panes
