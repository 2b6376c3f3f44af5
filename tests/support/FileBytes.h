#pragma once
// Whole files as bytes, for fixtures and for checking what the program wrote.
#include <string>

#ifdef QT_CORE_LIB
#include <QByteArray>
#include <QFile>
#include <QString>
#endif

namespace testsupport {

// The file's bytes; "<unreadable>" when it cannot be read, so a missing file never equals content.
std::string ReadFileBytes(const std::string& path);
// Replaces the file's content; false when it could not be written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

#ifdef QT_CORE_LIB
// The same for Qt paths, and with Qt byte arrays.
inline std::string ReadFileBytes(const QString& path) {
    return ReadFileBytes(std::string(QFile::encodeName(path).constData()));
}
inline bool WriteFileBytes(const QString& path, const std::string& bytes) {
    return WriteFileBytes(std::string(QFile::encodeName(path).constData()), bytes);
}
inline QByteArray ReadFileData(const QString& path) {
    return QByteArray::fromStdString(ReadFileBytes(std::string(QFile::encodeName(path).constData())));
}
inline bool WriteFileData(const QString& path, const QByteArray& bytes) {
    return WriteFileBytes(std::string(QFile::encodeName(path).constData()), bytes.toStdString());
}
#endif

}  // namespace testsupport
