/*
 * Shows the user tools as a list beside fields for the chosen one, and edits the host's
 * CUserToolList directly. A button that changes the list changes the tools first; FillList then
 * rebuilds the rows, ShowTool refills the fields, and Changed tells the host and the page's
 * listeners. Typing goes the other way, from a field's signal through StoreTool into the tool at
 * the current row. Row numbers are used as tool indexes, so the two must stay equal, and
 * m_bShowing keeps the filling of the fields from being taken for typing.
 */
#include "customize/ToolsPage.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "customize/Customization.h"
#include "customize/PageSupport.h"

using customize::AddLabelled;
using customize::MakeButton;

namespace {

const QString kNewToolTitle = QStringLiteral("New Tool");

// Characters, so a field never takes much more than its bytes; the stored form cuts the rest.
void LimitTo(QLineEdit* edit, qsizetype fieldSize) {
    // One less than the stored size, for the terminator: the title's 128 bytes allow 127
    // characters. Typed as 127 two-byte letters such as "é" that makes 254 bytes, of which the
    // first 63 letters are stored.
    edit->setMaxLength(static_cast<int>(fieldSize - 1));
}

}  // namespace

CToolsPage::CToolsPage(CCustomizeHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = new QListWidget(this);
    AddLabelled(*left, QStringLiteral("Menu contents:"), m_list);
    auto* listButtons = new QHBoxLayout;
    m_new = MakeButton(QStringLiteral("New"), this);
    m_delete = MakeButton(QStringLiteral("Delete"), this);
    m_up = MakeButton(QStringLiteral("Move Up"), this);
    m_down = MakeButton(QStringLiteral("Move Down"), this);
    m_reset = MakeButton(QStringLiteral("Reset"), this);
    for (QPushButton* button : {m_new, m_delete, m_up, m_down, m_reset}) listButtons->addWidget(button);
    left->addLayout(listButtons);
    layout->addLayout(left, 1);
    // CreateFields also makes the edits, m_browse and m_output, which are null until then, so it
    // has to come before the connections.
    layout->addWidget(CreateFields(), 1);

    connect(m_list, &QListWidget::currentRowChanged, this, &CToolsPage::ShowTool);
    connect(m_new, &QPushButton::clicked, this, &CToolsPage::OnNew);
    connect(m_delete, &QPushButton::clicked, this, &CToolsPage::OnDelete);
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(m_reset, &QPushButton::clicked, this, &CToolsPage::OnReset);
    connect(m_browse, &QToolButton::clicked, this, &CToolsPage::OnBrowse);
    for (QLineEdit* edit : {m_title, m_command, m_arguments, m_folder})
        connect(edit, &QLineEdit::textChanged, this, &CToolsPage::StoreTool);
    connect(m_output, &QComboBox::currentIndexChanged, this, &CToolsPage::StoreTool);
    FillList(0);
}

QWidget* CToolsPage::CreateFields() {
    // One parent for all the fields, so that ShowTool can turn them on or off with a single call.
    m_fields = new QWidget(this);
    auto* fields = new QVBoxLayout(m_fields);
    fields->setContentsMargins({});
    m_title = new QLineEdit(m_fields);
    LimitTo(m_title, usertool::kTitleSize);
    AddLabelled(*fields, QStringLiteral("Menu text:"), m_title);
    auto* commandRow = new QWidget(m_fields);
    auto* commandLayout = new QHBoxLayout(commandRow);
    commandLayout->setContentsMargins({});
    m_command = new QLineEdit(commandRow);
    LimitTo(m_command, usertool::kCommandSize);
    m_browse = new QToolButton(commandRow);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setAccessibleName(QStringLiteral("Browse for the command"));
    commandLayout->addWidget(m_command, 1);
    commandLayout->addWidget(m_browse);
    AddLabelled(*fields, QStringLiteral("Command:"), commandRow);
    // AddLabelled was given the row, not the edit inside it, so the edit gets its accessible name
    // here.
    m_command->setAccessibleName(QStringLiteral("Command"));
    m_arguments = new QLineEdit(m_fields);
    LimitTo(m_arguments, usertool::kArgumentsSize);
    AddLabelled(*fields, QStringLiteral("Arguments:"), m_arguments);
    m_folder = new QLineEdit(m_fields);
    LimitTo(m_folder, usertool::kFolderSize);
    AddLabelled(*fields, QStringLiteral("Initial directory:"), m_folder);
    m_output = new QComboBox(m_fields);
    // The position in the combo box is the stored mode, so the names must stay in mode order.
    for (const QString& name : usertool::OutputModeNames()) m_output->addItem(name);
    AddLabelled(*fields, QStringLiteral("Output:"), m_output);
    fields->addStretch();
    return m_fields;
}

// Chooses the row select, or the last one when select lies past it; with no tools that gives -1,
// no row.
void CToolsPage::FillList(int select) {
    // With the signal blocked, ShowTool runs once, below, on the finished list, even when the
    // chosen row number is the same as before.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const UserTool& tool : m_host.GetCustomization().Tools().GetTools()) m_list->addItem(tool.strTitle);
    m_list->setCurrentRow(std::min(select, m_list->count() - 1));
    ShowTool();
}

