/*
 * Takes file names in as bytes or decoded text and refuses, through a message box, those that
 * UTF-8 text cannot carry. Command-line arguments and dropped URLs go through one strict
 * conversion, whose null result makes the callers skip that name. Names already decoded are judged
 * by the replacement character instead. Display text takes a separate path that escapes bytes and
 * refuses nothing.
 */
#include "platform/FileNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "platform/MessageBox.h"

namespace platform {

namespace {

constexpr unsigned char kFirstNonAscii = 0x80;
constexpr char16_t kDelete = 0x7F;

QString ByteEscape(unsigned char byte) {
    return QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

// platform/ lies below codec/ and cannot use its lead-byte table; this only cuts a name into pieces
// for display, and Qt's isValidUtf8 judges each piece.
qsizetype FormLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte or 0xFF also gets 1, which Readable tells from ASCII by the lead's
    // value and escapes.
    return 1;
}

// The name as the user can read it: valid UTF-8 as text, every other byte as \xNN.
QString Readable(const QByteArray& bytes) {
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = lead < kFirstNonAscii ? 1 : FormLength(lead);
        const QByteArray form = bytes.mid(i, length);
        // Near the end mid() returns fewer bytes, so a cut-off form fails the size test. After a
        // bad form only its lead is escaped: for 41 C3 28, "A" is kept, C3 28 is invalid and gives
        // \xC3, and the scan resumes at 28, "(".
        if (form.size() == length && (lead < kFirstNonAscii || (length > 1 && form.isValidUtf8()))) {
            text += QString::fromUtf8(form);
            i += length;
        } else {
            text += ByteEscape(lead);
            ++i;
        }
    }
    return text;
}

void Refuse(const QString& shownName) {
    const QString text = QStringLiteral(
                             "\"%1\" cannot be opened: its name is not valid UTF-8, and file names are "
                             "handled as UTF-8 text. Rename the file with a UTF-8 name and open it again.")
                             .arg(shownName);
    MessageBox(text.toStdString(), nullptr, MB_OK | MB_ICONWARNING);
}

}  // namespace

QString FileNameFromBytes(const QByteArray& bytes) {
    if (bytes.isValidUtf8()) return QString::fromUtf8(bytes);
    Refuse(Readable(bytes));
    return {};
}

QString DisplayFileName(const QByteArray& bytes) {
    const bool plain = std::none_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < u' ' || byte == kDelete;
    });
    if (plain && bytes.isValidUtf8()) return QString::fromUtf8(bytes);
    const QString text = Readable(bytes);
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // What is caught here is below 0x80, so the cast loses nothing: a newline becomes \x0A.
        if (c.unicode() < u' ' || c.unicode() == kDelete)
            shown += ByteEscape(static_cast<unsigned char>(c.unicode()));
        else
            shown += c;
    }
    return shown;
}

QStringList FileArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        const QString argument = FileNameFromBytes(QByteArray(argv[i]));
        // Tests for null, not empty: an empty argument is valid UTF-8 and stays in the list.
        if (!argument.isNull()) arguments << argument;
    }
    return arguments;
}

QStringList DroppedLocalFiles(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        // The encoded path keeps the bytes that toLocalFile() would replace.
        const QString path =
            FileNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
        if (!path.isNull()) paths << path;
    }
    return paths;
}

bool IsOpenableFileName(const QString& path) {
    // A name may really contain U+FFFD, so one that exists on disk is accepted.
    if (!path.contains(QChar::ReplacementCharacter) || QFile::exists(path)) return true;
    Refuse(path);
    return false;
}

bool IsFileReadOnly(const QByteArray& path) {
    struct stat status {};
    // A name that cannot be examined, such as one for a new file, does not count as read-only.
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0) return false;
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0;
}

}  // namespace platform
