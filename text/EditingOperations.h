#pragma once
// The composite editing operations that the text view calls on its editor: font and folding set-up,
// automatic indentation, brace highlighting, bookmarks, comments, snippets, date and time,
// appending to the clipboard, the selection operations and the find seed text. They live in their
// own units; the view reaches them only through this interface, which the host supplies.
#include <QString>

#include "text/MFCScintilla.h"

class CEditingOperations {
public:
    using Position = CMFCScintilla::Position;

    virtual ~CEditingOperations() = default;

    virtual void ApplyEditorFont(CMFCScintilla& editor, const char* face, int size, bool bold,
                                 bool italic) = 0;
    virtual void SetupFolding(CMFCScintilla& editor, bool enable) = 0;
    virtual void AutoIndent(CMFCScintilla& editor, bool autoNest, int character) = 0;
    virtual void HighlightBraces(CMFCScintilla& editor) = 0;

    // line -1 stands for the caret's line.
    virtual void ToggleBookmark(CMFCScintilla& editor, Position line) = 0;
    virtual void ToggleBookmarkAt(CMFCScintilla& editor, Position position) = 0;
    // Shows "No more bookmarks have been found" when there is none to go to.
    virtual void GotoBookmark(CMFCScintilla& editor, bool next) = 0;

    virtual void CommentLines(CMFCScintilla& editor, const QString& token) = 0;
    virtual void UncommentLines(CMFCScintilla& editor, const QString& token) = 0;
    // Replaces "<%REPLACE%>" in the text with the selection, then inserts it.
    virtual void InsertSnippet(CMFCScintilla& editor, const QString& text) = 0;
    virtual void InsertDate(CMFCScintilla& editor) = 0;
    virtual void InsertTime(CMFCScintilla& editor) = 0;
    virtual void CopyAppend(CMFCScintilla& editor) = 0;
    virtual void CutAppend(CMFCScintilla& editor) = 0;

    virtual QString GetSelectedText(const CMFCScintilla& editor) = 0;
    virtual QString GetFindSeedText(CMFCScintilla& editor) = 0;
    virtual void SelectWordAt(CMFCScintilla& editor, Position position) = 0;
    virtual void SelectLine(CMFCScintilla& editor, Position line) = 0;
    virtual void DeleteWord(CMFCScintilla& editor) = 0;
    virtual void Indent(CMFCScintilla& editor) = 0;
};
