// The stored form of the user tools: 784-byte records, read back whole or as far as they go.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

#include "common/Registry.h"
#include "customize/UserToolList.h"

namespace {

// Byte offsets in a record, with the id in the four bytes before the title. Title and arguments
// take 128 bytes each (4 + 128 = 132, 132 + 128 = 260), command and folder 260 each (520, 780),
// and the four-byte mode ends the record at 784.
constexpr qsizetype kTitle = 4, kArguments = 132, kCommand = 260, kFolder = 520, kMode = 780;

// Builds a tool without checking anything, so tests can also make ids that are taken or out of
// range.
UserTool Tool(std::uint32_t id, const QString& title, const QString& arguments, const QString& command,
              const QString& folder, std::int32_t mode) {
    return {id, title, arguments, command, folder, mode};
}

QByteArray Field(const QByteArray& record, qsizetype offset, qsizetype size) {
    return record.mid(offset, size);
}

// The text of a field up to its terminator; the terminator must be there.
QByteArray FieldText(const QByteArray& record, qsizetype offset, qsizetype size) {
    const QByteArray field = Field(record, offset, size);
    const qsizetype end = field.indexOf('\0');
    EXPECT_GE(end, 0) << "no terminator at " << offset;
    return field.left(end);
}

TEST(UserToolRecordTest, RecordsRoundTripWithEveryFieldAtItsOffset) {
    // One plain tool, one with multi-byte text, quotes and spaces, and one whose texts are all
    // empty.
    const std::vector<UserTool> tools = {
        Tool(53000, "Build", "-f $FileName", "/usr/bin/make", "$AppDir", TOOL_OUTPUT_DOCKED_WINDOW),
        Tool(53007, QString::fromUtf8("Übersetzen — 翻訳 😀"), "\"$FileName\" --x=\"a b\"", "/opt/ç/tool",
             "/home/ü", TOOL_OUTPUT_NEW_DOCUMENT),
        Tool(53250, {}, {}, {}, {}, TOOL_OUTPUT_PROGRAM),
    };
    const QByteArray bytes = usertool::EncodeRecords(tools);
    ASSERT_EQ(bytes.size(), 3 * 784);
    // Looking into the second record checks the 784-byte step between records as well as the
    // offsets inside one.
    const QByteArray second = bytes.mid(784, 784);
    // The numbers are read as little-endian whatever the machine, because the stored bytes must
    // not depend on it.
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(second.constData()), 53007u);
    EXPECT_EQ(FieldText(second, kTitle, 128), tools[1].strTitle.toUtf8());
    EXPECT_EQ(FieldText(second, kArguments, 128), tools[1].strArguments.toUtf8());
    EXPECT_EQ(FieldText(second, kCommand, 260), tools[1].strCommand.toUtf8());
    EXPECT_EQ(FieldText(second, kFolder, 260), tools[1].strInitialFolder.toUtf8());
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(second.constData() + kMode), 1);

    const usertool::DecodedTools decoded = usertool::DecodeRecords(bytes);
    EXPECT_FALSE(decoded.damaged);
    EXPECT_EQ(decoded.tools, tools);
}

TEST(UserToolRecordTest, LongTextIsCutOnACharacterBoundaryAndKeepsItsTerminator) {
    // 2-byte characters: 127 bytes would end in the middle of one.
    const QString title(100, QChar(0xE9));
    const QString command = QString(258, u'a') + QString::fromUtf8("€");  // 258 + 3 bytes
    const QByteArray record = usertool::EncodeRecords({Tool(53000, title, title, command, command, 2)});
    const QByteArray storedTitle = FieldText(record, kTitle, 128);
    // The 100 characters need 200 bytes, but the field has room for 127 beside its terminator. 63
    // whole characters fill 126 of them, and the 127th byte stays unused rather than hold half a
    // character.
    EXPECT_EQ(storedTitle.size(), 126);
    EXPECT_EQ(QString::fromUtf8(storedTitle), QString(63, QChar(0xE9)));
    // The field leaves 259 bytes for text. The euro sign would need bytes 258 to 260, so it is
    // left out whole and the 258 letters remain.
    EXPECT_EQ(FieldText(record, kCommand, 260), QByteArray(258, 'a'));
    EXPECT_EQ(FieldText(record, kFolder, 260), QByteArray(258, 'a'));
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(record.constData() + kMode), 2);
}

