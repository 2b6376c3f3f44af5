/*
 * Edits the buttons of one toolbar, with a category's commands on one side and the toolbar's
 * buttons on the other. Insert, OnRemove and OnMove each copy the button list from the layout,
 * change the copy and hand it to Store, which writes it back, has the host apply it and refills
 * the list. List rows therefore match positions in the stored button vector. Command id 0 stands
 * for a separator throughout.
 */
#include "customize/EditToolbarsPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "customize/Customization.h"
#include "customize/PageSupport.h"
#include "resources/CommandTable.h"

using customize::AddLabelled;
using customize::MakeButton;

namespace {

const QString kFindBoxName = QStringLiteral("Find Box");
const QString kSeparatorName = QStringLiteral("Separator");

QString ButtonName(res::UINT id) {
    if (id == 0) return kSeparatorName;
    if (id == res::ID_FIND_COMBO) return kFindBoxName;
    return res::CommandName(id);
}

// Passing the list as parent appends the item to it. The id travels in UserRole, from where
// ItemCommand reads it back.
QListWidgetItem* CommandItem(res::UINT id, QListWidget* list) {
    auto* item = new QListWidgetItem(res::CommandIcon(id), ButtonName(id), list);
    item->setData(Qt::UserRole, id);
    return item;
}

// No item gives 0, the same value as a separator, so a caller that must tell them apart has to
// test the item itself.
res::UINT ItemCommand(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

}  // namespace

CEditToolbarsPage::CEditToolbarsPage(CCustomizeHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    auto* layout = new QVBoxLayout(this);
    m_toolbar = new QComboBox(this);
    AddLabelled(*layout, QStringLiteral("Toolbar:"), m_toolbar);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_category = new QComboBox(this);
    AddLabelled(*left, QStringLiteral("Categories:"), m_category);
    m_commands = new QListWidget(this);
    AddLabelled(*left, QStringLiteral("Commands:"), m_commands);
    lists->addLayout(left, 1);
    auto* middle = new QVBoxLayout;
    m_add = MakeButton(QStringLiteral("Add"), this);
    m_remove = MakeButton(QStringLiteral("Remove"), this);
    m_separator = MakeButton(QStringLiteral("Add Separator"), this);
    m_up = MakeButton(QStringLiteral("Move Up"), this);
    m_down = MakeButton(QStringLiteral("Move Down"), this);
    m_reset = MakeButton(QStringLiteral("Reset"), this);
    middle->addStretch();
    for (QPushButton* button : {m_add, m_remove, m_separator, m_up, m_down, m_reset})
        middle->addWidget(button);
    middle->addStretch();
    lists->addLayout(middle);
    auto* right = new QVBoxLayout;
    m_buttons = new QListWidget(this);
    AddLabelled(*right, QStringLiteral("Buttons:"), m_buttons);
    lists->addLayout(right, 1);
    layout->addLayout(lists, 1);

    // Another toolbar starts with its first button selected. The commands are refilled too, which
    // puts their selection back to the first.
    connect(m_toolbar, &QComboBox::currentIndexChanged, this, [this] {
        FillCommands();
        FillButtons(0);
    });
    connect(m_category, &QComboBox::currentIndexChanged, this, &CEditToolbarsPage::FillCommands);
    connect(m_commands, &QListWidget::currentRowChanged, this, &CEditToolbarsPage::UpdateButtons);
    connect(m_buttons, &QListWidget::currentRowChanged, this, &CEditToolbarsPage::UpdateButtons);
    connect(m_add, &QPushButton::clicked, this, [this] { Insert(ItemCommand(m_commands->currentItem())); });
    connect(m_commands, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Insert(ItemCommand(item)); });
    // A separator takes the same path as a command, including the CanHold test.
    connect(m_separator, &QPushButton::clicked, this, [this] { Insert(0); });
    connect(m_remove, &QPushButton::clicked, this, &CEditToolbarsPage::OnRemove);
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(m_reset, &QPushButton::clicked, this, &CEditToolbarsPage::OnReset);
    // The widgets and connections must exist by now: adding categories changes the combo box's
    // index, which runs FillCommands and UpdateButtons while the toolbar box is still empty. The
    // categories come first because RefreshToolbars fills the commands from the current one.
    FillCategories();
    RefreshToolbars();
}

void CEditToolbarsPage::FillCategories() {
    m_category->addItems(res::CommandCategories());
}

void CEditToolbarsPage::RefreshToolbars() {
    // The choice is kept by name, as indices shift when a toolbar is deleted. If the name is gone,
    // findText gives -1 and the first toolbar is chosen.
    const QString current = m_toolbar->currentText();
    // Without the blocker, clearing and refilling the box would refill both lists midway and lose
    // the selected button row.
    const QSignalBlocker blocker(m_toolbar);
    m_toolbar->clear();
    for (const ToolbarButtons& toolbar : m_host.GetCustomization().Toolbars().GetToolbars())
        m_toolbar->addItem(toolbar.strName);
    m_toolbar->setCurrentIndex(std::max(0, m_toolbar->findText(current)));
    FillCommands();
    // The row is read before FillButtons clears the list, so a refresh keeps the position where it
    // can.
    FillButtons(m_buttons->currentRow());
}

void CEditToolbarsPage::SelectToolbar(int index) {
    // The lists follow through currentIndexChanged, so choosing the toolbar already shown refills
    // nothing.
    m_toolbar->setCurrentIndex(index);
}

