// The tree base as a user drives it: moving items with their subtrees by drag and drop, folders
// opening under a resting pointer, renaming folders in place, deleting subtrees. Driven on a tree
// that takes every drop and keeps its items' blocks as they are.
#include "PaneTestSupport.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <memory>

using namespace panestest;

namespace {

class PlainTree : public CBaseTreeCtrl {
protected:
    void OnItemCopied(QTreeWidgetItem*, QTreeWidgetItem* newItem, const TreeItemData& oldData) override {
        SetItemData(newItem, oldData);
    }
    bool OnItemDropped(QTreeWidgetItem*, QTreeWidgetItem*) override { return true; }
};

class BaseTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tree = std::make_unique<PlainTree>();
        m_tree->resize(300, 500);
        // Root, F1 [a, b], F2 [c, d], x
        m_root = Add(nullptr, "Root", true);
        m_f1 = Add(m_root, "F1", true);
        m_a = Add(m_f1, "a", false);
        m_b = Add(m_f1, "b", false);
        m_f2 = Add(m_root, "F2", true);
        m_c = Add(m_f2, "c", false);
        m_d = Add(m_f2, "d", false);
        m_x = Add(m_root, "x", false);
        m_tree->expandAll();
        m_tree->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_tree.get()));
    }

    QTreeWidgetItem* Add(QTreeWidgetItem* parent, const char* label, bool folder) {
        QTreeWidgetItem* item = m_tree->InsertItem(QString::fromLatin1(label), -1, -1, parent);
        TreeItemData data;
        data.szLabel = QString::fromLatin1(label);
        data.szPath = folder ? QString() : QStringLiteral("/p/") + data.szLabel;
        data.bFolder = folder ? 1 : 0;
        CBaseTreeCtrl::SetItemData(item, data);
        return item;
    }
    QTreeWidgetItem* Find(const QString& label) const {
        const auto found = m_tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.first() : nullptr;
    }

    std::unique_ptr<PlainTree> m_tree;
    QTreeWidgetItem* m_root = nullptr;
    QTreeWidgetItem *m_f1 = nullptr, *m_a = nullptr, *m_b = nullptr;
    QTreeWidgetItem *m_f2 = nullptr, *m_c = nullptr, *m_d = nullptr, *m_x = nullptr;
};

// Where the dragged item ends up, for every row of the drop table.
TEST_F(BaseTreeTest, DropPutsTheItemWhereTheDropTableSays) {
    struct Case {
        const char* dragged;
        const char* target;
        const char* parent;
        QStringList children;
    };
    const Case cases[] = {
        {"F2", "F1", "F1", {"a", "b", "F2"}},    // folder onto folder: last child
        {"F2", "a", "Root", {"F1", "x", "F2"}},  // folder onto file: last in its old parent
        {"c", "F1", "F1", {"c", "a", "b"}},      // file onto a first folder: first child
        {"x", "F2", "F2", {"c", "d", "x"}},      // file onto a later folder: last child
        {"b", "a", "F1", {"b", "a"}},            // file onto a file beside it: before it
        {"c", "b", "F2", {"d", "c"}},            // onto a later file elsewhere: last at home
        {"d", "a", "F2", {"d", "c"}},            // onto a first file elsewhere: first at home
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
        DragOnto(*m_tree, Find(QString::fromLatin1(c.dragged)), Find(QString::fromLatin1(c.target)));
        QTreeWidgetItem* moved = Find(QString::fromLatin1(c.dragged));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->parent()->text(0), QString::fromLatin1(c.parent));
        EXPECT_EQ(ChildLabels(moved->parent()), c.children);
        EXPECT_EQ(m_tree->GetSelectedItem(), moved);
        EXPECT_TRUE(m_tree->IsModified());
        EXPECT_FALSE(m_tree->IsDragging());
    }
}

