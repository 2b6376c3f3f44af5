/*
 * Builds the splitter and its text panes, and turns a split, an unsplit or a lexer change into
 * calls on those panes. OnCreateClient must run first: it keeps the creation context from which
 * Split later makes the second pane through the same CreatePane. GetPanes reads the panes from the
 * splitter, from top to bottom, and the split state, the focus change and the horizontal link all
 * start from that list. The split command and a divider dragged to the edge both end in Unsplit.
 */
#include "text/document/QuireFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QSplitter>

#include "framework/CmdUI.h"
#include "resources/CommandIds.h"
#include "text/document/QuireView.h"

namespace {

// Bit of SCN_UPDATEUI's argument: the horizontal position changed.
constexpr int kUpdateHorizontalScroll = 0x8;

}  // namespace

CQuireFrame::CQuireFrame() {
    AddCommand(res::ID_WINDOW_SPLIT, [this] {
        if (IsSplit()) {
            Unsplit();
        } else {
            Split();
        }
    });
    AddUpdate(res::ID_WINDOW_SPLIT, [this](CCmdUI* ui) { ui->SetCheck(IsSplit() ? 1 : 0); });
    // With at most two panes, next and previous both mean the other one, so the two commands share
    // a handler.
    AddCommand(res::ID_NEXT_PANE, [this] { FocusOtherPane(); });
    AddCommand(res::ID_PREV_PANE, [this] { FocusOtherPane(); });
    const auto whenSplit = [this](CCmdUI* ui) { ui->Enable(IsSplit()); };
    AddUpdate(res::ID_NEXT_PANE, whenSplit);
    AddUpdate(res::ID_PREV_PANE, whenSplit);
}

CQuireFrame::~CQuireFrame() = default;

bool CQuireFrame::OnCreateClient(CCreateContext& context) {
    m_context = context;
    m_wndSplitter = new QSplitter(Qt::Vertical, this);
    m_wndSplitter->setChildrenCollapsible(true);
    setWidget(m_wndSplitter);
    CQuireView* view = CreatePane();
    if (!view) return false;
    SetActiveView(view);
    connect(m_wndSplitter, &QSplitter::splitterMoved, this, &CQuireFrame::OnSplitterMoved);
    return true;
}

CQuireView* CQuireFrame::CreatePane() {
    // Gives null when the created view is of another class, and the callers then report failure.
    // The view is in the splitter before Create prepares its editor.
    auto* view = qobject_cast<CQuireView*>(CreateView(m_context, m_wndSplitter));
    if (!view) return nullptr;
    m_wndSplitter->addWidget(view);
    view->show();
    view->Create();
    return view;
}

QList<CQuireView*> CQuireFrame::GetPanes() const {
    QList<CQuireView*> panes;
    if (!m_wndSplitter) return panes;
    for (int i = 0; i < m_wndSplitter->count(); ++i) {
        if (auto* view = qobject_cast<CQuireView*>(m_wndSplitter->widget(i))) panes.append(view);
    }
    return panes;
}

CQuireView* CQuireFrame::ActiveTextView() const {
    return qobject_cast<CQuireView*>(GetActiveView());
}

