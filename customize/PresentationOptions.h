#pragma once
// How menus and toolbars look: icons beside menu items, ScreenTips on toolbar buttons, and the
// button's keys in its ScreenTip. Kept in "Presentation"; the size of the toolbar icons is the
// editor setting "LargeTBIcons".
#include <QString>

class CPresentationOptions {
public:
    void Load();
    bool Save() const;
    void Reset() { *this = CPresentationOptions(); }

    bool GetMenuIcons() const { return m_bMenuIcons; }
    void SetMenuIcons(bool on) { m_bMenuIcons = on; }
    bool GetScreenTips() const { return m_bScreenTips; }
    void SetScreenTips(bool on) { m_bScreenTips = on; }
    bool GetShortcutsInScreenTips() const { return m_bShortcutsInScreenTips; }
    void SetShortcutsInScreenTips(bool on) { m_bShortcutsInScreenTips = on; }

    bool operator==(const CPresentationOptions&) const = default;

private:
    bool m_bMenuIcons = true;
    bool m_bScreenTips = true;
    bool m_bShortcutsInScreenTips = false;
};
