#pragma once
// File names reach the program as bytes, but Qt holds them as UTF-8 text: a name that is not valid
// UTF-8 would come back as other bytes and name no file. Such names are refused here, at the points
// where names come in, with a message that says why.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;

namespace platform {

// The name as text; a null QString, after the message, when its bytes are not valid UTF-8.
QString FileNameFromBytes(const QByteArray& bytes);
// The name as a user reads it in a list or a field, on one line: valid UTF-8 as text, every other
// byte and every control character (a newline, a tab) as \xNN.
QString DisplayFileName(const QByteArray& bytes);
// The command line's arguments after the program's name, each through FileNameFromBytes (refused
// ones are left out).
QStringList FileArguments(int argc, char** argv);
// The local files among dropped URLs, each through FileNameFromBytes.
QStringList DroppedLocalFiles(const QMimeData* mime);
// For a name a dialog gives, already decoded: false, after the message, when it stands for a name that
// was not valid UTF-8 (it holds U+FFFD and names no file).
bool IsOpenableFileName(const QString& path);
// True when the file exists and this (effective) user may not write it: the rule by which files
// open read-only and saves go elsewhere.
bool IsFileReadOnly(const QByteArray& path);

}  // namespace platform
