#pragma once
// A tool's output in an editor: it goes in at the caret, and the stretch one run has put there
// keeps to the tool-output bound. A user who moves the caret or edits the text starts a new
// stretch at the caret; what the tool wrote before is then the user's text and stays.
#include "common/ToolOutputBound.h"

#include <cstdint>

class CMFCScintilla;

class CEditorToolOutput : public CToolOutputSpan {
public:
    explicit CEditorToolOutput(CMFCScintilla& editor) : m_editor(editor) {}

    void BeginRun();
    void Add(const QByteArray& text);
    void EndRun();

    qint64 Length() const override;
    QByteArray Bytes(qint64 offset, qint64 length) const override;
    void ReplaceHead(qint64 length, const QByteArray& text) override;
    void Append(const QByteArray& text) override;

private:
    void StartAtCaret();
    void StopUndoHistory();

    CMFCScintilla& m_editor;
    intptr_t m_start = 0;
    intptr_t m_end = 0;
    // The document's length after the last output: another length means the user edited.
    intptr_t m_documentLength = 0;
    intptr_t m_room = 0;
    bool m_bUndoStopped = false;
};
