// The List Explorer's three tables: their rows in order, the insert texts of the tags that differ
// from the plain pair, what the entity rows show, and the character codes in UTF-8 and Ansi
// documents.
#include "panes/ListTables.h"

#include <gtest/gtest.h>

namespace {

// Finds a row by its whole first column: the display either equals the text or goes on with a tab.
// Without the tab, looking for "25" would stop at the row of code 250. The pointer leads into the
// table itself, so it relies on GetListTable handing out a lasting table.
const ListEntry* Row(int table, const QString& display) {
    for (const ListEntry& entry : GetListTable(table))
        if (entry.display == display || entry.display.startsWith(display + u'\t')) return &entry;
    return nullptr;
}

TEST(ListTables, TablesHoldTheirRowsInOrder) {
    const std::vector<ListEntry>& tags = GetListTable(LIST_HTML_TAGS);
    const std::vector<ListEntry>& entities = GetListTable(LIST_HTML_ENTITIES);
    const std::vector<ListEntry>& codes = GetListTable(LIST_ASCII_CODES);
    ASSERT_EQ(tags.size(), 91u);
    ASSERT_EQ(entities.size(), 252u);
    // Codes 33 to 255 are 223 numbers, and eight of them have no row, which leaves 215.
    ASSERT_EQ(codes.size(), 215u);
    EXPECT_EQ(tags.front().display, "A");
    EXPECT_EQ(tags.back().display, "VAR");
    EXPECT_EQ(entities.front().insert, "&aacute;");
    EXPECT_EQ(entities.back().insert, "&zwnj;");
    EXPECT_EQ(codes.front().display, "33\t!");
    EXPECT_EQ(codes.back().display, QString("255\t") + QChar(0xFF));
    // 32 lies before the first row; the other eight numbers are the gaps inside the range.
    for (int left : {32, 127, 129, 130, 141, 143, 144, 157, 160})
        EXPECT_EQ(Row(LIST_ASCII_CODES, QString::number(left)), nullptr) << left;
    // A number that names no table gives an empty one instead of an error.
    EXPECT_TRUE(GetListTable(3).empty());
}

TEST(ListTables, TagsWrapThePlaceholder) {
    // The texts are compared byte for byte, so the blank before the closing bracket in ABBR
    // counts. BR, HR and IMG close themselves and have no placeholder to wrap, while AREA and LINK
    // do have one.
    const struct {
        const char* tag;
        const char* insert;
    } cases[] = {
        {"B", "<B><%REPLACE%></B>"},
        {"A", "<A HREF><%REPLACE%></A>"},
        {"ABBR", "<ABBR ><%REPLACE%></ABBR>"},
        {"OPTION", "<OPTION ><%REPLACE%></OPTION>"},
        {"BR", "<BR/>"},
        {"HR", "<HR ALIGN=\"\" SIZE=\"\" WIDTH=\"\"/>"},
        {"IMG", "<IMG SRC=\"\" ALT=\"\"/>"},
        {"AREA", "<AREA ALT=\"\" ><%REPLACE%></AREA>"},
        {"LINK", "<LINK HREF=\"\" ><%REPLACE%></LINK>"},
        {"TABLE", "<TABLE WIDTH=\"\" BORDER=\"\" CELLSPACING=\"\" CELLPADDING=\"\"><%REPLACE%></TABLE>"},
        {"SCRIPT", "<SCRIPT TYPE=\"\" LANGUAGE=\"\" SRC=\"\"><%REPLACE%></SCRIPT>"},
    };
    for (const auto& c : cases) {
        const ListEntry* row = Row(LIST_HTML_TAGS, c.tag);
        ASSERT_NE(row, nullptr) << c.tag;
        EXPECT_EQ(row->insert, c.insert) << c.tag;
    }
}

// The list shows the character where Windows-1252 has it, a stand-in for twenty, and the reference
// itself otherwise.
TEST(ListTables, EntityRowsShowTheirCharacter) {
    // The two counters split the whole table: 110 and 142 make the 252 rows counted above.
    int shown = 0, references = 0;
    for (const ListEntry& entry : GetListTable(LIST_HTML_ENTITIES)) {
        ASSERT_TRUE(entry.insert.startsWith('&') && entry.insert.endsWith(';'));
        // Drops the ampersand and the semicolon: "&amp;" has 5 bytes, and the 3 from index 1 are
        // "amp".
        const QString name = QString::fromLatin1(entry.insert.mid(1, entry.insert.size() - 2));
        ASSERT_TRUE(entry.display.startsWith(u'&' + name + QStringLiteral("\t\t'")));
        if (entry.display.endsWith(u'\'' + QString::fromLatin1(entry.insert) + u'\''))
            ++references;
        else
            ++shown;
    }
    EXPECT_EQ(references, 110);
    EXPECT_EQ(shown, 142);
    const struct {
        const char* name;
        QString display;
    } cases[] = {
        {"amp", "&amp\t\t'&'"},       {"euro", QString("&euro\t\t'") + QChar(0x20AC) + u'\''},
        {"nbsp", "&nbsp\t\t' '"},     {"beta", QString("&beta\t\t'") + QChar(0xDF) + u'\''},
        {"lsaquo", "&lsaquo\t\t'{'"}, {"hearts", "&hearts\t\t'&hearts;'"},
    };
    for (const auto& c : cases) {
        const ListEntry* row = Row(LIST_HTML_ENTITIES, QStringLiteral("&") + c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->display, c.display) << c.name;
    }
}

// A code above 127 is the character the row shows, in UTF-8, for every document.
TEST(ListTables, CodesInsertTheirCharacterOrTheirByte) {
    const struct {
        int code;
        QChar shown;
        QByteArray utf8;
    } cases[] = {
        {65, u'A', "A"},
        {128, QChar(0x20AC), "\xE2\x82\xAC"},
        {150, QChar(0x2013), "\xE2\x80\x93"},
        {233, QChar(0xE9), "\xC3\xA9"},
        {255, QChar(0xFF), "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        const ListEntry* row = Row(LIST_ASCII_CODES, QString::number(c.code));
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(row->display, QString::number(c.code) + u'\t' + c.shown);
        // The row itself holds the single byte of the code. ListInsertText turns it into UTF-8 by
        // way of Windows-1252: 128 is stored as 0x80, means U+20AC there and is inserted as E2 82
        // AC.
        EXPECT_EQ(row->insert, QByteArray(1, static_cast<char>(c.code)));
        EXPECT_EQ(ListInsertText(row->insert), c.utf8) << c.code;
    }
}

}  // namespace
