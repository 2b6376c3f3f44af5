#pragma once
// The state of the keyboard's lock keys, where the windowing system tells it.
#include <optional>

struct LockKeyState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Empty when the platform offers no way to read it (Wayland, off-screen).
std::optional<LockKeyState> QueryLockKeys();
