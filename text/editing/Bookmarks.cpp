/*
 * Keeps bookmarks as markers inside the editor component, with no list of its own. Toggling reads
 * a line's marker bits and then adds or deletes the bookmark marker. Moving searches from the line
 * beside the caret's, then once more from the far end of the text.
 */
#include "text/editing/Bookmarks.h"

#include "platform/MessageBox.h"
#include "resources/StringTable.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;
using Sci = QsciScintillaBase;

Position FindBookmark(const CMFCScintilla& editor, unsigned message, Position fromLine) {
    return editor.Call(message, static_cast<uintptr_t>(fromLine), CMFCScintilla::BOOKMARK_MASK);
}

Position NextBookmarkLine(const CMFCScintilla& editor, Position current) {
    const Position found = FindBookmark(editor, Sci::SCI_MARKERNEXT, current + 1);
    return found >= 0 ? found : FindBookmark(editor, Sci::SCI_MARKERNEXT, 0);
}

Position PreviousBookmarkLine(const CMFCScintilla& editor, Position current) {
    const Position found = current > 0 ? FindBookmark(editor, Sci::SCI_MARKERPREVIOUS, current - 1) : -1;
    return found >= 0 ? found : FindBookmark(editor, Sci::SCI_MARKERPREVIOUS, editor.GetLineCount());
}

}  // namespace

void ToggleBookmark(CMFCScintilla& editor, Position line) {
    if (line == -1) line = editor.GetCurrentLine();
    const auto markers = editor.Call(Sci::SCI_MARKERGET, static_cast<uintptr_t>(line));
    // The test uses the mask because the component returns one bit per marker; adding and deleting
    // take the marker's number.
    const unsigned message =
        (markers & CMFCScintilla::BOOKMARK_MASK) ? Sci::SCI_MARKERDELETE : Sci::SCI_MARKERADD;
    editor.Call(message, static_cast<uintptr_t>(line), CMFCScintilla::BOOKMARK_MARKER);
}

void ToggleBookmarkAt(CMFCScintilla& editor, Position position) {
    ToggleBookmark(editor, editor.LineFromPosition(position));
}

bool GotoBookmark(CMFCScintilla& editor, bool next) {
    const Position current = editor.GetCurrentLine();
    const Position line = next ? NextBookmarkLine(editor, current) : PreviousBookmarkLine(editor, current);
    // A wrapped search can come back to the caret's own line, which counts as finding none.
    if (line < 0 || line == current) {
        platform::MessageBox(res::LoadString(res::IDS_NO_MORE_BOOKMARKS).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    editor.GotoLine(line, true);
    return true;
}

bool GotoPreviousBookmark(CMFCScintilla& editor) {
    return GotoBookmark(editor, false);
}

}  // namespace editing
