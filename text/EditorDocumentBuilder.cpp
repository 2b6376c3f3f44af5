/*
 * Feeds text to the component's loader and turns the result into an editor's document. Calls go
 * Begin, then Add for each piece, then AttachTo; m_loader is set only in between, and the other
 * two fail while it is null. A load dropped midway is released by the next Begin or the
 * destructor.
 */
#include "text/EditorDocumentBuilder.h"

#include "text/MFCScintilla.h"
#include "text/ScintillaLoader.h"

namespace {
constexpr int kStatusOk = 0;
constexpr int kDefaultDocumentOptions = 0;
}  // namespace

CEditorDocumentBuilder::~CEditorDocumentBuilder() {
    if (m_loader) m_loader->Release();
}

bool CEditorDocumentBuilder::Begin(CMFCScintilla& editor, int64_t bytes) {
    if (m_loader) m_loader->Release();
    m_loader = static_cast<IScintillaLoader*>(editor.CallForPtr(
        QsciScintillaBase::SCI_CREATELOADER, static_cast<uintptr_t>(bytes), kDefaultDocumentOptions));
    return m_loader != nullptr;
}

bool CEditorDocumentBuilder::Add(const char* text, size_t length) {
    if (!m_loader) return false;
    if (length == 0) return true;
    return m_loader->AddData(text, static_cast<ptrdiff_t>(length)) == kStatusOk;
}

bool CEditorDocumentBuilder::AttachTo(CMFCScintilla& editor) {
    if (!m_loader) return false;
    void* document = m_loader->ConvertToDocument();
    // Cleared even if the conversion failed: the loader's life ends with it, so the destructor
    // must not release it again.
    m_loader = nullptr;
    if (!document) return false;
    editor.SetDocPointer(document);
    // The editor now holds its own reference; drop the one the loader gave us.
    editor.CallPtr(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, document);
    editor.SetCodePage(QsciScintillaBase::SC_CP_UTF8);
    // The loader builds its document with undo collection off.
    editor.Call(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    editor.EmptyUndoBuffer();
    editor.SetSavePoint();
    return true;
}
