#pragma once
// The state an update handler gives one command: enabled, checked, text.
#include "framework/StandardIds.h"

#include <QString>
#include <optional>

class QAction;
class QMenu;

class CCmdUI {
public:
    explicit CCmdUI(framework::UINT id, QAction* action = nullptr, QMenu* menu = nullptr)
        : m_nID(id), m_pAction(action), m_pMenu(menu) {}

    void Enable(bool on = true) { m_bEnabled = on; }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const QString& text) { m_strText = text; }

    bool IsEnabled() const { return m_bEnabled; }
    const std::optional<int>& GetCheck() const { return m_nCheck; }
    const std::optional<QString>& GetText() const { return m_strText; }
    // Writes the state into the menu item or button.
    void ApplyTo(QAction& action) const;

    framework::UINT m_nID;
    QAction* m_pAction;  // the item being updated, when there is one
    QMenu* m_pMenu;      // the menu that holds it, for handlers that rewrite the menu

private:
    bool m_bEnabled = true;
    std::optional<int> m_nCheck;
    std::optional<QString> m_strText;
};
