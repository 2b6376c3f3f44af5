/*
 * Fills a list with the menu names and keeps the chosen row in m_nSelection, apart from the list's
 * own selection. SetSelection stores a preset, showEvent turns it into a selected row, and from
 * then on OnSelChange and OnDblClk write the user's choice back for GetSelection.
 */
#include "options/ViewAsDlg.h"

#include "common/NamedControl.h"
#include "text/lexer/LexerDefinitionList.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Goes by the selected items and not the current row, because a row can be current without being
// selected. An empty selection gives -1.
int CurrentSelection(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

}  // namespace

CViewAsManagerDialog::CViewAsManagerDialog(const CLexerDefinitionList& definitions, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("View As ..."));
    setWindowIcon(QIcon(QStringLiteral(":/icons/scrivora.svg")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Select View As Parser"));
    layout->addWidget(prompt);

    m_wndList = new QListWidget;
    m_wndList->setObjectName(QLatin1String(kListName));
    // Row numbers double as definition indices, so the list has to keep the order in which the
    // names are added.
    m_wndList->setSortingEnabled(false);
    m_wndList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int count = static_cast<int>(definitions.GetCount());
    for (int i = 0; i < count; ++i) m_wndList->addItem(definitions.GetDefinition(i).GetMenuName());
    layout->addWidget(m_wndList);
    common::NameAfterLabel(*prompt, *m_wndList);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_wndOK = buttons->button(QDialogButtonBox::Ok);
    m_wndOK->setText(QStringLiteral("OK"));
    m_wndOK->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_wndList, &QListWidget::itemSelectionChanged, this, &CViewAsManagerDialog::OnSelChange);
    connect(m_wndList, &QListWidget::itemDoubleClicked, this, &CViewAsManagerDialog::OnDblClk);
}

void CViewAsManagerDialog::SetSelection(int index) {
    m_nSelection = index;
}

// The preset is shown when the dialog opens; one outside the list leaves nothing selected.
void CViewAsManagerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Setting up the rows is not a choice by the user, so the selection signals are kept from
    // OnSelChange.
    const QSignalBlocker blocker(m_wndList);
    m_wndList->clearSelection();
    if (m_nSelection < 0 || m_nSelection >= m_wndList->count()) {
        m_wndList->setCurrentRow(-1);
        return;
    }
    m_wndList->setCurrentRow(m_nSelection);
    // A preset further down than the visible rows is brought into view.
    m_wndList->scrollToItem(m_wndList->currentItem());
}

// A list box of one selection is never left empty by the user; one that Qt lets the user clear
// keeps the last choice, so OK never hands back a position outside the list.
void CViewAsManagerDialog::OnSelChange() {
    const int current = CurrentSelection(*m_wndList);
    if (current != -1) m_nSelection = current;
    m_wndOK->setEnabled(true);
}

void CViewAsManagerDialog::OnDblClk() {
    // Unlike OnSelChange this stores -1 as well; the dialog then stays open, since there is no row
    // to return.
    m_nSelection = CurrentSelection(*m_wndList);
    if (m_nSelection != -1) accept();
}
