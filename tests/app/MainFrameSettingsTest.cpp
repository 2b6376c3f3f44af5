/*
 * Checks how the editor settings travel between the stored profile and a main frame. A test seeds
 * values through CRegistryManager or changes them on an open frame, then reads them back from
 * GetEditorSettings. Opening a frame reads the store, so values meant for the start are written
 * before OpenFrame; a test that needs a later read calls a Restore method itself. A restart is
 * played by opening a second frame over the same store.
 */
#include "AppTestSupport.h"
#include "common/UserFolders.h"
#include "tests/support/MessageBoxAnswerer.h"

#include <QDir>
#include <QMdiArea>
#include <QToolBar>
#include <cstring>

using apptest::AppTest;
using common::CRegistryManager;

namespace {

using MainFrameSettingsTest = AppTest;

TEST_F(MainFrameSettingsTest, AFirstStartHasTheDefaults) {
    CMainFrame& frame = OpenFrame();
    const CEditorSettings& settings = frame.GetEditorSettings();
    const ViewSettings& v = settings.GetViewSettings();
    EXPECT_STREQ(v.FontStyle, "Courier New");
    // On char pointers EXPECT_EQ compares addresses, not text: GetFaceName has to return the
    // FontStyle buffer of the view settings, so that the two cannot drift apart.
    EXPECT_EQ(v.FontStyle, settings.GetFaceName());
    EXPECT_EQ(v.FontSize, 10);
    EXPECT_EQ(v.TabWidth, 4);
    EXPECT_EQ(v.TabAsSpaces, 1);
    EXPECT_EQ(v.LargeTBIcons, 1);
    EXPECT_EQ(v.CaretLineColour, 0x00EED2C1u);
    EXPECT_EQ(v.CaretLineTransparency, 255);
    EXPECT_EQ(v.BraceBadColour, 0x000000FFu);
    EXPECT_EQ(v.BraceHighlight, 0x000000FFu);
    for (std::int32_t ViewSettings::*f :
         {&ViewSettings::WordWrap, &ViewSettings::Whitespace, &ViewSettings::LineEndings,
          &ViewSettings::CaretLine, &ViewSettings::LineNumbers, &ViewSettings::FontItalic,
          &ViewSettings::FontBold, &ViewSettings::CodeFolding, &ViewSettings::TabGuides,
          &ViewSettings::MatchBracket, &ViewSettings::BlockSelect})
        EXPECT_EQ(v.*f, 0);
    EXPECT_EQ(frame.GetToolBar()->iconSize(), QSize(24, 24));
    const PrintOptions& print = settings.GetPrintOptions();
    EXPECT_FALSE(print.header || print.footer || print.lineNumbers);
    const BackupSettings& backup = settings.GetBackupSettings();
    EXPECT_TRUE(backup.enabled);
    EXPECT_EQ(backup.versions, 1);
    EXPECT_FALSE(backup.deleteOnExit);
    EXPECT_EQ(backup.folder, common::DefaultBackupFolder());
    EXPECT_TRUE(QDir::isAbsolutePath(backup.folder));
    EXPECT_TRUE(settings.GetResetUndoOnSave());
    EXPECT_TRUE((frame.MDIClient()->viewMode() == QMdiArea::TabbedView));
}

TEST_F(MainFrameSettingsTest, EveryFieldSurvivesARestart) {
    CMainFrame& first = OpenFrame();
    CEditorSettings& settings = first.GetEditorSettings();
    ViewSettings v = settings.GetViewSettings();
    // Each value set from here to ToggleMDITabs differs from its first-start default, for instance
    // TabWidth 8 instead of 4 and TabAsSpaces 0 instead of 1. A field that was not stored would
    // come back as its default and fail below.
    v.WordWrap = 1, v.Whitespace = 1, v.LineEndings = 1, v.CaretLine = 1, v.LineNumbers = 1, v.FontItalic = 1;
    v.FontBold = 1, v.CodeFolding = 1, v.FontSize = 13, v.TabGuides = 1, v.TabAsSpaces = 0, v.TabWidth = 8;
    v.MatchBracket = 1, v.BraceBadColour = 0x00123456, v.BraceHighlight = 0x00ABCDEF,
    v.CaretLineColour = 0x00010203;
    v.CaretLineTransparency = 70, v.BlockSelect = 1, v.LargeTBIcons = 0;
    settings.SetViewSettings(v);
    // Comes after SetViewSettings, because v still holds the old face name and could put it back.
    first.GetEditorSettings().SetFaceName("DejaVu Sans Mono");
    settings.SetPrintSwitches(true, true, true);
    settings.SetBackupSettings({false, m_dir.path() + "/bk", 7, true});
    settings.SetResetUndoOnSave(false);
    first.ToggleMDITabs();
    const ViewSettings saved = v;
    // Must be gone after the restart, unlike the settings above: the last search value is not
    // carried over.
    CRegistryManager().WriteProfileString("FindReplace", "LastSelectedValue", "seed");

    CMainFrame& second = OpenFrame();
    second.RestoreFrameState();
    const CEditorSettings& restored = second.GetEditorSettings();
    const ViewSettings& r = restored.GetViewSettings();
    // The saved copy has the old face name, so the byte comparison stops where FontStyle starts.
    // Fields behind it are compared one by one below, and a new one there needs a check of its
    // own.
    EXPECT_EQ(std::memcmp(&r, &saved, offsetof(ViewSettings, FontStyle)), 0);
    EXPECT_STREQ(r.FontStyle, "DejaVu Sans Mono");
    for (std::int32_t ViewSettings::*f :
         {&ViewSettings::FontSize, &ViewSettings::TabGuides, &ViewSettings::TabAsSpaces,
          &ViewSettings::TabWidth, &ViewSettings::MatchBracket, &ViewSettings::CaretLineTransparency,
          &ViewSettings::BlockSelect, &ViewSettings::LargeTBIcons})
        EXPECT_EQ(r.*f, saved.*f);
    EXPECT_EQ(r.BraceBadColour, 0x00123456u);
    EXPECT_EQ(r.BraceHighlight, 0x00ABCDEFu);
    EXPECT_EQ(r.CaretLineColour, 0x00010203u);
    EXPECT_EQ(second.GetToolBar()->iconSize(), QSize(16, 16));
    const PrintOptions& print = restored.GetPrintOptions();
    EXPECT_TRUE(print.header && print.footer && print.lineNumbers);
    const BackupSettings& backup = restored.GetBackupSettings();
    EXPECT_FALSE(backup.enabled);
    EXPECT_EQ(backup.versions, 7);
    EXPECT_TRUE(backup.deleteOnExit);
    EXPECT_EQ(backup.folder, m_dir.path() + "/bk");
    EXPECT_FALSE(restored.GetResetUndoOnSave());
    EXPECT_FALSE((second.MDIClient()->viewMode() == QMdiArea::TabbedView));
    EXPECT_FALSE(CRegistryManager().HasValue("FindReplace", "LastSelectedValue"));
}

// The limit counts UTF-8 bytes, not characters, and a character that would cross it is dropped
// whole. In the last case a character takes four bytes: seven make 28 and an eighth would end at
// 32, so seven of the nine stay.
TEST_F(MainFrameSettingsTest, FaceNameIsCutToThirtyOneBytesOnACharacterBoundary) {
    CMainFrame& frame = OpenFrame();
    struct Case {
        QString stored;
        QString kept;
    };
    const Case cases[] = {
        {QString(40, u'a'), QString(31, u'a')},
        {QString(20, u'ä'), QString(15, u'ä')},              // two bytes each: 30 bytes
        {"a" + QString(20, u'ä'), "a" + QString(15, u'ä')},  // 31 bytes
        {QString::fromUtf8("\xF0\x9F\x98\x80").repeated(9),
         QString::fromUtf8("\xF0\x9F\x98\x80").repeated(7)},
    };
    for (const Case& c : cases) {
        // Written while the frame is open and then reread, so one frame serves all cases.
        CRegistryManager().WriteProfileString("ViewSettings", "FontStyle", c.stored);
        frame.GetEditorSettings().RestoreViewSettings();
        EXPECT_EQ(QString::fromUtf8(frame.GetEditorSettings().GetViewSettings().FontStyle), c.kept);
        EXPECT_LE(std::strlen(frame.GetEditorSettings().GetFaceName()), 31u);
    }
}

TEST_F(MainFrameSettingsTest, MarginsFollowTheLocalesMeasurementSystem) {
    CMainFrame& frame = OpenFrame();
    // A reference, so it shows what each RestorePrintSettings call leaves. The test stores no
    // margins, so the locale decides: 600 a side with metric off for the United States, 1500 with
    // metric on for Germany.
    const PrintOptions& print = frame.GetEditorSettings().GetPrintOptions();
    frame.GetEditorSettings().RestorePrintSettings(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(print.metric);
    EXPECT_EQ(print.margins, QMargins(600, 600, 600, 600));
    frame.GetEditorSettings().RestorePrintSettings(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(print.metric);
    EXPECT_EQ(print.margins, QMargins(1500, 1500, 1500, 1500));
}

TEST_F(MainFrameSettingsTest, ARelativeBackupFolderLiesInTheDataFolder) {
    // Stored before the frame opens, since the path is completed on reading: "backup" becomes the
    // user data folder plus "/backup", whatever the current directory is.
    CRegistryManager().WriteProfileString("BackupSettings", "BackupFolder", "backup");
    CMainFrame& frame = OpenFrame();
    EXPECT_EQ(frame.GetEditorSettings().GetBackupSettings().folder, common::UserDataFolder() + "/backup");
}

TEST_F(MainFrameSettingsTest, StoredValuesOfTheWrongTypeGiveDefaults) {
    CRegistryManager reg;
    reg.WriteProfileString("ViewSettings", "TabWidth", "wide");
    reg.WriteProfileString("ViewSettings", "CaretLineColour", "blue");
    reg.WriteProfileString("EditSettings", "ResetUndoOnSave", "");
    CMainFrame& frame = OpenFrame();
    // A text that is no number gives the default 4. Were it read as 0, the lower limit tested
    // further down would turn it into 1.
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().TabWidth, 4);
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().CaretLineColour, 0x00EED2C1u);
    EXPECT_TRUE(frame.GetEditorSettings().GetResetUndoOnSave());
}

}  // namespace

