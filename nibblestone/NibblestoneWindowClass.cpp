// Registers the window class "NibblestoneWin" while the library is loaded. Until the hex editor
// component is built, its window is an empty pane that answers no messages.
#include "platform/WindowClassRegistry.h"

#include <QWidget>

namespace {

constexpr const char* kClassName = "NibblestoneWin";

class WindowClassRegistration {
public:
    WindowClassRegistration() {
        m_bRegistered =
            platform::RegisterWindowClass(kClassName, [](QWidget* parent) { return new QWidget(parent); });
    }
    ~WindowClassRegistration() {
        if (m_bRegistered) platform::UnregisterWindowClass(kClassName);
    }
    WindowClassRegistration(const WindowClassRegistration&) = delete;
    WindowClassRegistration& operator=(const WindowClassRegistration&) = delete;

private:
    bool m_bRegistered = false;
};

const WindowClassRegistration registration;

}  // namespace
