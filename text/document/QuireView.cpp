/*
 * Joins one Scintilla editor to the document, the frame and the text host. The constructor
 * registers the commands; Create then prepares the editor, attaches it to the shared text,
 * connects its signals and applies the settings, and it needs the document and the frame's lexer
 * index by then. From there on the editor's notifications pass changes on to the document's
 * modified flag, the navigation history, the status bar and the folds. The frame keeps the lexer
 * index, while each view remembers the signature of the definition that its own editor runs.
 */
#include "text/document/QuireView.h"

#include <QMenu>
#include <QVBoxLayout>

#include "framework/CmdUI.h"
#include "framework/NavigationHistory.h"
#include "framework/WinApp.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "text/core/EditorContextMenu.h"
#include "text/document/LexerSettings.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireFrame.h"
#include "text/document/TextHost.h"
#include "text/editing/AutoIndent.h"
#include "text/editing/Bookmarks.h"
#include "text/editing/BraceHighlight.h"
#include "text/editing/CaseChange.h"
#include "text/editing/ClipboardAppend.h"
#include "text/editing/DateTimeInsert.h"
#include "text/editing/EditorFont.h"
#include "text/editing/FindSeedText.h"
#include "text/editing/Folding.h"
#include "text/editing/Indent.h"
#include "text/editing/LineComments.h"
#include "text/editing/ReplaceAll.h"
#include "text/editing/SelectionOps.h"
#include "text/editing/Snippet.h"
#include "text/lexer/LexerApply.h"
#include "text/lexer/LexerDefinitionList.h"

namespace {

// The parts of a Scintilla fold level: a flag for a fold header, a flag for a blank line, and the
// depth in the low 12 bits. 0x2401 is thus a header at depth 0x401.
constexpr int kFoldHeader = 0x2000;
constexpr int kFoldWhite = 0x1000;
constexpr int kFoldNumberMask = 0x0FFF;
constexpr int kWrapWord = 1;
constexpr int kWrapFlagEnd = 1;
constexpr int kWrapFlagsLocationNearText = 1;
// Passed as a level, this makes ExpandFold read each line's own level instead of using one given
// level for all of them.
constexpr int kAllLevels = -1;

// Asks the command target for the state of one menu item and copies it to the action. An item that
// the target does not answer for is disabled. Separators, submenu titles and items without an id
// carry no command and stay as they are.
void UpdateAction(CCmdTarget& target, QAction* action, QMenu* menu) {
    const auto id = static_cast<framework::UINT>(action->data().toUInt());
    if (id == 0 || action->menu() || action->isSeparator()) return;
    CCmdUI ui(id, action, menu);
    if (!target.OnCmdMsg(id, &ui)) ui.Enable(false);
    ui.ApplyTo(*action);
}

const ViewSettings& DefaultSettings() {
    static const ViewSettings settings;
    return settings;
}

}  // namespace

CQuireView::CQuireView() : m_editor(this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_editor);
    setFocusProxy(&m_editor);
    AddCommands();
}

CQuireView::~CQuireView() {
    // The history records places by view, so its entries for this one must go before the pointer
    // dangles.
    CTextHost* host = TextHost();
    if (CNavigationHistory* history = host ? host->GetNavigationHistory() : nullptr)
        history->RemoveView(this);
}

CQuireDoc* CQuireView::GetQuireDoc() const {
    return qobject_cast<CQuireDoc*>(GetDocument());
}

CQuireFrame* CQuireView::GetQuireFrame() const {
    return qobject_cast<CQuireFrame*>(GetParentFrame());
}

const ViewSettings& CQuireView::Settings() const {
    return TextHost() ? TextHost()->GetViewSettings() : DefaultSettings();
}

