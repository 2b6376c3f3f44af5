// The options sheet: its pages and their order, which pages OK and Apply reach, Cancel, the Apply
// button, and the names a screen reader reads.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "OptionsTestSupport.h"
#include "options/NumberEdit.h"
#include "options/PageFileFilter.h"
#include "options/PageGeneral.h"
#include "options/PageGeneralMore.h"
#include "options/PageSyntaxColour.h"
#include "options/PageVersion.h"
#include "tests/support/ScreenReaderToggle.h"

namespace {

using optionstest::OptionsTest;
using PropertiesSheetTest = OptionsTest;

// Checks how the sheet handles its pages as a group, with m_host.settings as the state that
// everything is compared against. A page is filled when it is first shown, and OK and Apply write
// back just the pages that were shown, while Cancel writes nothing. Tests therefore open the
// sheet, show the pages they need, change controls or settings, and then press a button. The last
// tests look at the same sheet from the keyboard and from a screen reader. Buttons are looked up
// by their visible text, and a missing one is reported as a failure.
QPushButton* ButtonOf(QDialog& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

TEST_F(PropertiesSheetTest, FivePagesInTheirOrderWithTheFirstShown) {
    CPropertiesSheet& sheet = OpenSheet();
    EXPECT_EQ(sheet.windowTitle(), "Document Properties");
    // The order does not follow the numbers, which run 3003, 3000, 3002, 3001, 3040, so this table
    // is what pins it down.
    const struct {
        const char* caption;
        const char* id;
    } kTabs[] = {{"General Settings", "3003"},
                 {"File Dialog Filters", "3000"},
                 {"Syntax Coloring", "3002"},
                 {"Backup Manager", "3001"},
                 {"General Settings More", "3040"}};
    QTabWidget* tabs = sheet.GetTabControl();
    ASSERT_EQ(tabs->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs->tabText(i), kTabs[i].caption);
        EXPECT_EQ(tabs->widget(i)->objectName(), kTabs[i].id);
        // Opening the sheet fills the first page alone; the other four wait until they are shown.
        EXPECT_EQ(sheet.GetPage(i)->IsInitialised(), i == 0) << i;
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
}

// A page that was never shown writes nothing back, even where its copy of a setting is stale.
TEST_F(PropertiesSheetTest, OkAppliesOnlyThePagesThatWereShown) {
    // Makes the open pages stale, so that the settings reveal who wrote last. A value from here
    // that survives OK means its page was not applied; an old value that returns means it was.
    // With 9 versions set here and 3 in the original, a result of 9 says "not applied" and 3 says
    // "applied".
    const auto changeBehindTheSheet = [this] {
        m_host.settings.SetResetUndoOnSave(false);
        m_host.settings.SetBackupSettings({true, m_dir.path() + "/other", 9, true});
        ViewSettings view = m_host.settings.GetViewSettings();
        view.LargeTBIcons = 0;
        view.TabWidth = 6;
        m_host.settings.SetViewSettings(view);
    };
    const BackupSettings original = {true, m_dir.path() + "/backup", 3, false};
    m_host.settings.SetBackupSettings(original);

    CPropertiesSheet& first = OpenSheet();
    changeBehindTheSheet();
    ButtonOf(first, "OK")->click();
    EXPECT_EQ(first.result(), QDialog::Accepted);
    const CEditorSettings& settings = m_host.settings;
    EXPECT_EQ(settings.GetViewSettings().TabWidth, 4);  // the first page is shown and applied
    EXPECT_FALSE(settings.GetResetUndoOnSave());
    // Icon size and tab width share one ViewSettings. The first page brings its width back from 6
    // to 4 but leaves the icon size at 0, so it must not store its whole stale copy of the
    // structure.
    EXPECT_EQ(settings.GetViewSettings().LargeTBIcons, 0);
    EXPECT_EQ(settings.GetBackupSettings().versions, 9);

    // The first half left the changed values behind. They are put back before the second sheet
    // opens, so that its pages read the old ones.
    m_host.settings.SetResetUndoOnSave(true);
    m_host.settings.SetBackupSettings(original);
    ViewSettings view = m_host.settings.GetViewSettings();
    view.LargeTBIcons = 1;
    m_host.settings.SetViewSettings(view);
    CPropertiesSheet& second = OpenSheet();
    ShowPage<CPageGeneralMore>();
    ShowPage<CPageVersion>();
    // Must come after both ShowPage calls: a page shown later would read the changed values, and
    // its write could not be told apart from no write.
    changeBehindTheSheet();
    ButtonOf(second, "OK")->click();
    EXPECT_TRUE(settings.GetResetUndoOnSave());
    EXPECT_EQ(settings.GetViewSettings().LargeTBIcons, 1);
    EXPECT_EQ(settings.GetBackupSettings().versions, original.versions);
    EXPECT_EQ(settings.GetBackupSettings().folder, original.folder);
}

TEST_F(PropertiesSheetTest, CancelAfterChangesOnEveryPageChangesNothing) {
    // Comparing the raw bytes of the structure covers every field, including those this test never
    // touches.
    const QByteArray before =
        QByteArray(reinterpret_cast<const char*>(&m_host.settings.GetViewSettings()), sizeof(ViewSettings));
    const BackupSettings backup = m_host.settings.GetBackupSettings();
    CPropertiesSheet& sheet = OpenSheet();
    Click(Find<QCheckBox>(ShowPage<CPageGeneral>(), 3022));
    auto* width = Find<CNumberEdit>(ShowPage<CPageGeneral>(), 3024);
    // Typing then replaces the width; without the selection the digits would be added to the
    // number already there.
    width->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(width, "12");
    Click(Find<QCheckBox>(ShowPage<CPageGeneral>(), 3027));
    Click(Find<QRadioButton>(ShowPage<CPageGeneralMore>(), 1901));
    Click(Find<QCheckBox>(ShowPage<CPageGeneralMore>(), 1034));
    Click(Find<QCheckBox>(ShowPage<CPageVersion>(), 3010));
    // Proves that the clicks and keys had an effect; without it, unchanged settings after Cancel
    // would show nothing.
    EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());

    ButtonOf(sheet, "Cancel")->click();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(&m_host.settings.GetViewSettings()), sizeof(ViewSettings)),
        before);
    EXPECT_FALSE(m_host.settings.GetPrintOptions().header);
    EXPECT_TRUE(m_host.settings.GetResetUndoOnSave());
    EXPECT_EQ(m_host.settings.GetBackupSettings().enabled, backup.enabled);
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
}

