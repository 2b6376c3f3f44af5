/*
 * Checks how an argument template becomes a list of arguments for an external tool. Blanks split
 * the template, quotes hold words together, and the values put in for macros are neither split nor
 * expanded again.
 */
#include <gtest/gtest.h>

#include "common/ToolCommand.h"

namespace {

struct SplitCase {
    const char* argumentTemplate;
    QStringList arguments;
};

TEST(ToolCommandTest, SplitsTheTemplateAtBlanksOutsideQuotes) {
    // Quotes may open inside a word and join its parts, and an empty pair still makes an argument.
    // A backslash escapes only a quote: before a blank it stays as it is. A quote left open runs
    // to the end.
    const SplitCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"-a  -b\t-c", {"-a", "-b", "-c"}},
        {"\"two words\" tail", {"two words", "tail"}},
        {"pre\"fix mid\"post", {"prefix midpost"}},
        {"\"\" x", {"", "x"}},
        {"say \\\"hi\\\"", {"say", "\"hi\""}},
        {"C:\\dir\\ \"open", {"C:\\dir\\", "open"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitArgumentTemplate(QString::fromUtf8(c.argumentTemplate)), c.arguments)
            << c.argumentTemplate;
}

TEST(ToolCommandTest, AFileNameNeverAddsOrSplitsAnArgument) {
    // Blanks, quotes, a macro name and shell signs must all arrive untouched inside one argument.
    const QString path = QStringLiteral("/tmp/my \"odd\" $AppDir; $(rm -rf x) `id`.txt");
    const ToolCommand tool =
        ExpandToolCommand(QStringLiteral("cc"), QStringLiteral("-c $FileName --out=\"$FileName.o\""),
                          QStringLiteral("$AppDir/build"), path, QStringLiteral("/home/me"));
    EXPECT_EQ(tool.program, "cc");
    EXPECT_EQ(tool.arguments, QStringList({"-c", path, "--out=" + path + ".o"}));
    EXPECT_EQ(tool.folder, "/home/me/build");
}

TEST(ToolCommandTest, MacrosKeepTheirLetterCaseAndPlace) {
    const ToolCommand tool =
        ExpandToolCommand(QStringLiteral("tool"), QStringLiteral("$filename $AppDir $FileName"),
                          QStringLiteral("$FileName"), QString(), QStringLiteral("/app"));
    // Without a document "$FileName" is an empty argument; "$AppDir" belongs to the folder only.
    EXPECT_EQ(tool.arguments, QStringList({"$filename", "$AppDir", ""}));
    EXPECT_EQ(tool.folder, "$FileName");
}

}  // namespace
