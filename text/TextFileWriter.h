#pragma once
// Saves an editor's whole text to a file in the document's encoding. The text goes to a temporary
// file in the same folder, every write is checked, the file is synced and renamed over the original
// (a symlink is followed to its target; the original's permissions are kept). On any failure the
// original is untouched.
#include <QString>
#include <functional>
#include <memory>

#include "text/codec/TextSink.h"

class CMFCScintilla;

struct TextSaveResult {
    bool ok = false;
    // What went wrong, for the message that reports the failure.
    QString error;
};

class CTextFileWriter {
public:
    // Wraps the sink that writes the file; a test seam for writes that fail half way.
    using SinkFilter = std::function<std::unique_ptr<ITextSink>(ITextSink& file)>;
    // Installs the filter (none: write straight to the file); returns the previous one.
    static SinkFilter SetSinkFilter(SinkFilter filter);

    // writeBom: whether a byte-order mark goes before the text (for encodings that have one).
    static TextSaveResult Save(const CMFCScintilla& editor, const QString& path, int encoding, bool writeBom);

    // The file that saving to path writes: the final target of a symlink, else path itself.
    static QString ResolveTarget(const QString& path);
    // False when the file that saving to path writes exists and this user may not write it.
    static bool MayReplace(const QString& path);
};
