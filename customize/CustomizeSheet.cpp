/*
 * Builds the five pages on one shared host, so each page edits the same customization. The pages
 * do not know each other: the sheet connects the signals by which a change on one page refreshes a
 * list on another.
 */
#include "customize/CustomizeSheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "customize/CreateToolbarsPage.h"
#include "customize/EditToolbarsPage.h"
#include "customize/KeyboardPage.h"
#include "customize/PresentationPage.h"
#include "customize/ToolsPage.h"

CCustomizeSheet::CCustomizeSheet(CCustomizeHost& host, int activePage, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Customize"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setAccessibleName(QStringLiteral("Customize"));
    m_createToolbars = new CCreateToolbarsPage(host, m_tabs);
    m_editToolbars = new CEditToolbarsPage(host, m_tabs);
    m_keyboard = new CKeyboardPage(host, m_tabs);
    m_tools = new CToolsPage(host, m_tabs);
    m_presentation = new CPresentationPage(host, m_tabs);
    // The tabs must be added in the order of the Page enum, because page numbers are used directly
    // as tab indices.
    m_tabs->addTab(m_createToolbars, QStringLiteral("Create Toolbars"));
    m_tabs->addTab(m_editToolbars, QStringLiteral("Edit Toolbars"));
    m_tabs->addTab(m_keyboard, QStringLiteral("Keyboard Shortcuts"));
    m_tabs->addTab(m_tools, QStringLiteral("Tools"));
    m_tabs->addTab(m_presentation, QStringLiteral("Presentation Options"));
    // PageCount is 5, so -1 or 5 opens the Tools page instead.
    m_tabs->setCurrentIndex(activePage >= 0 && activePage < PageCount ? activePage : PageTools);
    layout->addWidget(m_tabs, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Close"));
    layout->addWidget(buttons);
    // The button box reports its Close button through rejected. Tying that to accept makes Close
    // end the dialog as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);

    // Toolbars made, renamed or deleted on the first page must appear in the second page's box,
    // and changed tools in the keyboard page's command list.
    connect(m_createToolbars, &CCreateToolbarsPage::toolbarsChanged, m_editToolbars,
            &CEditToolbarsPage::RefreshToolbars);
    connect(m_tools, &CToolsPage::toolsChanged, m_keyboard, &CKeyboardPage::RefreshCommands);
}

int CCustomizeSheet::GetActivePage() const {
    return m_tabs->currentIndex();
}
