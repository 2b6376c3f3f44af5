/*
 * Lets the user browse commands by category, see the keys of the chosen one, and assign, remove or
 * reset keys. A change runs down a chain: a new category refills the commands, a new command
 * refills its keys, and that ends by judging the typed key again for the new command. Edits go
 * straight into the host's shortcuts, are announced with ApplyChange, and are then read back into
 * the key list. m_bAsking is shared by the two handlers that ask a question, so one question
 * cannot open on top of another.
 */
#include "customize/KeyboardPage.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "customize/Customization.h"
#include "customize/PageSupport.h"
#include "resources/CommandTable.h"

using customize::AddLabelled;
using customize::MakeButton;

namespace {

// Comes after the command table's categories in the combo. FillCommands compares the combo's text
// with it to know when to list the user's tools.
const QString kUserToolsCategory = QStringLiteral("User Tools");

// Gives 0 when there is no item; the page treats 0 as "no command chosen".
res::UINT ItemCommand(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toUInt() : 0;
}

}  // namespace

// The signals are connected before the lists are filled, and the first fill already reaches the
// key list, the key edit and the Assign button, so all the widgets have to exist before
// FillCategories runs.
CKeyboardPage::CKeyboardPage(CCustomizeHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_category = new QComboBox(this);
    AddLabelled(*left, QStringLiteral("Category:"), m_category);
    m_commands = new QListWidget(this);
    AddLabelled(*left, QStringLiteral("Commands:"), m_commands);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    AddLabelled(*left, QStringLiteral("Description:"), m_description);
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    m_keys = new QListWidget(this);
    AddLabelled(*right, QStringLiteral("Current keys:"), m_keys);
    m_newKey = new QKeySequenceEdit(this);
    AddLabelled(*right, QStringLiteral("Press new shortcut key:"), m_newKey);
    m_assignedTo = new QLabel(this);
    m_assignedTo->setWordWrap(true);
    AddLabelled(*right, QStringLiteral("Currently assigned to:"), m_assignedTo);
    auto* buttons = new QHBoxLayout;
    m_assign = MakeButton(QStringLiteral("Assign"), this);
    m_remove = MakeButton(QStringLiteral("Remove"), this);
    m_reset = MakeButton(QStringLiteral("Reset"), this);
    for (QPushButton* button : {m_assign, m_remove, m_reset}) buttons->addWidget(button);
    right->addLayout(buttons);
    right->addStretch();
    layout->addLayout(right, 1);

    connect(m_category, &QComboBox::currentIndexChanged, this, &CKeyboardPage::FillCommands);
    connect(m_commands, &QListWidget::currentRowChanged, this, &CKeyboardPage::FillKeys);
    // The row is -1 when nothing is selected, for example after the list is cleared.
    connect(m_keys, &QListWidget::currentRowChanged, this,
            [this](int row) { m_remove->setEnabled(row >= 0); });
    connect(m_newKey, &QKeySequenceEdit::keySequenceChanged, this, &CKeyboardPage::OnNewKeyChanged);
    m_newKey->installEventFilter(this);
    connect(m_assign, &QPushButton::clicked, this, &CKeyboardPage::OnAssign);
    connect(m_remove, &QPushButton::clicked, this, &CKeyboardPage::OnRemove);
    connect(m_reset, &QPushButton::clicked, this, &CKeyboardPage::OnReset);
    FillCategories();
    FillCommands();
}

void CKeyboardPage::FillCategories() {
    m_category->addItems(res::CommandCategories());
    m_category->addItem(kUserToolsCategory);
}

// The chosen id is saved first because FillCommands moves the selection to the first row. If that
// command is gone, such as a deleted tool, SelectCommand runs through all the categories and
// leaves the combo on the last one, the user tools.
void CKeyboardPage::RefreshCommands() {
    const res::UINT selected = GetSelectedCommand();
    FillCommands();
    SelectCommand(selected);
}

void CKeyboardPage::FillCommands() {
    const QString category = m_category->currentText();
    // Clearing and filling would emit currentRowChanged and run FillKeys on a half-built list.
    // With the signals blocked, setCurrentRow below is silent too, so FillKeys is called once by
    // hand at the end. An empty category leaves no current item, and FillKeys then works with
    // command 0.
    const QSignalBlocker blocker(m_commands);
    m_commands->clear();
    const auto add = [this](res::UINT id, const QString& name) {
        auto* item = new QListWidgetItem(name, m_commands);
        item->setData(Qt::UserRole, id);
    };
    if (category == kUserToolsCategory) {
        for (const UserTool& tool : m_host.GetCustomization().Tools().GetTools())
            add(tool.nCommandId, tool.strTitle);
    }
    for (const res::CommandInfo& info : res::CommandCatalog()) {
        if (info.category == category) add(info.id, info.name);
    }
    m_commands->setCurrentRow(0);
    FillKeys();
}

