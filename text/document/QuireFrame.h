#pragma once
// The child frame of a text document: a splitter of one or two panes over one text, the index of
// the document's lexer definition, and the settings forwarded to its active pane. In a split frame
// the upper pane shows no horizontal scroll bar and follows the lower one's horizontal position.
#include <QList>
#include <cstdint>

#include "framework/ChildFrame.h"

class CQuireView;
class QSplitter;

class CQuireFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    CQuireFrame();
    ~CQuireFrame() override;

    bool OnCreateClient(CCreateContext& context) override;

    void SetLexerIndex(int index) { m_nLexer = index; }
    int GetLexerIndex() const { return m_nLexer; }
    // Every pane applies the definition: the panes show one text, styled once, so a pane left with
    // another definition's colours would paint that styling wrongly.
    void ApplyLexerIndex(int index);
    // The panes apply the frame's definition again (after the definitions were reloaded).
    void ReapplyLexer();

    void ApplyWordWrap(std::int32_t on);
    void ApplyWhitespace(std::int32_t on);
    void ApplyLineEndings(std::int32_t on);
    void ApplyCaretLine(std::int32_t on);
    void ApplyLineNumbers(std::int32_t on);
    void ApplyFont(const char* face, std::int32_t size, std::int32_t bold, std::int32_t italic);
    void EnableFolding(std::int32_t on);
    void ApplyBlockSelect(std::int32_t on);
    void ApplyTabSettings(std::int32_t useTabs, std::int32_t indentationGuides, std::int32_t tabWidth,
                          std::int32_t caretLineColour, std::int32_t caretLineTransparency);

    // A second pane below the first, on the same text and scrolled to the same place.
    bool Split();
    // Removes a pane (the lower one when none is named); the other one stays.
    void Unsplit(CQuireView* pane = nullptr);
    bool IsSplit() const { return GetPanes().size() > 1; }
    QList<CQuireView*> GetPanes() const;

private:
    CQuireView* ActiveTextView() const;
    CQuireView* CreatePane();
    void OnSplitterMoved();
    void LinkHorizontalScrolling();
    void FocusOtherPane();

    int m_nLexer = 0;
    QSplitter* m_wndSplitter = nullptr;
    CCreateContext m_context;
};