// The order matters. The editor joins the shared text before its signals are connected, so the
// attaching itself reaches no handler of this view. The lexer comes after that, since it works on
// the text the editor then holds.
void CQuireView::Create() {
    m_editor.PrepareEditor();
    CQuireDoc* doc = GetQuireDoc();
    const bool joined = doc && doc->ShareEditorDocument(m_editor) != 0;
    ConnectEditor();
    m_settings = Settings();
    ApplyWordWrap(m_settings.WordWrap);
    m_editor.SetViewEol(m_settings.LineEndings != 0);
    m_editor.SetViewWhitespace(m_settings.Whitespace == 1);
    m_editor.SetCaretLine(m_settings.CaretLine != 0, static_cast<int>(m_settings.CaretLineColour),
                          m_settings.CaretLineTransparency);
    m_editor.SetLineNumberMargin(m_settings.LineNumbers, CMFCScintilla::MARGIN_LINE_NUMBERS);
    EnableFolding(m_settings.CodeFolding);
    m_editor.SetBlockSelect(m_settings.BlockSelect != 0);
    const CLexerDefinition definition = Definition();
    // A joined pane shows text that the first pane has already styled, so it takes the shared
    // route instead of a full ApplyDefinition. It still records the signature itself, because a
    // later ApplyLexerIndex compares against it.
    if (joined) {
        const LexerApplySettings settings = ToLexerSettings(m_settings);
        ShareLexerDefinition(m_editor, definition, settings);
        m_editor.ResendLexerProperties();
        m_lexerSignature = LexicalSignature(definition, settings);
    } else {
        ApplyDefinition(definition);
    }
    editing::ApplyEditorFont(m_editor, QString::fromUtf8(m_settings.FontStyle ? m_settings.FontStyle : ""),
                             m_settings.FontSize, m_settings.FontBold != 0, m_settings.FontItalic != 0);
    ShowInsertMode();
}

void CQuireView::ConnectEditor() {
    connect(&m_editor, &QsciScintillaBase::SCN_CHARADDED, this, &CQuireView::OnCharAdded);
    // Undoing back to the last saved state reaches the save point again, so the document loses its
    // modified mark without a save.
    connect(&m_editor, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, [this] {
        if (CQuireDoc* doc = GetQuireDoc()) doc->SetModifiedFlag(false);
    });
    connect(&m_editor, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, [this] {
        if (CQuireDoc* doc = GetQuireDoc()) doc->SetModifiedFlag(true);
    });
    connect(&m_editor, &CMFCScintilla::updateUi, this, &CQuireView::OnUpdateUi);
    connect(&m_editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int, int, int levelNow, int levelPrev, int,
                   int) { OnModified(type, position, levelNow, levelPrev); });
    connect(&m_editor, &QsciScintillaBase::SCN_MARGINCLICK, this,
            [this](int position, int, int margin) { OnMarginClick(position, margin); });
    const auto navigate = [this](int position, int) {
        CTextHost* host = TextHost();
        if (CNavigationHistory* history = host ? host->GetNavigationHistory() : nullptr)
            history->Add(this, position);
    };
    connect(&m_editor, &QsciScintillaBase::SCN_INDICATORCLICK, this, navigate);
    connect(&m_editor, &QsciScintillaBase::SCN_INDICATORRELEASE, this, navigate);
    connect(&m_editor, &CMFCScintilla::contextCommand, this, &CQuireView::OnContextCommand);
    connect(&m_editor, &CMFCScintilla::contextMenuAboutToShow, this, &CQuireView::OnContextMenuAboutToShow);
    connect(&m_editor, &CMFCScintilla::filesDropped, this, &CQuireView::OnFilesDropped);
}

void CQuireView::OnInitialUpdate() {
    CQuireDoc* doc = GetQuireDoc();
    if (!doc) return;
    // Later views leave the flag alone, so a view added to changed text does not hide the change.
    if (doc->GetFirstTextView() == this) doc->SetModifiedFlag(false);
    // No label stands beside the editing area: it is read out under its document's name, as on its tab.
    m_editor.setAccessibleName(doc->GetTitle());
    connect(doc, &CDocument::titleChanged, &m_editor, &QWidget::setAccessibleName, Qt::UniqueConnection);
}

void CQuireView::OnActivateView(bool activate, CView*, CView*) {
    if (!activate || !TextHost()) return;
    TextHost()->SetRefreshFlag(CTextHost::RF_EDIT_COMMANDS, 1);
    TextHost()->SetRefreshFlag(CTextHost::RF_DOCUMENT_TABS, 1);
    // The caret panes show this view's caret at once, not the last view's until the caret moves.
    SetStatusLineColumn(m_editor.GetCurrentLine() + 1, m_editor.GetColumn(m_editor.GetCurrentPos()));
    ShowInsertMode();
}

void CQuireView::OnSetFocus() {
    CView::OnSetFocus();
    ShowInsertMode();
}

// Settings

