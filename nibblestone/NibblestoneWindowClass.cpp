// Registers the window class "NibblestoneWin" while the library is loaded.
#include "nibblestone/NibblestoneWin.h"
#include "nibblestone/NibblestoneWnd.h"
#include "platform/WindowClassRegistry.h"

namespace {

class WindowClassRegistration {
public:
    WindowClassRegistration() {
        // The lambda is the factory: the window it makes is a child of the given widget, which
        // deletes it in the usual Qt way.
        m_bRegistered = platform::RegisterWindowClass(
            NIBBLESTONE_CLASS_NAME, [](QWidget* parent) { return new nibblestone::CNibblestoneWnd(parent); });
    }
    ~WindowClassRegistration() {
        // A failed registration is not undone, so a class that another owner holds under this name
        // stays registered.
        if (m_bRegistered) platform::UnregisterWindowClass(NIBBLESTONE_CLASS_NAME);
    }
    WindowClassRegistration(const WindowClassRegistration&) = delete;
    WindowClassRegistration& operator=(const WindowClassRegistration&) = delete;

private:
    bool m_bRegistered = false;
};

const WindowClassRegistration registration;

}  // namespace
