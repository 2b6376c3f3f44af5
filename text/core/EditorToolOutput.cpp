#include "text/core/EditorToolOutput.h"

#include <algorithm>
#include <utility>

#include "text/core/MFCScintilla.h"

void CEditorToolOutput::BeginRun() {
    StartAtCaret();
}

void CEditorToolOutput::StartAtCaret() {
    m_start = m_end = m_editor.GetCurrentPos();
    m_documentLength = m_editor.GetLength();
}

void CEditorToolOutput::Add(const QByteArray& text) {
    if (m_editor.GetCurrentPos() != m_end || m_editor.GetLength() != m_documentLength) StartAtCaret();
    tooloutput::AppendBounded(*this, text);
    m_end = m_editor.GetCurrentPos();
    m_documentLength = m_editor.GetLength();
}

void CEditorToolOutput::EndRun() {
    if (!std::exchange(m_bUndoStopped, false)) return;
    m_editor.Call(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
}

qint64 CEditorToolOutput::Length() const {
    return m_end - m_start;
}

QByteArray CEditorToolOutput::Bytes(qint64 offset, qint64 length) const {
    length = std::clamp<qint64>(length, 0, Length() - offset);
    QByteArray bytes(length + 1, '\0');
    const auto first = static_cast<CMFCScintilla::Position>(m_start + offset);
    m_editor.GetTextRange(first, first + length, bytes.data());
    bytes.chop(1);
    return bytes;
}

// The undo history would hold every byte the tool wrote and every byte cut: from the first cut to
// the end of the run it holds nothing.
void CEditorToolOutput::ReplaceHead(qint64 length, const QByteArray& text) {
    if (!m_bUndoStopped) StopUndoHistory();
    m_editor.Call(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<uintptr_t>(m_start), m_start + length);
    m_editor.CallPtr(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()),
                     text.constData());
    // A replaced range that held the caret leaves it at the range's start: it goes back to the end,
    // where the next output is added.
    m_end += text.size() - length;
    m_editor.Call(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<uintptr_t>(m_end));
}

// Emptying the history puts the save point at its start, where one undo of a later edit would
// make the unsaved output read as saved. An edit undone behind a save point set after it moves the
// save point out of reach, and the next recorded edit drops it: the document stays modified. The
// undo moves the caret, which is put back; the probe's edits are no news for a screen reader.
void CEditorToolOutput::StopUndoHistory() {
    static const char kProbe[] = " ";
    const CMFCScintilla::Position anchor = m_editor.Call(QsciScintillaBase::SCI_GETANCHOR);
    const CMFCScintilla::Position caret = m_editor.GetCurrentPos();
    const intptr_t firstLine = m_editor.Call(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const intptr_t eventMask = m_editor.Call(QsciScintillaBase::SCI_GETMODEVENTMASK);
    m_editor.Call(QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    m_editor.EmptyUndoBuffer();
    m_editor.Call(QsciScintillaBase::SCI_INSERTTEXT, 0, reinterpret_cast<intptr_t>(kProbe));
    m_editor.SetSavePoint();
    m_editor.Undo();
    m_editor.Call(QsciScintillaBase::SCI_INSERTTEXT, 0, reinterpret_cast<intptr_t>(kProbe));
    m_editor.Call(QsciScintillaBase::SCI_DELETERANGE, 0, 1);
    m_editor.Call(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    m_editor.Call(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<uintptr_t>(eventMask));
    m_editor.SetSel(anchor, caret);
    m_editor.Call(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<uintptr_t>(firstLine));
    m_bUndoStopped = true;
}

void CEditorToolOutput::Append(const QByteArray& text) {
    // Room for twice what is there, within the bound: the component grows its buffer by a sixth
    // and copies it whole each time, which a tool writing much output would pay again and again.
    const intptr_t needed = m_editor.GetLength() + text.size();
    if (needed > m_room) {
        m_room = std::max(needed, std::min<intptr_t>(2 * needed, m_editor.GetLength() - Length() +
                                                                     tooloutput::TOOL_OUTPUT_LIMIT));
        m_editor.Allocate(m_room);
    }
    m_editor.AddText(text.constData(), static_cast<CMFCScintilla::Position>(text.size()));
}
