/*
 * Drives a Scintilla loader through one of two kinds of build. On screen, Begin puts the loader's
 * empty document into an editor and keeps the old one alive, Add feeds in text, and Finish lets
 * the old document go or Abandon brings it back. Off screen, BeginOffScreen and Add fill a loader
 * that TakeOffScreen hands over and ShowDocument attaches. A set m_editor marks an on-screen
 * build.
 */
#include "text/core/EditorDocumentBuilder.h"

#include "text/core/MFCScintilla.h"
#include "text/core/ScintillaLoader.h"

#include <utility>

namespace {
constexpr int kStatusOk = 0;
constexpr int kDefaultDocumentOptions = 0;
}  // namespace

CEditorDocumentBuilder::~CEditorDocumentBuilder() {
    Abandon();
}

// The loader's document is the loader itself, so it can be shown before the text is added to it.
bool CEditorDocumentBuilder::Begin(CMFCScintilla& editor, int64_t bytes,
                                   const std::function<void()>& prepare) {
    Abandon();
    m_loader = static_cast<ILoader*>(editor.CallForPtr(
        QsciScintillaBase::SCI_CREATELOADER, static_cast<uintptr_t>(bytes), kDefaultDocumentOptions));
    if (!m_loader) return false;
    m_editor = &editor;
    m_oldDocument = editor.GetDocPointer();
    // Showing another document makes the editor drop its reference to this one; without a second
    // reference Abandon would have nothing to go back to.
    editor.CallPtr(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0, m_oldDocument);
    Attach(editor, m_loader, prepare);
    return true;
}

bool CEditorDocumentBuilder::BeginOffScreen(QsciScintillaBase& creator, int64_t bytes) {
    Abandon();
    m_loader = reinterpret_cast<ILoader*>(creator.SendScintilla(QsciScintillaBase::SCI_CREATELOADER,
                                                                static_cast<unsigned long>(bytes),
                                                                static_cast<long>(kDefaultDocumentOptions)));
    return m_loader != nullptr;
}

ILoader* CEditorDocumentBuilder::TakeOffScreen() {
    return std::exchange(m_loader, nullptr);
}

void CEditorDocumentBuilder::ShowDocument(CMFCScintilla& editor, ILoader* loader,
                                          const std::function<void()>& prepare) {
    Attach(editor, loader, prepare);
    SetLoaded(editor);
}

void CEditorDocumentBuilder::Attach(CMFCScintilla& editor, ILoader* loader,
                                    const std::function<void()>& prepare) {
    void* document = loader->ConvertToDocument();
    editor.SetDocPointer(document);
    // The editor now holds its own reference; drop the one the loader gave us.
    editor.CallPtr(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, document);
    // The code page belongs to the document, so a new one needs it set before any text arrives.
    editor.SetCodePage(QsciScintillaBase::SC_CP_UTF8);
    if (prepare) prepare();
}

bool CEditorDocumentBuilder::Add(const char* text, size_t length) {
    if (!m_loader) return false;
    if (length == 0) return true;
    return m_loader->AddData(text, static_cast<ptrdiff_t>(length)) == kStatusOk;
}

bool CEditorDocumentBuilder::Finish() {
    // An off-screen build has no editor and ends with TakeOffScreen instead.
    if (!m_loader || !m_editor) return false;
    CMFCScintilla& editor = *m_editor;
    editor.CallPtr(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, m_oldDocument);
    m_loader = nullptr;
    m_editor = nullptr;
    m_oldDocument = nullptr;
    SetLoaded(editor);
    return true;
}

// The loader builds its document with undo collection off.
void CEditorDocumentBuilder::SetLoaded(CMFCScintilla& editor) {
    editor.Call(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    editor.EmptyUndoBuffer();
    editor.SetSavePoint();
}

void CEditorDocumentBuilder::Abandon() {
    if (!m_loader) return;
    if (!m_editor) {
        // Off screen the loader still holds the document's only reference, so Release frees it.
        std::exchange(m_loader, nullptr)->Release();
        return;
    }
    // Attach already gave up the loader's reference, so this switch drops the new document's last
    // one held here. m_loader is then only cleared; a Release would count down twice.
    m_editor->SetDocPointer(m_oldDocument);
    m_editor->CallPtr(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, m_oldDocument);
    m_loader = nullptr;
    m_editor = nullptr;
    m_oldDocument = nullptr;
}
