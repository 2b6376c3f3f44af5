/*
 * Creates, refreshes and removes a per-user desktop entry that lets file managers open text files
 * with the program. The text is built in memory from the program's path, compared with the file on
 * disk and saved only when it differs. Writing and removing both take the location from
 * FileManagerEntryPath, so they act on the same file.
 */
#include "options/FileManagerEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <string>

#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

namespace options {
namespace {

// Changing this name would leave an entry written under the old one behind, since removal looks
// for this name alone.
const QString kEntryName = QStringLiteral("scrivora-open-with.desktop");
constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDelete = 0x7F;

// One argument of an Exec line: quoted, with the characters the quoting rules reserve escaped,
// then escaped once more as a desktop-entry string; '%' is doubled so it is no field code.
std::optional<QString> QuotedArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        // A control character, such as a line break that would end the Exec line early, makes the
        // whole path unusable.
        if (c.unicode() < kFirstPrintable || c.unicode() == kDelete) return std::nullopt;
        // Quoting doubles a backslash and the string escape doubles it again, giving four. A
        // quote, backtick or dollar sign gets one that is then doubled, so a$b%c comes out as
        // "a\\$b%%c" with its quotes.
        if (c == u'\\')
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == u'"' || c == u'`' || c == u'$')
            quoted += QStringLiteral("\\\\") + c;
        else if (c == u'%')
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    return quoted + u'"';
}

}  // namespace

QString FileManagerEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + u'/' + kEntryName;
}

std::optional<QByteArray> FileManagerEntryText(const QString& program) {
    const std::optional<QString> quoted = QuotedArgument(program);
    if (!quoted) return std::nullopt;
    // %F stands for the list of chosen files and is no place marker for arg. The line is joined on
    // with + below, so percent signs in the path do not pass through another arg call.
    const QString exec = QStringLiteral("Exec=%1 %F\n").arg(*quoted);
    // The Exec line appears in both groups, for the application and for its action. The Actions
    // value must match the name in the action's group header. NoDisplay keeps the entry out of
    // menus while its MimeType still applies.
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Version=1.0\n"
                             "Name=Scrivora\n"
                             "GenericName=Text Editor\n"
                             "Comment=Open with Scrivora\n") +
                         exec +
                         QStringLiteral(
                             "Terminal=false\n"
                             "NoDisplay=true\n"
                             "MimeType=text/plain;\n"
                             "Actions=open-with-scrivora;\n"
                             "\n"
                             "[Desktop Action open-with-scrivora]\n"
                             "Name=Open with Scrivora\n") +
                         exec;
    return text.toUtf8();
}

bool WriteFileManagerEntry(const QString& program, QString* error) {
    const std::optional<QByteArray> text = FileManagerEntryText(program);
    const QString path = FileManagerEntryPath();
    if (!text) {
        if (error)
            *error = QStringLiteral("The program's path holds a character a desktop entry cannot carry");
        return false;
    }
    const std::string target = QFile::encodeName(path).toStdString();
    // Borrows the buffer of text, which therefore has to live until the save is done.
    const std::string_view bytes(text->constData(), static_cast<size_t>(text->size()));
    std::string existing;
    if (platform::ReadRegularFile(target, &existing) && existing == bytes) return true;
    // The applications folder may not exist yet, so it is made with its parents before the save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string failure;
    if (platform::SaveFileAtomically(target, bytes, &failure)) return true;
    if (error) *error = QString::fromLocal8Bit(failure);
    return false;
}

bool RemoveFileManagerEntry(QString* error) {
    QFile entry(FileManagerEntryPath());
    // A false result from remove leaves its reason in entry, where errorString reads it.
    if (!entry.exists() || entry.remove()) return true;
    if (error) *error = entry.errorString();
    return false;
}

}  // namespace options
