#pragma once
// Builds an editing-component document from text pieces. The new document is shown by the editor
// from the start, empty, so that it can be set up (lexer, styles) before it holds any text; the
// text then goes in through the component's loader, with no undo recording and no notifications
// to the program. Far faster than appending to a shown document. A document can also be built off
// screen, on another thread, and shown once it is whole.
#include <cstddef>
#include <cstdint>
#include <functional>

class CMFCScintilla;
class ILoader;
class QsciScintillaBase;

class CEditorDocumentBuilder {
public:
    CEditorDocumentBuilder() = default;
    // A build that was not finished gives the editor its old document back.
    ~CEditorDocumentBuilder();
    CEditorDocumentBuilder(const CEditorDocumentBuilder&) = delete;
    CEditorDocumentBuilder& operator=(const CEditorDocumentBuilder&) = delete;

    // Starts a document with room for about the given number of bytes and shows it, empty, in the
    // editor; prepare (when given) then sets the empty document up.
    bool Begin(CMFCScintilla& editor, int64_t bytes, const std::function<void()>& prepare = {});
    // False when the component ran out of memory.
    bool Add(const char* text, size_t length);
    // The editor keeps the new document from now on (its old one is released): UTF-8 mode, caret at
    // the start, empty undo history, at its save point. Other editors that shared the old document
    // keep it until they are attached to the new one.
    bool Finish();

    // Starts a document that no editor shows, asked of creator, which is not otherwise touched: the
    // document belongs to no editor, so the whole build may run on another thread as long as the
    // creator is left alone meanwhile.
    bool BeginOffScreen(QsciScintillaBase& creator, int64_t bytes);
    // Ends an off-screen build: the loader, holding the document's one reference, for ShowDocument
    // (or its Release to drop the document).
    ILoader* TakeOffScreen();
    // Shows a document built off screen in editor, which releases its old one; prepare (when given)
    // sets it up, then it is left as Finish leaves a document.
    static void ShowDocument(CMFCScintilla& editor, ILoader* loader,
                             const std::function<void()>& prepare = {});

private:
    // Shows the loader's document in editor and sets it up.
    static void Attach(CMFCScintilla& editor, ILoader* loader, const std::function<void()>& prepare);
    static void SetLoaded(CMFCScintilla& editor);
    void Abandon();

    CMFCScintilla* m_editor = nullptr;
    ILoader* m_loader = nullptr;
    void* m_oldDocument = nullptr;
};
