#pragma once
// Makes everything done while it lives one step of the component's undo history.
#include "text/core/MFCScintilla.h"

namespace editing {

class UndoGroup {
public:
    explicit UndoGroup(CMFCScintilla& editor) : m_editor(editor) { m_editor.BeginUndoAction(); }
    ~UndoGroup() { m_editor.EndUndoAction(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    CMFCScintilla& m_editor;
};

}  // namespace editing
