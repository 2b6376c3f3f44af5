/*
 * Sends the font settings to the component's default and line number styles; the face name is
 * converted once and kept in a local, so its pointer stays valid for both calls.
 */
#include "text/editing/EditorFont.h"

#include <QByteArray>

namespace editing {
namespace {
using Sci = QsciScintillaBase;
}  // namespace

void ApplyEditorFont(CMFCScintilla& editor, const QString& face, int points, bool bold, bool italic) {
    const QByteArray faceName = face.toUtf8();
    for (const int style : {Sci::STYLE_DEFAULT, Sci::STYLE_LINENUMBER}) {
        editor.CallPtr(Sci::SCI_STYLESETFONT, static_cast<uintptr_t>(style), faceName.constData());
        editor.Call(Sci::SCI_STYLESETSIZE, static_cast<uintptr_t>(style), points);
    }
    editor.Call(Sci::SCI_STYLESETBOLD, Sci::STYLE_DEFAULT, bold);
    editor.Call(Sci::SCI_STYLESETITALIC, Sci::STYLE_DEFAULT, italic);
}

}  // namespace editing