void CToolsPage::ShowTool() {
    const CUserToolList& tools = m_host.GetCustomization().Tools();
    const int row = m_list->currentRow();
    m_delete->setEnabled(row >= 0);
    // With three tools, row 0 can only go down and row 2 only up; with no row (-1) both buttons
    // are off.
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_list->count());
    m_reset->setEnabled(m_list->count() > 0);
    m_fields->setEnabled(row >= 0);
    // No tool chosen: empty fields; a mode the page does not know shows as none chosen.
    const UserTool tool = row >= 0 ? tools.GetTool(row) : UserTool{0, {}, {}, {}, {}, -1};
    // The setters below fire the signals wired to StoreTool. Without the flag, the first setText
    // would store the new title together with the previous tool's command, arguments and folder.
    m_bShowing = true;
    m_title->setText(tool.strTitle);
    m_command->setText(tool.strCommand);
    m_arguments->setText(tool.strArguments);
    m_folder->setText(tool.strInitialFolder);
    const bool known = tool.nOutputMode >= 0 && tool.nOutputMode < m_output->count();
    m_output->setCurrentIndex(known ? tool.nOutputMode : -1);
    m_bShowing = false;
}

void CToolsPage::StoreTool() {
    const int row = m_list->currentRow();
    if (m_bShowing || row < 0) return;
    CUserToolList& tools = m_host.GetCustomization().Tools();
    UserTool tool = tools.GetTool(row);
    tool.strTitle = m_title->text();
    tool.strCommand = m_command->text();
    tool.strArguments = m_arguments->text();
    tool.strInitialFolder = m_folder->text();
    // No choice means a mode the page does not know: a stored 7 stays 7 while other fields are
    // edited, until the user picks a mode.
    if (m_output->currentIndex() >= 0) tool.nOutputMode = m_output->currentIndex();
    tools.SetTool(row, tool);
    // Only the row's text is changed; FillList would set the title edit again while the user is
    // typing in it.
    m_list->item(row)->setText(tool.strTitle);
    Changed();
}

void CToolsPage::OnNew() {
    const int index = m_host.GetCustomization().Tools().AddTool(kNewToolTitle);
    // -1 means that all 251 command ids are in use.
    if (index < 0) {
        customize::Refuse(
            QStringLiteral("No more than %1 tools can be defined.").arg(CUserToolList::kCapacity));
        return;
    }
    FillList(index);
    Changed();
    m_title->setFocus();
    // Selected, so that the first key typed replaces the default title.
    m_title->selectAll();
}

void CToolsPage::OnDelete() {
    const int row = m_list->currentRow();
    if (row < 0) return;
    // A tool made later with the same command id must not find this one's keys.
    CCustomization& customization = m_host.GetCustomization();
    // The id has to be read before RemoveTool, after which this index belongs to the next tool or
    // to none.
    customization.Shortcuts().RemoveAllKeys(customization.Tools().GetTool(row).nCommandId);
    m_host.ApplyChange(CCustomizeHost::Change::Shortcuts);
    customization.Tools().RemoveTool(row);
    // After row 3 is deleted row 2 is chosen; after row 0, the new row 0, or none when the list is
    // empty.
    FillList(std::max(0, row - 1));
    Changed();
}

// The program ships no tools: Reset leaves none, with none of their keys.
void CToolsPage::OnReset() {
    if (!customize::Confirm(QStringLiteral("Delete every user tool?"))) return;
    CCustomization& customization = m_host.GetCustomization();
    // The keys go first, because SetTools({}) discards the ids by which they are found.
    for (const UserTool& tool : customization.Tools().GetTools())
        customization.Shortcuts().RemoveAllKeys(tool.nCommandId);
    m_host.ApplyChange(CCustomizeHost::Change::Shortcuts);
    // This also drops the tools stored past the menu's capacity.
    customization.Tools().SetTools({});
    FillList(0);
    Changed();
}

void CToolsPage::OnMove(int step) {
    const int row = m_list->currentRow();
    // MoveTool refuses row -1 and a step past either end; nothing has changed then, so nothing is
    // announced.
    if (!m_host.GetCustomization().Tools().MoveTool(row, step)) return;
    // The selection follows the moved tool, so repeated clicks carry it further.
    FillList(row + step);
    Changed();
}

void CToolsPage::OnBrowse() {
    QFileDialog dialog(this, QStringLiteral("Command"), m_command->text());
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // m_bShowing is off here, so the new text reaches StoreTool through textChanged, just as
    // typing does.
    m_command->setText(dialog.selectedFiles().constFirst());
}

// Runs after each change to the tool list, including every edit of a field, so both receivers find
// the new state.
void CToolsPage::Changed() {
    m_host.ApplyChange(CCustomizeHost::Change::UserTools);
    emit toolsChanged();
}