void CQuireView::SetLexerIndex(int index) {
    // The frame holds the index so that all its panes agree on it; a view without a frame keeps
    // none, and Definition then uses index 0.
    if (CQuireFrame* frame = GetQuireFrame()) frame->SetLexerIndex(index);
}

void CQuireView::ApplyLexerIndex(int index, bool neverStyled) {
    CTextHost* host = TextHost();
    // Checked before the index is stored, so a bad index leaves both the frame and the editor with
    // what they had.
    if (!host || index < 0 || static_cast<size_t>(index) >= host->GetLexerDefinitions().GetCount()) return;
    SetLexerIndex(index);
    const CLexerDefinition definition = host->GetLexerDefinitions().GetDefinition(index);
    const LexerApplySettings settings = ToLexerSettings(Settings());
    // The signature remembered holds only while the editor still runs that lexer.
    if (LexicalSignature(definition, settings) == m_lexerSignature &&
        CurrentLexerName(m_editor) == definition.GetLexer().toUtf8()) {
        // The same lexer with the same lexical settings means that the styling of the text still
        // holds and only its colours can differ, which spares a new run over the text.
        ApplyLexerColours(m_editor, definition, settings);
        return;
    }
    ApplyDefinition(definition, neverStyled);
}

void CQuireView::ApplyDefinition(const CLexerDefinition& definition, bool neverStyled) {
    const LexerApplySettings settings = ToLexerSettings(Settings());
    ApplyLexerDefinition(m_editor, definition, settings, neverStyled);
    // Sent after the lexer is set, because the properties are meant for the lexer now in place;
    // the signature comes last and describes what was just applied.
    m_editor.ResendLexerProperties();
    m_lexerSignature = LexicalSignature(definition, settings);
}

void CQuireView::ApplyWordWrap(std::int32_t on) {
    m_editor.SetWrapMode(on == 1 ? kWrapWord : 0);
    m_editor.SetWrapVisualFlags(on == 1 ? kWrapFlagEnd : 0);
    m_editor.SetWrapVisualFlagsLocation(kWrapFlagsLocationNearText);
}

void CQuireView::ApplyWhitespace(std::int32_t on) {
    m_editor.SetViewWhitespace(on == 1);
}

void CQuireView::ApplyLineEndings(std::int32_t on) {
    m_editor.SetViewEol(on != 0);
}

void CQuireView::ApplyCaretLine(std::int32_t on) {
    const ViewSettings& settings = Settings();
    m_editor.SetCaretLine(on != 0, static_cast<int>(settings.CaretLineColour),
                          settings.CaretLineTransparency);
}

void CQuireView::ApplyLineNumbers(std::int32_t on) {
    m_editor.SetLineNumberMargin(on, CMFCScintilla::MARGIN_LINE_NUMBERS);
}

void CQuireView::ApplyFont(const char* face, std::int32_t size, std::int32_t bold, std::int32_t italic) {
    editing::ApplyEditorFont(m_editor, QString::fromUtf8(face ? face : ""), size, bold != 0, italic != 0);
    // The width needed for the digits depends on the font, so the margin is set again once the new
    // font is in place.
    if (Settings().LineNumbers == 1) m_editor.SetLineNumberMargin(1, CMFCScintilla::MARGIN_LINE_NUMBERS);
}

void CQuireView::EnableFolding(std::int32_t on) {
    if (!on) {
        // Folds closed in the margin are toggled back before folding goes, because without the
        // fold margin the user could not click them open. Lines still hidden after that are found
        // by the visibility test and opened with SCI_FOLDALL.
        for (Position line : m_collapsedFolds) m_editor.ToggleFold(line);
        m_collapsedFolds.clear();
        if (m_editor.Call(QsciScintillaBase::SCI_GETALLLINESVISIBLE) == 0)
            m_editor.Call(QsciScintillaBase::SCI_FOLDALL, QsciScintillaBase::SC_FOLDACTION_EXPAND);
    }
    editing::SetupFolding(m_editor, on != 0);
}

void CQuireView::ApplyBlockSelect(std::int32_t on) {
    m_editor.SetBlockSelect(on != 0);
}

void CQuireView::ApplyTabSettings(std::int32_t useTabs, std::int32_t indentationGuides, std::int32_t tabWidth,
                                  std::int32_t caretLineColour, std::int32_t caretLineTransparency) {
    m_editor.SetIndentationGuides(indentationGuides != 0);
    m_editor.SetUseTabs(useTabs != 0);
    m_editor.SetTabWidth(tabWidth);
    m_editor.SetCaretLine(Settings().CaretLine != 0, caretLineColour, caretLineTransparency);
}

