/*
 * Turns an Enter press and its release in this field into one enterReleased signal, sent before
 * the base class handles the release.
 */
#include "search/FindEditCtrl.h"

#include <QKeyEvent>
#include <utility>

namespace {
bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}
}  // namespace

void CFindEditCtrl::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(*event)) m_bEnterDown = true;
    QLineEdit::keyPressEvent(event);
}

void CFindEditCtrl::keyReleaseEvent(QKeyEvent* event) {
    if (IsEnter(*event) && !event->isAutoRepeat()) {
        // Cleared before the signal goes out, so a slot that runs its own event loop finds no
        // stale press.
        const bool pressedHere = std::exchange(m_bEnterDown, false);
        if (pressedHere) emit enterReleased();
    }
    QLineEdit::keyReleaseEvent(event);
}
