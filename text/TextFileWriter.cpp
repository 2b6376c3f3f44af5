/*
 * Streams the editor's text through an encoder into an atomic save, one range at a time, so the
 * whole text is never copied at once. WriteText cuts the ranges, the encoder converts them, and
 * the sink hands the bytes to the platform file. Only Commit completes the save, and it is reached
 * only when every earlier step succeeded.
 */
#include "text/TextFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

#include "platform/AtomicSave.h"
#include "text/ChunkFile.h"
#include "text/MFCScintilla.h"
#include "text/codec/TextEncoder.h"

namespace {

class AtomicSaveSink : public ITextSink {
public:
    explicit AtomicSaveSink(platform::CAtomicSave& file) : m_file(file) {}
    bool WriteAll(const char* data, size_t length) override { return m_file.Write(data, length); }

private:
    platform::CAtomicSave& m_file;
};

bool IsContinuationByte(int byte) {
    // The mask also works for a byte that arrives as a negative int: -87 is 0xA9 in its low bits
    // and counts as a continuation.
    return (byte & 0xC0) == 0x80;
}

// The end of the range that starts at start: at most one chunk, never inside a UTF-8 character.
CMFCScintilla::Position RangeEnd(const CMFCScintilla& editor, CMFCScintilla::Position start,
                                 CMFCScintilla::Position total) {
    CMFCScintilla::Position end = std::min<CMFCScintilla::Position>(start + TEXT_CHUNK_SIZE, total);
    // If the chunk would end between the bytes C3 A9, the cut moves back onto C3, which then
    // starts the next range. At total there is no byte to look at.
    CMFCScintilla::Position cut = end;
    while (cut > start && cut < total && IsContinuationByte(editor.GetCharAt(cut))) --cut;
    // A range of nothing but continuation bytes walks back to its start; taking it whole keeps the
    // loop in WriteText moving.
    return cut > start ? cut : end;
}

bool WriteText(const CMFCScintilla& editor, CTextEncoder& encoder) {
    const CMFCScintilla::Position total = editor.GetLength();
    for (CMFCScintilla::Position start = 0; start < total;) {
        CMFCScintilla::Position end = RangeEnd(editor, start, total);
        const char* text = editor.GetRangePointer(start, end - start);
        if (!text || !encoder.Write(text, static_cast<size_t>(end - start))) return false;
        start = end;
    }
    // Needed for an empty text too, since that is where its byte-order mark gets written.
    return encoder.Close();
}

QString Tr(const char* text) {
    return QCoreApplication::translate("CTextFileWriter", text);
}

}  // namespace

bool CTextFileWriter::MayReplace(const QString& path) {
    const QByteArray name = QFile::encodeName(ResolveTarget(path));
    // A file that does not exist yet may be written, as far as this test goes. AT_EACCESS asks for
    // the effective user, as opening the file would.
    return ::faccessat(AT_FDCWD, name.constData(), F_OK, AT_EACCESS) != 0 ||
           ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
}

QString CTextFileWriter::ResolveTarget(const QString& path) {
    QFileInfo info(path);
    if (!info.isSymLink()) return path;
    QString canonical = info.canonicalFilePath();
    // A dangling link is written through to where it points.
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

TextSaveResult CTextFileWriter::Save(const CMFCScintilla& editor, const QString& path, int encoding,
                                     bool writeBom) {
    TextSaveResult result;
    // Tested before the file is opened, so an encoding that cannot be written leaves nothing on
    // disk.
    if (!CTextEncoder::CanEncode(encoding)) {
        result.error = Tr("The file's encoding cannot be written.");
        return result;
    }
    platform::CAtomicSave file(QFile::encodeName(path).toStdString());
    AtomicSaveSink fileSink(file);
    CTextEncoder encoder(encoding, writeBom);
    encoder.SetFile(&fileSink);
    result.ok = file.Open() && WriteText(editor, encoder) && file.Commit();
    if (!result.ok) {
        // Error number 0 means the file reported no fault, so the failure is put down to reading
        // the text.
        result.error = file.Error() != 0 ? QString::fromLocal8Bit(file.ErrorText().c_str())
                                         : Tr("The text could not be read from the editor.");
    }
    return result;
}