namespace {

// Editing operations divide by the tab width: a width below 1 becomes 1, stored or set.
TEST_F(MainFrameSettingsTest, ATabWidthBelowOneBecomesOne) {
    CRegistryManager().WriteProfileInt("ViewSettings", "TabWidth", 0);
    CMainFrame& frame = OpenFrame();
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().TabWidth, 1);
    // The first value came from the store as the frame opened; this one takes the other way in, a
    // change on an open frame. Both end at the limit 1, not at the default 4.
    apptest::ChangeViewSettings(frame, [](ViewSettings& v) { v.TabWidth = -3; });
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().TabWidth, 1);
}

// A damaged number never reaches a view or the backup store: it is read inside the range the
// options allow, and one message names each such setting with the value used.
TEST_F(MainFrameSettingsTest, StoredNumbersOutOfRangeAreClampedAndReportedOnce) {
    struct Case {
        const char* section;
        const char* name;
        qint64 stored;
        qint64 used;
        // The value as the message writes it: a colour appears there as eight hex digits, not in
        // decimal.
        const char* usedText;
    };
    // Plain numbers go to the nearer limit: 0 versions to 1, font size 99999 to 512, transparency
    // 300 to 255. A colour with bits above 0x00FFFFFF falls back to the default colour instead.
    const Case cases[] = {
        {"BackupSettings", "Versions", 0, 1, "1"},
        {"ViewSettings", "FontSize", 99999, 512, "512"},
        {"ViewSettings", "TabWidth", -3, 1, "1"},
        {"ViewSettings", "CaretLineTransparency", 300, 255, "255"},
        {"ViewSettings", "CaretLineColour", 0xFF00FF00, 0x00EED2C1, "0x00EED2C1"},
    };
    CRegistryManager reg;
    for (const Case& c : cases) {
        if (QByteArray(c.name).endsWith("Colour"))
            reg.WriteProfileColor(c.section, c.name, static_cast<std::uint32_t>(c.stored));
        else
            reg.WriteProfileInt(c.section, c.name, static_cast<int>(c.stored));
    }
    // Has to be in place before OpenFrame, because the message comes up while the frame opens.
    testsupport::MessageBoxAnswerer answerer;
    CMainFrame& frame = OpenFrame();
    const CEditorSettings& settings = frame.GetEditorSettings();
    const ViewSettings& v = settings.GetViewSettings();
    // Same order as cases, because the loop below pairs the two by index.
    const qint64 read[] = {settings.GetBackupSettings().versions, v.FontSize, v.TabWidth,
                           v.CaretLineTransparency, v.CaretLineColour};
    // Five damaged settings give one box, not five. The checks below need its text, so the test
    // stops here without it.
    ASSERT_EQ(answerer.Count(), 1u);
    const QString text = QString::fromStdString(answerer.LastText());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(read[i], cases[i].used);
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\" \\ \"%2\"").arg(cases[i].section, cases[i].name)));
        EXPECT_TRUE(text.contains(QStringLiteral("uses %1.").arg(cases[i].usedText)));
    }
}

TEST_F(MainFrameSettingsTest, NumbersAtTheEndsOfTheirRangesAreKeptWithoutAMessage) {
    CRegistryManager reg;
    // Together with the test above this pins the ranges from inside and outside: a limit that is
    // off by one shows up here as a changed value or as a message box.
    reg.WriteProfileInt("BackupSettings", "Versions", 99);
    reg.WriteProfileInt("ViewSettings", "FontSize", 1);
    reg.WriteProfileInt("ViewSettings", "CaretLineTransparency", 0);
    reg.WriteProfileColor("ViewSettings", "CaretLineColour", 0x00FFFFFF);
    testsupport::MessageBoxAnswerer answerer;
    CMainFrame& frame = OpenFrame();
    EXPECT_EQ(answerer.Count(), 0u);
    EXPECT_EQ(frame.GetEditorSettings().GetBackupSettings().versions, 99);
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().FontSize, 1);
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().CaretLineTransparency, 0);
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().CaretLineColour, 0x00FFFFFFu);
}

}  // namespace
