/*
 * Sorts event types into three groups: never admitted, keyboard, and the rest.
 */
#include "framework/IdleAdmission.h"

namespace framework {
namespace {

// Idle work that changes widgets brings on paint and layout events of its own, which arrive after
// the pass; admitting them could make idle work restart itself endlessly. Timer events would
// likewise keep it going without any input.
bool IsNeverAdmitted(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseMove:
        case QEvent::HoverMove:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::ToolTip:
        case QEvent::StatusTip:
        case QEvent::CursorChange:
        case QEvent::Timer:
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::LayoutRequest:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::DeferredDelete:
        case QEvent::Polish:
        case QEvent::PolishRequest:
        case QEvent::ChildAdded:
        case QEvent::ChildPolished:
        case QEvent::ChildRemoved:
        case QEvent::InputMethodQuery:
        case QEvent::ActionChanged:
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::DynamicPropertyChange:
            return true;
        default:
            return false;
    }
}

bool IsKeyboard(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The order of the tests matters: a pending refresh lets keys through but not the first group.
// KeyPress gives false without a refresh and true with one, Timer gives false both times, and
// MouseButtonPress gives true both times.
bool IsIdleAdmittingEvent(QEvent::Type type, bool refreshPending) {
    if (IsNeverAdmitted(type)) return false;
    if (refreshPending) return true;
    return !IsKeyboard(type);
}

}  // namespace framework