TEST_F(PropertiesSheetTest, ApplyIsEnabledByAChangeAndAppliesWithoutClosing) {
    CPropertiesSheet& sheet = OpenSheet();
    CPageGeneral& general = ShowPage<CPageGeneral>();
    Click(Find<QCheckBox>(general, 3023));
    ASSERT_TRUE(sheet.GetApplyButton()->isEnabled());
    sheet.GetApplyButton()->click();
    EXPECT_TRUE(sheet.isVisible());
    // Applying turns the button off again until the next change.
    EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
    EXPECT_EQ(m_host.settings.GetViewSettings().TabGuides, 1);
}

// A screen reader switches a box by its toggle action, which is no click: Apply lights up and
// stores what the boxes show.
TEST_F(PropertiesSheetTest, BoxesToggledByAScreenReaderAreApplied) {
    // The starting values are read instead of assumed, and the checks at the end expect their
    // opposites.
    const BackupSettings backup = m_host.settings.GetBackupSettings();
    ASSERT_TRUE(backup.enabled) << "\"Delete\" can be switched while backups are on";
    const bool resetUndo = m_host.settings.GetResetUndoOnSave();
    const int largeIcons = m_host.settings.GetViewSettings().LargeTBIcons;
    CPropertiesSheet& sheet = OpenSheet();
    CPageGeneralMore& more = ShowPage<CPageGeneralMore>();
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(Find<QCheckBox>(more, 1034)));
    // Checked after the first toggle, before the others could be what enabled the button.
    EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
    // A radio button that is already checked cannot be toggled off, so the one not in use is
    // chosen: 1901 when the icons are large, 1900 otherwise.
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(Find<QRadioButton>(more, largeIcons ? 1901 : 1900)));
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(Find<QCheckBox>(ShowPage<CPageVersion>(), 3017)));
    // One press stores the changes of both pages shown here.
    sheet.GetApplyButton()->click();
    EXPECT_EQ(m_host.settings.GetResetUndoOnSave(), !resetUndo);
    EXPECT_EQ(m_host.settings.GetViewSettings().LargeTBIcons, largeIcons ? 0 : 1);
    EXPECT_EQ(m_host.settings.GetBackupSettings().deleteOnExit, !backup.deleteOnExit);
}

