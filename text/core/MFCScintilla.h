#pragma once
// The host of one editing-component window: sets it up, and is the only way the rest of the program
// reaches the text. Messages go straight to the component through SendScintilla; its notifications
// are the SCN_* signals of the base class, connected directly by the view.
//
// On this platform the component runs in UTF-8 mode for every document; block selection, margin
// colours, scroll bars and the caret position use the component's stock messages.
//
// It is also a process redirector: a user tool's output can go into the editor, at the caret.
#include <Qsci/qsciscintillabase.h>

#include <QMouseEvent>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/ProcessRedirector.h"
#include "common/ScintillaAccessibleEvents.h"
#include "text/core/EditorToolOutput.h"

class QMenu;
class QAction;

class CMFCScintilla : public QsciScintillaBase, public CProcessRedirector {
    Q_OBJECT

public:
    using Position = intptr_t;

    // Marker of a bookmark and the mask that selects it.
    static constexpr int BOOKMARK_MARKER = 1;
    static constexpr int BOOKMARK_MASK = 1 << BOOKMARK_MARKER;
    static constexpr int MARGIN_SYMBOLS = 0;
    static constexpr int MARGIN_LINE_NUMBERS = 1;
    static constexpr int MARGIN_FOLD = 2;
    static constexpr int STYLE_BRACE_MATCH = 34;
    static constexpr int STYLE_BRACE_BAD = 35;
    // Every modification event the host listens to: fold, marker and style changes, and the notices
    // before an insert or delete, from which a screen reader learns what changed. Insert and delete
    // notifications are left out, since the component pays for each one with a walk from the start of
    // the document; the line-number margin follows the line count at SCN_UPDATEUI instead.
    static constexpr int EDITOR_EVENT_MASK = SC_MOD_CHANGESTYLE | SC_MOD_CHANGEFOLD | SC_MOD_CHANGEMARKER |
                                             common::CScintillaAccessibleEvents::MODIFICATION_EVENTS;

    explicit CMFCScintilla(QWidget* parent = nullptr);
    ~CMFCScintilla() override;