void CQuireView::NavigateTo(Position position) {
    m_editor.GotoPos(position);
    m_editor.ScrollCaret();
}

void CQuireView::SetStatusLineColumn(std::int64_t line, std::int64_t column) {
    if (!TextHost() || !OwnsStatusBar()) return;
    TextHost()->SetStatusPaneText(CTextHost::PANE_POSITION,
                                  QString::asprintf("Ln %2lld Col %2lld", static_cast<long long>(line),
                                                    static_cast<long long>(column)));
}

void CQuireView::ShowInsertMode() {
    if (!TextHost() || !OwnsStatusBar()) return;
    const bool overtype = m_editor.Call(QsciScintillaBase::SCI_GETOVERTYPE) != 0;
    TextHost()->SetStatusPaneText(CTextHost::PANE_INSERT,
                                  overtype ? QString() : res::LoadString(res::IDS_INDICATOR_OVR));
}

// Notifications

void CQuireView::OnCharAdded(int character) {
    editing::AutoIndent(m_editor, Definition().GetAutoNest(), character);
}

void CQuireView::OnUpdateUi(Position caret) {
    CTextHost* host = TextHost();
    if (!host) return;
    if (CNavigationHistory* history = host->GetNavigationHistory())
        history->Add(this, static_cast<std::int32_t>(caret));
    SetStatusLineColumn(m_editor.GetCurrentLine() + 1, m_editor.GetColumn(caret));
    if (hasFocus() || m_editor.hasFocus()) ShowInsertMode();
    const bool selection = m_editor.HasSelection();
    // The edit commands need refreshing while a selection exists and once more when it goes. On
    // the first update without one, m_bHadSelection is still true and the flag is raised; from
    // then on plain caret moves raise nothing.
    if (selection || m_bHadSelection) {
        m_bHadSelection = selection;
        host->SetRefreshFlag(CTextHost::RF_EDIT_COMMANDS, 1);
    }
    if (host->GetViewSettings().MatchBracket != 0) editing::HighlightBraces(m_editor);
}

void CQuireView::OnModified(int modificationType, Position position, int foldLevelNow, int foldLevelPrev) {
    if ((modificationType & QsciScintillaBase::SC_MOD_CHANGEFOLD) == 0 || Settings().CodeFolding == 0) return;
    FoldChanged(m_editor.LineFromPosition(position), foldLevelNow, foldLevelPrev);
}

void CQuireView::OnMarginClick(Position position, int margin) {
    const Position line = m_editor.LineFromPosition(position);
    if (margin == CMFCScintilla::MARGIN_SYMBOLS) {
        editing::ToggleBookmarkAt(m_editor, position);
        return;
    }
    if (margin == CMFCScintilla::MARGIN_LINE_NUMBERS) {
        editing::SelectLine(m_editor, line);
        return;
    }
    if (margin != CMFCScintilla::MARGIN_FOLD || Settings().CodeFolding == 0) return;
    if ((m_editor.GetFoldLevel(line) & kFoldHeader) == 0) return;
    // ToggleFold answers true when the fold is now open. m_collapsedFolds thus lists the lines
    // closed by a margin click, which EnableFolding needs in order to open them again.
    if (m_editor.ToggleFold(line)) {
        std::erase(m_collapsedFolds, line);
    } else {
        m_collapsedFolds.push_back(line);
    }
}

// Keeps lines from staying hidden when an edit changes the fold structure. A line can become a
// header, stop being one, or move to a shallower depth, and at most one of these cases is handled
// per call. The line number is a copy here, so ExpandFold may advance it without effect on the
// caller.
void CQuireView::FoldChanged(Position line, int levelNow, int levelPrev) {
    const bool headerNow = (levelNow & kFoldHeader) != 0;
    const bool headerBefore = (levelPrev & kFoldHeader) != 0;
    if (headerNow && !headerBefore) {
        m_editor.SetFoldExpanded(line, true);
        ExpandFold(line, true, false, 0, levelPrev);
        return;
    }
    if (!headerNow && headerBefore) {
        // A closed header that vanishes would leave its lines hidden with no header to open them
        // by, so they are shown now. An open one needs nothing.
        if (!m_editor.GetFoldExpanded(line)) {
            m_editor.SetFoldExpanded(line, true);
            ExpandFold(line, true, false, 0, levelPrev);
        }
        return;
    }
    // Blank lines are passed over. When the depth falls, say from 0x403 to 0x402, the line has
    // left a fold that may be closed, and it is shown if its new parent is both open and visible.
    if ((levelNow & kFoldWhite) == 0 && (levelNow & kFoldNumberMask) < (levelPrev & kFoldNumberMask)) {
        const Position parent = m_editor.GetFoldParent(line);
        if (parent >= 0 && m_editor.GetFoldExpanded(parent) && m_editor.GetLineVisible(parent))
            m_editor.ShowLines(line, line);
    }
}

