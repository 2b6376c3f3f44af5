/*
 * Reads the X keyboard's lock lights as a bit mask and splits it into flags; a failed query gives
 * no value.
 */
#include "app/LockKeys.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#endif

std::optional<LockKeyState> QueryLockKeys() {
#if QT_CONFIG(xcb)
    // The interface is null when Qt does not run on X11, as under Wayland.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return std::nullopt;
    unsigned int state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return std::nullopt;
    // The core keyboard's first three indicators are Caps, Num and Scroll Lock.
    return LockKeyState{(state & 0x1u) != 0, (state & 0x2u) != 0, (state & 0x4u) != 0};
#else
    return std::nullopt;
#endif
}
