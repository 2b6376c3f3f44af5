/*
 * Checks how definition files are read into CLexerDefinition objects, how a list loads a folder of
 * them, and how changed colours go back to disk. Most tests write small XML files into a temporary
 * folder, load them through CLexerDefinitionList and compare the resulting definitions. Together
 * they fix the tolerant rules of the format: absent elements read as empty, odd numbers are still
 * converted, and a file without a usable colour gives no definition. Indexes outside a list or a
 * definition are answered with defaults instead of failing. The last tests change a loaded
 * definition, save it and look at the file again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <optional>

#include "tests/support/FileBytes.h"
#include "text/lexer/LexerDefinitionList.h"

namespace {

// The files live in a folder that belongs to one test, so a folder load sees just what that test
// wrote.
class LexerFiles : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(testsupport::WriteFileData(path, content));
        return path;
    }
    QByteArray Read(const QString& name) { return testsupport::ReadFileData(m_dir.filePath(name)); }
    // The one definition the text yields, if any.
    std::optional<CLexerDefinition> Parse(const QByteArray& xml) {
        CLexerDefinitionList list;
        // A successful parse does not promise a definition: well-formed XML without a usable
        // COLOUR also returns true. That is why the count is checked separately below.
        EXPECT_TRUE(list.ParseFile(Write("one.config", xml)));
        if (list.GetCount() != 1) return std::nullopt;
        return list.GetDefinition(0);
    }
    QTemporaryDir m_dir;
};

QByteArray Properties(const QByteArray& body) {
    return "<PROPERTIES>" + body + "</PROPERTIES>";
}

// A file needs at least one usable COLOUR to yield a definition, so tests about other elements add
// this one to keep their file from being dropped.
const QByteArray kOneColour = R"(<COLOURS><COLOUR STYLE="0" HEXFORE="#000000">Default</COLOUR></COLOURS>)";

TEST_F(LexerFiles, ReadsEveryElementOfTheFormat) {
    const auto def = Parse(R"(<?xml version="1.0"?>
<PROPERTIES>
  <MENU>C/C++</MENU><EXTENSION>.c;.h</EXTENSION><LEXER>cpp</LEXER><AUTONEST>y</AUTONEST>
  <KEYWORDS><KEYWORD>int char</KEYWORD><KEYWORD>size_t</KEYWORD></KEYWORDS>
  <KEYWORDS><KEYWORD>TODO</KEYWORD></KEYWORDS>
  <COLOURS>
    <COLOUR STYLE="5" HEXFORE="#0000FF" HEXBACK="#FFFFE0" EOLFILLED="True">Keyword</COLOUR>
    <COLOUR STYLE="12" HEXFORE="#102030">Unclosed String</COLOUR>
  </COLOURS>
  <COMMENT><GROUPSTART>/*</GROUPSTART><GROUPEND>*/</GROUPEND><LINE>//</LINE></COMMENT>
</PROPERTIES>)");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->GetMenuName(), "C/C++");
    EXPECT_EQ(def->GetExtensions(), ".c;.h");
    EXPECT_EQ(def->GetLexer(), "cpp");
    EXPECT_TRUE(def->GetAutoNest());
    EXPECT_TRUE(def->IsFromFile());
    EXPECT_FALSE(def->IsChanged());
    EXPECT_EQ(def->GetPath(), m_dir.filePath("one.config"));
    ASSERT_EQ(def->GetKeywordListCount(), 3);
    EXPECT_EQ(def->GetKeywords(0), "int char");
    EXPECT_EQ(def->GetKeywords(2), "TODO");
    // Index 3 is one past the end and -1 lies before the start. Both give an empty string, so
    // callers may ask for lists that a definition does not have.
    EXPECT_EQ(def->GetKeywords(3), "");
    EXPECT_EQ(def->GetKeywords(-1), "");
    ASSERT_EQ(def->GetStyleCount(), 2);
    const CLexerStyle keyword = def->GetStyle(0);
    EXPECT_EQ(keyword.name, "Keyword");
    EXPECT_EQ(keyword.styleNumber, 5);
    // The file's #RRGGBB becomes a COLORREF with red in the lowest byte: #0000FF turns into
    // 0xFF0000, #FFFFE0 into 0xE0FFFF, and further down #102030 into 0x302010.
    EXPECT_EQ(keyword.foreground, 0xFF0000u);
    EXPECT_EQ(keyword.background, 0xE0FFFFu);
    EXPECT_TRUE(keyword.eolFilled);
    const CLexerStyle unclosed = def->GetStyle(1);
    EXPECT_EQ(unclosed.foreground, 0x302010u);
    // Without a HEXBACK the background is the window colour constant rather than black or white,
    // and without EOLFILLED the flag is false.
    EXPECT_EQ(unclosed.background, kWindowColour);
    EXPECT_FALSE(unclosed.eolFilled);
    // Two styles were read, so index 2 is outside and a default style comes back, marked by its
    // own style number.
    const CLexerStyle outside = def->GetStyle(2);
    EXPECT_EQ(outside.name, "Default");
    EXPECT_EQ(outside.styleNumber, kDefaultStyleNumber);
    EXPECT_EQ(def->GetBlockCommentStart(), "/*");
    EXPECT_EQ(def->GetBlockCommentEnd(), "*/");
    EXPECT_EQ(def->GetLineComment(), "//");
}