TEST(UserToolRecordTest, DamagedValuesGiveTheirWholeRecordsWithoutOverflowingAField) {
    QByteArray bytes = usertool::EncodeRecords(
        {Tool(53000, "one", "a", "cmd1", "/f1", 0), Tool(53001, "two", "b", "cmd2", "/f2", 1)});
    // The second record's command fills its field up to the folder, ending in a cut character.
    QByteArray command(258, 'c');
    // The first two of the euro sign's three bytes: 258 + 2 fill the 260-byte field and leave no
    // room for a terminator.
    command += "\xE2\x82";
    // The copy overwrites the zero at the end of the command, so a reader looking for the next
    // zero would run on into the folder. Decoding has to stop at the field's width.
    std::memcpy(bytes.data() + 784 + kCommand, command.constData(), 260);
    bytes += QByteArray(100, 'x');  // part of a third record

    const usertool::DecodedTools decoded = usertool::DecodeRecords(bytes);
    EXPECT_TRUE(decoded.damaged);
    // The 100 trailing bytes are too few for a record and give no tool, but the two whole records
    // before them are kept.
    ASSERT_EQ(decoded.tools.size(), 2u);
    EXPECT_EQ(decoded.tools[0].strCommand, "cmd1");
    // The cut character is dropped, not shown as a replacement character, and "/f2" below has not
    // leaked into the command.
    EXPECT_EQ(decoded.tools[1].strCommand, QString(258, u'c'));
    EXPECT_EQ(decoded.tools[1].strInitialFolder, "/f2");
    EXPECT_EQ(decoded.tools[1].nOutputMode, 1);

    // One byte short of a record: damaged, and without a single tool.
    EXPECT_TRUE(usertool::DecodeRecords(bytes.left(783)).damaged);
    EXPECT_TRUE(usertool::DecodeRecords(bytes.left(783)).tools.empty());
    // No bytes are simply no tools, which is a valid state and not damage.
    EXPECT_FALSE(usertool::DecodeRecords({}).damaged);
}

class UserToolListTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetRegistryFolder(m_dir.path()); }
    void TearDown() override { common::SetRegistryFolder({}); }
    // Reads the raw value through a fresh manager, so tests see what was stored and not what a
    // list holds in memory.
    static QByteArray Stored() { return common::CRegistryManager().GetProfileBinary("Settings", "Tools"); }

    QTemporaryDir m_dir;
};

TEST_F(UserToolListTest, ANewToolHasTheDefaultsAndTheIdsRunOutAt53250) {
    CUserToolList list;
    ASSERT_EQ(list.AddTool("Tool"), 0);
    const UserTool& tool = list.GetTool(0);
    EXPECT_EQ(tool.nCommandId, 53000u);
    EXPECT_EQ(tool.strArguments, "$FileName");
    EXPECT_EQ(tool.strInitialFolder, "$AppDir");
    EXPECT_EQ(tool.strCommand, "");
    EXPECT_EQ(tool.nOutputMode, TOOL_OUTPUT_PROGRAM);
    // Ids run from 53000 to 53250, which makes 251 tools. The first is there already, so the loop
    // adds 250 and each lands at the next index.
    for (int i = 1; i < 251; ++i) ASSERT_EQ(list.AddTool("Tool"), i);
    EXPECT_EQ(list.GetTool(250).nCommandId, 53250u);
    // With no id free the tool is refused with -1.
    EXPECT_EQ(list.AddTool("One too many"), -1);
    // A removed tool's id is free again.
    list.RemoveTool(3);
    // Tool 3 held 53003. The list is otherwise full, so that id is the one a new tool can get; the
    // tool is looked up by the index AddTool returns.
    EXPECT_EQ(list.GetTool(list.AddTool("Again")).nCommandId, 53003u);
}

