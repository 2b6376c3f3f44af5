#pragma once
// Where a mouse hit counts on an item of the explorer trees. The view highlights the whole row right
// of the branch indicator, so the label is all of the row right of the icon, not only its text.
#include <QPoint>

class QTreeWidget;
class QTreeWidgetItem;

namespace panes {

enum class TreeHitPart {
    Label,        // the row right of the icon
    IconOrLabel,  // the row right of the branch indicator
};

// The item whose part lies under the point (viewport coordinates); null over the branch indicator,
// the indentation, the icon (for Label) or empty space.
QTreeWidgetItem* TreeItemHit(const QTreeWidget& tree, const QPoint& pos, TreeHitPart part);

}  // namespace panes
