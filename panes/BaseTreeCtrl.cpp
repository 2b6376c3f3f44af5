/*
 * Runs a one-column tree whose items own a data block and show a pair of icons, with label editing
 * and mouse dragging handled here in place of Qt's defaults. An edit goes from EditLabel through
 * edit to the delegate, and closeEditor hands the finished text to OnEndLabelEdit. A drag goes
 * from mousePressEvent over BeginDrag and DragMove to Drop, which copies the dragged subtree and
 * then deletes the original. The drag and edit members are plain pointers to items, so items have
 * to be removed through DeleteItemTree, which clears those pointers before it frees anything.
 */
#include "panes/BaseTreeCtrl.h"

#include "panes/TreeEditCtrl.h"
#include "panes/TreeHitTest.h"
#include "resources/ImageLists.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimerEvent>

namespace {

// The image indices stay on the item beside the finished icon, because CopySubtree needs them to
// build the copy's icon.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr int kIconSize = 16;
constexpr int kDragImageSpacing = 4;

// An item that owns its data block.
class CTreeItem : public QTreeWidgetItem {
public:
    // The item's own type value; GetItemData and SetItemData test it before they cast.
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    CTreeItem() : QTreeWidgetItem(kType) {}
    std::unique_ptr<TreeItemData> m_pData;
};

constexpr Qt::ItemFlags kItemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;

}  // namespace

// Hands the tree's label editor to the view and keeps the view from taking the text: the tree
// decides what a finished edit changes.
class CTreeLabelDelegate : public QStyledItemDelegate {
public:
    explicit CTreeLabelDelegate(CBaseTreeCtrl& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new CTreeEditCtrl(parent);
        // closeEditor recognises the label editor by this pointer.
        m_tree.m_pLabelEditor = editor;
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = qobject_cast<CTreeEditCtrl*>(editor);
        // The view can call this again while the edit is open, when the item's data changes. Text
        // already in the editor is kept, so typing is not overwritten.
        if (!edit || !edit->GetText().isEmpty()) return;
        edit->setText(index.data(Qt::DisplayRole).toString());
        edit->selectAll();
    }
    // Left empty on purpose: closeEditor reads the text and passes it to OnEndLabelEdit, which may
    // turn it down.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    CBaseTreeCtrl& m_tree;
};

CBaseTreeCtrl::CBaseTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key of the view's own starts an edit; EditLabel is the way in, through the
    // override of edit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's drag and drop stays off because the mouse handlers below carry out the drag themselves.
    setDragEnabled(false);
    setAcceptDrops(false);
    setExpandsOnDoubleClick(true);
    setIconSize(QSize(kIconSize, kIconSize));
    // Every row is one icon and one line high; large trees lay out without measuring each row.
    setUniformRowHeights(true);
    setItemDelegate(new CTreeLabelDelegate(*this));
}

CBaseTreeCtrl::~CBaseTreeCtrl() {
    m_pDragImage.reset();
}

QTreeWidgetItem* CBaseTreeCtrl::CreateItem(const QString& label, int image, int selectedImage) {
    auto* item = new CTreeItem;
    item->setFlags(kItemFlags);
    item->setText(0, label);
    SetItemImage(item, image, selectedImage);
    return item;
}

QTreeWidgetItem* CBaseTreeCtrl::InsertItem(const QString& label, int image, int selectedImage,
                                           QTreeWidgetItem* parent, InsertPosition position) {
    QTreeWidgetItem* item = CreateItem(label, image, selectedImage);
    PlaceItem(item, parent, position);
    return item;
}

// A null parent means the top level. An After position whose item is missing or sits under another
// parent falls back to the end.
void CBaseTreeCtrl::PlaceItem(QTreeWidgetItem* item, QTreeWidgetItem* parent, InsertPosition position) {
    const int count = parent ? parent->childCount() : topLevelItemCount();
    int index = count;
    if (position.kind == InsertPosition::First) {
        index = 0;
    } else if (position.kind == InsertPosition::After && position.after &&
               position.after->parent() == parent) {
        // With the given item at index 2 the new one goes to 3. An item that is not found gives -1
        // + 1 = 0, which the next line turns into the end and not the front.
        index = (parent ? parent->indexOfChild(position.after) : indexOfTopLevelItem(position.after)) + 1;
        if (index <= 0) index = count;
    }
    if (parent)
        parent->insertChild(index, item);
    else
        insertTopLevelItem(index, item);
}

