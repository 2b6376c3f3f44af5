/*
 * Sets up the fold margin. The markers are defined on each call, whether folding is on or off; the
 * margin's mask and click sensitivity then decide if they show and respond.
 */
#include "text/editing/Folding.h"

namespace editing {
namespace {

using Sci = QsciScintillaBase;

constexpr int kMarkerFore = 0xFFFFFF;
constexpr int kMarkerBack = 0x808080;
// Bits 25 to 31, the numbers of the seven fold markers below.
constexpr int kFoldMarkersMask = static_cast<int>(0xFE000000);
// Bits 0 to 3, which include no fold marker, so the margin shows none of them.
constexpr int kFoldOffMask = 0xF;

struct FoldMarker {
    int marker;
    int symbol;
};

// In the order they are defined.
constexpr FoldMarker kFoldMarkers[] = {
    {Sci::SC_MARKNUM_FOLDEROPEN, Sci::SC_MARK_BOXMINUS},
    {Sci::SC_MARKNUM_FOLDER, Sci::SC_MARK_BOXPLUS},
    {Sci::SC_MARKNUM_FOLDERSUB, Sci::SC_MARK_VLINE},
    {Sci::SC_MARKNUM_FOLDERTAIL, Sci::SC_MARK_LCORNER},
    {Sci::SC_MARKNUM_FOLDEREND, Sci::SC_MARK_BOXPLUSCONNECTED},
    {Sci::SC_MARKNUM_FOLDEROPENMID, Sci::SC_MARK_BOXMINUSCONNECTED},
    {Sci::SC_MARKNUM_FOLDERMIDTAIL, Sci::SC_MARK_TCORNER},
};

void DefineFoldMarkers(CMFCScintilla& editor) {
    for (const FoldMarker& m : kFoldMarkers) {
        const auto marker = static_cast<uintptr_t>(m.marker);
        editor.Call(Sci::SCI_MARKERDEFINE, marker, m.symbol);
        editor.Call(Sci::SCI_MARKERSETFORE, marker, kMarkerFore);
        editor.Call(Sci::SCI_MARKERSETBACK, marker, kMarkerBack);
    }
}

}  // namespace

void SetupFolding(CMFCScintilla& editor, bool enable) {
    DefineFoldMarkers(editor);
    editor.SetProperty("fold.compact", "1");
    // Returns before "fold" is touched, so a lexer that was already folding goes on computing
    // levels; the html properties are likewise left as they were.
    if (!enable) {
        editor.Call(Sci::SCI_SETMARGINMASKN, CMFCScintilla::MARGIN_FOLD, kFoldOffMask);
        editor.Call(Sci::SCI_SETMARGINSENSITIVEN, CMFCScintilla::MARGIN_FOLD, 0);
        return;
    }
    editor.SetProperty("fold", "1");
    editor.Call(Sci::SCI_SETMARGINMASKN, CMFCScintilla::MARGIN_FOLD, kFoldMarkersMask);
    editor.Call(Sci::SCI_SETMARGINSENSITIVEN, CMFCScintilla::MARGIN_FOLD, 1);
    editor.SetProperty("fold.html", "1");
    editor.SetProperty("fold.html.preprocessor", "1");
}

}  // namespace editing
