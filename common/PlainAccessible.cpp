/*
 * Answers Qt's requests for accessible objects from a map of class names to roles.
 * UsePlainAccessible fills the map and the installed factory reads it, both under g_lock.
 */
#include "common/PlainAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <map>
#include <mutex>
#include <string>

namespace common {
namespace {

std::mutex g_lock;
std::map<std::string, QAccessible::Role>& Classes() {
    static std::map<std::string, QAccessible::Role> classes;
    return classes;
}

QAccessibleInterface* PlainAccessible(const QString& className, QObject* object) {
    // Null means this factory declines, and Qt goes on looking elsewhere.
    if (QAccessible::isActive() || !object || !object->isWidgetType()) return nullptr;
    std::lock_guard guard(g_lock);
    const auto it = Classes().find(className.toStdString());
    if (it == Classes().end()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), it->second);
}

}  // namespace

void UsePlainAccessible(const char* className, QAccessible::Role role) {
    std::lock_guard guard(g_lock);
    // Entries are never removed, so the map is empty only before the first registration and the
    // factory is installed once.
    if (Classes().empty()) QAccessible::installFactory(PlainAccessible);
    Classes()[className] = role;
}

}  // namespace common
