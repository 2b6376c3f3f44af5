#pragma once
// A check box or radio button switched as a screen reader switches it: through the accessible
// "toggle" action, which changes the button's state without a click.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>

namespace testsupport {

inline bool ToggleAsScreenReader(QAbstractButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}

}  // namespace testsupport
