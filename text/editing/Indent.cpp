/*
 * Sends the tab command, first moving a lone caret to its line's start.
 */
#include "text/editing/Indent.h"

namespace editing {

void Indent(CMFCScintilla& editor) {
    if (!editor.HasSelection()) editor.GotoPos(editor.PositionFromLine(editor.GetCurrentLine()));
    editor.Call(QsciScintillaBase::SCI_TAB);
}

}  // namespace editing
