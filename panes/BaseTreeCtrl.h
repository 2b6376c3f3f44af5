#pragma once
// The tree base of the Project Explorer and the Code Library: items carrying a TreeItemData block,
// whole subtrees moved by drag and drop (by hand on mouse events, so nothing runs a nested event
// loop while an item is held), a folder expanding when the pointer rests on it during a drag,
// folders renamed in place through CTreeEditCtrl, a modified flag and deletion of whole subtrees.
// What a copy, a drop, a rename and the modified flag mean is up to the derived tree.
#include "framework/CmdTarget.h"
#include "panes/TreeEditCtrl.h"
#include "panes/TreeItemData.h"

#include <QBasicTimer>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QLabel;

class CBaseTreeCtrl : public QTreeWidget, public CCmdTarget {
    Q_OBJECT
public:
    // Where an item goes among the children of its parent. After an item that is not a child of
    // that parent means last.
    struct InsertPosition {
        enum Kind { First, Last, After };
        Kind kind = Last;
        QTreeWidgetItem* after = nullptr;
        static InsertPosition AtFirst() { return {First, nullptr}; }
        static InsertPosition AtLast() { return {Last, nullptr}; }
        static InsertPosition AfterItem(QTreeWidgetItem* item) { return {After, item}; }
    };

    // A drag expands the folder under the pointer after it rested there this long.
    static constexpr int kHoverExpandMs = 800;
    // Where the pointer holds the drag image.
    static constexpr QPoint kDragHotSpot{20, 10};

    explicit CBaseTreeCtrl(QWidget* parent = nullptr);
    ~CBaseTreeCtrl() override;

    // A new item with the images of the image list (-1: none), not yet in the tree.
    QTreeWidgetItem* CreateItem(const QString& label, int image, int selectedImage);
    // Puts an item made by CreateItem into the tree; null parent: the top level.
    void PlaceItem(QTreeWidgetItem* item, QTreeWidgetItem* parent, InsertPosition position);
    // A new item with the images of the image list (-1: none); null parent: the top level.
    QTreeWidgetItem* InsertItem(const QString& label, int image, int selectedImage, QTreeWidgetItem* parent,
                                InsertPosition position = InsertPosition::AtLast());
    // Null for an item without a block.
    static TreeItemData* GetItemData(const QTreeWidgetItem* item);
    // Gives the item a new block; the old one is freed.
    static void SetItemData(QTreeWidgetItem* item, const TreeItemData& data);
    void SetItemImage(QTreeWidgetItem* item, int image, int selectedImage);
    // The first top-level item; the trees keep their root folder there.
    QTreeWidgetItem* GetRootItem() const { return topLevelItem(0); }
    // The selected item, null when none is.
    QTreeWidgetItem* GetSelectedItem() const;
    void SelectItem(QTreeWidgetItem* item);

    bool IsFolderItem(const QTreeWidgetItem* item) const;
    bool IsModified() const { return m_bModified; }
    virtual void SetModified(bool modified) { m_bModified = modified; }
    // Sets the label; derived trees also renew the block when updateData is set.
    virtual void RenameItem(QTreeWidgetItem* item, QString text, bool updateData);
    // The item and its whole subtree, blocks included; null does nothing.
    void DeleteItemTree(QTreeWidgetItem* item);
    void DeleteAllItems();
    void LoadImageList(unsigned bitmapId);
    // True when the target lies anywhere below the item.
    bool IsChildItem(const QTreeWidgetItem* item, const QTreeWidgetItem* target) const;
    bool CanDrop(const QTreeWidgetItem* source, const QTreeWidgetItem* target) const;
    // Copies the item with its subtree under the target (a folder) or beside it (the item's own
    // parent when the target is a file); the copy ends selected and expanded, the tree modified.
    QTreeWidgetItem* CopyItemTree(QTreeWidgetItem* item, QTreeWidgetItem* target, InsertPosition position);
    // Starts in-place editing of the item's label; false when the tree refuses it.
    bool EditLabel(QTreeWidgetItem* item);
    // The label editor of the edit in progress; null when none runs.
    CTreeEditCtrl* GetEditControl() const { return m_pLabelEditor; }

    // Off: no item is dragged, so nothing is moved by the mouse (the New From Template tree).
    void SetItemDragEnabled(bool enabled) { m_bItemDrag = enabled; }
    bool IsItemDragEnabled() const { return m_bItemDrag; }
    bool IsDragging() const { return m_bDragging; }
    QTreeWidgetItem* GetDragItem() const { return m_pDragItem; }
    QTreeWidgetItem* GetDropHilightItem() const { return m_pDropHilite; }

protected:
    // The item whose icon or label (all of the row right of the icon) is under the point; null over
    // the branch indicator or empty space. Clicks and menus of the derived trees go by it.
    QTreeWidgetItem* ItemHit(const QPoint& pos) const;
    // The copy of an item (or of one below it) was made; the derived tree gives it its block.
    virtual void OnItemCopied(QTreeWidgetItem* parent, QTreeWidgetItem* newItem,
                              const TreeItemData& oldData) = 0;
    // Once per drop, before anything is copied; false leaves the tree as it was.
    virtual bool OnItemDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target) = 0;
    // The item is about to be deleted with its block.
    virtual void OnItemDeleting(QTreeWidgetItem*) {}
    // Folders other than the root may be renamed in place.
    virtual bool OnBeginLabelEdit(QTreeWidgetItem* item);
    // A changed, non-empty label is taken through RenameItem; the tree never takes it by itself.
    virtual void OnEndLabelEdit(QTreeWidgetItem* item, const QString& text);

    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Shift+F10 asks for the selected item's context menu, as the menu key does.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    friend class CTreeLabelDelegate;

    void BeginDrag(QTreeWidgetItem* item, const QPoint& pos);
    void DragMove(const QPoint& pos);
    void Drop();
    void EndDrag();
    void SetDropHilite(QTreeWidgetItem* item);
    // A deleted item no longer takes part in a drag or an edit.
    void ForgetItem(const QTreeWidgetItem* item);
    QTreeWidgetItem* CopySubtree(const QTreeWidgetItem* item, QTreeWidgetItem* parent);
    QIcon ItemIcon(int image, int selectedImage);

    std::vector<QIcon> m_images;
    std::map<std::pair<int, int>, QIcon> m_iconCache;
    QPointer<CTreeEditCtrl> m_pLabelEditor;
    QTreeWidgetItem* m_pEditItem = nullptr;
    bool m_bModified = false;

    // Drag and drop.
    bool m_bItemDrag = true;
    std::unique_ptr<QLabel> m_pDragImage;
    bool m_bDragging = false;
    bool m_bDropAllowed = false;
    bool m_bHadMouseTracking = false;
    QTreeWidgetItem* m_pPressItem = nullptr;
    QPoint m_ptPress;
    QTreeWidgetItem* m_pDragItem = nullptr;
    QTreeWidgetItem* m_pHoverItem = nullptr;
    QTreeWidgetItem* m_pDropTarget = nullptr;
    QTreeWidgetItem* m_pDropHilite = nullptr;
    QBasicTimer m_hoverTimer;
};
