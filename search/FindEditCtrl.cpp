#include "search/FindEditCtrl.h"

#include <QKeyEvent>

void CFindEditCtrl::keyReleaseEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat()) emit enterReleased();
    QLineEdit::keyReleaseEvent(event);
}
