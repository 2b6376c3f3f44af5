/*
 * Checks which folder the lexer definitions are loaded from and when the shipped files are copied
 * into it. With no stored folder, ResolveLexerFolder answers with "lexers" below the data folder
 * and fills it from the shipped set. With a stored one it just works out the path. The tests pass
 * their own data and shipped folders, except the last, which uses the real defaults.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/support/FileBytes.h"
#include "text/lexer/LexerFolder.h"

namespace {

class LexerFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Shipped()));
        Write(Shipped() + "/a.config", "shipped a");
        Write(Shipped() + "/b.config", "shipped b");
        Write(Shipped() + "/readme.txt", "not a definition");
        // A read-only source shows whether the copy takes over the permissions: the user's copy
        // must be writable.
        QFile::setPermissions(Shipped() + "/b.config", QFile::ReadOwner);
    }
    QString Shipped() const { return m_root.filePath("shipped"); }
    QString Data() const { return m_root.filePath("data"); }
    // Returns void because the ASSERT macros leave a function with a plain return.
    static void Write(const QString& path, const QByteArray& content) {
        ASSERT_TRUE(testsupport::WriteFileData(path, content));
    }
    static QByteArray Read(const QString& path) { return testsupport::ReadFileData(path); }
    QTemporaryDir m_root;
};

TEST_F(LexerFolder, FirstStartCopiesTheShippedDefinitions) {
    const QString folder = ResolveLexerFolder("", Data(), Shipped());
    EXPECT_EQ(folder, Data() + "/lexers");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"a.config", "b.config"}));
    EXPECT_EQ(Read(folder + "/b.config"), "shipped b");
    EXPECT_TRUE(QFile::permissions(folder + "/b.config") & QFile::WriteOwner);
}

TEST_F(LexerFolder, AFileTheUserAlreadyHasIsKept) {
    // The folder already exists with one file, so files must be copied one by one: a.config is
    // kept and the absent b.config is added.
    ASSERT_TRUE(QDir().mkpath(Data() + "/lexers"));
    Write(Data() + "/lexers/a.config", "edited by the user");
    const QString folder = ResolveLexerFolder("", Data(), Shipped());
    EXPECT_EQ(Read(folder + "/a.config"), "edited by the user");
    EXPECT_EQ(Read(folder + "/b.config"), "shipped b");
}

TEST_F(LexerFolder, StoredFoldersAreResolvedAgainstTheDataFolder) {
    EXPECT_EQ(ResolveLexerFolder("mine/defs", Data(), Shipped()), Data() + "/mine/defs");
    EXPECT_EQ(ResolveLexerFolder("/opt/defs/", Data(), Shipped()), "/opt/defs");
    // Working out a stored folder must not create anything on disk.
    EXPECT_FALSE(QDir(Data()).exists());
}

TEST_F(LexerFolder, WithoutShippedDefinitionsTheFolderStaysEmpty) {
    const QString folder = ResolveLexerFolder("", Data(), "");
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST(LexerFolderDefaults, TheProgramsOwnSetLandsInTheUsersDataFolder) {
    const QString folder = ResolveLexerFolder("");
    EXPECT_EQ(folder, QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/lexers");
    EXPECT_EQ(QDir(folder).entryList({"*.config"}, QDir::Files),
              QDir(FindShippedLexerFolder()).entryList({"*.config"}, QDir::Files));
    // Two empty listings would also be equal, so the folder must hold something as well.
    EXPECT_FALSE(QDir(folder).isEmpty());
}

}  // namespace
