#pragma once
// Synchronous window messages and parent notifications between the program and its component
// windows. Parameters and results are pointer-width, since several messages carry pointers.
#include <cstdint>

class QWidget;

namespace platform {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_USER = 0x0400;

// A component window that answers messages derives from this beside its QWidget base.
class MessageWindow {
public:
    virtual ~MessageWindow() = default;
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The record every notification starts with; a component may send a larger record that begins
// with it.
struct NMHDR {
    QWidget* hwndFrom = nullptr;
    std::uintptr_t idFrom = 0;
    std::int32_t code = 0;
};

// A window that receives its children's notifications derives from this.
class NotifySink {
public:
    virtual ~NotifySink() = default;
    virtual LRESULT OnNotify(NMHDR* header) = 0;
};

// Dispatches synchronously to the window's WindowProc; 0 for a null window or one that answers
// no messages.
LRESULT SendMessage(QWidget* window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Delivers the record to the nearest ancestor of header.hwndFrom that is a NotifySink.
LRESULT SendNotify(NMHDR& header);

// The control id a window was created with.
void SetWindowId(QWidget* window, std::uintptr_t id);
std::uintptr_t GetWindowId(const QWidget* window);

}  // namespace platform