TEST_F(BaseTreeTest, CanDropRefusesSelfParentAndDescendants) {
    QTreeWidgetItem* deep = Add(m_c, "deep", false);
    EXPECT_FALSE(m_tree->CanDrop(m_f2, m_f2));
    EXPECT_FALSE(m_tree->CanDrop(m_f2, m_root));
    EXPECT_FALSE(m_tree->CanDrop(m_f2, m_c));
    EXPECT_FALSE(m_tree->CanDrop(m_f2, deep));
    EXPECT_FALSE(m_tree->CanDrop(m_f2, nullptr));
    EXPECT_TRUE(m_tree->CanDrop(m_f2, m_f1));
    EXPECT_TRUE(m_tree->CanDrop(m_f2, m_a));
    EXPECT_TRUE(m_tree->CanDrop(m_a, m_b));
}

TEST_F(BaseTreeTest, ARefusedDropShowsTheNoCursorAndMovesNothing) {
    PressAndStartDrag(*m_tree, m_f2);
    ASSERT_TRUE(m_tree->IsDragging());
    MoveOver(*m_tree, m_c);
    EXPECT_EQ(m_tree->viewport()->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(m_tree->GetDropHilightItem(), m_c);
    ReleaseAt(*m_tree, CentreOf(*m_tree, m_c));
    EXPECT_FALSE(m_tree->IsDragging());
    EXPECT_EQ(ChildLabels(m_root), (QStringList{"F1", "F2", "x"}));
    EXPECT_EQ(ChildLabels(m_f2), (QStringList{"c", "d"}));
    EXPECT_FALSE(m_tree->IsModified());
    EXPECT_EQ(m_tree->GetDropHilightItem(), nullptr);
}

// Released over empty space, the drop takes the last item the pointer was over.
TEST_F(BaseTreeTest, ReleaseOverEmptySpaceDropsOnTheLastItemPassed) {
    PressAndStartDrag(*m_tree, m_x);
    MoveOver(*m_tree, m_f1);
    EXPECT_EQ(m_tree->viewport()->cursor().shape(), Qt::ArrowCursor);
    const QPoint empty(5, m_tree->viewport()->height() - 5);
    ASSERT_EQ(m_tree->itemAt(empty), nullptr);
    SendMouse(m_tree->viewport(), QEvent::MouseMove, empty, Qt::NoButton, Qt::LeftButton);
    ReleaseAt(*m_tree, empty);
    EXPECT_EQ(ChildLabels(m_f1), (QStringList{"x", "a", "b"}));
}

TEST_F(BaseTreeTest, TheRootIsNeverDragged) {
    PressAndStartDrag(*m_tree, m_root);
    EXPECT_FALSE(m_tree->IsDragging());
    MoveOver(*m_tree, m_f1);
    ReleaseAt(*m_tree, CentreOf(*m_tree, m_f1));
    EXPECT_EQ(m_tree->topLevelItem(0), m_root);
    EXPECT_EQ(m_root->childCount(), 3);
}

TEST_F(BaseTreeTest, AMovedFolderKeepsItsWholeSubtreeInOrderAndItsData) {
    Add(m_d, "e", false);
    m_f1->setExpanded(false);
    DragOnto(*m_tree, m_f2, m_f1);
    QTreeWidgetItem* moved = Find("F2");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(ChildLabels(moved), (QStringList{"c", "d"}));
    EXPECT_EQ(ChildLabels(ChildLabelled(moved, "d")), (QStringList{"e"}));
    EXPECT_TRUE(moved->isExpanded());
    EXPECT_TRUE(Find("F1")->isExpanded());
    EXPECT_EQ(m_tree->GetSelectedItem(), moved);
    const TreeItemData* data = CBaseTreeCtrl::GetItemData(ChildLabelled(moved, "c"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->szPath, "/p/c");
    EXPECT_EQ(data->bFolder, 0);
    EXPECT_TRUE(m_tree->IsFolderItem(moved));
}

TEST_F(BaseTreeTest, AFolderOpensWhenThePointerRestsOnItDuringADrag) {
    m_f2->setExpanded(false);
    PressAndStartDrag(*m_tree, m_x);
    MoveOver(*m_tree, m_f2);
    QTest::qWait(CBaseTreeCtrl::kHoverExpandMs / 2);
    EXPECT_FALSE(m_f2->isExpanded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_f2->isExpanded(); }, CBaseTreeCtrl::kHoverExpandMs * 2));
    ReleaseAt(*m_tree, CentreOf(*m_tree, m_f2));
}

