/*
 * Keeps window factories by class name in one map under one mutex, and creates windows through
 * them.
 */
#include "platform/WindowClassRegistry.h"

#include "platform/Window.h"

#include <QWidget>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, WindowFactory> classes;
};

Registry& TheRegistry() {
    // Built on first use, so static initialisers can register classes whatever order they run in.
    static Registry registry;
    return registry;
}

}  // namespace

bool RegisterWindowClass(const std::string& name, WindowFactory factory) {
    if (name.empty() || !factory) return false;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // emplace leaves an existing entry alone, so the first registration of a name stands.
    return r.classes.emplace(name, std::move(factory)).second;
}

bool UnregisterWindowClass(const std::string& name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.classes.erase(name) > 0;
}

bool IsWindowClassRegistered(const std::string& name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.classes.count(name) > 0;
}

QWidget* CreateWindowOfClass(const std::string& name, QWidget* parent, std::uintptr_t id) {
    WindowFactory factory;
    {
        // The factory is copied out and the lock released before the call, because the mutex isn't
        // recursive and a factory may itself create or register window classes.
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        auto it = r.classes.find(name);
        if (it == r.classes.end()) return nullptr;
        factory = it->second;
    }
    QWidget* window = factory(parent);
    SetWindowId(window, id);
    return window;
}

}  // namespace platform