bool CQuireFrame::Split() {
    CQuireView* source = ActiveTextView();
    if (IsSplit() || !source) return false;
    CQuireView* pane = CreatePane();
    if (!pane) return false;
    CMFCScintilla& from = source->GetScintilla();
    CMFCScintilla& to = pane->GetScintilla();
    // Anchor before caret keeps the direction of the selection. The scroll position follows,
    // because setting a selection may scroll the pane to its caret.
    to.SetSel(from.Call(QsciScintillaBase::SCI_GETANCHOR), from.GetCurrentPos());
    to.Call(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
            from.Call(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    to.SetXOffset(from.GetXOffset());
    // The second size takes the remainder, so an odd height loses no pixel: 501 gives 250 and 251.
    const int half = m_wndSplitter->height() / 2;
    m_wndSplitter->setSizes({half, m_wndSplitter->height() - half});
    LinkHorizontalScrolling();
    return true;
}

void CQuireFrame::Unsplit(CQuireView* pane) {
    const QList<CQuireView*> panes = GetPanes();
    if (panes.size() < 2) return;
    CQuireView* removed = pane && panes.contains(pane) ? pane : panes.last();
    CQuireView* kept = removed == panes.first() ? panes.last() : panes.first();
    const bool hadFocus = removed->isAncestorOf(QApplication::focusWidget());
    if (GetActiveView() == removed) SetActiveView(kept);
    removed->DetachFromDocument();
    removed->hide();
    // Deleted from the event loop and not here, because the call can come from the splitter's own
    // signal.
    removed->deleteLater();
    // The upper pane lost its bar at the split; when it is the one that stays, it needs the bar
    // back.
    kept->GetScintilla().SetHorizontalScrollBarShown(true);
    if (hadFocus) kept->setFocus();
}

void CQuireFrame::OnSplitterMoved() {
    const QList<int> sizes = m_wndSplitter->sizes();
    const QList<CQuireView*> panes = GetPanes();
    // Stops at the first pane of size 0, since both lists describe the splitter as it was before
    // Unsplit.
    for (int i = 0; i < sizes.size() && i < panes.size(); ++i) {
        if (sizes[i] == 0) {
            Unsplit(panes[i]);
            return;
        }
    }
}

// The two panes share one horizontal bar, the lower one's; each keeps its own vertical position.
void CQuireFrame::LinkHorizontalScrolling() {
    const QList<CQuireView*> panes = GetPanes();
    if (panes.size() < 2) return;
    panes.first()->GetScintilla().SetHorizontalScrollBarShown(false);
    panes.last()->GetScintilla().SetHorizontalScrollBarShown(true);
    for (CQuireView* pane : panes) {
        CMFCScintilla* editor = &pane->GetScintilla();
        for (CQuireView* other : panes) {
            if (other == pane) continue;
            CMFCScintilla* follower = &other->GetScintilla();
            // Each pane follows the other, and the comparison of offsets ends the exchange: the
            // follower's own update finds both equal and sets nothing. The follower is the
            // connection's context, so the link goes when either editor is destroyed, and a later
            // split links the new pair afresh.
            connect(editor, &QsciScintillaBase::SCN_UPDATEUI, follower, [editor, follower](int updated) {
                if ((updated & kUpdateHorizontalScroll) != 0 &&
                    follower->GetXOffset() != editor->GetXOffset())
                    follower->SetXOffset(editor->GetXOffset());
            });
        }
    }
}

void CQuireFrame::FocusOtherPane() {
    const QList<CQuireView*> panes = GetPanes();
    if (panes.size() < 2) return;
    CQuireView* other = GetActiveView() == panes.first() ? panes.last() : panes.first();
    SetActiveView(other);
    other->setFocus();
}

void CQuireFrame::ApplyLexerIndex(int index) {
    // The frame's own index is not set here: each pane hands the index back through SetLexerIndex
    // once it has found it in range, so a bad index leaves the old one in place.
    for (CQuireView* pane : GetPanes()) pane->ApplyLexerIndex(index);
}

void CQuireFrame::ReapplyLexer() {
    ApplyLexerIndex(m_nLexer);
}

void CQuireFrame::ApplyWordWrap(std::int32_t on) {
    if (CQuireView* view = ActiveTextView()) view->ApplyWordWrap(on);
}

void CQuireFrame::ApplyWhitespace(std::int32_t on) {
    if (CQuireView* view = ActiveTextView()) view->ApplyWhitespace(on);
}

void CQuireFrame::ApplyLineEndings(std::int32_t on) {
    if (CQuireView* view = ActiveTextView()) view->ApplyLineEndings(on);
}

void CQuireFrame::ApplyCaretLine(std::int32_t on) {
    if (CQuireView* view = ActiveTextView()) view->ApplyCaretLine(on);
}

void CQuireFrame::ApplyLineNumbers(std::int32_t on) {
    if (CQuireView* view = ActiveTextView()) view->ApplyLineNumbers(on);
}

void CQuireFrame::ApplyFont(const char* face, std::int32_t size, std::int32_t bold, std::int32_t italic) {
    if (CQuireView* view = ActiveTextView()) view->ApplyFont(face, size, bold, italic);
}

void CQuireFrame::EnableFolding(std::int32_t on) {
    if (CQuireView* view = ActiveTextView()) view->EnableFolding(on);
}

void CQuireFrame::ApplyBlockSelect(std::int32_t on) {
    if (CQuireView* view = ActiveTextView()) view->ApplyBlockSelect(on);
}

void CQuireFrame::ApplyTabSettings(std::int32_t useTabs, std::int32_t indentationGuides,
                                   std::int32_t tabWidth, std::int32_t caretLineColour,
                                   std::int32_t caretLineTransparency) {
    if (CQuireView* view = ActiveTextView())
        view->ApplyTabSettings(useTabs, indentationGuides, tabWidth, caretLineColour, caretLineTransparency);
}