// Walks the lines under the header at line and shows, hides or expands them. The line is passed by
// reference because a nested call must move it past the nested fold, so that the caller's loop
// goes on behind it. Take level kAllLevels, header 10 with last child 15, and a nested header 12
// with last child 14: the outer call handles 11 and 12, the nested one 13 and 14, and the outer
// one resumes at 15 and leaves line at 16.
void CQuireView::ExpandFold(Position& line, bool expand, bool force, int visibleLevels, int level) {
    // -1 asks the component for the header's own level.
    const Position last =
        m_editor.GetLastChild(line, level == kAllLevels ? kAllLevels : level & kFoldNumberMask);
    ++line;
    while (line <= last) {
        // visibleLevels falls by one with each nesting. With force and a value of 1, the direct
        // children are shown, nested headers are marked closed, and the nested call gets 0 and
        // hides their lines.
        if (force) {
            if (visibleLevels < 1) {
                m_editor.HideLines(line, line);
            } else {
                m_editor.ShowLines(line, line);
            }
        } else if (expand) {
            m_editor.ShowLines(line, line);
        }
        // A given level stands for every line of this call; nested calls always read the lines'
        // own levels.
        const int lineLevel = level == kAllLevels ? m_editor.GetFoldLevel(line) : level;
        if ((lineLevel & kFoldHeader) == 0) {
            ++line;
            continue;
        }
        if (force) {
            m_editor.SetFoldExpanded(line, visibleLevels > 1);
        } else if (expand && !m_editor.GetFoldExpanded(line)) {
            m_editor.SetFoldExpanded(line, true);
        }
        ExpandFold(line, expand, force, visibleLevels - 1, kAllLevels);
    }
}

void CQuireView::OnContextMenuAboutToShow(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            for (QAction* item : sub->actions()) UpdateAction(*this, item, sub);
            continue;
        }
        UpdateAction(*this, action, menu);
    }
}

void CQuireView::OnContextCommand(int id) {
    const auto command = static_cast<framework::UINT>(id);
    CCmdUI ui(command);
    // The first call only asks whether the command is handled and enabled; the second, without a
    // CCmdUI, runs it. A command disabled since the menu opened is thus not run.
    if (OnCmdMsg(command, &ui) && ui.IsEnabled()) OnCmdMsg(command, nullptr);
}

void CQuireView::OnFilesDropped(const QStringList& paths) {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (const QString& path : paths) app->OpenDocumentFile(path);
}

CLexerDefinition CQuireView::Definition() const {
    const CQuireFrame* frame = GetQuireFrame();
    // Works without a frame or a host too: index 0 stands in for a missing frame, and the fallback
    // definition for a missing host.
    const int index = frame ? frame->GetLexerIndex() : 0;
    return TextHost() ? TextHost()->GetLexerDefinitions().GetDefinition(index)
                      : CLexerDefinitionList::GetFallbackDefinition();
}

// Commands

