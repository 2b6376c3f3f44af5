/*
 * Hosts the hex window and translates between it and the rest of the program. Commands go down to
 * the window as direct calls; its changes come back through OnNotify, which updates the status
 * panes and the document's modified flag. The view keeps no copy of the caret, selection or bytes,
 * but asks the window each time. Create must succeed before the view is used, since the
 * constructor only registers commands. Dialogs, status panes and the toolbar's search text are
 * reached through the host, which may be absent.
 */
#include "hex/HexEditView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <vector>

#include "framework/Document.h"
#include "hex/HexFindDialog.h"
#include "hex/HexGoto.h"
#include "hex/HexHost.h"
#include "hex/HexText.h"
#include "nibblestone/NibblestoneWin.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {

void SetPane(int pane, const QString& text) {
    if (CHexHost* host = HexHost()) host->SetStatusPaneText(pane, text);
}

}  // namespace

CHexEditView::CHexEditView() {
    AddCommands();
}

// The window is destroyed here, while the view it was created with is still whole, rather than
// during the destruction of members and base classes.
CHexEditView::~CHexEditView() {
    m_hexWnd.DestroyWindow();
}

// Nothing is set up when the window cannot be made; the view factory then discards the view.
bool CHexEditView::Create() {
    if (!m_hexWnd.Create(this)) return false;
    // Focus given to the view lands in the hex window, so keystrokes reach the bytes.
    setFocusProxy(m_hexWnd.GetWindow());
    PlaceHexWindow();
    m_hexWnd.Init(1);
    return true;
}

// The handlers capture this and query the window when they run, so registering them before Create
// is fine. Find, Find Next and Go To get no update handler here.
void CHexEditView::AddCommands() {
    AddCommand(res::ID_EDIT_COPY, [this] { m_hexWnd.Copy(); });
    AddUpdate(res::ID_EDIT_COPY, [this](CCmdUI* ui) { ui->Enable(m_hexWnd.HasSelection()); });
    AddCommand(res::ID_EDIT_CUT, [this] { m_hexWnd.Cut(); });
    AddUpdate(res::ID_EDIT_CUT, [this](CCmdUI* ui) { ui->Enable(m_hexWnd.HasSelection()); });
    AddCommand(res::ID_EDIT_PASTE, [this] { m_hexWnd.Paste(); });
    AddUpdate(res::ID_EDIT_PASTE, [this](CCmdUI* ui) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ui->Enable(!(m_hexWnd.GetPasteState() && data && data->hasText()));
    });
    AddCommand(res::ID_EDIT_UNDO, [this] { m_hexWnd.Undo(); });
    AddUpdate(res::ID_EDIT_UNDO, [this](CCmdUI* ui) { ui->Enable(m_hexWnd.CanUndo()); });
    AddCommand(res::ID_EDIT_REDO, [this] { m_hexWnd.Redo(); });
    AddUpdate(res::ID_EDIT_REDO, [this](CCmdUI* ui) { ui->Enable(m_hexWnd.CanRedo()); });
    AddCommand(res::ID_EDIT_FIND, [this] { OnFind(); });
    AddCommand(res::ID_FIND_NEXT, [this] { OnFindNext(); });
    AddCommand(res::ID_GOTO, [this] { OnGoTo(); });
}

// An empty path fails at once, without reaching the window.
bool CHexEditView::OpenFile(const QString& path) {
    return !path.isEmpty() && m_hexWnd.OpenFile(path);
}

bool CHexEditView::SaveFile(const QString& path) {
    return !path.isEmpty() && m_hexWnd.SaveFile(path);
}

bool CHexEditView::Search(const QString& text, const HexSearchOptions& options) {
    const QByteArray bytes = text.toUtf8();
    // The buffer has one byte for each UTF-8 byte of the text, and length says how many are used.
    // As text, "é" is searched as the two bytes C3 A9, so length is 2, not 1. For hex pairs,
    // length becomes the count HexTextToBytes returns.
    std::vector<std::uint8_t> pattern(static_cast<std::size_t>(bytes.size()));
    std::size_t length = pattern.size();
    const bool searchUp = options.searchUp;
    bool matchCase = options.matchCase;
    if (options.searchAsText) {
        std::copy(bytes.begin(), bytes.end(), pattern.begin());
    } else {
        length = HexTextToBytes(pattern.data(), std::string_view(bytes.constData(), pattern.size()));
        // Hex pairs name exact byte values: ignoring case would let 41 also match 61.
        matchCase = true;
    }
    if (!m_hexWnd.SetSearch(pattern.data(), static_cast<std::uint32_t>(length), searchUp, matchCase))
        return false;
    std::uint32_t offset = 0;
    // The caret and selection stay where they are unless a match is found.
    if (!m_hexWnd.FindNext(offset, m_hexWnd.GetPos(), searchUp)) return false;
    m_hexWnd.SetSel(offset, static_cast<std::uint32_t>(length));
    m_hexWnd.ScrollTo(offset);
    if (QWidget* window = m_hexWnd.GetWindow()) window->update();
    return true;
}