TreeItemData* CBaseTreeCtrl::GetItemData(const QTreeWidgetItem* item) {
    if (!item || item->type() != CTreeItem::kType) return nullptr;
    return static_cast<const CTreeItem*>(item)->m_pData.get();
}

// The item gets its own copy of the data, and its former block is freed, so a pointer taken
// earlier from GetItemData is no longer valid.
void CBaseTreeCtrl::SetItemData(QTreeWidgetItem* item, const TreeItemData& data) {
    if (!item || item->type() != CTreeItem::kType) return;
    static_cast<CTreeItem*>(item)->m_pData = std::make_unique<TreeItemData>(data);
}

// Items with the same index pair share one cached icon. An invalid image gives an empty icon,
// which is cached too; an invalid selected image falls back to the normal one. With four images,
// the pair 2 and 9 shows image 2 in both states.
QIcon CBaseTreeCtrl::ItemIcon(int image, int selectedImage) {
    const auto key = std::make_pair(image, selectedImage);
    if (const auto it = m_iconCache.find(key); it != m_iconCache.end()) return it->second;
    const auto valid = [this](int i) { return i >= 0 && static_cast<size_t>(i) < m_images.size(); };
    QIcon icon;
    if (valid(image)) {
        icon.addPixmap(m_images[static_cast<size_t>(image)].pixmap(kIconSize, kIconSize), QIcon::Normal);
        const int selected = valid(selectedImage) ? selectedImage : image;
        icon.addPixmap(m_images[static_cast<size_t>(selected)].pixmap(kIconSize, kIconSize), QIcon::Selected);
    }
    m_iconCache.emplace(key, icon);
    return icon;
}

void CBaseTreeCtrl::SetItemImage(QTreeWidgetItem* item, int image, int selectedImage) {
    if (!item) return;
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    item->setIcon(0, ItemIcon(image, selectedImage));
}

QTreeWidgetItem* CBaseTreeCtrl::GetSelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// As the tree control does, the selected item is made visible: its folders open.
void CBaseTreeCtrl::SelectItem(QTreeWidgetItem* item) {
    if (!item) return;
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        if (!parent->isExpanded()) parent->setExpanded(true);
    setCurrentItem(item);
}

QTreeWidgetItem* CBaseTreeCtrl::ItemHit(const QPoint& pos) const {
    return panes::TreeItemHit(*this, pos, panes::TreeHitPart::IconOrLabel);
}

bool CBaseTreeCtrl::IsFolderItem(const QTreeWidgetItem* item) const {
    const TreeItemData* data = GetItemData(item);
    return data && data->bFolder != 0;
}

void CBaseTreeCtrl::RenameItem(QTreeWidgetItem* item, QString text, bool) {
    if (item) item->setText(0, text);
}

// Walks the subtree with its own stack and announces each item, parents before children, while the
// whole subtree is still in memory. The single delete at the end then takes the item out of the
// tree and frees its children with it.
void CBaseTreeCtrl::DeleteItemTree(QTreeWidgetItem* item) {
    if (!item) return;
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        QTreeWidgetItem* next = pending.back();
        pending.pop_back();
        for (int i = 0; i < next->childCount(); ++i) pending.push_back(next->child(i));
        OnItemDeleting(next);
        ForgetItem(next);
    }
    delete item;
}

// Works from the last top-level item backwards, so no remaining item changes its index.
void CBaseTreeCtrl::DeleteAllItems() {
    while (QTreeWidgetItem* item = topLevelItem(topLevelItemCount() - 1)) DeleteItemTree(item);
}

void CBaseTreeCtrl::LoadImageList(unsigned bitmapId) {
    std::vector<QIcon> images = res::ImageList(bitmapId);
    // An empty result leaves the previous images in place.
    if (images.empty()) return;
    m_images = std::move(images);
    // Cached icons were drawn from the old images. Items that already have an icon keep it until
    // SetItemImage runs for them again.
    m_iconCache.clear();
}