// Searches by really switching categories: setCurrentIndex emits its signal at once, so
// FillCommands has listed the new category before the row loop starts. When the index does not
// change there is no signal, but the list already shows that category. On failure the previous
// selection is not restored.
bool CKeyboardPage::SelectCommand(res::UINT command) {
    for (int category = 0; category < m_category->count(); ++category) {
        m_category->setCurrentIndex(category);
        for (int row = 0; row < m_commands->count(); ++row) {
            if (ItemCommand(m_commands->item(row)) != command) continue;
            m_commands->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

res::UINT CKeyboardPage::GetSelectedCommand() const {
    return ItemCommand(m_commands->currentItem());
}

// User tools are looked up first; other ids get their name from the command table.
QString CKeyboardPage::NameOf(res::UINT command) const {
    if (const UserTool* tool = m_host.GetCustomization().Tools().FindTool(command)) return tool->strTitle;
    return res::CommandName(command);
}

// Rows are added in the order of GetKeys, and OnRemove relies on this to turn a row back into a
// key. Remove stays disabled until a key is chosen again. The last call is needed because the
// chosen command decides whether the typed key may be assigned.
void CKeyboardPage::FillKeys() {
    const res::UINT command = GetSelectedCommand();
    m_keys->clear();
    for (const QKeySequence& key : m_host.GetCustomization().Shortcuts().GetKeys(command))
        m_keys->addItem(key.toString(QKeySequence::NativeText));
    const UserTool* tool = m_host.GetCustomization().Tools().FindTool(command);
    // A user tool has no prompt in the command table, so its command line is shown instead.
    m_description->setText(tool ? tool->strCommand + u' ' + tool->strArguments : res::CommandPrompt(command));
    m_remove->setEnabled(false);
    OnNewKeyChanged();
}

// The filter sees a key event before the edit has handled it, so a direct call would read the old
// sequence; the queued calls run afterwards. On a release FinishNewKey is queued first, so
// OnNewKeyChanged sees the finished key. The event is passed on, not swallowed.
bool CKeyboardPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_newKey && event->type() == QEvent::KeyRelease)
        QMetaObject::invokeMethod(this, &CKeyboardPage::FinishNewKey, Qt::QueuedConnection);
    if (watched == m_newKey && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        QMetaObject::invokeMethod(this, &CKeyboardPage::OnNewKeyChanged, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// A shortcut is one key: the box would otherwise wait for up to three more and make a chord of them,
// so a second press (or Escape) would be added to the first. Setting the sequence ends the recording,
// and the next press starts a new key.
void CKeyboardPage::FinishNewKey() {
    m_newKey->setKeySequence(m_newKey->keySequence());
}

// Shows which command has the key being pressed.
void CKeyboardPage::OnNewKeyChanged() {
    const QKeySequence key = m_newKey->keySequence();
    const res::UINT owner = key.isEmpty() ? 0 : m_host.GetCustomization().Shortcuts().FindCommand(key);
    m_assignedTo->setText(owner == 0 ? QString() : NameOf(owner));
    // Assign needs a key, a chosen command, and a key this command does not have yet.
    m_assign->setEnabled(!key.isEmpty() && GetSelectedCommand() != 0 && owner != GetSelectedCommand());
}

// The question runs a nested event loop: a second Assign meanwhile is ignored, and the page is checked
// again after it, since the sheet may have gone.
void CKeyboardPage::OnAssign() {
    // Key and command are copied before the question, so a Yes applies to what the question named,
    // even if the selection changes while it is open.
    const QKeySequence key = m_newKey->keySequence();
    const res::UINT command = GetSelectedCommand();
    if (m_bAsking || key.isEmpty() || command == 0) return;
    const res::UINT owner = m_host.GetCustomization().Shortcuts().FindCommand(key);
    if (owner != 0 && owner != command) {
        const QPointer<CKeyboardPage> self(this);
        m_bAsking = true;
        const bool agreed = customize::Confirm(
            QStringLiteral("The key %1 is already assigned to \"%2\".\n"
                           "Do you want to assign it to \"%3\" instead?")
                .arg(key.toString(QKeySequence::NativeText), NameOf(owner), NameOf(command)));
        if (!self) return;
        m_bAsking = false;
        if (!agreed) return;
    }
    CKeyboardShortcuts& shortcuts = m_host.GetCustomization().Shortcuts();
    // AssignKey also takes the key from its former owner, so no separate removal is needed.
    shortcuts.AssignKey(command, key);
    m_host.ApplyChange(CCustomizeHost::Change::Shortcuts);
    // Clearing the edit also empties the "Currently assigned to" text through keySequenceChanged.
    m_newKey->clear();
    FillKeys();
}

void CKeyboardPage::OnRemove() {
    const int row = m_keys->currentRow();
    const res::UINT command = GetSelectedCommand();
    if (row < 0) return;
    CKeyboardShortcuts& shortcuts = m_host.GetCustomization().Shortcuts();
    // The row is the key's position in GetKeys. value() returns an empty sequence for a position
    // past the end, where indexing would be invalid.
    shortcuts.RemoveKey(command, shortcuts.GetKeys(command).value(row));
    m_host.ApplyChange(CCustomizeHost::Change::Shortcuts);
    FillKeys();
}

// Resets the keys of all commands, not just the chosen one. FillKeys then also checks a key still
// standing in the edit against the restored table.
void CKeyboardPage::OnReset() {
    if (m_bAsking) return;
    const QPointer<CKeyboardPage> self(this);
    m_bAsking = true;
    const bool agreed = customize::Confirm(QStringLiteral("Give every command its original keys back?"));
    if (!self) return;
    m_bAsking = false;
    if (!agreed) return;
    m_host.GetCustomization().Shortcuts().Reset();
    m_host.ApplyChange(CCustomizeHost::Change::Shortcuts);
    FillKeys();
}