TEST_F(UserToolListTest, SavedToolsComeBackAndIdsOutOfRangeOrTakenAreReplaced) {
    CUserToolList list;
    // The first tool keeps 53005. The second asks for the same id and gets the lowest free one,
    // 53000; the third's 7 is out of range and becomes 53001.
    list.SetTools(
        {Tool(53005, "a", {}, "x", {}, 0), Tool(53005, "b", {}, "y", {}, 1), Tool(7, "c", {}, "z", {}, 2)});
    EXPECT_EQ(list.GetTool(0).nCommandId, 53005u);
    EXPECT_EQ(list.GetTool(1).nCommandId, 53000u);
    EXPECT_EQ(list.GetTool(2).nCommandId, 53001u);
    // Moves "c" above "b". The id travels with its tool, so after loading 53001 still finds the
    // command "z" although its index is now 1.
    ASSERT_TRUE(list.MoveTool(2, -1));
    // The first tool cannot go further up; the call reports that.
    EXPECT_FALSE(list.MoveTool(0, -1));
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(Stored().size(), 3 * 784);

    CUserToolList read;
    read.Load();
    EXPECT_TRUE(read.LoadError().isEmpty());
    EXPECT_EQ(read.GetTools(), list.GetTools());
    EXPECT_EQ(read.GetTool(1).strTitle, "c");
    EXPECT_EQ(read.FindTool(53001)->strCommand, "z");
    EXPECT_EQ(read.FindTool(53002), nullptr);

    // No tools: no value.
    read.SetTools({});
    ASSERT_TRUE(read.Save());
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(UserToolListTest, ADamagedValueIsReadAsFarAsItGoesReportedAndKeptUntilSaved) {
    QByteArray bytes = usertool::EncodeRecords({Tool(53000, "whole", "-v", "make", "/src", 0)});
    // Less than a whole record, so it adds damage but no tool.
    bytes += QByteArray(300, 'z');
    ASSERT_TRUE(common::CRegistryManager().WriteProfileBinary("Settings", "Tools", bytes));
    CUserToolList list;
    list.Load();
    EXPECT_FALSE(list.LoadError().isEmpty());
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetTool(0).strCommand, "make");
    // Loading must not rewrite the value: the damaged bytes stay available until the user saves.
    EXPECT_EQ(Stored(), bytes);
    ASSERT_TRUE(list.Save());
    // Saving writes the one tool that could be read, and the 300 stray bytes are gone.
    EXPECT_EQ(Stored().size(), 784);
}

// More tools than the menu holds: the first ones show, the rest stay stored through a save, and
// the user is told; a value of another kind is reported and left alone until the tools are saved.
TEST_F(UserToolListTest, ToolsPastTheMenuAreReportedAndKeptThroughASave) {
    std::vector<UserTool> stored;
    // Ids rise to 53250 at index 250, and the 49 tools after it share that last id. The repeated
    // id shows later whether hidden tools are kept as they were.
    for (std::uint32_t i = 0; i < 300; ++i)
        stored.push_back(
            Tool(53000 + std::min<std::uint32_t>(i, 250), QString("t%1").arg(i), {}, "x", {}, 0));
    const QByteArray bytes = usertool::EncodeRecords(stored);
    ASSERT_TRUE(common::CRegistryManager().WriteProfileBinary("Settings", "Tools", bytes));

    CUserToolList list;
    list.Load();
    ASSERT_EQ(list.GetCount(), 251);
    EXPECT_EQ(list.GetTool(250).strTitle, "t250");
    // The message names both numbers: 300 tools stored, and 300 - 251 = 49 that do not fit.
    EXPECT_TRUE(list.LoadError().contains("300")) << list.LoadError().toStdString();
    EXPECT_TRUE(list.LoadError().contains("49")) << list.LoadError().toStdString();
    ASSERT_TRUE(list.Save());
    // Equal to the byte, so the tools past the limit were neither lost nor given new ids.
    EXPECT_EQ(Stored(), bytes);

    // An edit to a shown tool is stored with the others still behind it.
    UserTool first = list.GetTool(0);
    first.strTitle = "edited";
    list.SetTool(0, first);
    ASSERT_TRUE(list.Save());
    CUserToolList read;
    read.Load();
    EXPECT_EQ(read.GetTool(0).strTitle, "edited");
    EXPECT_EQ(Stored().size(), 300 * 784);
    // The last hidden tool is still the last record after the edit.
    EXPECT_EQ(usertool::DecodeRecords(Stored()).tools.back().strTitle, "t299");
}

TEST_F(UserToolListTest, AValueOfAnotherKindIsReportedAndKeptUntilSaved) {
    // Text stored under the name where the list expects binary data.
    ASSERT_TRUE(common::CRegistryManager().WriteProfileString("Settings", "Tools", "not tools"));
    CUserToolList list;
    list.Load();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.LoadError().isEmpty());
    EXPECT_EQ(common::CRegistryManager().GetProfileString("Settings", "Tools"), "not tools");
    list.AddTool("new");
    ASSERT_TRUE(list.Save());
    // The save replaces the text with the single new record.
    EXPECT_EQ(Stored().size(), 784);
}

}  // namespace
