/*
 * Takes a typed text into the history and passes it to the host as a find request. Enter and the
 * find shortcuts both end in OnFindNext, which chooses the text or the hex search by the focused
 * view. Saving and adding to the history go through ReloadKeepingText first, so the stored list is
 * merged in before it is written. A shortcut is looked up twice, once in event to claim the key
 * and once in keyPressEvent to run its command.
 */
#include "search/ToolbarFindComboBox.h"

#include <QKeyEvent>
#include <limits>

#include "common/ComboHistory.h"
#include "common/FindReplaceSwitches.h"
#include "common/TypeAhead.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "search/FindEditCtrl.h"
#include "search/SearchHost.h"

namespace {
constexpr int kUnlimitedLength = std::numeric_limits<int>::max();

// Keys that the dialog around the box handles: navigation, the default button and cancel.
bool IsDialogKey(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Escape;
}
}  // namespace

CToolbarFindComboBox::CToolbarFindComboBox(CSearchHost& host, bool ignoreEnter, QWidget* parent)
    : QComboBox(parent),
      m_host(host),
      m_edit(new CFindEditCtrl(this)),
      m_ignoreEnter(ignoreEnter),
      m_section(QString::fromLatin1(common::kSearchHistory)) {
    setEditable(true);
    setLineEdit(m_edit);
    // QLineEdit stops at 32767 characters unless told otherwise.
    m_edit->setMaxLength(kUnlimitedLength);
    // The history decides what the list holds: Enter neither inserts nor picks a look-alike entry.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    new CTypeAhead(this);
    connect(m_edit, &CFindEditCtrl::enterReleased, this, &CToolbarFindComboBox::OnEnterPressed);
    connect(this, &QComboBox::activated, this, &CToolbarFindComboBox::SaveHistory);
}

CToolbarFindComboBox::~CToolbarFindComboBox() {
    SaveHistory();
}

void CToolbarFindComboBox::ReloadKeepingText(const QString& section) {
    // The text is read before the list is replaced and written back last, because both loading and
    // setCurrentIndex can change what the edit shows. An index of -1 selects no entry.
    const QString text = currentText();
    common::LoadComboHistory(*this, section);
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setEditText(text);
}

void CToolbarFindComboBox::AddToHistory(const QString& text, const QString& section) {
    if (text.isEmpty()) return;
    ReloadKeepingText(section);
    // An entry that is already there keeps its place and nothing is saved. The comparison respects
    // case, so "Foo" is added beside "foo".
    if (findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
    // The new text goes in before the list is trimmed, so in a full list it is the bottom entry
    // that drops out.
    insertItem(0, text);
    while (count() > common::kComboHistoryMax) removeItem(count() - 1);
    setCurrentIndex(0);
    common::SaveComboHistory(*this, section);
}

void CToolbarFindComboBox::LoadSearchHistory() {
    common::LoadComboHistory(*this, QString::fromLatin1(common::kSearchHistory));
}

void CToolbarFindComboBox::LoadHistory() {
    common::LoadComboHistory(*this, m_section);
}

void CToolbarFindComboBox::SaveHistory() {
    ReloadKeepingText(m_section);
    common::SaveComboHistory(*this, m_section);
}

void CToolbarFindComboBox::OnFindNext() {
    const QString text = currentText();
    if (text.isEmpty()) return;
    switch (m_host.GetFocusedViewKind()) {
        case CSearchHost::ViewKind::Text:
            AddToHistory(text, m_section);
            // Fresh default options, so switches set in a dialog do not carry over to the box.
            m_host.FindInActiveView(text, SearchOptions{});
            return;
        case CSearchHost::ViewKind::Hex:
            AddToHistory(text, m_section);
            m_host.FindInActiveHexView(text, HexSearchOptions{});
            return;
        // With no view to search, the user gets a warning and the text is not added to the history
        // here.
        case CSearchHost::ViewKind::None:
            platform::MessageBox(res::LoadString(res::IDS_FIND_NOTHING_TO_DO).toStdString(), nullptr,
                                 platform::MB_OK | platform::MB_ICONWARNING);
            return;
    }
}

void CToolbarFindComboBox::OnEnterPressed() {
    if (m_ignoreEnter) return;
    const QString text = currentText();
    if (text.isEmpty()) return;
    // Stores the text even when no view has the focus. With one, OnFindNext adds it again, finds
    // the entry present and changes nothing.
    AddToHistory(text, m_section);
    OnFindNext();
}

void CToolbarFindComboBox::RunCommand(res::UINT command) {
    switch (command) {
        case res::ID_FIND_COMBO_ACCELERATOR:
        case res::ID_FIND_NEXT:
            OnFindNext();
            return;
        case res::ID_EDIT_REPLACE:
            // The owner is held by a QPointer, so a window destroyed in the meantime is passed as
            // null.
            m_host.ShowReplaceDialog(m_owner, currentText());
            return;
        case res::ID_EDIT_FIND:
            m_host.ShowFindDialog(m_owner, currentText());
            return;
        default:
            return;
    }
}

// The box's own shortcuts win over the window's while the focus is in the box.
bool CToolbarFindComboBox::event(QEvent* event) {
    // Qt sends this event before it fires a window shortcut. Accepting it makes Qt deliver the key
    // as an ordinary key press, so the command runs in keyPressEvent and not here.
    if (event->type() == QEvent::ShortcutOverride &&
        m_accelerators.CommandFor(*static_cast<QKeyEvent*>(event)) != 0) {
        event->accept();
        return true;
    }
    return QComboBox::event(event);
}

// Every key but the dialog keys stays in the box, so the dialog around it does not act on it.
void CToolbarFindComboBox::keyPressEvent(QKeyEvent* event) {
    if (const res::UINT command = m_accelerators.CommandFor(*event)) {
        event->accept();
        RunCommand(command);
        return;
    }
    QComboBox::keyPressEvent(event);
    // Done after the base class, which may have ignored the key, because an ignored key event goes
    // on to the parent widget. Tab, Enter and Escape keep the state the base class left.
    if (!IsDialogKey(event->key())) event->accept();
}