// Enter in a field is OK, also after a button of a page (the colour picker) had the focus.
TEST_F(PropertiesSheetTest, EnterInAFieldPressesOk) {
    CPropertiesSheet& sheet = OpenSheet();
    CPageGeneral& general = ShowPage<CPageGeneral>();
    auto* width = Find<CNumberEdit>(general, 3024);
    // In a Qt dialog a focused auto-default button takes over as the default, the one Enter
    // presses. Passing the focus through this button checks that OK gets that part back once a
    // field has the focus.
    Find<QWidget>(general, 3026)->setFocus();
    width->setFocus();
    width->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(width, "9");
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(sheet.isVisible());
    // Enter also has to commit the typed text before the page is applied, or the old width would
    // be stored.
    EXPECT_EQ(m_host.settings.GetViewSettings().TabWidth, 9);
}

// Every control the keyboard reaches has a name, and a field's name is its label.
TEST_F(PropertiesSheetTest, EveryFieldCarriesItsLabelAsItsAccessibleName) {
    CPropertiesSheet& sheet = OpenSheet();
    // Four pages are shown here and the first is shown on opening, so the search below covers the
    // controls of all five.
    ShowPage<CPageFileFilter>();
    ShowPage<CPageSyntaxColour>();
    ShowPage<CPageVersion>();
    ShowPage<CPageGeneralMore>();
    // Asks for the name through the accessibility interface, as a screen reader does, so names
    // derived from a label count too. A widget without an interface yields an empty name and fails
    // the check.
    const auto nameOf = [](QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    int checked = 0;
    for (QWidget* widget : sheet.findChildren<QWidget*>()) {
        // Looks just at widgets that Tab can reach; the tab bar and the tab control are left out.
        if (!(widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QTabBar*>(widget) ||
            qobject_cast<QTabWidget*>(widget))
            continue;
        // The spin box itself is still checked; its inner edit is not a separate field to the
        // user.
        if (qobject_cast<QAbstractSpinBox*>(widget->parentWidget())) continue;  // the box's own edit
        EXPECT_FALSE(nameOf(widget).isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        ++checked;
    }
    // Keeps the loop from passing because it found hardly any widgets.
    EXPECT_GT(checked, 25);
    const struct {
        int id;
        const char* name;
    } kFields[] = {{3024, "Tab Width"},
                   {3026, "Caret Line Color"},
                   {1033, "Transparency"},
                   {3004, "Existing File Filters"},
                   {3008, "Label"},
                   {3009, "Extensions: (E.g. *.txt)"},
                   {1012, "File Type"},
                   {3019, "Styles"},
                   {3020, "Fore Color"},
                   {3021, "Back Color"},
                   {1006, "Location"},
                   {3016, "Number of versions to maintain"},
                   {3017, "Delete all backup versions on exit"}};
    // The names must match exactly, including punctuation such as the colon in "Extensions: (E.g.
    // *.txt)". For the check box 3017 the name is its own text.
    for (const auto& f : kFields) {
        QWidget* field = Find<QWidget>(sheet, f.id);
        if (field) {
            EXPECT_EQ(nameOf(field), f.name) << f.id;
        }
    }
}

}  // namespace