    // Typed direct calls: pointer-width arguments, so pointers and document handles travel whole.
    intptr_t Call(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
    intptr_t CallPtr(unsigned message, uintptr_t wParam, const void* lParam) const;
    void* CallForPtr(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) const;

    void PrepareEditor();
    void SetupMargins();

    // Text and buffer.
    void AddText(const char* text, Position length = 0);
    void ClearAll() { Call(SCI_CLEARALL); }
    Position GetLength() const { return Call(SCI_GETLENGTH); }
    // -1 stands for the end of the search target.
    int GetCharAt(Position position) const;
    // Copies [first, last) into buffer with a terminating NUL; returns the bytes copied.
    Position GetTextRange(Position first, Position last, char* buffer) const;
    // A pointer into the component's buffer for [start, start + length), valid until the next change.
    const char* GetRangePointer(Position start, Position length) const;
    void Allocate(Position bytes) { Call(SCI_ALLOCATE, static_cast<uintptr_t>(bytes)); }
    void SetCodePage(int page) { Call(SCI_SETCODEPAGE, page); }
    void SetReadOnly(bool readOnly) { Call(SCI_SETREADONLY, readOnly); }
    bool GetReadOnly() const { return Call(SCI_GETREADONLY) != 0; }
    void SetEolMode(int mode) { Call(SCI_SETEOLMODE, mode); }
    int GetEolMode() const { return static_cast<int>(Call(SCI_GETEOLMODE)); }
    void* GetDocPointer() const { return CallForPtr(SCI_GETDOCPOINTER); }
    void SetDocPointer(void* document) { CallPtr(SCI_SETDOCPOINTER, 0, document); }

    // Undo and save point.
    void SetSavePoint() { Call(SCI_SETSAVEPOINT); }
    void EmptyUndoBuffer() { Call(SCI_EMPTYUNDOBUFFER); }
    void BeginUndoAction() { Call(SCI_BEGINUNDOACTION); }
    void EndUndoAction() { Call(SCI_ENDUNDOACTION); }
    void Undo() { Call(SCI_UNDO); }
    void Redo() { Call(SCI_REDO); }
    bool CanUndo() const { return Call(SCI_CANUNDO) == 1; }
    bool CanRedo() const { return Call(SCI_CANREDO) == 1; }
    bool IsModified() const { return Call(SCI_GETMODIFY) != 0; }

    // Edit commands.
    void Cut() { Call(SCI_CUT); }
    void Copy() { Call(SCI_COPY); }
    void Paste() { Call(SCI_PASTE); }
    void Clear() { Call(SCI_CLEAR); }
    bool CanPaste() const { return Call(SCI_CANPASTE) != 0; }
    void SelectAll() { Call(SCI_SELECTALL); }
    void LineCut() { Call(SCI_LINECUT); }
    void LineCopy() { Call(SCI_LINECOPY); }
    void LineDelete() { Call(SCI_LINEDELETE); }
    void LineTranspose() { Call(SCI_LINETRANSPOSE); }
    void DelLineRight() { Call(SCI_DELLINERIGHT); }
    void UpperCase() { Call(SCI_UPPERCASE); }
    void LowerCase() { Call(SCI_LOWERCASE); }
    void BackTab() { Call(SCI_BACKTAB); }

    // Positions, lines and selection.
    Position GetCurrentPos() const { return Call(SCI_GETCURRENTPOS); }
    void SetCurrentPos(Position position) { Call(SCI_SETCURRENTPOS, static_cast<uintptr_t>(position)); }
    Position GetSelectionStart() const { return Call(SCI_GETSELECTIONSTART); }
    Position GetSelectionEnd() const { return Call(SCI_GETSELECTIONEND); }
    Position GetSelectionLength() const { return GetSelectionEnd() - GetSelectionStart(); }
    bool HasSelection() const { return GetSelectionStart() != GetSelectionEnd(); }
    void SetSel(Position anchor, Position caret) { Call(SCI_SETSEL, static_cast<uintptr_t>(anchor), caret); }
    Position LineFromPosition(Position position) const;
    Position GetCurrentLine() const { return LineFromPosition(GetCurrentPos()); }
    Position PositionFromLine(Position line) const;
    Position GetLineEndPosition(Position line) const;
    Position GetLineCount() const { return Call(SCI_GETLINECOUNT); }
    // -1 stands for the caret position.
    Position GetColumn(Position position) const;
    Position FindColumn(Position line, Position column) const;
    Position PositionAfter(Position position) const;
    void GotoLine(Position line, bool makeVisible);
    void GotoPos(Position position) { Call(SCI_GOTOPOS, static_cast<uintptr_t>(position)); }
    void ScrollCaret() { Call(SCI_SCROLLCARET); }
    void EnsureRangeVisible(Position a, Position b);
    int GetStyleAt(Position position) const;
    int GetLexer() const { return static_cast<int>(Call(SCI_GETLEXER)); }

    // Search and replace.
    void SetSearchFlags(int flags) { Call(SCI_SETSEARCHFLAGS, static_cast<uintptr_t>(flags)); }
    void SetTargetStart(Position position) { Call(SCI_SETTARGETSTART, static_cast<uintptr_t>(position)); }
    void SetTargetEnd(Position position) { Call(SCI_SETTARGETEND, static_cast<uintptr_t>(position)); }
    Position GetTargetStart() const { return Call(SCI_GETTARGETSTART); }
    Position GetTargetEnd() const { return Call(SCI_GETTARGETEND); }
    Position SearchInTarget(const char* text, Position length);
    Position ReplaceTarget(const char* text, Position length);
    Position ReplaceTargetRE(const char* text, Position length);

    // Indentation and tabs.
    int GetLineIndentation(Position line) const;
    void SetLineIndentation(Position line, int columns);
    void SetTabWidth(int width);
    void SetUseTabs(bool useTabs) { Call(SCI_SETUSETABS, useTabs); }
    void SetIndentationGuides(bool show) { Call(SCI_SETINDENTATIONGUIDES, show); }

    // Markers, margins and view.
    void ClearBookmarks() { Call(SCI_MARKERDELETEALL, BOOKMARK_MARKER); }
    // Transparency 255 (or more) is drawn opaque behind the text, so the line's text stays visible.
    void SetCaretLine(bool visible, int colour, int transparency);
    // show 1 sizes the margin for the line count (at least 4 digits, at least 36 pixels); the width
    // then follows the line count while the margin is shown.
    void SetLineNumberMargin(int show, int margin);
    void SetViewWhitespace(bool show) { Call(SCI_SETVIEWWS, show); }
    void SetViewEol(bool show) { Call(SCI_SETVIEWEOL, show); }
    void SetWrapMode(int mode) { Call(SCI_SETWRAPMODE, static_cast<uintptr_t>(mode)); }
    void SetWrapVisualFlags(int flags) { Call(SCI_SETWRAPVISUALFLAGS, static_cast<uintptr_t>(flags)); }
    void SetWrapVisualFlagsLocation(int location);
    // Block selection: mouse drags select a rectangle and Shift with the movement keys extends one.
    void SetBlockSelect(bool on);
    bool GetBlockSelect() const { return m_blockSelect; }
    // The horizontal bar of an upper pane is hidden in a split frame.
    void SetHorizontalScrollBarShown(bool shown) { Call(SCI_SETHSCROLLBAR, shown); }
    int GetXOffset() const { return static_cast<int>(Call(SCI_GETXOFFSET)); }
    void SetXOffset(int offset) { Call(SCI_SETXOFFSET, static_cast<uintptr_t>(offset)); }

    // Folding.
    int GetFoldLevel(Position line) const;
    Position GetLastChild(Position line, int level) const;
    Position GetFoldParent(Position line) const;
    void ShowLines(Position first, Position last);
    void HideLines(Position first, Position last);
    bool GetLineVisible(Position line) const;
    void SetFoldExpanded(Position line, bool expanded);
    bool GetFoldExpanded(Position line) const;
    bool ToggleFold(Position line);

    // Lexer. Properties are remembered and sent again after every lexer change, because the component
    // drops those set before its lexer was chosen.
    void SetLexerLanguage(const char* name);
    // For code that chose the lexer with its own message: sends the remembered properties again.
    void ResendLexerProperties();
    void SetProperty(const char* name, const char* value);
    void SetKeywords(int list, const char* words);
    void Colourise() { Call(SCI_COLOURISE, 0, -1); }

    // Printing: draws (or measures) [from, to) on the painter; returns the position after the last
    // character that fitted. A null painter releases the print resources.
    Position FormatRange(bool draw, QPainter* painter, const QRect& area, Position from, Position to);

    // Stops a tool whose output still comes in here, then runs the command; its output goes in at the
    // caret. False when it could not be started (the editor then shows why).
    bool RunCommandLine(const ToolCommand& command);

    // The chosen entry of the context menu goes to contextCommand(); tests replace the menu's runner.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPosition)>;
    void SetContextMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

signals:
    // A command chosen in the context menu, for the view to route.
    void contextCommand(int commandId);
    // Before the context menu shows; each action's data() holds its command id, for update handlers.
    void contextMenuAboutToShow(QMenu* menu);
    // Local files dropped on the editor, to be opened as drops on the main window are.
    void filesDropped(const QStringList& paths);
    // SCN_UPDATEUI with the caret position filled in.
    void updateUi(intptr_t caretPosition);
    // A tool's run into this editor has ended: finished, failed to start or stopped.
    void processFinished();

protected:
    void OnStdOutText(const QString& text) override;
    void OnStdErrText(const QString& text) override;
    void OnProcessFinished() override;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnUpdateUi();
    void AssignBlockSelectKeys(bool rectangular);
    void UpdateLineNumberMarginWidth();
    QPoint CaretPoint() const;
    static QMouseEvent WithRectangularModifier(const QMouseEvent& event);

    bool m_blockSelect = false;
    // The margin that shows line numbers (-1 when hidden) and the digits it is sized for.
    int m_lineNumberMargin = -1;
    int m_lineNumberDigits = 0;
    std::vector<std::pair<std::string, std::string>> m_properties;
    MenuRunner m_menuRunner;
    // A tool's output is added once per pass of the event loop, not once per piece.
    void AddPendingToolText();
    QByteArray m_pendingToolText;
    bool m_bToolTextPosted = false;
    CEditorToolOutput m_toolOutput{*this};
};
