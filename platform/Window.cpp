/*
 * Routes messages down to a window and notifications up to an ancestor, finding the receiver's
 * interface by dynamic_cast, and keeps control ids as a dynamic property.
 */
#include "platform/Window.h"

#include <QVariant>
#include <QWidget>

namespace platform {
namespace {
constexpr const char* kIdProperty = "platformWindowId";
}

LRESULT SendMessage(QWidget* window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* target = dynamic_cast<MessageWindow*>(window);
    return target ? target->WindowProc(message, wParam, lParam) : 0;
}

LRESULT SendNotify(NMHDR& header) {
    if (!header.hwndFrom) return 0;
    // The search starts at the parent, so a sender that is itself a NotifySink doesn't receive its
    // own notification.
    for (QWidget* w = header.hwndFrom->parentWidget(); w; w = w->parentWidget()) {
        if (auto* sink = dynamic_cast<NotifySink*>(w)) return sink->OnNotify(&header);
    }
    return 0;
}

void SetWindowId(QWidget* window, std::uintptr_t id) {
    if (window) window->setProperty(kIdProperty, QVariant::fromValue<qulonglong>(id));
}

std::uintptr_t GetWindowId(const QWidget* window) {
    // A window that was given no id also yields 0.
    return window ? static_cast<std::uintptr_t>(window->property(kIdProperty).toULongLong()) : 0;
}

}  // namespace platform
