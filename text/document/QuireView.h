#pragma once
// The text view: one editing component filling the view. The user's Edit, Format, Search and View
// commands for a text document arrive here, and the component's notifications become document
// state, status-bar text, navigation history, folding and brace highlighting.
#include <cstdint>
#include <vector>

#include "framework/View.h"
#include "text/core/MFCScintilla.h"
#include "text/document/QuirePrinter.h"
#include "text/document/ViewSettings.h"
#include "text/lexer/LexerDefinition.h"

class CQuireDoc;
class CQuireFrame;
class QMenu;

class CQuireView : public CView {
    Q_OBJECT
public:
    using Position = CMFCScintilla::Position;

    CQuireView();
    ~CQuireView() override;

    // Sets the component up once the view belongs to its document: shares the document's text and
    // applies the main frame's settings and the frame's lexer definition.
    void Create();

    CMFCScintilla& GetScintilla() { return m_editor; }
    const CMFCScintilla& GetScintilla() const { return m_editor; }
    CQuireDoc* GetQuireDoc() const;
    CQuireFrame* GetQuireFrame() const;

    void SetLexerIndex(int index);
    // An index within the main frame's definitions becomes the frame's and is applied; any other
    // does nothing. A definition that differs from the one applied only in its colours changes the
    // colours alone, so the text is not styled again.
    // neverStyled: the document was just loaded (see ApplyLexerDefinition).
    void ApplyLexerIndex(int index, bool neverStyled = false);
    // Applies the definition in full: lexer, keywords, folding properties and colours.
    void ApplyDefinition(const CLexerDefinition& definition, bool neverStyled = false);

    void ApplyWordWrap(std::int32_t on);
    void ApplyWhitespace(std::int32_t on);
    void ApplyLineEndings(std::int32_t on);
    void ApplyCaretLine(std::int32_t on);
    void ApplyLineNumbers(std::int32_t on);
    void ApplyFont(const char* face, std::int32_t size, std::int32_t bold, std::int32_t italic);
    // Off first opens every folded block, so no line stays hidden without a fold margin.
    void EnableFolding(std::int32_t on);
    void ApplyBlockSelect(std::int32_t on);
    void ApplyTabSettings(std::int32_t useTabs, std::int32_t indentationGuides, std::int32_t tabWidth,
                          std::int32_t caretLineColour, std::int32_t caretLineTransparency);

    void NavigateTo(Position position);
    void SetStatusLineColumn(std::int64_t line, std::int64_t column);

    // The first pane of a frame clears the modified flag of a freshly opened document.
    void OnInitialUpdate() override;
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;
    void OnSetFocus() override;

    const std::vector<Position>& GetCollapsedFolds() const { return m_collapsedFolds; }
    // Print, print without dialog and print preview of this view's document.
    CQuirePrinter& GetPrinter() { return m_printer; }

private:
    void AddCommands();
    void AddEditCommands();
    void AddFormatCommands();
    void AddSearchCommands();
    void AddInsertCommands();
    void ConnectEditor();

    void OnCharAdded(int character);
    void OnUpdateUi(Position caret);
    void OnModified(int modificationType, Position position, int foldLevelNow, int foldLevelPrev);
    void OnMarginClick(Position position, int margin);
    void OnContextCommand(int id);
    void OnContextMenuAboutToShow(QMenu* menu);
    void OnFilesDropped(const QStringList& paths);

    void FoldChanged(Position line, int levelNow, int levelPrev);
    // Walks the children of the header at line; leaves line behind the last one.
    void ExpandFold(Position& line, bool expand, bool force, int visibleLevels, int level);
    void ShowInsertMode();
    void OnFindNext(bool searchUp);
    void OnGoto();
    void OnSpacesToTabs(bool toTabs);
    void OnTrimTrailingSpaces();

    const ViewSettings& Settings() const;
    // The frame's lexer definition.
    CLexerDefinition Definition() const;

    CMFCScintilla m_editor;
    ViewSettings m_settings;
    // The lexical signature of the definition applied last.
    QString m_lexerSignature;
    bool m_bHadSelection = false;
    std::vector<Position> m_collapsedFolds;
    CQuirePrinter m_printer{*this};
};
