#pragma once
// The process-wide registry of window classes. A component library registers its class from a
// static initialiser when it is loaded and unregisters it when it is unloaded; views create their
// child windows by class name.
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace platform {

using WindowFactory = std::function<QWidget*(QWidget* parent)>;

// False when the name is empty, the factory is empty or the class is already registered.
bool RegisterWindowClass(const std::string& name, WindowFactory factory);
bool UnregisterWindowClass(const std::string& name);
bool IsWindowClassRegistered(const std::string& name);

// A new window of the class as a child of parent with the given control id, or nullptr when the
// class is unknown or its factory fails.
QWidget* CreateWindowOfClass(const std::string& name, QWidget* parent, std::uintptr_t id = 0);

}  // namespace platform
