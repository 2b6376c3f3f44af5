/*
 * Feeds an editor's UTF-8 text chunk by chunk through a CTextEncoder into a sink, which decides
 * what becomes of the encoded bytes. A save sends them to a CAtomicSave; the two dry runs send
 * them to memory, to count stray bytes or to decode the result back. All three share one loop, so
 * a dry run encodes the text the same way as a save with the same encodings. Save takes its path
 * as given, so a caller that wants a link's target written resolves it first.
 */
#include "text/core/TextFileWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

#include "codec/TextDecoder.h"
#include "codec/TextEncoder.h"
#include "codec/Utf8.h"
#include "platform/AtomicSave.h"
#include "text/core/ChunkFile.h"
#include "text/core/MFCScintilla.h"

namespace {

class AtomicSaveSink : public ITextSink {
public:
    explicit AtomicSaveSink(platform::CAtomicSave& file) : m_file(file) {}
    bool WriteAll(const char* data, size_t length) override { return m_file.Write(data, length); }

private:
    platform::CAtomicSave& m_file;
};

// The text in ranges of at most one chunk; a range that more text follows ends before a UTF-8
// character it would cut.
bool WriteText(const CMFCScintilla& editor, CTextEncoder& encoder) {
    const CMFCScintilla::Position total = editor.GetLength();
    for (CMFCScintilla::Position start = 0; start < total;) {
        const CMFCScintilla::Position end = std::min<CMFCScintilla::Position>(start + TEXT_CHUNK_SIZE, total);
        const char* text = editor.GetRangePointer(start, end - start);
        if (!text) return false;
        auto length = static_cast<size_t>(end - start);
        // If a range stops two bytes into a three-byte character, length shrinks by two and the
        // next range starts at that character. When no complete length is found, the whole range
        // goes out, since a length of 0 would leave start where it is and loop forever.
        if (end < total) {
            const size_t complete = utf8::CompleteLength(text, length);
            if (complete > 0) length = complete;
        }
        if (!encoder.Write(text, length)) return false;
        start += static_cast<CMFCScintilla::Position>(length);
    }
    return encoder.Close();
}

// Keeps what an encoder writes, or only counts it.
class MemorySink : public ITextSink {
public:
    explicit MemorySink(bool keep) : m_keep(keep) {}
    bool WriteAll(const char* data, size_t length) override {
        if (m_keep) bytes.append(data, static_cast<qsizetype>(length));
        return true;
    }
    QByteArray bytes;

private:
    bool m_keep;
};

QString Tr(const char* text) {
    return QCoreApplication::translate("CTextFileWriter", text);
}

}  // namespace

QString CTextFileWriter::ResolveTarget(const QString& path) {
    QFileInfo info(path);
    // A path that is no link, including one that does not exist yet, comes back unchanged.
    if (!info.isSymLink()) return path;
    QString canonical = info.canonicalFilePath();
    // A dangling link is written through to where it points.
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

std::uint64_t CTextFileWriter::CountStrayBytes(const CMFCScintilla& editor, int encoding, int textEncoding) {
    MemorySink counter(false);
    CTextEncoder encoder(encoding, false, textEncoding);
    encoder.SetFile(&counter);
    WriteText(editor, encoder);
    return encoder.StrayBytesConverted();
}

QByteArray CTextFileWriter::TextAsSaved(const CMFCScintilla& editor, int encoding, int textEncoding) {
    MemorySink file(true);
    CTextEncoder encoder(encoding, false, textEncoding);
    encoder.SetFile(&file);
    WriteText(editor, encoder);
    CTextDecoder decoder;
    decoder.Init(encoding, 0);
    const size_t converted = decoder.Convert(file.bytes.constData(), static_cast<size_t>(file.bytes.size()));
    // Copied before Finish, whose own bytes are read through the same Output().
    QByteArray text(decoder.Output(), static_cast<qsizetype>(converted));
    const size_t rest = decoder.Finish();
    text.append(decoder.Output(), static_cast<qsizetype>(rest));
    return text;
}

TextSaveResult CTextFileWriter::Save(const CMFCScintilla& editor, const QString& path, int encoding,
                                     bool writeBom, int textEncoding) {
    TextSaveResult result;
    if (!CTextEncoder::CanEncode(encoding)) {
        result.error = Tr("The file's encoding cannot be written.");
        return result;
    }
    platform::CAtomicSave file(QFile::encodeName(path).toStdString());
    AtomicSaveSink fileSink(file);
    CTextEncoder encoder(encoding, writeBom, textEncoding);
    encoder.SetFile(&fileSink);
    // The order matters: a failed open or write skips Commit, and the encoder is closed inside
    // WriteText, so its last bytes precede the commit.
    result.ok = file.Open() && WriteText(editor, encoder) && file.Commit();
    result.strayBytesConverted = encoder.StrayBytesConverted();
    if (!result.ok) {
        // An error number of 0 means the file reported nothing, so the failure is put down to the
        // editor's text.
        result.error = file.Error() != 0 ? QString::fromLocal8Bit(file.ErrorText().c_str())
                                         : Tr("The text could not be read from the editor.");
    }
    return result;
}
