#pragma once
// Saves an editor's whole text to a file in the document's encoding, through the one save path: on
// any failure the original is untouched and the error says why.
#include <QString>

class CMFCScintilla;

struct TextSaveResult {
    bool ok = false;
    // What went wrong, for the message that reports the failure.
    QString error;
};

class CTextFileWriter {
public:
    // writeBom: whether a byte-order mark goes before the text (for encodings that have one).
    static TextSaveResult Save(const CMFCScintilla& editor, const QString& path, int encoding, bool writeBom);

    // The file that saving to path writes: the final target of a symlink, else path itself.
    static QString ResolveTarget(const QString& path);
    // False when the file that saving to path writes exists and this user may not write it.
    static bool MayReplace(const QString& path);
};