void CQuireView::AddCommands() {
    AddEditCommands();
    AddFormatCommands();
    AddSearchCommands();
    AddInsertCommands();
    AddCommand(res::ID_FILE_PRINT, [this] { m_printer.OnFilePrint(); });
    AddCommand(res::ID_FILE_PRINT_DIRECT, [this] { m_printer.OnFilePrintDirect(); });
    AddCommand(res::ID_FILE_PRINT_PREVIEW, [this] { m_printer.OnFilePrintPreview(); });
    // The ids form a block in the order of the definitions: ID_VIEW_AS_FIRST + 2 selects index 2.
    // ID_VIEW_AS_MORE itself lies outside the range. With a frame the change goes through it, so
    // that both panes take the definition.
    AddCommandRange(res::ID_VIEW_AS_FIRST, res::ID_VIEW_AS_MORE - 1, [this](framework::UINT id) {
        const auto index = static_cast<int>(id - res::ID_VIEW_AS_FIRST);
        if (CQuireFrame* frame = GetQuireFrame()) {
            frame->ApplyLexerIndex(index);
        } else {
            ApplyLexerIndex(index);
        }
    });
    AddUpdateRange(res::ID_VIEW_AS_FIRST, res::ID_VIEW_AS_MORE - 1, [this](CCmdUI* ui) {
        const auto index = static_cast<int>(ui->m_nID - res::ID_VIEW_AS_FIRST);
        const size_t count = TextHost() ? TextHost()->GetLexerDefinitions().GetCount() : 0;
        ui->Enable(static_cast<size_t>(index) < count);
        const CQuireFrame* frame = GetQuireFrame();
        ui->SetCheck(frame && frame->GetLexerIndex() == index ? 1 : 0);
    });
}

void CQuireView::AddEditCommands() {
    // Builds an update handler from one of the editor's test methods. The inner lambda copies the
    // method pointer, since it runs long after editUpdate has gone out of scope.
    const auto editUpdate = [this](bool (CMFCScintilla::*enabled)() const) {
        return [this, enabled](CCmdUI* ui) {
            // The refresh that OnUpdateUi asked for is being answered now, so the request is
            // withdrawn.
            if (TextHost()) TextHost()->SetRefreshFlag(CTextHost::RF_EDIT_COMMANDS, 0);
            ui->Enable((m_editor.*enabled)());
        };
    };
    AddCommand(res::ID_EDIT_UNDO, [this] { m_editor.Undo(); });
    AddUpdate(res::ID_EDIT_UNDO, editUpdate(&CMFCScintilla::CanUndo));
    AddCommand(res::ID_EDIT_REDO, [this] { m_editor.Redo(); });
    AddUpdate(res::ID_EDIT_REDO, editUpdate(&CMFCScintilla::CanRedo));
    AddCommand(res::ID_EDIT_CUT, [this] { m_editor.Cut(); });
    AddUpdate(res::ID_EDIT_CUT, editUpdate(&CMFCScintilla::HasSelection));
    AddCommand(res::ID_EDIT_COPY, [this] { m_editor.Copy(); });
    AddUpdate(res::ID_EDIT_COPY, editUpdate(&CMFCScintilla::HasSelection));
    AddCommand(res::ID_EDIT_PASTE, [this] { m_editor.Paste(); });
    AddUpdate(res::ID_EDIT_PASTE, editUpdate(&CMFCScintilla::CanPaste));
    AddCommand(res::ID_EDIT_CLEAR, [this] { m_editor.Clear(); });
    AddUpdate(res::ID_EDIT_CLEAR, [this](CCmdUI* ui) { ui->Enable(m_editor.HasSelection()); });
    AddCommand(res::ID_EDIT_SELECT_ALL, [this] { m_editor.SelectAll(); });
    AddCommand(res::ID_EDIT_CUT_LINE, [this] { m_editor.LineCut(); });
    AddCommand(res::ID_EDIT_COPY_LINE, [this] { m_editor.LineCopy(); });
    AddCommand(res::ID_EDIT_DELETE_TO_END_OF_LINE, [this] { m_editor.DelLineRight(); });
    AddCommand(res::ID_EDIT_DELETE_LINE, [this] { m_editor.LineDelete(); });
    AddCommand(res::ID_EDIT_DELETE_WORD, [this] { editing::DeleteWord(m_editor); });
    AddCommand(res::ID_EDIT_SELECT_WORD,
               [this] { editing::SelectWordAt(m_editor, m_editor.GetCurrentPos()); });
    AddCommand(res::ID_EDIT_SELECT_LINE,
               [this] { editing::SelectLine(m_editor, m_editor.GetCurrentLine()); });
    AddCommand(res::ID_EDIT_CUT_APPEND, [this] { editing::CutAppend(m_editor); });
    AddUpdate(res::ID_EDIT_CUT_APPEND, editUpdate(&CMFCScintilla::HasSelection));
    AddCommand(res::ID_EDIT_COPY_APPEND, [this] { editing::CopyAppend(m_editor); });
    AddUpdate(res::ID_EDIT_COPY_APPEND, editUpdate(&CMFCScintilla::HasSelection));
    AddCommand(res::ID_TEMPLATE_FROM_SELECTION, [this] {
        if (TextHost()) TextHost()->CreateTemplate(editing::GetSelectedText(m_editor));
    });
    AddUpdate(res::ID_TEMPLATE_FROM_SELECTION, [this](CCmdUI* ui) { ui->Enable(m_editor.HasSelection()); });
}

