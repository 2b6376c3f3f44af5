#pragma once
// Builds an editing-component document off-screen from text pieces and then hands it to an editor.
// Far faster than appending to a shown document: no notifications, no redraws, one allocation.
#include <cstddef>
#include <cstdint>

class CMFCScintilla;
class IScintillaLoader;

class CEditorDocumentBuilder {
public:
    CEditorDocumentBuilder() = default;
    ~CEditorDocumentBuilder();
    CEditorDocumentBuilder(const CEditorDocumentBuilder&) = delete;
    CEditorDocumentBuilder& operator=(const CEditorDocumentBuilder&) = delete;

    // Starts a document with room for about the given number of bytes.
    bool Begin(CMFCScintilla& editor, int64_t bytes);
    // False when the component ran out of memory.
    bool Add(const char* text, size_t length);
    // The editor shows and edits the new document from now on (its old one is released): UTF-8 mode,
    // caret at the start, empty undo history, at its save point. The caret is placed without
    // scrolling to it, which would lay out the first line before its styles are known. Other editors that
    // shared the old document keep it until they are attached to the new one.
    bool AttachTo(CMFCScintilla& editor);

private:
    IScintillaLoader* m_loader = nullptr;
};