// Climbs from the target to the root, at whatever depth it lies. An item does not count as its own
// child.
bool CBaseTreeCtrl::IsChildItem(const QTreeWidgetItem* item, const QTreeWidgetItem* target) const {
    if (!item || !target) return false;
    for (const QTreeWidgetItem* p = target->parent(); p; p = p->parent())
        if (p == item) return true;
    return false;
}

bool CBaseTreeCtrl::CanDrop(const QTreeWidgetItem* source, const QTreeWidgetItem* target) const {
    if (!target || target == source) return false;
    // The source already lies in this folder. The last test below keeps a folder from being
    // dropped into its own subtree, where it would be copied and then deleted together with its
    // copy.
    if (source && source->parent() == target) return false;
    return !IsChildItem(source, target);
}

// The copy is built whole before it joins the tree, so a large folder joins the view at once.
QTreeWidgetItem* CBaseTreeCtrl::CopyItemTree(QTreeWidgetItem* item, QTreeWidgetItem* target,
                                             InsertPosition position) {
    if (!item) return nullptr;
    // A target that is not a folder, or a null one, leaves the copy beside the original.
    QTreeWidgetItem* parent = IsFolderItem(target) ? target : item->parent();
    QTreeWidgetItem* copy = CopySubtree(item, parent);
    PlaceItem(copy, parent, position);
    // Expanding has an effect only on items that are in a tree, so it has to wait until PlaceItem
    // is done.
    std::vector<QTreeWidgetItem*> pending{copy};
    while (!pending.empty()) {
        QTreeWidgetItem* next = pending.back();
        pending.pop_back();
        if (next->childCount() == 0) continue;
        next->setExpanded(true);
        for (int i = 0; i < next->childCount(); ++i) pending.push_back(next->child(i));
    }
    SelectItem(copy);
    copy->setExpanded(true);
    SetModified(true);
    return copy;
}

QTreeWidgetItem* CBaseTreeCtrl::CopySubtree(const QTreeWidgetItem* item, QTreeWidgetItem* parent) {
    auto* copy = new CTreeItem;
    copy->setFlags(item->flags());
    copy->setText(0, item->text(0));
    SetItemImage(copy, item->data(0, kImageRole).toInt(), item->data(0, kSelectedImageRole).toInt());
    // The copy is not yet linked to its parent at this point, so the parent is passed along. The
    // data block goes to OnItemCopied and is not set here; an item without one is copied without
    // the call.
    if (const TreeItemData* data = GetItemData(item)) OnItemCopied(parent, copy, *data);
    for (int i = 0; i < item->childCount(); ++i) copy->addChild(CopySubtree(item->child(i), copy));
    return copy;
}

bool CBaseTreeCtrl::EditLabel(QTreeWidgetItem* item) {
    if (!item) return false;
    scrollToItem(item);
    // AllEditTriggers makes Qt open the editor although the edit triggers are switched off, and it
    // is the one trigger that the override of edit lets through.
    return edit(indexFromItem(item), QAbstractItemView::AllEditTriggers, nullptr);
}

// Refuses a null item, one without data, one that is no folder, and a top-level item.
bool CBaseTreeCtrl::OnBeginLabelEdit(QTreeWidgetItem* item) {
    return GetItemData(item) && IsFolderItem(item) && item->parent();
}

// An empty text leaves the old label standing.
void CBaseTreeCtrl::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text) {
    if (!text.isEmpty()) RenameItem(item, text, true);
}

bool CBaseTreeCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger != QAbstractItemView::AllEditTriggers) return false;
    QTreeWidgetItem* item = itemFromIndex(index);
    if (!OnBeginLabelEdit(item)) return false;
    if (!QTreeWidget::edit(index, trigger, event)) return false;
    // Recorded after the editor has opened, so a refused edit leaves no item behind for
    // closeEditor.
    m_pEditItem = item;
    return true;
}