void CQuireView::AddFormatCommands() {
    AddCommand(res::ID_FORMAT_UPPER_CASE, [this] { editing::UpperCase(m_editor); });
    AddCommand(res::ID_FORMAT_LOWER_CASE, [this] { editing::LowerCase(m_editor); });
    AddCommand(res::ID_FORMAT_INDENT_RIGHT, [this] { editing::Indent(m_editor); });
    AddCommand(res::ID_FORMAT_INDENT_LEFT, [this] { m_editor.BackTab(); });
    AddCommand(res::ID_FORMAT_SWAP_LINES, [this] { m_editor.LineTranspose(); });
    // The comment sign is read from the definition when the command runs, so it follows the lexer
    // in use.
    AddCommand(res::ID_FORMAT_COMMENT,
               [this] { editing::CommentLines(m_editor, Definition().GetLineComment()); });
    AddCommand(res::ID_FORMAT_UNCOMMENT,
               [this] { editing::UncommentLines(m_editor, Definition().GetLineComment()); });
    AddCommand(res::ID_FORMAT_SPACES_TO_TABS, [this] { OnSpacesToTabs(true); });
    AddCommand(res::ID_FORMAT_TABS_TO_SPACES, [this] { OnSpacesToTabs(false); });
    AddCommand(res::ID_FORMAT_TRIM_TRAILING_SPACES, [this] { OnTrimTrailingSpaces(); });
}

void CQuireView::AddSearchCommands() {
    AddCommand(res::ID_EDIT_FIND, [this] {
        if (TextHost()) TextHost()->ShowFindDialog(this, editing::GetFindSeedText(m_editor));
    });
    AddCommand(res::ID_EDIT_REPLACE, [this] {
        if (TextHost()) TextHost()->ShowReplaceDialog(this, editing::GetFindSeedText(m_editor));
    });
    AddCommand(res::ID_FIND_NEXT, [this] { OnFindNext(false); });
    AddCommand(res::ID_FIND_PREVIOUS, [this] { OnFindNext(true); });
    AddCommand(res::ID_GOTO, [this] { OnGoto(); });
    AddCommand(res::ID_BOOKMARK_TOGGLE, [this] { editing::ToggleBookmark(m_editor, -1); });
    AddCommand(res::ID_BOOKMARK_NEXT, [this] { editing::GotoBookmark(m_editor, true); });
    AddCommand(res::ID_BOOKMARK_PREVIOUS, [this] { editing::GotoPreviousBookmark(m_editor); });
    AddCommand(res::ID_BOOKMARK_CLEAR, [this] { m_editor.ClearBookmarks(); });
}

void CQuireView::AddInsertCommands() {
    AddCommand(res::ID_INSERT_DATE, [this] { editing::InsertDate(m_editor); });
    AddCommand(res::ID_INSERT_TIME, [this] { editing::InsertTime(m_editor); });
    AddCommand(res::ID_INSERT_FILE_NAME, [this] {
        if (GetDocument()) editing::InsertSnippet(m_editor, GetDocument()->GetTitle().toUtf8());
    });
}

void CQuireView::OnFindNext(bool searchUp) {
    if (CTextHost* host = TextHost()) host->FindFromFindBox(m_editor, searchUp);
}

void CQuireView::OnGoto() {
    CTextHost* host = TextHost();
    if (!host) return;
    // An empty answer leaves the caret where it is.
    if (const std::optional<std::int32_t> line = host->AskGoToLine(this, m_editor.GetLineCount()))
        editing::GoToLine(m_editor, *line);
}

void CQuireView::OnSpacesToTabs(bool toTabs) {
    // Read at the time of the command, so both conversions use the tab width now set.
    const int width = Settings().TabWidth;
    if (toTabs) {
        editing::SpacesToTabs(m_editor, width);
    } else {
        editing::TabsToSpaces(m_editor, width);
    }
}

void CQuireView::OnTrimTrailingSpaces() {
    editing::TrimTrailingSpaces(m_editor);
}
