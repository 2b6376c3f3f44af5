// Keys, toolbars and presentation options: the shipped table stays the source of the defaults and
// only the user's changes are stored.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/Registry.h"
#include "customize/Customization.h"

namespace {

const QKeySequence kCtrlF(Qt::CTRL | Qt::Key_F);
const QKeySequence kCtrlAltW(Qt::CTRL | Qt::ALT | Qt::Key_W);

class CustomizationStoreTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetRegistryFolder(m_dir.path()); }
    void TearDown() override { common::SetRegistryFolder({}); }

    QTemporaryDir m_dir;
    // Looks at the stored values beneath the classes under test. It is constructed before SetUp
    // sets the folder, so the tests count on its accesses going to the folder set at that moment.
    common::CRegistryManager m_reg;
};

// Follows one key from its shipped command to another, through a save and a load, and back to the
// defaults.
TEST_F(CustomizationStoreTest, AKeyMovesBetweenCommandsAndOnlyTheChangedCommandsAreStored) {
    CKeyboardShortcuts keys;
    EXPECT_EQ(keys.FindCommand(kCtrlF), res::ID_EDIT_FIND);
    // A key belongs to one command at a time: Ctrl+F is taken from ID_EDIT_FIND, which is left
    // without a key. The second call adds Ctrl+Alt+W beside it and does not replace it.
    keys.AssignKey(res::ID_VIEW_WHITESPACE, kCtrlF);
    keys.AssignKey(res::ID_VIEW_WHITESPACE, kCtrlAltW);
    // Undo ships with this key and Ctrl+Z. Removing one must leave the other, as the loaded copy
    // shows below.
    keys.RemoveKey(res::ID_EDIT_UNDO, QKeySequence(Qt::ALT | Qt::Key_Backspace));
    EXPECT_EQ(keys.FindCommand(kCtrlF), res::ID_VIEW_WHITESPACE);
    EXPECT_TRUE(keys.GetKeys(res::ID_EDIT_FIND).isEmpty());
    ASSERT_TRUE(keys.Save());
    QStringList stored = m_reg.EnumValues("Shortcuts");
    // ID_EDIT_FIND counts as changed although no call named it, because it lost its key. Both
    // lists are sorted since the order of the stored values does not matter.
    QStringList changed = {QString::number(res::ID_VIEW_WHITESPACE), QString::number(res::ID_EDIT_FIND),
                           QString::number(res::ID_EDIT_UNDO)};
    stored.sort();
    changed.sort();
    EXPECT_EQ(stored, changed);
    // The empty text is a stored value meaning "no keys". Without it, loading would give the
    // command its shipped Ctrl+F again.
    EXPECT_EQ(m_reg.GetProfileString("Shortcuts", QString::number(res::ID_EDIT_FIND)), "");

    CKeyboardShortcuts read;
    read.Load();
    EXPECT_TRUE(read.LoadError().isEmpty());
    EXPECT_EQ(read.GetKeys(res::ID_VIEW_WHITESPACE), QList<QKeySequence>({kCtrlF, kCtrlAltW}));
    EXPECT_TRUE(read.GetKeys(res::ID_EDIT_FIND).isEmpty());
    EXPECT_EQ(read.GetKeys(res::ID_EDIT_UNDO), QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    // Copy was not changed and so not stored; its keys must come from the shipped table.
    EXPECT_EQ(read.GetKeys(res::ID_EDIT_COPY), CKeyboardShortcuts().GetKeys(res::ID_EDIT_COPY));

    // Back to the shipped table: nothing is stored any more.
    read.Reset();
    EXPECT_EQ(read.FindCommand(kCtrlF), res::ID_EDIT_FIND);
    ASSERT_TRUE(read.Save());
    // Saving defaults has to remove the three values written earlier, not merely write nothing
    // new.
    EXPECT_TRUE(m_reg.EnumValues("Shortcuts").isEmpty());
}

TEST_F(CustomizationStoreTest, UnreadableStoredKeysAreSkippedAndReported) {
    // This name is no command number, so the whole value is skipped. The next one holds two keys,
    // one per line, and the bad second key must not cost the good first one.
    m_reg.WriteProfileString("Shortcuts", "not a number", "Ctrl+K");
    m_reg.WriteProfileString("Shortcuts", QString::number(res::ID_VIEW_WHITESPACE),
                             "Ctrl+Alt+W\nNoSuchKey+Q");
    CKeyboardShortcuts keys;
    keys.Load();
    EXPECT_FALSE(keys.LoadError().isEmpty());
    EXPECT_EQ(keys.GetKeys(res::ID_VIEW_WHITESPACE), QList<QKeySequence>({kCtrlAltW}));
    // Zero means that no command has the key.
    EXPECT_EQ(keys.FindCommand(QKeySequence(Qt::CTRL | Qt::Key_K)), 0u);
}

TEST_F(CustomizationStoreTest, EditedAndOwnToolbarsComeBackAndResetRestoresTheShippedButtons) {
    CToolbarLayout layout;
    // A copy, because toolbar 0 is edited below and compared with this at the end.
    const std::vector<res::UINT> shipped = layout.GetToolbar(0).buttons;
    ASSERT_TRUE(layout.Save());
    EXPECT_TRUE(m_reg.EnumValues("Toolbars").isEmpty());

    layout.SetButtons(0, {res::ID_FILE_OPEN, 0, res::ID_FIND_COMBO, res::ID_VIEW_WHITESPACE});
    // The name is stored trimmed, as "Mine", and the new toolbar gets the index after the shipped
    // one.
    ASSERT_EQ(layout.AddToolbar("  Mine "), 1);
    // Names are compared without regard to case, against own toolbars and the shipped one alike; a
    // taken name gives -1 and adds nothing.
    EXPECT_EQ(layout.AddToolbar("mine"), -1);
    EXPECT_EQ(layout.AddToolbar("standard buttons"), -1);
    layout.SetButtons(1, {res::ID_EDIT_FIND, res::ID_WORD_WRAP});
    // The find box has its place on toolbar 0, so a user's toolbar refuses it even though other
    // commands are welcome there.
    EXPECT_FALSE(layout.CanHold(1, res::ID_FIND_COMBO));
    EXPECT_FALSE(layout.CanHold(0, res::ID_FIND_COMBO));  // already there
    EXPECT_FALSE(layout.CanHold(0, 12345));
    ASSERT_TRUE(layout.Save());

    CToolbarLayout read;
    read.Load();
    EXPECT_TRUE(read.LoadError().isEmpty());
    EXPECT_EQ(read.GetToolbars(), layout.GetToolbars());
    EXPECT_EQ(read.GetToolbar(1).strName, "Mine");

    read.ResetStandard();
    // With the user's toolbars gone the shipped one remains, and as it is back to its defaults the
    // save below leaves no values behind.
    read.RemoveUserToolbars();
    EXPECT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetToolbar(0).buttons, shipped);
    ASSERT_TRUE(read.Save());
    EXPECT_TRUE(m_reg.EnumValues("Toolbars").isEmpty());
}