// Nothing of a drag survives its item: a tree emptied while an item is held ends the drag.
TEST_F(BaseTreeTest, DeletingTheDraggedItemEndsTheDrag) {
    PressAndStartDrag(*m_tree, m_c);
    MoveOver(*m_tree, m_f1);
    m_tree->DeleteAllItems();
    EXPECT_FALSE(m_tree->IsDragging());
    ReleaseAt(*m_tree, QPoint(5, 5));
    EXPECT_EQ(m_tree->topLevelItemCount(), 0);
}

// A release that another window took leaves no drag behind: the next move without the button
// ends it, and nothing moves.
TEST_F(BaseTreeTest, AMoveWithoutTheButtonEndsADragWhoseReleaseWentElsewhere) {
    PressAndStartDrag(*m_tree, m_x);
    MoveOver(*m_tree, m_f1);
    SendMouse(m_tree->viewport(), QEvent::MouseMove, CentreOf(*m_tree, m_f2), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(m_tree->IsDragging());
    EXPECT_EQ(m_tree->GetDropHilightItem(), nullptr);
    EXPECT_EQ(ChildLabels(m_root), (QStringList{"F1", "F2", "x"}));
}

TEST_F(BaseTreeTest, DeleteItemTreeRemovesTheWholeSubtree) {
    m_tree->DeleteItemTree(m_f2);
    EXPECT_EQ(ChildLabels(m_root), (QStringList{"F1", "x"}));
    EXPECT_EQ(Find("c"), nullptr);
    m_tree->DeleteItemTree(nullptr);
    EXPECT_EQ(m_root->childCount(), 2);
}

// In-place renaming: folders only, never the root; Enter, Escape and a click elsewhere all take a
// changed text; an empty or untouched text keeps the label.
TEST_F(BaseTreeTest, F2RenamesFoldersOnly) {
    for (QTreeWidgetItem* item : {m_a, m_root}) {
        m_tree->setCurrentItem(item);
        QTest::keyClick(m_tree.get(), Qt::Key_F2);
        EXPECT_EQ(m_tree->GetEditControl(), nullptr) << item->text(0).toStdString();
    }
    m_tree->setCurrentItem(m_f1);
    QTest::keyClick(m_tree.get(), Qt::Key_F2);
    ASSERT_NE(m_tree->GetEditControl(), nullptr);
}

TEST_F(BaseTreeTest, LabelEditEndsTheSameWayByEnterEscapeAndFocusLoss) {
    enum End { Enter, Escape, FocusLoss };
    struct Case {
        End end;
        const char* typed;  // null: nothing typed
        const char* label;
    };
    const Case cases[] = {
        {Enter, "Sources", "Sources"}, {Escape, "Headers", "Headers"},
        {FocusLoss, "Docs", "Docs"},   {Enter, "", "F1"},
        {Enter, nullptr, "F1"},
    };
    QLineEdit elsewhere;
    elsewhere.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_f1->setText(0, "F1");
        m_tree->activateWindow();
        m_tree->setFocus();
        m_tree->setCurrentItem(m_f1);
        ASSERT_TRUE(m_tree->EditLabel(m_f1));
        CTreeEditCtrl* editor = m_tree->GetEditControl();
        ASSERT_NE(editor, nullptr);
        if (c.typed) {
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Backspace);
            QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        }
        if (c.end == Enter) QTest::keyClick(editor, Qt::Key_Return);
        if (c.end == Escape) QTest::keyClick(editor, Qt::Key_Escape);
        if (c.end == FocusLoss) {
            elsewhere.activateWindow();
            elsewhere.setFocus();
        }
        QApplication::processEvents();
        EXPECT_EQ(m_tree->GetEditControl(), nullptr);
        EXPECT_EQ(m_f1->text(0), QString::fromLatin1(c.label));
    }
}

}  // namespace
