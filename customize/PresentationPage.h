/*
 * Declares a page of four check boxes and a Reset button that holds no options of its own, but
 * reads them from the host and writes them back there.
 */
#pragma once
// "Presentation Options": icons in menus, large toolbar icons, ScreenTips and the keys in them.
#include <QWidget>

#include "customize/CustomizeHost.h"

class QCheckBox;
class QPushButton;

class CPresentationPage : public QWidget {
    Q_OBJECT
public:
    explicit CPresentationPage(CCustomizeHost& host, QWidget* parent = nullptr);

    QCheckBox* GetMenuIconsCheck() const { return m_menuIcons; }
    QCheckBox* GetLargeIconsCheck() const { return m_largeIcons; }
    QCheckBox* GetScreenTipsCheck() const { return m_screenTips; }
    QCheckBox* GetShortcutsCheck() const { return m_shortcuts; }
    QPushButton* GetResetButton() const { return m_reset; }

private:
    void Show();
    void Store();
    void OnReset();

    // Held by reference, so the host must outlive the page.
    CCustomizeHost& m_host;
    QCheckBox* m_menuIcons;
    QCheckBox* m_largeIcons;
    QCheckBox* m_screenTips;
    QCheckBox* m_shortcuts;
    QPushButton* m_reset;
    // True while Show sets the boxes; Store returns at once then.
    bool m_bShowing = false;
};
