/*
 * Splits path strings with CPathParts and compares directory, name and extension, alone and
 * joined, including parts too long to be kept whole.
 */
#include "common/PathParts.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
};

// The extension starts at the last dot behind the last slash: "archive.tar.gz" gives ".gz",
// "/a.b/c" gives none, and ".bashrc" is all extension. Backslashes and "C:" are ordinary
// characters of a name.
TEST(PathPartsTest, SplitsPosixPaths) {
    const PathCase cases[] = {
        {"/docs/src/main.cpp", "/docs/src/", "main", ".cpp"},
        {"README", "", "README", ""},
        {"/tmp/archive.tar.gz", "/tmp/", "archive.tar", ".gz"},
        {"", "", "", ""},
        {"/only/folder/", "/only/folder/", "", ""},
        {"rel/.bashrc", "rel/", "", ".bashrc"},
        {"/a.b/c", "/a.b/", "c", ""},
        {"C:\\docs\\x.txt", "", "C:\\docs\\x", ".txt"},
    };
    for (const PathCase& c : cases) {
        const CPathParts parts(QString::fromUtf8(c.path));
        EXPECT_EQ(parts.GetDrive(), "") << c.path;
        EXPECT_EQ(parts.GetDirectory(), c.directory) << c.path;
        EXPECT_EQ(parts.GetFileName(), c.name) << c.path;
        EXPECT_EQ(parts.GetExtension(), c.extension) << c.path;
        EXPECT_EQ(parts.GetFolderPart(), c.directory) << c.path;
        EXPECT_EQ(parts.GetFileNamePart(), QString(c.name) + c.extension) << c.path;
    }
}

TEST(PathPartsTest, LongPartsAreCutOnACharacterBoundary) {
    const QString longName = QString(200, u'ä');  // 400 bytes in UTF-8
    const CPathParts parts("/d/" + longName + ".txt");
    // 127 characters of two bytes make 254 bytes; one more would need 256. The 302-byte directory
    // below stays whole.
    EXPECT_EQ(parts.GetFileName(), QString(127, u'ä'));
    EXPECT_EQ(parts.GetExtension(), ".txt");
    const QString deep = "/" + QString(300, u'x') + "/";
    EXPECT_EQ(CPathParts(deep + "f").GetDirectory(), deep);
}

}  // namespace