TEST_F(CustomizationStoreTest, UnknownButtonsAndAMisplacedFindBoxAreLeftOutAndReported) {
    // 57600 comes back as ID_FILE_NEW and the first 5000 as ID_FIND_COMBO. The unknown 99999, the
    // unreadable x and the repeated 5000 are dropped, leaving two buttons.
    m_reg.WriteProfileString("Toolbars", "Standard Buttons", "57600,99999,x,5000,5000");
    // The find box is dropped from a toolbar that may not hold it, while 57636 stays as
    // ID_EDIT_FIND.
    m_reg.WriteProfileString("Toolbars", "Other", "5000,57636");
    CToolbarLayout layout;
    layout.Load();
    EXPECT_FALSE(layout.LoadError().isEmpty());
    EXPECT_EQ(layout.GetToolbar(0).buttons, std::vector<res::UINT>({res::ID_FILE_NEW, res::ID_FIND_COMBO}));
    EXPECT_EQ(layout.GetToolbar(1).buttons, std::vector<res::UINT>({res::ID_EDIT_FIND}));
}

TEST_F(CustomizationStoreTest, PresentationOptionsComeBackAndTheLoadErrorsAreCollected) {
    CCustomization customization;
    customization.Presentation().SetMenuIcons(false);
    customization.Presentation().SetShortcutsInScreenTips(true);
    ASSERT_TRUE(customization.Save());
    // Written past the classes and after the save, so that the next load meets a name it cannot
    // read.
    m_reg.WriteProfileString("Shortcuts", "bad", "Ctrl+K");

    CCustomization read;
    read.Load();
    EXPECT_EQ(read.Presentation(), customization.Presentation());
    EXPECT_FALSE(read.Presentation().GetMenuIcons());
    EXPECT_TRUE(read.Presentation().GetScreenTips());
    // The shortcuts are the one part with trouble here, so the collected text equals theirs with
    // nothing added.
    EXPECT_EQ(read.LoadErrors(), read.Shortcuts().LoadError());
    read.Presentation().Reset();
    EXPECT_EQ(read.Presentation(), CPresentationOptions());
}

}  // namespace
