#pragma once
// Icons and type names of files as the desktop shows them: icons from the desktop's icon theme by
// type (QFileIconProvider's own where the theme has none), type names from the MIME database.
#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

class CShellIcons {
public:
    // The small icon of a file by its name's extension alone, so that a listing reads no file;
    // one icon per type.
    QIcon FileIcon(const QString& name);
    // The folder, with the open folder for its expanded state.
    QIcon FolderIcon();

    // The type of an existing path (bytes), its content read when the name does not tell; an
    // invalid type when the path cannot be examined.
    static QMimeType TypeOf(const QByteArray& path);
    static QIcon IconOf(const QMimeType& type);

private:
    QMimeDatabase m_types;
    QHash<QString, QIcon> m_fileIcons;
    QIcon m_folderIcon;
};
