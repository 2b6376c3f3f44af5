/*
 * Checks how the find dialog's starting text is chosen: a selection is returned and stored, and
 * without one the stored value is offered. Long selections are cut to a limit in bytes without
 * splitting a character. SetUp points the registry at a temporary folder, so the tests start
 * without a stored value and leave the user's settings alone.
 */
#include "text/editing/FindSeedText.h"

#include <QTemporaryDir>

#include "common/Registry.h"
#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

class FindSeedTextTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(m_settings.isValid());
        common::SetRegistryFolder(m_settings.path());
    }
    // Runs before m_settings is destroyed and its folder removed.
    void TearDown() override { common::SetRegistryFolder(QString()); }
    QString Stored() const {
        // The default tells a value that was never written from one stored as empty.
        return common::CRegistryManager().GetProfileString("FindReplace", "LastSelectedValue", "<missing>");
    }
    QTemporaryDir m_settings;
};

TEST_F(FindSeedTextTest, SelectionIsStoredAndOfferedWhenNothingIsSelected) {
    SetText("find me here");
    SetCaret(0);
    // The caret stands in the word "find", which is not taken as a seed, and nothing is stored.
    EXPECT_EQ(editing::GetFindSeedText(m_editor), "");
    EXPECT_EQ(Stored(), "<missing>");

    m_editor.SetSel(Find("me"), Find("me") + 2);
    EXPECT_EQ(editing::GetFindSeedText(m_editor), "me");
    EXPECT_EQ(Stored(), "me");

    SetCaret(0);
    EXPECT_EQ(editing::GetFindSeedText(m_editor), "me");
}

TEST_F(FindSeedTextTest, LongSelectionIsCutTo99BytesOnACharacterBoundary) {
    const std::string e = "\xC3\xA9";      // 2 bytes
    const std::string j = "\xE6\x97\xA5";  // 3 bytes
    // After 98 letters a 2-byte character would end at byte 100, so it is dropped whole and 98
    // bytes remain; after 97 it ends at exactly 99 and stays. The 3-byte character behaves alike
    // after 97 and 96 letters.
    struct Case {
        std::string text;
        std::string seed;
    } cases[] = {
        {std::string(150, 'a'), std::string(99, 'a')},
        {std::string(98, 'a') + e + "zz", std::string(98, 'a')},
        {std::string(97, 'a') + e + "zz", std::string(97, 'a') + e},
        {std::string(97, 'a') + j + "zz", std::string(97, 'a')},
        {std::string(96, 'a') + j + "zz", std::string(96, 'a') + j},
        {std::string(99, 'a'), std::string(99, 'a')},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        m_editor.SelectAll();
        const QString seed = editing::GetFindSeedText(m_editor);
        EXPECT_EQ(seed.toStdString(), c.seed) << c.text.size();
        EXPECT_EQ(Stored(), seed);
    }
}

}  // namespace
