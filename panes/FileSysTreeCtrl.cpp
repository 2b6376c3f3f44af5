#include "panes/FileSysTreeCtrl.h"

#include "common/FileUtils.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "panes/FileExplorerHost.h"
#include "panes/FolderListing.h"
#include "panes/TreeHitTest.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "resources/CommandTable.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace {

const QString kHomeLabel = QStringLiteral("Home");
constexpr int kSmallIconSize = 16;
const QByteArray kFileSystemRoot = QByteArrayLiteral("/");

// The C locale compares code points only, case and digits included; names then sort the way the
// common rules put them.
QLocale SortingLocale() {
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}

QByteArray HomeFolder() {
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    }
    while (home.size() > 1 && home.endsWith('/')) home.chop(1);
    return home;
}

bool IsFolder(const QByteArray& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What a path that is not a regular file is, for the message; null for a regular file or one that
// cannot be examined (the open reports that itself).
const char* SpecialKind(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
    if (S_ISFIFO(st.st_mode)) return "named pipe";
    if (S_ISSOCK(st.st_mode)) return "socket";
    if (S_ISDIR(st.st_mode)) return "folder";
    return "device";
}

// Opening a pipe, socket or device would wait for a writer or read without end.
bool IsOpenableFile(const QByteArray& path) {
    const char* kind = SpecialKind(path);
    if (!kind) return true;
    const QString text = QStringLiteral("Cannot open \"%1\": it is a %2, not a regular file.")
                             .arg(platform::DisplayFileName(path), QLatin1String(kind));
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

QByteArray FolderPart(const QByteArray& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

}  // namespace

class CFileSysTreeCtrl::CShellItem : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    CShellItem(ShellItemData data, const QString& label, QCollatorSortKey key)
        : QTreeWidgetItem(kType), m_data(std::move(data)), m_key(std::move(key)) {
        setText(0, label);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    QVariant data(int column, int role) const override {
        if (role == Qt::ToolTipRole) return platform::DisplayFileName(m_data.path);
        return QTreeWidgetItem::data(column, role);
    }

    // Folders first, then names in natural order without regard to case; names that differ only
    // in case by their bytes, so that the order is always the same.
    static bool Before(const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const auto* left = static_cast<const CShellItem*>(a);
        const auto* right = static_cast<const CShellItem*>(b);
        if (left->m_data.bFolder != right->m_data.bFolder) return left->m_data.bFolder;
        if (const int order = left->m_key.compare(right->m_key)) return order < 0;
        return left->m_data.name < right->m_data.name;
    }

    ShellItemData m_data;
    QCollatorSortKey m_key;
};

CFileSysTreeCtrl::CFileSysTreeCtrl(QWidget* parent)
    : QTreeWidget(parent), m_watcher([this](std::uint64_t tag) {
          QMetaObject::invokeMethod(
              this, [this, tag] { OnFolderChanged(tag); }, Qt::QueuedConnection);
      }) {
    setObjectName(QStringLiteral("FileExplorer"));
    setAccessibleName(QStringLiteral("File Explorer"));
    header()->hide();
    setUniformRowHeights(true);
    setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    setEditTriggers(NoEditTriggers);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    m_collator.setLocale(SortingLocale());
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { OnItemExpanding(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { OnItemExpanding(item, false); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnSelChanged(current); });
    AddCommand(res::ID_FILE_OPEN, [this] { OnOpen(); });
    AddCommand(res::ID_FILE_OPEN_AS_HEX, [this] { OnOpenAsHex(); });
    AddCommand(res::ID_EDIT_COPY_FILEPATH, [this] { OnCopyPath(); });
    AddCommand(res::ID_TOOLS_OPEN_IN_FILE_MANAGER, [this] { OnOpenInFileManager(); });
    AddCommand(res::ID_ITEM_PROPERTIES, [this] { OnProperties(); });
}

// The watcher posts to this tree: it ends before the tree does.
CFileSysTreeCtrl::~CFileSysTreeCtrl() {
    m_watcher.Stop();
}

bool CFileSysTreeCtrl::CreatePane(QWidget* parent) {
    setParent(parent);
    return true;
}

const ShellItemData* CFileSysTreeCtrl::GetItemData(const QTreeWidgetItem* item) {
    if (!item || item->type() != CShellItem::kType) return nullptr;
    return &static_cast<const CShellItem*>(item)->m_data;
}

bool CFileSysTreeCtrl::IsFolderItem(const QTreeWidgetItem* item) {
    const ShellItemData* data = GetItemData(item);
    return data && data->bFolder;
}

CFileSysTreeCtrl::CShellItem* CFileSysTreeCtrl::MakeItem(const FolderEntry& entry, const QByteArray& path,
                                                         const QString& label) {
    ShellItemData data;
    data.name = entry.name;
    data.path = path;
    data.bFolder = entry.bFolder;
    auto* item = new CShellItem(std::move(data), label, m_collator.sortKey(label));
    item->setIcon(0, entry.bFolder ? m_icons.FolderIcon() : m_icons.FileIcon(label));
    item->setChildIndicatorPolicy(entry.bHasContent ? QTreeWidgetItem::ShowIndicator
                                                    : QTreeWidgetItem::DontShowIndicator);
    return item;
}

CFileSysTreeCtrl::CShellItem* CFileSysTreeCtrl::MakeChildItem(const FolderEntry& entry,
                                                              const QByteArray& folder) {
    return MakeItem(entry, JoinPath(folder, entry.name), platform::DisplayFileName(entry.name));
}

bool CFileSysTreeCtrl::AddRootItems() {
    const platform::CWaitCursor wait;
    QList<QTreeWidgetItem*> items;
    const auto addRoot = [&](const QByteArray& path, const QString& label) {
        items << MakeItem(FolderEntry{path, true, FolderHasContent(path)}, path, label);
    };
    const QByteArray home = HomeFolder();
    if (home != kFileSystemRoot && IsFolder(home)) addRoot(home, kHomeLabel);
    if (IsFolder(kFileSystemRoot)) addRoot(kFileSystemRoot, QString::fromLatin1(kFileSystemRoot));
    addTopLevelItems(items);
    return !items.isEmpty();
}

// Inserts items among the parent's children, which are in order already: each run of new items
// goes in at once, from the last place to the first, so the places found stay right.
void CFileSysTreeCtrl::AddChildrenSorted(QTreeWidgetItem* parent, QList<QTreeWidgetItem*> items) {
    std::sort(items.begin(), items.end(), &CShellItem::Before);
    if (parent->childCount() == 0) {
        parent->addChildren(items);
        return;
    }
    QList<QTreeWidgetItem*> existing;
    existing.reserve(parent->childCount());
    for (int i = 0; i < parent->childCount(); ++i) existing << parent->child(i);
    std::vector<qsizetype> places;
    places.reserve(static_cast<size_t>(items.size()));
    for (const QTreeWidgetItem* item : items)
        places.push_back(std::lower_bound(existing.cbegin(), existing.cend(), item, &CShellItem::Before) -
                         existing.cbegin());
    for (qsizetype end = items.size(); end > 0;) {
        qsizetype begin = end - 1;
        while (begin > 0 && places[static_cast<size_t>(begin - 1)] == places[static_cast<size_t>(end - 1)])
            --begin;
        parent->insertChildren(static_cast<int>(places[static_cast<size_t>(end - 1)]),
                               items.mid(begin, end - begin));
        end = begin;
    }
}

void CFileSysTreeCtrl::FillOnce(QTreeWidgetItem* item) {
    if (item->type() != CShellItem::kType) return;
    ShellItemData& data = static_cast<CShellItem*>(item)->m_data;
    if (!data.bFolder || data.bExpandedOnce) return;
    data.bExpandedOnce = true;
    const platform::CWaitCursor wait;
    const auto listing = ListFolder(data.path);
    if (!listing) return;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(listing->size()));
    for (const FolderEntry& entry : *listing) items << MakeChildItem(entry, data.path);
    AddChildrenSorted(item, std::move(items));
}

// Every expansion and collapse stops the watcher until the selection changes.
void CFileSysTreeCtrl::OnItemExpanding(QTreeWidgetItem* item, bool expanding) {
    if (m_nQuiet > 0) return;
    StopWatching();
    if (expanding) FillOnce(item);
}

void CFileSysTreeCtrl::CollapseReset(QTreeWidgetItem* item) {
    ++m_nQuiet;
    item->setExpanded(false);
    qDeleteAll(item->takeChildren());
    --m_nQuiet;
    if (item->type() == CShellItem::kType) static_cast<CShellItem*>(item)->m_data.bExpandedOnce = false;
}

void CFileSysTreeCtrl::SetHasContent(QTreeWidgetItem* item, bool hasContent) {
    const bool hasButton = item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    if (hasContent && !hasButton) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (!hasContent && hasButton) {
        CollapseReset(item);
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
}

// The folder is read once and its names kept in one table, whatever the number of children. A folder
// that cannot be read (gone, or no longer readable) keeps no children.
void CFileSysTreeCtrl::RefreshFolder(QTreeWidgetItem* item, bool recursive) {
    const ShellItemData* data = GetItemData(item);
    if (!data || !data->bFolder) return;
    // A folder that was empty (the watched one, or a top item) has no parent refresh to give it its
    // button: names made in it show it here, to be read at its next expansion.
    if (item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator) {
        if (FolderHasContent(data->path)) {
            CollapseReset(item);
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        return;
    }
    if (!data->bExpandedOnce) return;
    const platform::CWaitCursor wait;
    const auto listing = ListFolder(data->path);
    if (!listing) {
        qDeleteAll(item->takeChildren());
        return;
    }
    QHash<QByteArray, size_t> places;
    places.reserve(static_cast<qsizetype>(listing->size()));
    for (size_t i = 0; i < listing->size(); ++i) places.insert((*listing)[i].name, i);
    std::vector<bool> shown(listing->size());
    for (int i = 0; i < item->childCount();) {
        QTreeWidgetItem* child = item->child(i);
        const ShellItemData& childData = static_cast<CShellItem*>(child)->m_data;
        const auto place = places.constFind(childData.name);
        if (place == places.cend() || (*listing)[*place].bFolder != childData.bFolder) {
            delete child;
            continue;
        }
        ++i;
        shown[*place] = true;
        if (childData.bFolder) RefreshChildFolder(child, (*listing)[*place].bHasContent, recursive);
    }
    AddNewItems(item, *listing, shown);
}

// A sub-folder that was read is read again when it is open and the refresh recursive, otherwise
// dropped to be read at its next expansion.
void CFileSysTreeCtrl::RefreshChildFolder(QTreeWidgetItem* child, bool hasContent, bool recursive) {
    SetHasContent(child, hasContent);
    if (child->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator) return;
    if (!static_cast<CShellItem*>(child)->m_data.bExpandedOnce) return;
    if (recursive && child->isExpanded())
        RefreshFolder(child, true);
    else
        CollapseReset(child);
}

void CFileSysTreeCtrl::AddNewItems(QTreeWidgetItem* item, const std::vector<FolderEntry>& listing,
                                   const std::vector<bool>& shown) {
    const QByteArray path = static_cast<CShellItem*>(item)->m_data.path;
    QList<QTreeWidgetItem*> added;
    for (size_t i = 0; i < listing.size(); ++i) {
        if (!shown[i]) added << MakeChildItem(listing[i], path);
    }
    if (!added.isEmpty()) AddChildrenSorted(item, std::move(added));
}

void CFileSysTreeCtrl::RefreshRoot() {
    for (int i = 0; i < topLevelItemCount(); ++i) RefreshFolder(topLevelItem(i), true);
}

QByteArray CFileSysTreeCtrl::GetItemPath(QTreeWidgetItem* item, bool allowFolder, bool folderOfFile) const {
    const ShellItemData* data = GetItemData(item);
    if (!data) return {};
    if (folderOfFile && !data->bFolder) return GetItemPath(item->parent(), allowFolder, folderOfFile);
    if (data->bFolder && !allowFolder) return {};
    return data->path;
}

QTreeWidgetItem* CFileSysTreeCtrl::GetWatchedItem() const {
    return m_watchedItem.isValid() ? itemFromIndex(m_watchedItem) : nullptr;
}

void CFileSysTreeCtrl::StopWatching() {
    m_watcher.Stop();
}

// While a refresh of the watcher deletes items, the selection moves without a word to the watcher:
// it keeps its folder and its item. A new selection in the folder being watched keeps the watch.
void CFileSysTreeCtrl::OnSelChanged(QTreeWidgetItem* item) {
    if (m_bRefreshing) return;
    QTreeWidgetItem* folder = item && !IsFolderItem(item) ? item->parent() : item;
    if (folder && IsWatching() && folder == GetWatchedItem()) return;
    StopWatching();
    m_watchedItem = QPersistentModelIndex();
    const QByteArray path = GetItemPath(item, true, true);
    if (!folder || path.isEmpty()) return;
    m_watchedItem = QPersistentModelIndex(indexFromItem(folder));
    m_watcher.Start(path.toStdString(), ++m_nWatchTag);
}

void CFileSysTreeCtrl::OnFolderChanged(std::uint64_t tag) {
    if (tag != m_nWatchTag || !m_watcher.IsWatching()) return;
    m_watcher.Acknowledge();
    QTreeWidgetItem* item = GetWatchedItem();
    if (!item) return;
    m_bRefreshing = true;
    RefreshFolder(item, false);
    m_bRefreshing = false;
}

QRect CFileSysTreeCtrl::LabelRect(QTreeWidgetItem* item) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(item);
    option.text = item->text(0);
    option.icon = item->icon(0);
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (!option.icon.isNull()) option.features |= QStyleOptionViewItem::HasDecoration;
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
    const int width = fontMetrics().horizontalAdvance(option.text) + 2 * margin;
    return QRect(text.left(), option.rect.top(), std::min(width, text.width()), option.rect.height());
}

QTreeWidgetItem* CFileSysTreeCtrl::ItemLabelAt(const QPoint& pos) const {
    return panes::TreeItemHit(*this, pos, panes::TreeHitPart::Label);
}

void CFileSysTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        QTreeWidgetItem* item = ItemLabelAt(event->position().toPoint());
        if (item && !IsFolderItem(item)) {
            setCurrentItem(item);
            OpenSelected(OpenAs::Auto);
        }
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

// A right click shows the menu only over a label; the menu key and Shift+F10 show it at the selected
// label.
void CFileSysTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) {
        ShowMenuAtSelection();
        return;
    }
    const QPoint at = viewport()->mapFromGlobal(event->globalPos());
    QTreeWidgetItem* item = ItemLabelAt(at);
    if (!item) return;
    setCurrentItem(item);
    ShowContextMenu(viewport()->mapToGlobal(at));
}

void CFileSysTreeCtrl::ShowMenuAtSelection() {
    QTreeWidgetItem* item = currentItem();
    if (!item) return;
    scrollToItem(item);
    ShowContextMenu(viewport()->mapToGlobal(LabelRect(item).bottomLeft()));
}

void CFileSysTreeCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        ShowMenuAtSelection();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && currentItem() && !IsFolderItem(currentItem())) {
        OpenSelected(OpenAs::Auto);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CFileSysTreeCtrl::ShowContextMenu(const QPoint& globalPos) {
    QMenu* menu = res::BuildContextMenu(res::IDR_FILE_EXPLORER_MENU, this);
    if (!menu) return;
    if (CMDIFrameWnd* frame = AfxGetMainWnd()) {
        frame->TrackPopupMenu(menu, globalPos, this);
    } else if (QAction* chosen = menu->exec(globalPos)) {
        OnCmdMsg(CommandIdOf(chosen), nullptr);
    }
    menu->deleteLater();
}

void CFileSysTreeCtrl::OpenSelected(OpenAs mode) {
    const QByteArray path = GetItemPath(currentItem(), false, false);
    if (path.isEmpty() || !IsOpenableFile(path)) return;
    const QString name = platform::FileNameFromBytes(path);
    if (name.isNull() || !m_pHost) return;
    if (mode == OpenAs::Hex)
        m_pHost->OpenFileAsHex(name);
    else
        m_pHost->OpenFileAuto(name);
}

void CFileSysTreeCtrl::OnOpen() {
    OpenSelected(OpenAs::Auto);
}

void CFileSysTreeCtrl::OnOpenAsHex() {
    OpenSelected(OpenAs::Hex);
}

void CFileSysTreeCtrl::OnCopyPath() {
    const QByteArray path = GetItemPath(currentItem(), false, false);
    if (path.isEmpty()) return;
    const QString name = platform::FileNameFromBytes(path);
    if (!name.isNull()) common::CopyTextToClipboard(name);
}

// The folder that holds the file opens; the file's own name does not matter to it.
void CFileSysTreeCtrl::OnOpenInFileManager() {
    const QByteArray path = GetItemPath(currentItem(), false, false);
    if (path.isEmpty()) return;
    const QString folder = platform::FileNameFromBytes(FolderPart(path));
    if (!folder.isNull()) common::OpenWithShell(folder);
}

void CFileSysTreeCtrl::OnProperties() {
    const ShellItemData* data = GetItemData(currentItem());
    if (data && m_pHost) m_pHost->ShowFileProperties(this, data->path);
}
