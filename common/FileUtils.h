#pragma once
// Single-call file and shell services.
#include <QByteArray>
#include <QHash>
#include <QString>

class QUrl;

namespace common {

// The key under which two paths name the same file: the canonical form (so a link or a relative
// path finds the file), or the absolute form of a path that does not exist. Compared with regard
// to case.
QString SamePathKey(const QString& path);
// SamePathKey for many paths in a row: each folder's canonical form is looked up once, and a file
// that is a link is followed on its own.
class CSamePathKeys {
public:
    QString Key(const QString& path);

private:
    QHash<QString, QString> m_folders;
};
// True when the file exists and this user may not write it (platform::IsFileReadOnly).
bool IsFileReadOnly(const QString& path);
// Creates the folder and its missing parents; false also when it already existed.
bool CreateFolderPath(const QString& path);
// Opens the folder that holds the path in the desktop's file manager; when no program opens it,
// the user is told so (NoProgramOpensText) and the result is false.
bool OpenWithShell(const QString& path);
// Hands a file or an address to the desktop's opener (xdg-open), never to a shell; false when no
// program took it.
bool OpenWithDesktop(const QUrl& url);
// What the user is told when no program opens the file or address.
QString NoProgramOpensText(const QUrl& url);
bool CopyTextToClipboard(const QString& text);

}  // namespace common
