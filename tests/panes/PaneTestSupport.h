#pragma once
// Mouse and keyboard as a user drives the explorer trees, and a small tree built item by item.
#include "panes/BaseTreeCtrl.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <functional>

namespace panestest {

inline void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline QPoint CentreOf(CBaseTreeCtrl& tree, QTreeWidgetItem* item) {
    return tree.visualItemRect(item).center();
}

// Presses the left button on the item and moves past the drag distance; the drag has started
// when the tree says so.
inline void PressAndStartDrag(CBaseTreeCtrl& tree, QTreeWidgetItem* item) {
    QWidget* viewport = tree.viewport();
    const QPoint from = CentreOf(tree, item);
    SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const QPoint beyond = from + QPoint(QApplication::startDragDistance() + 2, 0);
    SendMouse(viewport, QEvent::MouseMove, beyond, Qt::NoButton, Qt::LeftButton);
}

inline void MoveOver(CBaseTreeCtrl& tree, QTreeWidgetItem* item) {
    SendMouse(tree.viewport(), QEvent::MouseMove, CentreOf(tree, item), Qt::NoButton, Qt::LeftButton);
}

inline void ReleaseAt(CBaseTreeCtrl& tree, const QPoint& pos) {
    SendMouse(tree.viewport(), QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

// A whole drag: press on one item, move over the other, release there.
inline void DragOnto(CBaseTreeCtrl& tree, QTreeWidgetItem* item, QTreeWidgetItem* target) {
    PressAndStartDrag(tree, item);
    MoveOver(tree, target);
    ReleaseAt(tree, CentreOf(tree, target));
}

inline QStringList ChildLabels(const QTreeWidgetItem* item) {
    QStringList labels;
    for (int i = 0; i < item->childCount(); ++i) labels << item->child(i)->text(0);
    return labels;
}

inline QTreeWidgetItem* ChildLabelled(const QTreeWidgetItem* parent, const QString& label) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == label) return parent->child(i);
    return nullptr;
}

// The entries of the menu the action brings up (a separator as an empty entry), if any; the menu is
// closed again.
inline QStringList MenuShownBy(const std::function<void()>& action) {
    QStringList entries;
    QTimer::singleShot(0, [&entries] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* entry : menu->actions()) entries << entry->text();
            menu->close();
        }
    });
    action();
    QApplication::processEvents();
    return entries;
}

}  // namespace panestest
