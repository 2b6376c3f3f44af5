/*
 * Lists the toolbars with a check box for visibility and edits the set through the host's
 * customization. A list row is the toolbar's index in the layout, and row 0 is the shipped
 * toolbar. New, Rename, Delete and Reset change the layout first, have the host apply it, then
 * call Changed to rebuild the list and tell other pages. m_bRefreshing separates the page's own
 * list updates from the user's.
 */
#include "customize/CreateToolbarsPage.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "customize/Customization.h"
#include "customize/PageSupport.h"

using customize::AddLabelled;
using customize::MakeButton;

namespace {
// Shown when the layout refuses a name, for a new toolbar as well as for a renamed one.
const QString kNameTaken = QStringLiteral("A toolbar needs a name that no other toolbar has.");
}

CCreateToolbarsPage::CCreateToolbarsPage(CCustomizeHost& host, QWidget* parent)
    : QWidget(parent), m_host(host) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = new QListWidget(this);
    AddLabelled(*left, QStringLiteral("Toolbars:"), m_list);
    m_name = new QLineEdit(this);
    AddLabelled(*left, QStringLiteral("Toolbar name:"), m_name);
    layout->addLayout(left, 1);
    auto* buttons = new QVBoxLayout;
    m_new = MakeButton(QStringLiteral("New"), this);
    m_rename = MakeButton(QStringLiteral("Rename"), this);
    m_delete = MakeButton(QStringLiteral("Delete"), this);
    m_reset = MakeButton(QStringLiteral("Reset"), this);
    for (QPushButton* button : {m_new, m_rename, m_delete, m_reset}) buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_new, &QPushButton::clicked, this, &CCreateToolbarsPage::OnNew);
    connect(m_rename, &QPushButton::clicked, this, &CCreateToolbarsPage::OnRename);
    connect(m_delete, &QPushButton::clicked, this, &CCreateToolbarsPage::OnDelete);
    connect(m_reset, &QPushButton::clicked, this, &CCreateToolbarsPage::OnReset);
    connect(m_list, &QListWidget::currentRowChanged, this, &CCreateToolbarsPage::OnSelectionChanged);
    // itemChanged also fires when Refresh sets flags and check states. Without the test, filling
    // the list would send visibility changes back to the host.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_bRefreshing) m_host.SetToolbarVisible(m_list->row(item), item->checkState() == Qt::Checked);
    });
    Refresh();
}

void CCreateToolbarsPage::Refresh() {
    m_bRefreshing = true;
    // Read before clear(), which drops the current row.
    const int row = m_list->currentRow();
    m_list->clear();
    const CToolbarLayout& layout = m_host.GetCustomization().Toolbars();
    for (int i = 0; i < layout.GetCount(); ++i) {
        auto* item = new QListWidgetItem(layout.GetToolbar(i).strName, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_host.IsToolbarVisible(i) ? Qt::Checked : Qt::Unchecked);
    }
    // Keeps the row within the list: with 3 toolbars, -1 becomes 0 and 4 becomes 2. An empty list
    // gives -1, meaning no selection.
    m_list->setCurrentRow(std::min(std::max(row, 0), m_list->count() - 1));
    m_bRefreshing = false;
    // Called once the flag is down, so that the name box takes the selected toolbar's name.
    OnSelectionChanged();
}

void CCreateToolbarsPage::OnSelectionChanged() {
    const int row = m_list->currentRow();
    // Row 0 cannot be renamed or deleted, and -1 means that nothing is selected.
    const bool own = row > 0;
    m_rename->setEnabled(own);
    m_delete->setEnabled(own);
    // More than one row means there is at least one toolbar of the user's to remove.
    m_reset->setEnabled(m_list->count() > 1);
    if (!m_bRefreshing && row >= 0) m_name->setText(m_list->item(row)->text());
}

void CCreateToolbarsPage::OnNew() {
    // A negative index means the name was refused and nothing was added.
    const int index = m_host.GetCustomization().Toolbars().AddToolbar(m_name->text());
    if (index < 0) {
        customize::Refuse(kNameTaken);
        return;
    }
    // The host applies the new layout before it is asked to show a toolbar by its new index.
    m_host.ApplyChange(CCustomizeHost::Change::Toolbars);
    m_host.SetToolbarVisible(index, true);
    Changed(index);
}

void CCreateToolbarsPage::OnRename() {
    const int row = m_list->currentRow();
    if (!m_host.GetCustomization().Toolbars().RenameToolbar(row, m_name->text())) {
        customize::Refuse(kNameTaken);
        return;
    }
    m_host.ApplyChange(CCustomizeHost::Change::Toolbars);
    Changed(row);
}

void CCreateToolbarsPage::OnDelete() {
    const int row = m_list->currentRow();
    CToolbarLayout& layout = m_host.GetCustomization().Toolbars();
    // The row test comes first, so neither the shipped toolbar nor an empty selection reaches the
    // question or GetToolbar.
    if (row <= 0 ||
        !customize::Confirm(QStringLiteral("Delete the toolbar \"%1\"?").arg(layout.GetToolbar(row).strName)))
        return;
    layout.RemoveToolbar(row);
    m_host.ApplyChange(CCustomizeHost::Change::Toolbars);
    // The toolbar above is selected next. The row is at least 1 here, so this is never negative.
    Changed(row - 1);
}

void CCreateToolbarsPage::OnReset() {
    if (!customize::Confirm(QStringLiteral("Delete every toolbar you made, leaving \"%1\"?")
                                .arg(CToolbarLayout::StandardName())))
        return;
    m_host.GetCustomization().Toolbars().RemoveUserToolbars();
    m_host.ApplyChange(CCustomizeHost::Change::Toolbars);
    // The remaining toolbar is shown even if the user had hidden it.
    m_host.SetToolbarVisible(0, true);
    Changed(0);
}

void CCreateToolbarsPage::Changed(int select) {
    // With no selection Refresh falls back to row 0 and fills the name box from it. Selecting
    // another row then signals OnSelectionChanged, which replaces the name.
    m_list->setCurrentRow(-1);
    Refresh();
    m_list->setCurrentRow(select);
    emit toolbarsChanged();
}
