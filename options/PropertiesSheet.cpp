/*
 * Builds the tabbed sheet and passes control between its buttons and its pages. A page fills its
 * controls through EnsureInitialised when its tab first comes up, and reports edits by its
 * modified signal, which refreshes the Apply button. OK and Apply share ApplyShownPages; OK closes
 * the sheet only if that succeeds.
 */
#include "options/PropertiesSheet.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "options/PageFileFilter.h"
#include "options/PageGeneral.h"
#include "options/PageGeneralMore.h"
#include "options/PageSyntaxColour.h"
#include "options/PageVersion.h"

CPropertiesSheet::CPropertiesSheet(const QString& caption, QWidget* parent, int selectPage,
                                   COptionsHost& host)
    : QDialog(parent),
      m_pageGeneral(new CPageGeneral(host)),
      m_pageGeneralMore(new CPageGeneralMore(host)),
      m_pageFileFilter(new CPageFileFilter(host)),
      m_pageSyntaxColour(new CPageSyntaxColour(host)),
      m_pageVersion(new CPageVersion(host)) {
    setWindowTitle(caption);
    setObjectName(QStringLiteral("DocumentProperties"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/scrivora.svg")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_wndTabs = new QTabWidget;
    m_wndTabs->setObjectName(QLatin1String(kTabsName));
    // Every tab stays in sight: the sheet is as wide as its five captions.
    m_wndTabs->setUsesScrollButtons(false);
    // Tab order, which differs from the order of construction; selectPage and GetPage count in it,
    // so 3 is m_pageVersion.
    m_pages = {m_pageGeneral, m_pageFileFilter, m_pageSyntaxColour, m_pageVersion, m_pageGeneralMore};
    for (CPropertyPage* page : m_pages) {
        m_wndTabs->addTab(page, page->GetCaption());
        connect(page, &CPropertyPage::modified, this, &CPropertiesSheet::UpdateApplyButton);
    }

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    m_wndApply = buttons->button(QDialogButtonBox::Apply);
    m_wndApply->setText(QStringLiteral("&Apply"));
    m_wndApply->setEnabled(false);
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &CPropertiesSheet::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_wndApply, &QPushButton::clicked, this, &CPropertiesSheet::OnApplyNow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_wndTabs);
    layout->addWidget(buttons);

    // An index outside 0 to 4, such as -1, opens the first tab.
    m_wndTabs->setCurrentIndex(selectPage >= 0 && selectPage < m_pages.size() ? selectPage : 0);
    // The first tab became current while the tabs were being added, so selecting index 0 emits no
    // signal. The opening page is therefore initialised by hand, and the connection below serves
    // later changes.
    OnPageShown(m_wndTabs->currentIndex());
    connect(m_wndTabs, &QTabWidget::currentChanged, this, &CPropertiesSheet::OnPageShown);
}

CPropertiesSheet::~CPropertiesSheet() = default;

void CPropertiesSheet::OnPageShown(int index) {
    if (CPropertyPage* page = GetPage(index)) page->EnsureInitialised();
}

bool CPropertiesSheet::ApplyShownPages() {
    for (CPropertyPage* page : m_pages) {
        // A page not yet shown has not filled its controls, so committing it could store their
        // blank state.
        if (!page->IsInitialised()) continue;
        // The first refusal ends the run: pages before it stay applied, later ones are not asked,
        // and the refusing page comes to the front.
        if (!page->OnApply()) {
            m_wndTabs->setCurrentWidget(page);
            return false;
        }
        page->ClearModified();
    }
    // ClearModified emits nothing, so the button is refreshed here.
    UpdateApplyButton();
    return true;
}

void CPropertiesSheet::OnOK() {
    if (ApplyShownPages()) accept();
}

void CPropertiesSheet::OnApplyNow() {
    ApplyShownPages();
}

void CPropertiesSheet::UpdateApplyButton() {
    const bool any =
        std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* p) { return p->IsModified(); });
    m_wndApply->setEnabled(any);
}
