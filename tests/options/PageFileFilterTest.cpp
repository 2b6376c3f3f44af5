// The "File Dialog Filters" page: the list from the machine section, Add and Delete with their
// messages, the section written at once, and value names that hold a '/'.
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "OptionsTestSupport.h"
#include "options/PageFileFilter.h"

namespace {

// Drives the filter page through its widgets, found by number, and compares three things: the rows
// in the list, the message boxes and the values in the machine-wide section. SetUp fills that
// section before a test opens a sheet, so the page has known filters to load. Add and Delete reach
// the store without OK or Apply, so the tests read it back through StoredFilters right after a
// click. In the store a filter's extensions are the value name and its label is the data, which
// decides what happens to duplicates and slashes.
const QString kSection = QStringLiteral("FileFilter");

class PageFileFilterTest : public optionstest::OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        const common::CRegistryManager reg = Machine();
        reg.DeleteKey(kSection);
        reg.WriteProfileString(kSection, "*.a", "A files");
        reg.WriteProfileString(kSection, "*.b", "B files");
        // An empty label on purpose: the page gives this value no row, yet the value must outlive
        // every Add and Delete, so later checks still expect "*.e=".
        reg.WriteProfileString(kSection, "*.e", "");
        reg.Sync();
    }
    static common::CRegistryManager Machine() {
        return common::CRegistryManager(common::RegistryRoot::LocalMachine);
    }
    // The section as the file on disk holds it: the stores are opened afresh.
    QStringList StoredFilters() {
        common::SetRegistryFolder(m_dir.path());
        QStringList filters;
        // Name first here, label first in Rows: the same filter reads "*.b=B files" from the store
        // and "B files|*.b" from the list.
        for (const QString& name : Machine().EnumValues(kSection))
            filters << name + "=" + Machine().GetProfileString(kSection, name);
        return filters;
    }
    CPageFileFilter& Page() {
        OpenSheet();
        return ShowPage<CPageFileFilter>();
    }
    QStringList Rows(CPageFileFilter& page) {
        auto* list = Find<QTableWidget>(page, 3004);
        QStringList rows;
        for (int r = 0; r < list->rowCount(); ++r)
            rows << list->item(r, 0)->text() + "|" + list->item(r, 1)->text();
        return rows;
    }
    // Checks nothing itself, so it also serves for input the page ignores or refuses.
    void Add(CPageFileFilter& page, const QString& label, const QString& extensions) {
        Find<QLineEdit>(page, 3008)->setText(label);
        Find<QLineEdit>(page, 3009)->setText(extensions);
        Find<QPushButton>(page, 3005)->click();
    }
};

TEST_F(PageFileFilterTest, ListsFiltersWithALabelEachInsertedAtTheTop) {
    CPageFileFilter& page = Page();
    // "*.a" is loaded first and "*.b" is then put above it, so the later name ends on top.
    EXPECT_EQ(Rows(page), QStringList({"B files|*.b", "A files|*.a"}));
    auto* list = Find<QTableWidget>(page, 3004);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), "Label");
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "Extension");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(PageFileFilterTest, AddWritesTheSectionAtOnceAndCancelKeepsIt) {
    CPageFileFilter& page = Page();
    // With either field empty, Add does nothing and shows no message: the two loaded rows stay as
    // they are.
    Add(page, "", "*.x");
    Add(page, "X files", "");
    EXPECT_EQ(Rows(page).size(), 2);
    EXPECT_TRUE(m_boxes.TextList().isEmpty());

    Add(page, "C files", "*.c");
    // The list takes a second row for "*.c", but the store has one value per name, so "Sources"
    // replaces "C files" there: four rows, one "*.c" value.
    Add(page, "Sources", "*.c");
    EXPECT_EQ(Rows(page), QStringList({"Sources|*.c", "C files|*.c", "B files|*.b", "A files|*.a"}));
    EXPECT_TRUE(Find<QLineEdit>(page, 3008)->text().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>(page, 3009)->text().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>(page, 3008)->hasFocus());
    m_sheet->reject();
    EXPECT_EQ(StoredFilters(), QStringList({"*.a=A files", "*.b=B files", "*.c=Sources", "*.e="}));
}

// The store would take a '/' for a sub-key; the name comes back as it was written.
TEST_F(PageFileFilterTest, PatternsWithASlashAreKeptAndCanBeDeleted) {
    Add(Page(), "Headers", "include/*.h");
    EXPECT_TRUE(StoredFilters().contains("include/*.h=Headers"));
    // The sheet is opened again so that the row comes from the store and not from what Add left in
    // the first list.
    CPageFileFilter& again = Page();
    ASSERT_EQ(Rows(again).first(), "Headers|include/*.h");
    auto* list = Find<QTableWidget>(again, 3004);
    list->selectRow(0);
    Find<QPushButton>(again, 3006)->click();
    // Looking for "include" alone would also catch a value left behind under an altered form of
    // the name.
    EXPECT_FALSE(StoredFilters().join(",").contains("include"));
}

TEST_F(PageFileFilterTest, DeleteRemovesEverySelectedRowAndItsValue) {
    CPageFileFilter& page = Page();
    Add(page, "C files", "*.c");
    // Add leaves its new row unselected, so this click finds no selection and brings up the
    // message.
    Find<QPushButton>(page, 3006)->click();
    ASSERT_EQ(m_boxes.TextList(), QStringList({"Please select one or more filters before pressing Delete."}));

    auto* list = Find<QTableWidget>(page, 3004);
    list->setFocus();
    // The rows are C, B, A. Taking 0 and 2 leaves a gap: once row 0 is gone, "A files" moves from
    // 2 to 1, so a delete that went by the old numbers would miss it.
    for (int row : {0, 2})
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Find<QPushButton>(page, 3006)->click();
    EXPECT_EQ(Rows(page), QStringList({"B files|*.b"}));
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(StoredFilters(), QStringList({"*.b=B files", "*.e="}));
}

// A machine file that could not be read is never written: the section refuses the filter.
TEST_F(PageFileFilterTest, AFilterTheSectionRefusesShowsTheMessageAndKeepsTheTexts) {
    // The path is asked for while the folder is still set. The folder is then cleared, the file
    // overwritten and the folder set again, so the stores open on the broken bytes.
    const QString file = Machine().FilePath();
    common::SetRegistryFolder({});
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("\x01\x02\xff garbage [[[ ===\n[FileFilter\n");
    broken.close();
    common::SetRegistryFolder(m_dir.path());
    CPageFileFilter& page = Page();
    Add(page, "C files", "*.c");
    EXPECT_EQ(m_boxes.TextList(), QStringList({"Failed to save the file extension"}));
    // After a successful Add the fields are emptied; after a refusal they keep their texts, so the
    // user can try again without retyping.
    EXPECT_EQ(Find<QLineEdit>(page, 3008)->text(), "C files");
    EXPECT_EQ(Find<QLineEdit>(page, 3009)->text(), "*.c");
    EXPECT_TRUE(Rows(page).isEmpty());
}

}  // namespace
