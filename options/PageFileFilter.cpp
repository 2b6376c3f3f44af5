/*
 * Keeps a table in step with the filter section of the machine registry root. OnInitDialog sets up
 * the table and FillList loads it; from then on OnAdd and OnDelete change the registry first and
 * touch the table only when that call succeeds, so a failed call leaves the rows as they were. The
 * pattern text is the value name, which makes it the key OnDelete uses to find the stored entry
 * for a row.
 */
#include "options/PageFileFilter.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "common/FileFilters.h"
#include "common/Registry.h"
#include "options/OptionsHost.h"
#include "options/PageControls.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"

namespace {

const QString kSection = QStringLiteral("FileFilter");
constexpr int kLabelWidth = 100;
constexpr int kExtensionWidth = 200;
constexpr int kRowPadding = 4;

// Each method that needs the registry makes its own manager here, so the page holds no registry
// object between clicks.
common::CRegistryManager MachineKey() {
    return common::CRegistryManager(common::RegistryRoot::LocalMachine);
}

QPushButton* Button(const QString& text, int id) {
    auto* button = new QPushButton(text);
    options::SetControlId(*button, id);
    // Qt turns auto-default on for push buttons inside a QDialog, which would let this one take
    // the Enter key from the dialog's own default button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CPageFileFilter::CPageFileFilter(COptionsHost& host)
    : CPropertyPage(QStringLiteral("File Dialog Filters"), kDialogId), m_host(host) {
    m_wndLabel = new QLineEdit;
    options::SetControlId(*m_wndLabel, 3008);
    m_wndExtensions = new QLineEdit;
    options::SetControlId(*m_wndExtensions, 3009);
    m_wndList = new QTableWidget(0, 2);
    options::SetControlId(*m_wndList, 3004);
    QPushButton* add = Button(QStringLiteral("&Add"), 3005);
    QPushButton* remove = Button(QStringLiteral("&Delete"), 3006);
    QPushButton* test = Button(QStringLiteral("&Test"), 3007);

    // The widgets made above have no parent yet. Adding them to this layout makes the page their
    // parent, so Qt deletes them with it.
    auto* grid = new QGridLayout(this);
    grid->addWidget(options::BuddyLabel(QStringLiteral("Existing File Filters:"), m_wndList), 0, 0, 1, 3);
    grid->addWidget(m_wndList, 1, 0, 1, 3);
    grid->addWidget(options::BuddyLabel(QStringLiteral("Label:"), m_wndLabel), 2, 0);
    grid->addWidget(options::BuddyLabel(QStringLiteral("Extensions: (E.g. *.txt)"), m_wndExtensions), 2, 1);
    grid->addWidget(m_wndLabel, 3, 0);
    grid->addWidget(m_wndExtensions, 3, 1);
    grid->addWidget(add, 3, 2);
    grid->addWidget(remove, 4, 2);
    grid->addWidget(test, 5, 2);
    grid->setRowStretch(6, 1);
    options::SetTabOrder({m_wndLabel, m_wndExtensions, m_wndList, add, remove, test});

    connect(add, &QPushButton::clicked, this, &CPageFileFilter::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CPageFileFilter::OnDelete);
    connect(test, &QPushButton::clicked, this, &CPageFileFilter::OnTest);
}

void CPageFileFilter::OnInitDialog() {
    m_wndList->setHorizontalHeaderLabels({QStringLiteral("Label"), QStringLiteral("Extension")});
    m_wndList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_wndList->setColumnWidth(ColumnLabel, kLabelWidth);
    m_wndList->setColumnWidth(ColumnExtension, kExtensionWidth);
    m_wndList->horizontalHeader()->setStretchLastSection(true);
    m_wndList->verticalHeader()->hide();
    m_wndList->setShowGrid(true);
    m_wndList->setWordWrap(false);
    // Row height follows the font: with a font height of 16 and the padding of 4, rows are 20
    // pixels high.
    m_wndList->verticalHeader()->setDefaultSectionSize(m_wndList->fontMetrics().height() + kRowPadding);
    m_wndList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_wndList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells cannot be edited in place. Such an edit would not reach the registry, and a changed
    // pattern would no longer name the value that OnDelete has to remove.
    m_wndList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons instead of walking its cells.
    m_wndList->setTabKeyNavigation(false);
    FillList();
}

// Each filter goes in at the top, so the list shows the section's order reversed.
void CPageFileFilter::FillList() {
    const common::CRegistryManager reg = MachineKey();
    for (const QString& extensions : reg.EnumValues(kSection)) {
        const QString label = reg.GetProfileString(kSection, extensions);
        // A value without label text gets no row but stays in the section.
        if (!label.isEmpty()) InsertRow(label, extensions);
    }
}

void CPageFileFilter::InsertRow(const QString& label, const QString& extensions) {
    // Existing rows move down by one, and both cells then go into the new row 0. The table takes
    // ownership of the items.
    m_wndList->insertRow(0);
    m_wndList->setItem(0, ColumnLabel, new QTableWidgetItem(label));
    m_wndList->setItem(0, ColumnExtension, new QTableWidgetItem(extensions));
}

void CPageFileFilter::OnAdd() {
    const QString label = m_wndLabel->text();
    const QString extensions = m_wndExtensions->text();
    // With either field empty the click does nothing and shows no message. The text is not
    // trimmed, so a lone space counts as input.
    if (label.isEmpty() || extensions.isEmpty()) return;
    const common::CRegistryManager reg = MachineKey();
    // On failure the table gets no row and both fields keep their text, so the user can try again.
    if (!reg.WriteProfileString(kSection, extensions, label)) {
        platform::MessageBox(res::LoadString(res::IDS_EXTENSION_SAVE_FAILED).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    reg.Sync();
    InsertRow(label, extensions);
    m_wndLabel->clear();
    m_wndExtensions->clear();
    m_wndLabel->setFocus();
}

void CPageFileFilter::OnDelete() {
    if (m_wndList->selectionModel()->selectedRows().isEmpty()) {
        platform::MessageBox(res::LoadString(res::IDS_SELECT_FILTERS_TO_DELETE).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    const common::CRegistryManager reg = MachineKey();
    // A removal shifts later rows up, so the scan starts again at row 0. With rows 0 to 3 and rows
    // 1 and 3 selected, row 1 goes first; the old row 3 is then row 2 and goes next, and a last
    // scan of the two remaining rows finds nothing. A selected row whose value cannot be deleted
    // is stepped over, so the loop still ends.
    int row = 0;
    while (row < m_wndList->rowCount()) {
        const bool selected = m_wndList->selectionModel()->isRowSelected(row, {});
        // The value name is read from the item before removeRow destroys that item.
        if (selected && reg.DeleteValue(kSection, m_wndList->item(row, ColumnExtension)->text())) {
            m_wndList->removeRow(row);
            row = 0;
        } else {
            ++row;
        }
    }
    reg.Sync();
}

void CPageFileFilter::OnTest() {
    // The dialog is on the stack with the page as its parent; its destruction at the end of the
    // method also takes it off the page's list of children. The files picked in it are not used.
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(common::BuildQtFileDialogFilters());
    m_host.RunDialog(dialog);
}