bool CEditToolbarsPage::SelectCommand(res::UINT command) {
    for (int row = 0; row < m_commands->count(); ++row) {
        // Searches the shown category only. When nothing matches, the selection stays as it was.
        if (ItemCommand(m_commands->item(row)) != command) continue;
        m_commands->setCurrentRow(row);
        return true;
    }
    return false;
}

int CEditToolbarsPage::ToolbarIndex() const {
    // An empty box has index -1, which counts as toolbar 0, so the constructor can update the
    // buttons before the toolbars are listed.
    return std::max(0, m_toolbar->currentIndex());
}

void CEditToolbarsPage::FillCommands() {
    m_commands->clear();
    const QString category = m_category->currentText();
    for (const res::CommandInfo& info : res::CommandCatalog()) {
        if (info.category == category) CommandItem(info.id, m_commands);
    }
    // The find box goes with the commands that no menu carries.
    if (category == res::CommandCategories().constLast()) CommandItem(res::ID_FIND_COMBO, m_commands);
    // In an empty list this selects nothing, and UpdateButtons then disables Add.
    m_commands->setCurrentRow(0);
    UpdateButtons();
}

void CEditToolbarsPage::FillButtons(int select) {
    m_buttons->clear();
    for (res::UINT id : m_host.GetCustomization().Toolbars().GetToolbar(ToolbarIndex()).buttons)
        CommandItem(id, m_buttons);
    // Limits the row from above: removing row 3 of 4 leaves 3 buttons, so row 2 is selected. An
    // empty toolbar gives -1, and a select of -1 stays without a selection.
    m_buttons->setCurrentRow(std::min(select, m_buttons->count() - 1));
    // Called directly, since currentRowChanged does not fire when the row stays the same.
    UpdateButtons();
}

void CEditToolbarsPage::UpdateButtons() {
    const CToolbarLayout& layout = m_host.GetCustomization().Toolbars();
    const int row = m_buttons->currentRow();
    // The item is tested first because a missing one would read as 0 and be taken for a separator.
    m_add->setEnabled(m_commands->currentItem() &&
                      layout.CanHold(ToolbarIndex(), ItemCommand(m_commands->currentItem())));
    m_remove->setEnabled(row >= 0);
    // The first button cannot go up nor the last one down: with 5 buttons, row 0 disables Move Up
    // and row 4 disables Move Down.
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_buttons->count());
    // The toolbar at index 0 is the one that ResetStandard restores.
    m_reset->setEnabled(ToolbarIndex() == 0);
}

// After the chosen button, or at the end when none is chosen.
void CEditToolbarsPage::Insert(res::UINT command) {
    const CToolbarLayout& layout = m_host.GetCustomization().Toolbars();
    // Tested again here because a double click on a command arrives without passing the Add
    // button's enabled state.
    if (!layout.CanHold(ToolbarIndex(), command)) return;
    std::vector<res::UINT> buttons = layout.GetToolbar(ToolbarIndex()).buttons;
    const int row = m_buttons->currentRow();
    // With 5 buttons and row 2 chosen, the new one goes in at 3 and the old 3 moves to 4. With
    // none chosen it goes in at 5, the end. The new button becomes the selected one, so repeated
    // adds line up in order.
    const int at = row < 0 ? static_cast<int>(buttons.size()) : row + 1;
    buttons.insert(buttons.begin() + at, command);
    Store(std::move(buttons), at);
}

void CEditToolbarsPage::OnRemove() {
    const int row = m_buttons->currentRow();
    if (row < 0) return;
    std::vector<res::UINT> buttons = m_host.GetCustomization().Toolbars().GetToolbar(ToolbarIndex()).buttons;
    buttons.erase(buttons.begin() + row);
    // The same row now holds the button that followed the removed one, or FillButtons falls back
    // to the last.
    Store(std::move(buttons), row);
}

void CEditToolbarsPage::OnMove(int step) {
    const int row = m_buttons->currentRow();
    std::vector<res::UINT> buttons = m_host.GetCustomization().Toolbars().GetToolbar(ToolbarIndex()).buttons;
    const int to = row + step;
    // Row 0 moved up gives -1, and row 4 of 5 moved down gives 5; both are refused. The row needs
    // its own test, since -1 moved down would give a valid 0.
    if (row < 0 || to < 0 || to >= static_cast<int>(buttons.size())) return;
    std::swap(buttons[static_cast<size_t>(row)], buttons[static_cast<size_t>(to)]);
    // The selection follows the moved button, so repeated clicks carry it further.
    Store(std::move(buttons), to);
}

void CEditToolbarsPage::OnReset() {
    // The index test comes first, so no question is asked for a toolbar that has no original
    // buttons.
    if (ToolbarIndex() != 0 ||
        !customize::Confirm(QStringLiteral("Give the toolbar \"%1\" its original buttons back?")
                                .arg(CToolbarLayout::StandardName())))
        return;
    m_host.GetCustomization().Toolbars().ResetStandard();
    m_host.ApplyChange(CCustomizeHost::Change::Toolbars);
    FillButtons(0);
}

void CEditToolbarsPage::Store(std::vector<res::UINT> buttons, int select) {
    // ApplyChange names just the kind of change, so the layout must hold the new buttons before
    // the host is told.
    m_host.GetCustomization().Toolbars().SetButtons(ToolbarIndex(), std::move(buttons));
    m_host.ApplyChange(CCustomizeHost::Change::Toolbars);
    // Refilled from the layout rather than from the edited copy, so the list shows what was
    // stored.
    FillButtons(select);
}
