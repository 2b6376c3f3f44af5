#include <gtest/gtest.h>

#include <QFileIconProvider>
#include <QImage>
#include <QTemporaryDir>

#include "common/ShellIcons.h"
#include "common/ShippedFiles.h"

namespace {

QImage Drawn(const QIcon& icon, int size, QIcon::State state) {
    return icon.pixmap(QSize(size, size), 1.0, QIcon::Normal, state).toImage();
}

// The folder icon is the theme's closed folder, and its open folder for an expanded item, drawn at
// whatever size the tree asks for rather than scaled from a few sizes drawn beforehand.
TEST(ShellIcons, TheFolderIconIsTheThemesFolderAtEverySize) {
    CShellIcons icons;
    const QIcon folder = icons.FolderIcon();
    ASSERT_FALSE(folder.isNull());
    const QIcon closed = QFileIconProvider().icon(QAbstractFileIconProvider::Folder);
    const QIcon open = QIcon::fromTheme(QStringLiteral("folder-open"));
    for (int size : {16, 20, 24, 40}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Drawn(folder, size, QIcon::Off), Drawn(closed, size, QIcon::Off));
        const QImage expanded =
            open.isNull() ? Drawn(closed, size, QIcon::On) : Drawn(open, size, QIcon::Off);
        EXPECT_EQ(Drawn(folder, size, QIcon::On), expanded);
    }
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every missing copy is made whole; a file the user already has keeps its bytes, and a source that
// is gone costs only its own copy.
TEST(ShippedFiles, MissingCopiesAreMadeAndNothingIsReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<common::ShippedCopy> copies;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("file%1.txt").arg(i);
        WriteFile(dir.filePath(QStringLiteral("shipped-") + name), QByteArray(1000 + i, char('a' + i % 26)));
        copies.append({dir.filePath(QStringLiteral("shipped-") + name), dir.filePath(name)});
    }
    WriteFile(dir.filePath(QStringLiteral("file3.txt")), "the user's own");
    copies.append({dir.filePath(QStringLiteral("no-such-file")), dir.filePath(QStringLiteral("absent.txt"))});
    common::CopyMissingShippedFiles(copies);
    for (int i = 0; i < 40; ++i) {
        const QByteArray expected =
            i == 3 ? QByteArray("the user's own") : QByteArray(1000 + i, char('a' + i % 26));
        EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("file%1.txt").arg(i))), expected) << i;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.txt"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 80);  // no temporary left behind
}

}  // namespace
