#pragma once
// The file manager's "Open with Scrivora" entry: a desktop entry for text files in the user's
// applications folder (XDG_DATA_HOME/applications), written through the one save path.
#include <QByteArray>
#include <QString>
#include <optional>

namespace options {

QString FileManagerEntryPath();
// The entry's text for the program file; nullopt for a path a desktop entry cannot carry (a control
// character in it).
std::optional<QByteArray> FileManagerEntryText(const QString& program);
// Writes the entry unless it already holds this text; false with the reason in *error.
bool WriteFileManagerEntry(const QString& program, QString* error);
// Removes the entry; a missing entry is no failure.
bool RemoveFileManagerEntry(QString* error);

}  // namespace options