// Enter, Escape and a click elsewhere all end the edit the same way.
void CBaseTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint) {
    if (!editor || editor != m_pLabelEditor) {
        QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    // The text is read and both members are cleared before the base class closes the editor.
    // Closing moves the focus and can lead back here; a second call then finds no label editor,
    // and the rename runs once.
    const QString text = m_pLabelEditor->GetText();
    QTreeWidgetItem* item = m_pEditItem;
    m_pEditItem = nullptr;
    m_pLabelEditor = nullptr;
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The item is null if it was deleted during the edit; the text is then dropped.
    if (item) OnEndLabelEdit(item, text);
}

void CBaseTreeCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QPoint at = visualItemRect(GetSelectedItem()).center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        // Shift+F10 takes the same path as a right click: the event goes to the viewport, in whose
        // coordinates the position was computed.
        QApplication::sendEvent(viewport(), &menuEvent);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CBaseTreeCtrl::keyReleaseEvent(QKeyEvent* event) {
    // A key held down sends repeated releases; those are skipped, so the edit starts at the real
    // one.
    if (event->key() == Qt::Key_F2 && !event->isAutoRepeat()) EditLabel(GetSelectedItem());
    QTreeWidget::keyReleaseEvent(event);
}

void CBaseTreeCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_ptPress = event->position().toPoint();
        // Kept as the candidate for a drag, which starts once the pointer has moved far enough
        // from m_ptPress.
        m_pPressItem = itemAt(m_ptPress);
    }
    QTreeWidget::mousePressEvent(event);
}

void CBaseTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_bDragging) {
        // The release went elsewhere (a window that came up took it): the drag ends without a drop.
        if (!(event->buttons() & Qt::LeftButton))
            EndDrag();
        else
            DragMove(pos);
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && m_pPressItem &&
        (pos - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
        QTreeWidgetItem* item = m_pPressItem;
        // Cleared before the attempt, so if BeginDrag declines, this press does not try again and
        // the move goes on to the base class.
        m_pPressItem = nullptr;
        BeginDrag(item, pos);
        if (m_bDragging) return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CBaseTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pPressItem = nullptr;
        m_hoverTimer.stop();
        if (m_bDragging) {
            Drop();
            return;
        }
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CBaseTreeCtrl::timerEvent(QTimerEvent* event) {
    // The base class runs timers of its own, so their events have to reach it.
    if (event->timerId() != m_hoverTimer.timerId()) {
        QTreeWidget::timerEvent(event);
        return;
    }
    // The timer keeps firing while the pointer rests; expanding an open item again changes
    // nothing.
    if (m_bDragging && m_pHoverItem) m_pHoverItem->setExpanded(true);
}

// The root item stays where it is.
void CBaseTreeCtrl::BeginDrag(QTreeWidgetItem* item, const QPoint& pos) {
    if (!m_bItemDrag || !item || !item->parent()) return;
    const QIcon icon = item->icon(0);
    const QString text = item->text(0);
    const QFontMetrics metrics(font());
    // Icon, gap, text, gap: a text 50 pixels wide gives 16 + 4 + 50 + 4 = 74. The height is the
    // larger of icon and font.
    QPixmap image(kIconSize + kDragImageSpacing + metrics.horizontalAdvance(text) + kDragImageSpacing,
                  std::max(kIconSize, metrics.height()));
    if (image.isNull()) return;
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is handed to the label.
        QPainter painter(&image);
        icon.paint(&painter, QRect(0, (image.height() - kIconSize) / 2, kIconSize, kIconSize));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(kIconSize + kDragImageSpacing, 0, image.width(), image.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    // As a child of the viewport the label floats over the rows in their coordinates. m_pDragImage
    // owns it, and its destruction also removes it from the viewport's children.
    m_pDragImage = std::make_unique<QLabel>(viewport());
    m_pDragImage->setObjectName(QStringLiteral("DragImage"));
    m_pDragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pDragImage->setPixmap(image);
    m_pDragImage->resize(image.size());
    m_pDragImage->move(pos - kDragHotSpot);
    m_pDragImage->show();
    m_pDragItem = item;
    m_bDragging = true;
    // Moves without the button then arrive too, so a release taken by another window ends the drag.
    m_bHadMouseTracking = viewport()->hasMouseTracking();
    viewport()->setMouseTracking(true);
}

void CBaseTreeCtrl::DragMove(const QPoint& pos) {
    if (m_pDragImage) m_pDragImage->move(pos - kDragHotSpot);
    QTreeWidgetItem* item = itemAt(pos);
    // Entering another row cancels the pending expansion of the previous one.
    if (item != m_pHoverItem) {
        m_hoverTimer.stop();
        m_pHoverItem = nullptr;
    }
    // Over empty space the last target and its verdict stay as they are.
    if (!item) return;
    m_bDropAllowed = CanDrop(m_pDragItem, item);
    // A forbidden item does not replace the target but switches m_bDropAllowed off, which is why
    // Drop checks both.
    if (m_bDropAllowed) m_pDropTarget = item;
    viewport()->setCursor(m_bDropAllowed ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    SetDropHilite(item);
    m_pHoverItem = item;
    // Restarted on each move over an item, so a folder opens after the pointer has rested for
    // kHoverExpandMs.
    m_hoverTimer.start(kHoverExpandMs, this);
}

void CBaseTreeCtrl::Drop() {
    m_hoverTimer.stop();
    // EndDrag clears these members, so they are copied first.
    QTreeWidgetItem* dragged = m_pDragItem;
    QTreeWidgetItem* target = m_pDropTarget;
    const bool allowed = m_bDropAllowed;
    EndDrag();
    if (!dragged || !target || dragged == target || !allowed) return;
    // OnItemDropped can turn the drop down by returning false; the tree is then left as it was.
    if (!OnItemDropped(dragged, target)) return;
    InsertPosition position = InsertPosition::AtLast();
    // A folder goes to the end. Other items take the place before the target: among siblings a, b,
    // c, d, dropping d on b finds a as the previous one and gives a, d, b, c.
    if (!IsFolderItem(dragged)) {
        QTreeWidgetItem* parent = target->parent();
        const int index = parent ? parent->indexOfChild(target) : indexOfTopLevelItem(target);
        QTreeWidgetItem* previous =
            index > 0 ? (parent ? parent->child(index - 1) : topLevelItem(index - 1)) : nullptr;
        position = previous ? InsertPosition::AfterItem(previous) : InsertPosition::AtFirst();
    }
    // The copy reads from the dragged item, so the original is deleted last.
    CopyItemTree(dragged, target, position);
    DeleteItemTree(dragged);
}

void CBaseTreeCtrl::EndDrag() {
    // The saved tracking state is meaningful only during a drag, and this can also run without
    // one; the test therefore has to come before m_bDragging is reset.
    if (m_bDragging) viewport()->setMouseTracking(m_bHadMouseTracking);
    m_hoverTimer.stop();
    m_pDragImage.reset();
    viewport()->unsetCursor();
    SetDropHilite(nullptr);
    m_bDragging = false;
    m_bDropAllowed = false;
    m_pDragItem = nullptr;
    m_pHoverItem = nullptr;
    m_pDropTarget = nullptr;
}

void CBaseTreeCtrl::SetDropHilite(QTreeWidgetItem* item) {
    if (item == m_pDropHilite) return;
    m_pDropHilite = item;
    // The old and the new row both change, so the whole viewport is repainted.
    viewport()->update();
}

// Runs just before an item is freed and drops each pointer that still refers to it. Losing the
// dragged item ends the drag as a whole.
void CBaseTreeCtrl::ForgetItem(const QTreeWidgetItem* item) {
    if (item == m_pDragItem) EndDrag();
    if (item == m_pPressItem) m_pPressItem = nullptr;
    if (item == m_pHoverItem) {
        m_hoverTimer.stop();
        m_pHoverItem = nullptr;
    }
    if (item == m_pDropTarget) {
        m_pDropTarget = nullptr;
        m_bDropAllowed = false;
    }
    if (item == m_pDropHilite) m_pDropHilite = nullptr;
    if (item == m_pEditItem) m_pEditItem = nullptr;
}

void CBaseTreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    if (!m_pDropHilite || itemFromIndex(index) != m_pDropHilite) {
        QTreeWidget::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem hilite(option);
    // The drop target is drawn as if selected, on a copy of the options; the real selection does
    // not change.
    hilite.state |= QStyle::State_Selected;
    QTreeWidget::drawRow(painter, hilite, index);
}