// An open Hex Find gets the keyboard again, as the text Find does: the search typed after Ctrl+F
// would otherwise overwrite the bytes at the caret.
void CHexEditView::OnFind() {
    CHexHost* host = HexHost();
    if (!host) return;
    if (CHexFindDialog* open = host->GetHexFindDialog()) {
        open->BringForward();
        return;
    }
    if (!host->GetSearchHost()) return;
    auto* dialog = new CHexFindDialog(*host->GetSearchHost(), host->GetMainWindow());
    // Registered with the host before it is shown, so that the next Find command brings this
    // dialog forward instead of making a second one.
    host->SetHexFindDialog(dialog);
    dialog->BringForward();
}

void CHexEditView::OnFindNext() {
    CHexHost* host = HexHost();
    // Find Next takes its text from the host's find box and uses default options, not the switches
    // of an open Hex Find dialog. Without a host or a text it ends silently.
    const QString text = host ? host->GetFindComboText() : QString();
    if (text.isEmpty()) return;
    if (Search(text, HexSearchOptions{})) return;
    platform::MessageBox(res::LoadString(res::IDS_TEXT_NOT_FOUND).toStdString(), nullptr,
                         platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CHexEditView::OnGoTo() {
    CHexGoto dialog(this, m_hexWnd.GetPos(), m_hexWnd.GetLength());
    CHexHost* host = HexHost();
    const int result = host ? host->RunHexDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return;
    // CHexGoto accepts only offsets below the length it was given, so no further range check is
    // made here.
    const std::uint32_t offset = dialog.GetOffset();
    m_hexWnd.SetPos(offset);
    m_hexWnd.ScrollTo(offset);
    if (QWidget* window = m_hexWnd.GetWindow()) {
        window->update();
        // Focus returns to the bytes, so typing continues at the new position.
        window->setFocus();
    }
}

platform::LRESULT CHexEditView::OnNotify(platform::NMHDR* header) {
    // Notifications from any other window are ignored, as the codes have meaning only for this
    // one.
    if (!header || header->hwndFrom != m_hexWnd.GetWindow()) return 0;
    switch (header->code) {
        case HXN_INSERTMODE:
            ShowInsertMode();
            break;
        case HXN_MODIFIED:
            // The window's current state is copied rather than true being set, so the document's
            // flag can be cleared as well as raised.
            if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(m_hexWnd.GetModify());
            break;
        case HXN_POSCHANGED:
            ShowPosition();
            break;
        default:
            break;
    }
    return 0;
}

void CHexEditView::OnActivateView(bool activate, CView* activated, CView* deactivated) {
    // A view that does not own the status bar skips its updates, so both panes are brought up to
    // date on activation.
    if (activate) {
        ShowInsertMode();
        ShowPosition();
    }
    CView::OnActivateView(activate, activated, deactivated);
}

// Offsets reach 4 GiB - 1, so the position is shown unsigned.
void CHexEditView::ShowPosition() {
    if (!OwnsStatusBar()) return;
    SetPane(CHexHost::PANE_POSITION, QStringLiteral("Pos: %1").arg(m_hexWnd.GetPos()));
}

void CHexEditView::ShowInsertMode() {
    if (!OwnsStatusBar()) return;
    SetPane(CHexHost::PANE_INSERT,
            m_hexWnd.GetInsertMode() ? res::LoadString(res::IDS_INDICATOR_OVR) : QString());
}

void CHexEditView::resizeEvent(QResizeEvent* event) {
    CView::resizeEvent(event);
    PlaceHexWindow();
}

// The hex window is in no layout, so it is fitted to the view by hand, at creation and after each
// resize. The null test covers a resize while there is no window.
void CHexEditView::PlaceHexWindow() {
    if (QWidget* window = m_hexWnd.GetWindow()) {
        window->setGeometry(0, 0, width(), height());
        window->update();
    }
}
