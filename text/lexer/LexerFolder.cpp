#include "text/lexer/LexerFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kUserFolderName = QStringLiteral("lexers");
const QString kFilePattern = QStringLiteral("*.config");

// Copies what is missing; a file the user already has is never replaced. Copies of read-only
// installed files are made writable for the colour writer.
void CopyMissingDefinitions(const QString& from, const QString& to) {
    const QDir source(from);
    for (const QString& name : source.entryList({kFilePattern}, QDir::Files)) {
        const QString target = QDir(to).filePath(name);
        if (QFileInfo::exists(target) || !QFile::copy(source.filePath(name), target)) continue;
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
}

}  // namespace

QString FindShippedLexerFolder() {
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../" SCRIVORA_LEXER_DATA_SUBDIR);
    for (const QString& candidate : {besideProgram, QStringLiteral(SCRIVORA_LEXER_INSTALL_DIR)}) {
        if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    }
    return {};
}

QString ResolveLexerFolder(const QString& configPath) {
    return ResolveLexerFolder(configPath,
                              QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                              FindShippedLexerFolder());
}

QString ResolveLexerFolder(const QString& configPath, const QString& dataFolder,
                           const QString& shippedFolder) {
    if (!configPath.isEmpty()) return QDir::cleanPath(QDir(dataFolder).absoluteFilePath(configPath));
    const QString folder = QDir::cleanPath(QDir(dataFolder).filePath(kUserFolderName));
    if (!QDir().mkpath(folder)) return folder;
    if (!shippedFolder.isEmpty()) CopyMissingDefinitions(shippedFolder, folder);
    return folder;
}
