/*
 * Turns the stored setting into the folder to read *.config files from: a given path is only
 * resolved, with nothing created or copied, while an empty one has the user's folder made and
 * filled from the shipped set.
 */
#include "text/lexer/LexerFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/ShippedFiles.h"

namespace {

const QString kUserFolderName = QStringLiteral("lexers");
const QString kFilePattern = QStringLiteral("*.config");

// The copies are new files of the user's, writable for the colour writer whatever the installed
// files' modes.
void CopyMissingDefinitions(const QString& from, const QString& to) {
    const QDir source(from);
    QList<common::ShippedCopy> copies;
    for (const QString& name : source.entryList({kFilePattern}, QDir::Files))
        copies.append({source.filePath(name), QDir(to).filePath(name)});
    common::CopyMissingShippedFiles(copies);
}

}  // namespace

QString FindShippedLexerFolder() {
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../" SCRIVORA_LEXER_DATA_SUBDIR);
    // The order matters: a folder beside the program wins over the installed one when both exist.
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
    // With data folder /d, "x/../y" gives /d/y, and "/e" stays /e because absoluteFilePath leaves
    // absolute paths alone.
    if (!configPath.isEmpty()) return QDir::cleanPath(QDir(dataFolder).absoluteFilePath(configPath));
    const QString folder = QDir::cleanPath(QDir(dataFolder).filePath(kUserFolderName));
    // mkpath also succeeds when the folder already exists, so later calls still reach the copy
    // step; on failure the path is returned though nothing can be copied there.
    if (!QDir().mkpath(folder)) return folder;
    if (!shippedFolder.isEmpty()) CopyMissingDefinitions(shippedFolder, folder);
    return folder;
}
