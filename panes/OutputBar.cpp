/*
 * Puts the tool output and the find results on two tabs and brings the right one forward when
 * either gets new content. RunTool hands the command to the output view, which runs the process
 * itself; its end comes back as toolFinished.
 */
#include "panes/OutputBar.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "panes/FindInFilesResults.h"
#include "panes/ProcessOutputView.h"

COutputBar::COutputBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kTabInset, kTabInset, kTabInset, kTabInset);
    m_wndTabCtrl = new QTabWidget(this);
    m_wndTabCtrl->setObjectName(QStringLiteral("tabControl"));
    m_wndTabCtrl->setTabPosition(QTabWidget::South);
    m_wndTabCtrl->setDocumentMode(true);
    m_wndTabCtrl->setUsesScrollButtons(true);
    layout->addWidget(m_wndTabCtrl);

    m_wndToolOutput = new CProcessOutputView(m_wndTabCtrl);
    m_wndToolOutput->setObjectName(QStringLiteral("toolOutput"));
    m_wndFindResults = new CFindInFilesResults(m_wndTabCtrl);
    m_wndFindResults->setObjectName(QStringLiteral("findResults"));
    // The indexes come from the tab control and are used for every later selection, so the numbers
    // 0 and 1 appear nowhere else.
    m_nToolTab = m_wndTabCtrl->insertTab(0, m_wndToolOutput, QStringLiteral("Tool Results"));
    m_nFindTab = m_wndTabCtrl->insertTab(1, m_wndFindResults, QStringLiteral("Find Results"));
    m_wndTabCtrl->setCurrentIndex(m_nToolTab);
    connect(m_wndToolOutput, &CProcessOutputView::processFinished, this, &COutputBar::toolFinished);
}

bool COutputBar::RunTool(const ToolCommand& command) {
    m_wndTabCtrl->setCurrentIndex(m_nToolTab);
    // The previous run ends before the view is emptied, so none of its output lands after.
    StopTool();
    m_wndToolOutput->Clear();
    return m_wndToolOutput->Open(command);
}

void COutputBar::StopTool() {
    m_wndToolOutput->Close();
}

// Whatever the last search left is gone on return. A running tool is not stopped and keeps writing
// to its own tab.
CFindInFilesResults* COutputBar::ShowFindResults() {
    m_wndTabCtrl->setCurrentIndex(m_nFindTab);
    m_wndFindResults->clear();
    return m_wndFindResults;
}
