#pragma once
// Puts the user's customisation into the main frame: the keys of the commands (and the shortcut
// texts of the menus), the buttons of the toolbars, the user tools in the Tools menus, and how menus
// and toolbars look. It is the customise sheet's host.
#include <QObject>
#include <QPointer>
#include <QString>
#include <map>

#include "customize/Customization.h"
#include "customize/CustomizeHost.h"
#include "resources/CommandIds.h"

class CMainFrame;
class QAction;
class QMenu;
class QToolBar;

class CFrameCustomizer : public QObject, public CCustomizeHost {
    Q_OBJECT
public:
    explicit CFrameCustomizer(CMainFrame& frame);
    ~CFrameCustomizer() override;

    // Reads the stored customisation and applies all of it; says once what could not be read.
    void LoadAndApply();
    // Writes the customisation; says so when it could not.
    bool Save();
    // A menu set the frame has just built gets the tools and the keys.
    void OnMenusBuilt(const QList<QMenu*>& menus);
    // The toolbar of the user's with this name; null when there is none.
    QToolBar* FindUserToolbar(const QString& name) const;

    CCustomization& GetCustomization() override { return m_customization; }
    void ApplyChange(Change change) override;
    bool IsToolbarVisible(int index) const override;
    void SetToolbarVisible(int index, bool visible) override;
    bool GetLargeIcons() const override;
    void SetLargeIcons(bool large) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyShortcuts();
    void ApplyToolbars();
    void ApplyPresentation();
    void FillToolsMenus(const QList<QMenu*>& menus);
    void ShowShortcutTexts(const QList<QMenu*>& menus);
    void FillToolbar(QToolBar* bar, const std::vector<res::UINT>& buttons);
    QToolBar* ToolbarAt(int index) const;
    QAction* CreateButton(res::UINT id, QToolBar* bar);
    QString ScreenTip(res::UINT id) const;
    void ShowScreenTips();
    int IconSize() const;

    CMainFrame& m_frame;
    CCustomization m_customization;
    // The frame's find box stays alive while it is not on the toolbar.
    QPointer<QAction> m_findBoxAction;
    std::map<QString, QPointer<QToolBar>> m_userToolbars;
};