TEST_F(LexerFiles, MissingElementsReadAsEmpty) {
    const auto def = Parse(Properties("<AUTONEST>Yes</AUTONEST>" + kOneColour));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->GetMenuName(), "");
    EXPECT_EQ(def->GetExtensions(), "");
    EXPECT_EQ(def->GetLexer(), "");
    // The word Yes does not switch nesting on, whereas the single letter y does in the test above.
    EXPECT_FALSE(def->GetAutoNest());
    EXPECT_EQ(def->GetKeywordListCount(), 0);
    EXPECT_EQ(def->GetBlockCommentStart(), "");
    EXPECT_EQ(def->GetLineComment(), "");
}

TEST_F(LexerFiles, PropertiesAreFoundAtAnyDepth) {
    // PROPERTIES sits two levels below the root here and must still be found.
    const auto def =
        Parse("<WRAP><INNER>" + Properties("<MENU>Deep</MENU>" + kOneColour) + "</INNER></WRAP>");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->GetMenuName(), "Deep");
}

TEST_F(LexerFiles, ColourAttributes) {
    // STYLE is read like C's atoi: spaces and a sign may lead, reading stops at the first other
    // character, and no digits give 0. So " +7x" is 7 and "abc" is 0, while numbers too large for
    // an int end at INT_MAX or INT_MIN. In a colour, missing or non-hex digits count as zero:
    // "#12" sets just the red byte, and "xGG00ff" leaves blue FF, which is 0xFF0000. EOLFILLED
    // must be spelt True with a capital letter.
    const struct {
        const char* attributes;
        int styleNumber;
        COLORREF fore;
        COLORREF back;
        bool eolFilled;
    } cases[] = {
        {R"(STYLE="12" HEXFORE="#FF8000")", 12, 0x0080FF, kWindowColour, false},
        {R"(STYLE=" +7x" HEXFORE="#000000" HEXBACK="")", 7, 0, kWindowColour, false},
        {R"(STYLE="-3" HEXFORE="#000000" EOLFILLED="true")", -3, 0, kWindowColour, false},
        {R"(STYLE="abc" HEXFORE="#000000" EOLFILLED="True")", 0, 0, kWindowColour, true},
        {R"(STYLE="50000000" HEXFORE="#000000")", 50000000, 0, kWindowColour, false},
        {R"(STYLE="99999999999999999999" HEXFORE="#000000")", INT_MAX, 0, kWindowColour, false},
        {R"(STYLE="-99999999999999999999" HEXFORE="#000000")", INT_MIN, 0, kWindowColour, false},
        {R"(STYLE="1" HEXFORE="#12" HEXBACK="xGG00ff")", 1, 0x12, 0xFF0000, false},
    };
    for (const auto& c : cases) {
        // The QByteArray around the first part is needed, since two plain character pointers
        // cannot be joined with a plus sign.
        const auto def =
            Parse(Properties(QByteArray("<COLOURS><COLOUR ") + c.attributes + ">Name</COLOUR></COLOURS>"));
        // The attribute text is added to each message because the cases share these lines and a
        // failure would not show which one it was.
        ASSERT_TRUE(def) << c.attributes;
        const CLexerStyle style = def->GetStyle(0);
        EXPECT_EQ(style.styleNumber, c.styleNumber) << c.attributes;
        EXPECT_EQ(style.foreground, c.fore) << c.attributes;
        EXPECT_EQ(style.background, c.back) << c.attributes;
        EXPECT_EQ(style.eolFilled, c.eolFilled) << c.attributes;
    }
}

TEST_F(LexerFiles, FilesThatYieldNoDefinition) {
    // The loads flag separates two outcomes: false where the XML itself is rejected, true where it
    // is well formed but holds nothing usable. The external entity case has a valid colour, so its
    // rejection can come only from the entity. The binary case passes its length of 4 because it
    // begins with a zero byte, which would end a plain C string.
    const struct {
        const char* name;
        QByteArray xml;
        bool loads;
    } cases[] = {
        {"malformed", "<PROPERTIES><MENU>C</PROPERTIES>", false},
        {"truncated", "<PROPERTIES><MENU>C</MENU><COLOURS><COLOUR STYLE=\"0\" HEX", false},
        {"binary", QByteArray("\x00\x01\x02\xff", 4), false},
        {"external entity",
         "<!DOCTYPE P [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" +
             Properties("<MENU>&e;</MENU>" + kOneColour),
         false},
        {"no PROPERTIES", "<OTHER>" + kOneColour + "</OTHER>", true},
        {"no COLOUR", Properties("<MENU>C</MENU>"), true},
        {"empty STYLE", Properties(R"(<COLOURS><COLOUR STYLE="" HEXFORE="#000000">A</COLOUR></COLOURS>)"),
         true},
        {"no HEXFORE", Properties(R"(<COLOURS><COLOUR STYLE="1" HEXBACK="#000000">A</COLOUR></COLOURS>)"),
         true},
        {"empty HEXFORE", Properties(R"(<COLOURS><COLOUR STYLE="1" HEXFORE="">A</COLOUR></COLOURS>)"), true},
        {"COLOUR outside COLOURS", Properties(R"(<COLOUR STYLE="1" HEXFORE="#000000">A</COLOUR>)"), true},
    };
    for (const auto& c : cases) {
        CLexerDefinitionList list;
        EXPECT_EQ(list.ParseFile(Write("bad.config", c.xml)), c.loads) << c.name;
        // Neither outcome may leave a half-read definition in the list.
        EXPECT_EQ(list.GetCount(), 0u) << c.name;
    }
}

TEST_F(LexerFiles, SurplusKeywordListsAndStylesAreIgnored) {
    QByteArray keywords = "<KEYWORDS>";
    // Ten lists, list0 to list9, exceed the limit. The first ones are kept in file order, so index
    // 8 must still hold list8.
    for (int i = 0; i < 10; ++i) keywords += "<KEYWORD>list" + QByteArray::number(i) + "</KEYWORD>";
    keywords += "</KEYWORDS>";
    QByteArray colours = "<COLOURS>";
    // The 128 styles are named S0 to S127. S126 is the last one kept, and index 127 then counts as
    // outside and gives the name Default instead of S127.
    for (int i = 0; i < 128; ++i)
        colours += "<COLOUR STYLE=\"" + QByteArray::number(i) + "\" HEXFORE=\"#000000\">S" +
                   QByteArray::number(i) + "</COLOUR>";
    colours += "</COLOURS>";
    const auto def = Parse(Properties(keywords + colours));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->GetKeywordListCount(), LEXER_MAX_KEYWORD_LISTS);
    EXPECT_EQ(def->GetKeywords(8), "list8");
    EXPECT_EQ(def->GetStyleCount(), LEXER_MAX_STYLES);
    EXPECT_EQ(def->GetStyle(126).name, "S126");
    EXPECT_EQ(def->GetStyle(127).name, "Default");
}

TEST(LexerExtensions, MatchesWholeEntriesIgnoringCase) {
    // Entries are split at semicolons and compared whole. A space belongs to its entry, so ".c;
    // .h" matches " .h" but not ".h". The entry ".*" is plain text and no wildcard: it matches the
    // extension ".*" but not ".txt". Empty entries are skipped, and an empty extension matches
    // nothing.
    const struct {
        const char* list;
        const char* extension;
        bool matches;
    } cases[] = {
        {".C;.cpp", ".c", true}, {".C;.cpp", ".CPP", true}, {";;.h;", ".h", true},     {"", ".c", false},
        {".c; .h", ".h", false}, {".c; .h", " .h", true},   {".cpp", ".cp", false},    {".c", "", false},
        {".*;.txt", ".*", true}, {".*", ".txt", false},     {".c;.h", ".c;.h", false},
    };
    for (const auto& c : cases) {
        CLexerDefinition def(true);
        def.SetExtensions(c.list);
        EXPECT_EQ(def.MatchesExtension(c.extension), c.matches) << c.list << " / " << c.extension;
    }
}

TEST(LexerDefinitionLimits, ColourSettersMarkChangesAndIgnoreOutsideIndexes) {
    CLexerDefinition def(true);
    // The one style gets index 0, so 1 and -1 below are both outside. The unchanged flag after
    // them also shows that adding a style does not count as a change.
    def.AddStyle("A", 0, "#000000", "", false);
    def.SetStyleFore(1, 0x123456);
    def.SetStyleBack(-1, 0x123456);
    EXPECT_FALSE(def.IsChanged());
    def.SetStyleFore(0, 0x0000FF);
    def.SetStyleBack(0, 0x00FF00);
    EXPECT_TRUE(def.IsChanged());
    // The setters take COLORREF values and store them as given, with no swap of red and blue.
    EXPECT_EQ(def.GetStyle(0).foreground, 0x0000FFu);
    EXPECT_EQ(def.GetStyle(0).background, 0x00FF00u);
}

TEST_F(LexerFiles, LoadAllReadsConfigFilesInNameOrder) {
    const QByteArray colour = kOneColour;
    // The files are created out of order, so the sorted result cannot come from the order of
    // creation.
    Write("zeta.config", Properties("<MENU>Zeta</MENU>" + colour));
    Write("alpha.config", Properties("<MENU>Alpha</MENU>" + colour));
    // This file and the next must be left out without making the whole load fail: one has no
    // colour, the other is not well formed.
    Write("no-colour.config", Properties("<MENU>None</MENU>"));
    Write("broken.config", "<PROPERTIES>");
    Write("middle.config", Properties("<MENU>Middle</MENU>" + colour));
    Write("notes.txt", Properties("<MENU>Text file</MENU>" + colour));
    // A folder whose name fits the pattern must not be taken for a definition file.
    QDir(m_dir.path()).mkdir("folder.config");

    CLexerDefinitionList list(m_dir.path());
    ASSERT_TRUE(list.LoadAll());
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetDefinition(0).GetMenuName(), "Alpha");
    EXPECT_EQ(list.GetDefinition(1).GetMenuName(), "Middle");
    EXPECT_EQ(list.GetDefinition(2).GetMenuName(), "Zeta");
    EXPECT_EQ(list.GetDefinition(2).GetPath(), m_dir.filePath("zeta.config"));

    // A second load replaces the list. If it added to it, the count would be six.
    ASSERT_TRUE(list.LoadAll());
    EXPECT_EQ(list.GetCount(), 3u);
}

TEST_F(LexerFiles, EmptyOrMissingFoldersGiveTheFallback) {
    const QString missing = m_dir.filePath("missing");
    // Three ways to have nothing to load: no folder name, a folder without files, and a folder
    // that does not exist.
    for (const QString& folder : {QString(), m_dir.path(), missing}) {
        CLexerDefinitionList list;
        EXPECT_FALSE(list.LoadAll(folder)) << folder.toStdString();
        EXPECT_EQ(list.GetCount(), 0u);
        // The folder is remembered although the load failed, and index 0 of the empty list gives
        // the fallback definition.
        EXPECT_EQ(list.GetFolder(), folder);
        EXPECT_EQ(list.GetDefinition(0).GetMenuName(), "Text");
    }
}

TEST_F(LexerFiles, IndexesOutsideTheListAnswerWithTheFallback) {
    Write("a.config", Properties("<MENU>A</MENU><EXTENSION>.a</EXTENSION>" + kOneColour));
    CLexerDefinitionList list(m_dir.path());
    ASSERT_TRUE(list.LoadAll());
    // One past the end, before the start, and the largest int.
    for (int index : {1, -1, INT_MAX}) {
        const CLexerDefinition fallback = list.GetDefinition(index);
        // This flag tells the fallback apart from a loaded definition.
        EXPECT_FALSE(fallback.IsFromFile());
        EXPECT_EQ(fallback.GetMenuName(), "Text");
        EXPECT_EQ(fallback.GetExtensions(), ".*");
        EXPECT_EQ(fallback.GetLexer(), "");
        EXPECT_EQ(fallback.GetKeywordListCount(), 0);
        EXPECT_EQ(fallback.GetLineComment(), "//");
        EXPECT_EQ(fallback.GetBlockCommentStart(), "/");
        ASSERT_EQ(fallback.GetStyleCount(), 1);
        const CLexerStyle style = fallback.GetStyle(0);
        EXPECT_EQ(style.name, "Default");
        EXPECT_EQ(style.styleNumber, 0);
        EXPECT_EQ(style.foreground, 0x000000u);
        EXPECT_EQ(style.background, 0xFFFFFFu);
    }
    // The result is an index into the list, or -1 when no definition has the extension. The file
    // says .a, so the match ignores case here too.
    EXPECT_EQ(list.FindByExtension(".A"), 0);
    EXPECT_EQ(list.FindByExtension(".b"), -1);

    CLexerDefinition renamed = list.GetDefinition(0);
    // The rename changes a local object, and SetDefinition then puts it into the list. Index 1 is
    // outside, so the second SetDefinition is ignored and does not append: the count stays 1.
    renamed.SetMenuName("Renamed");
    list.SetDefinition(0, renamed);
    list.SetDefinition(1, CLexerDefinition(true));
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetDefinition(0).GetMenuName(), "Renamed");
}

TEST_F(LexerFiles, ColourWriterUpdatesElementsByStyleName) {
    Write("c.config", R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <MENU>C</MENU>
  <COLOURS>
    <!-- the default -->
    <COLOUR STYLE="0" HEXFORE="#000000">Default</COLOUR>
    <COLOUR STYLE="5" HEXFORE="#0000FF" HEXBACK="#FFFFFF" EOLFILLED="False">Keyword</COLOUR>
    <COLOUR STYLE="9" HEXFORE="#00FF00">Keyword</COLOUR>
    <COLOUR STYLE="10" HEXFORE="#00FF00">Unlisted</COLOUR>
  </COLOURS>
</PROPERTIES>
)");
    CLexerDefinitionList list(m_dir.path());
    ASSERT_TRUE(list.LoadAll());
    CLexerDefinition def = list.GetDefinition(0);
    // Both Keyword elements are read as styles of their own, at indexes 1 and 2, with Unlisted at
    // 3.
    ASSERT_EQ(def.GetStyleCount(), 4);
    // Just the first Keyword style is changed. Elements are matched by their text, so the second
    // Keyword element, STYLE 9, also gets these colours and its own #00FF00 is lost. For Unlisted,
    // 0x000001 has red 1 and is written as #010000.
    def.SetStyleFore(1, 0x0080FF);
    def.SetStyleBack(1, 0xE0E0E0);
    def.SetStyleFore(3, 0x000001);
    ASSERT_TRUE(def.SaveColours());
    // Besides the new colours, each COLOUR now has all three attributes. Declaration, comment,
    // indentation and STYLE numbers stay as they were.
    EXPECT_EQ(Read("c.config"), R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <MENU>C</MENU>
  <COLOURS>
    <!-- the default -->
    <COLOUR STYLE="0" HEXFORE="#000000" HEXBACK="#FFFFFF" EOLFILLED="False">Default</COLOUR>
    <COLOUR STYLE="5" HEXFORE="#FF8000" HEXBACK="#E0E0E0" EOLFILLED="False">Keyword</COLOUR>
    <COLOUR STYLE="9" HEXFORE="#FF8000" HEXBACK="#E0E0E0" EOLFILLED="False">Keyword</COLOUR>
    <COLOUR STYLE="10" HEXFORE="#010000" HEXBACK="#FFFFFF" EOLFILLED="False">Unlisted</COLOUR>
  </COLOURS>
</PROPERTIES>
)");
    // A separate list reads the file from disk, so the check does not rest on values still held in
    // memory.
    CLexerDefinitionList reread(m_dir.path());
    ASSERT_TRUE(reread.LoadAll());
    EXPECT_EQ(reread.GetDefinition(0).GetStyle(1).foreground, 0x0080FFu);
}

TEST_F(LexerFiles, ColourWriterLeavesNestedPropertiesAndGoneFilesAlone) {
    const QByteArray nested =
        "<WRAP><PROPERTIES><COLOURS><COLOUR STYLE=\"0\" "
        "HEXFORE=\"#000000\">Default</COLOUR></COLOURS></PROPERTIES>"
        "</WRAP>";
    Write("nested.config", nested);
    CLexerDefinitionList list(m_dir.path());
    ASSERT_TRUE(list.LoadAll());
    CLexerDefinition def = list.GetDefinition(0);
    // Reading finds PROPERTIES at any depth, but writing does not reach it below another root
    // element. The save still reports success, and the file keeps its black foreground.
    def.SetStyleFore(0, 0xFF);
    EXPECT_TRUE(def.SaveColours());
    EXPECT_TRUE(Read("nested.config").contains("HEXFORE=\"#000000\""));

    ASSERT_TRUE(QFile::remove(m_dir.filePath("nested.config")));
    // With the file gone there is nothing to update, so the save fails and must not create a new
    // file.
    EXPECT_FALSE(def.SaveColours());
    EXPECT_FALSE(QFile::exists(m_dir.filePath("nested.config")));
}

}  // namespace
