#pragma once
// Saves an editor's whole text to a file in the document's encoding, through the one save path: on
// any failure the original is untouched and the error says why.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "codec/TextEncoder.h"

class CMFCScintilla;

struct TextSaveResult {
    bool ok = false;
    // What went wrong, for the message that reports the failure.
    QString error;
    // Bytes of the text that were not valid UTF-8 and went into the file as characters.
    std::uint64_t strayBytesConverted = 0;
};

class CTextFileWriter {
public:
    // writeBom: whether a byte-order mark goes before the text (for encodings that have one).
    // textEncoding: the encoding the text was read as, when it differs from the file's (see CTextEncoder).
    static TextSaveResult Save(const CMFCScintilla& editor, const QString& path, int encoding, bool writeBom,
                               int textEncoding = CTextEncoder::kTextAsFile);
    // How many bytes of the text saving it in encoding would write as characters.
    static std::uint64_t CountStrayBytes(const CMFCScintilla& editor, int encoding, int textEncoding);
    // The editor's text as a file written in encoding reads back (UTF-8, as the editor holds it).
    static QByteArray TextAsSaved(const CMFCScintilla& editor, int encoding, int textEncoding);

    // The file that saving to path writes: the final target of a symlink, else path itself.
    static QString ResolveTarget(const QString& path);
};
