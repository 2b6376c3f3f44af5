/*
 * Shows the presentation options as check boxes that take effect at once. A toggle runs Store,
 * which copies all the boxes to the host and announces the change; Show goes the other way and
 * fills the boxes from the host. Large icons are kept by the host itself, not among the
 * presentation options, so they are read and set separately.
 */
#include "customize/PresentationPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "customize/Customization.h"
#include "customize/PageSupport.h"

CPresentationPage::CPresentationPage(CCustomizeHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    auto* layout = new QVBoxLayout(this);
    m_menuIcons = new QCheckBox(QStringLiteral("Show icons in menus"), this);
    m_largeIcons = new QCheckBox(QStringLiteral("Large icons"), this);
    m_screenTips = new QCheckBox(QStringLiteral("Show ScreenTips on toolbars"), this);
    m_shortcuts = new QCheckBox(QStringLiteral("Show shortcut keys in ScreenTips"), this);
    for (QCheckBox* check : {m_menuIcons, m_largeIcons, m_screenTips, m_shortcuts}) {
        layout->addWidget(check);
        connect(check, &QCheckBox::toggled, this, &CPresentationPage::Store);
    }
    auto* buttons = new QHBoxLayout;
    m_reset = customize::MakeButton(QStringLiteral("Reset"), this);
    buttons->addWidget(m_reset);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    connect(m_reset, &QPushButton::clicked, this, &CPresentationPage::OnReset);
    Show();
}

void CPresentationPage::Show() {
    const CPresentationOptions& options = m_host.GetCustomization().Presentation();
    // setChecked emits toggled when the state changes. Without the flag, Store would run after the
    // first box and write the not yet updated boxes over the options still being read here.
    m_bShowing = true;
    m_menuIcons->setChecked(options.GetMenuIcons());
    m_largeIcons->setChecked(m_host.GetLargeIcons());
    m_screenTips->setChecked(options.GetScreenTips());
    m_shortcuts->setChecked(options.GetShortcutsInScreenTips());
    m_shortcuts->setEnabled(options.GetScreenTips());
    m_bShowing = false;
}

void CPresentationPage::Store() {
    if (m_bShowing) return;
    CPresentationOptions& options = m_host.GetCustomization().Presentation();
    options.SetMenuIcons(m_menuIcons->isChecked());
    options.SetScreenTips(m_screenTips->isChecked());
    options.SetShortcutsInScreenTips(m_shortcuts->isChecked());
    // Shortcut keys appear inside ScreenTips, so the box is disabled without them; its tick is
    // kept for when they return.
    m_shortcuts->setEnabled(options.GetScreenTips());
    // The host is called only for a real change, since Store also runs when another box was
    // toggled.
    if (m_host.GetLargeIcons() != m_largeIcons->isChecked()) m_host.SetLargeIcons(m_largeIcons->isChecked());
    m_host.ApplyChange(CCustomizeHost::Change::Presentation);
}

// The shipped options; the shipped toolbar has large icons.
void CPresentationPage::OnReset() {
    m_host.GetCustomization().Presentation().Reset();
    m_host.SetLargeIcons(true);
    m_host.ApplyChange(CCustomizeHost::Change::Presentation);
    // Runs last to show the values just restored; its flag keeps Store from applying them a second
    // time.
    Show();
}
