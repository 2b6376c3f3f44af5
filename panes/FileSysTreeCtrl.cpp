#include "panes/FileSysTreeCtrl.h"

#include "common/FileUtils.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "panes/FileExplorerHost.h"
#include "panes/FolderListing.h"
#include "panes/TreeHitTest.h"
#include "platform/ErrorText.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "resources/CommandTable.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cerrno>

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

// Where a link leads; empty when it cannot be read.
QByteArray LinkTarget(const QByteArray& path) {
    QByteArray target(PATH_MAX, '\0');
    const ssize_t got = ::readlink(path.constData(), target.data(), static_cast<size_t>(target.size()));
    if (got < 0) return {};
    target.truncate(got);
    return target;
}

// A link that leads nowhere: the message says where it points and why that cannot be reached.
bool ReportDanglingLink(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) return false;
    const int error = errno;
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    const QString text =
        QStringLiteral(
            "Cannot open \"%1\": it is a symbolic link to \"%2\", which cannot be "
            "reached: %3.")
            .arg(platform::DisplayFileName(path), platform::DisplayFileName(LinkTarget(path)),
                 QString::fromLocal8Bit(platform::ErrorText(error).c_str()));
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
    return true;
}

// Opening a pipe, socket or device would wait for a writer or read without end.
bool IsOpenableFile(const QByteArray& path) {
    if (ReportDanglingLink(path)) return false;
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

// A link to a file opens the file it leads to, so the document is that file's.
QByteArray FileToOpen(const ShellItemData& data) {
    if (!data.bLink) return data.path;
    char resolved[PATH_MAX];
    return ::realpath(data.path.constData(), resolved) ? QByteArray(resolved) : data.path;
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
        if (role == Qt::ToolTipRole) return ToolTip();
        return QTreeWidgetItem::data(column, role);
    }

    // A link says where it leads.
    QString ToolTip() const {
        const QString path = platform::DisplayFileName(m_data.path);
        if (!m_data.bLink) return path;
        return QStringLiteral("%1 \u2192 %2").arg(path, platform::DisplayFileName(LinkTarget(m_data.path)));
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
                                                         const QString& label, bool loop) {
    ShellItemData data;
    data.name = entry.name;
    data.path = path;
    data.bFolder = entry.bFolder;
    data.bLink = entry.bLink;
    data.identity = entry.identity;
    data.bLoop = loop;
    auto* item = new CShellItem(std::move(data), label, m_collator.sortKey(label));
    item->setIcon(0, entry.bFolder ? m_icons.FolderIcon() : m_icons.FileIcon(label));
    item->setChildIndicatorPolicy(entry.bHasContent && !loop ? QTreeWidgetItem::ShowIndicator
                                                             : QTreeWidgetItem::DontShowIndicator);
    return item;
}

CFileSysTreeCtrl::CShellItem* CFileSysTreeCtrl::MakeChildItem(const FolderEntry& entry,
                                                              QTreeWidgetItem* parent) {
    const bool loop = entry.bFolder && IsOpenOnBranch(parent, entry.identity);
    return MakeItem(entry, JoinPath(GetItemData(parent)->path, entry.name),
                    platform::DisplayFileName(entry.name), loop);
}

bool CFileSysTreeCtrl::AddRootItems() {
    const platform::CWaitCursor wait;
    QList<QTreeWidgetItem*> items;
    const auto addRoot = [&](const QByteArray& path, const QString& label) {
        FolderEntry entry{path, true, FolderHasContent(path), false, IdentityOf(path)};
        items << MakeItem(entry, path, label, false);
    };
    const QByteArray home = HomeFolder();
    if (home != kFileSystemRoot && IsFolder(home)) addRoot(home, kHomeLabel);
    if (IsFolder(kFileSystemRoot)) addRoot(kFileSystemRoot, QString::fromLatin1(kFileSystemRoot));
    addTopLevelItems(items);
    return !items.isEmpty();
}

bool CFileSysTreeCtrl::IsOpenOnBranch(const QTreeWidgetItem* item, const FolderIdentity& identity) {
    for (; item; item = item->parent()) {
        const ShellItemData* data = GetItemData(item);
        if (data && data->identity == identity) return true;
    }
    return false;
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
    if (!data.bFolder || data.bExpandedOnce || data.bLoop) return;
    const platform::CWaitCursor wait;
    // A folder that cannot be read now (gone, locked) is tried again at its next expansion.
    const auto listing = ListFolder(data.path);
    if (!listing) return;
    data.bExpandedOnce = true;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(listing->size()));
    for (const FolderEntry& entry : *listing) items << MakeChildItem(entry, item);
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
// The row still stands for what the name now holds: the same kind, a link as before (or none), and
// the same folder where both are known.
bool CFileSysTreeCtrl::IsSameEntry(const FolderEntry& now, const ShellItemData& shown) {
    const bool otherFolder =
        now.identity.bKnown && shown.identity.bKnown && !(now.identity == shown.identity);
    return now.bFolder == shown.bFolder && now.bLink == shown.bLink && !otherFolder;
}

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
        CollapseReset(item);
        return;
    }
    QHash<QByteArray, size_t> places;
    places.reserve(static_cast<qsizetype>(listing->size()));
    for (size_t i = 0; i < listing->size(); ++i) places.insert((*listing)[i].name, i);
    std::vector<bool> shown(listing->size());
    QSet<QTreeWidgetItem*> stale;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const ShellItemData& childData = static_cast<CShellItem*>(child)->m_data;
        const auto place = places.constFind(childData.name);
        if (place == places.cend() || !IsSameEntry((*listing)[*place], childData))
            stale.insert(child);
        else
            shown[*place] = true;
    }
    RemoveChildren(item, stale);
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const ShellItemData& childData = static_cast<CShellItem*>(child)->m_data;
        if (childData.bFolder)
            RefreshChildFolder(child, (*listing)[places.value(childData.name)].bHasContent, recursive);
    }
    AddNewItems(item, *listing, shown);
}

namespace {

// The child of the folder that holds the item, or null when the item is not below the folder.
QTreeWidgetItem* ChildOnTheWay(QTreeWidgetItem* folder, QTreeWidgetItem* item) {
    while (item && item->parent() != folder) item = item->parent();
    return item;
}

}  // namespace

// Removing rows one at a time costs a pass over all of the folder's rows for each, and when the
// current row goes Qt makes the next one current and lays out the whole tree, again for each. So the
// folder becomes current first when the current row is among those that go, and the children are
// taken out at once and those that stay put back; their open folders are opened again and the view
// kept where it was.
void CFileSysTreeCtrl::RemoveChildren(QTreeWidgetItem* folder, const QSet<QTreeWidgetItem*>& stale) {
    if (stale.isEmpty()) return;
    if (stale.contains(ChildOnTheWay(folder, currentItem()))) setCurrentItem(folder);
    QTreeWidgetItem* current = currentItem();
    QTreeWidgetItem* watched = GetWatchedItem();
    const bool watchedStays = watched && !stale.contains(ChildOnTheWay(folder, watched));
    const int scrolled = verticalScrollBar()->value();
    QList<QTreeWidgetItem*> expanded;
    for (int i = 0; i < folder->childCount(); ++i) {
        if (!stale.contains(folder->child(i))) CollectOpenFolders(folder->child(i), expanded);
    }
    const QSignalBlocker quiet(this);
    QList<QTreeWidgetItem*> staying = folder->takeChildren();
    staying.removeIf([&](QTreeWidgetItem* child) {
        if (!stale.contains(child)) return false;
        delete child;
        return true;
    });
    folder->addChildren(staying);
    for (QTreeWidgetItem* open : expanded) open->setExpanded(true);
    if (current) setCurrentItem(current);
    if (watchedStays) m_watchedItem = QPersistentModelIndex(indexFromItem(watched));
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

// A sub-folder that was read is read again when it is open and the refresh recursive, otherwise
// dropped to be read at its next expansion.
// Only folders that were read can be open; asking the view about every row would cost a search each.
void CFileSysTreeCtrl::CollectOpenFolders(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& open) {
    const ShellItemData* data = GetItemData(item);
    if (!data || !data->bExpandedOnce || !item->isExpanded()) return;
    open << item;
    for (int i = 0; i < item->childCount(); ++i) CollectOpenFolders(item->child(i), open);
}

void CFileSysTreeCtrl::RefreshChildFolder(QTreeWidgetItem* child, bool hasContent, bool recursive) {
    SetHasContent(child, hasContent && !static_cast<CShellItem*>(child)->m_data.bLoop);
    if (child->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator) return;
    if (!static_cast<CShellItem*>(child)->m_data.bExpandedOnce) return;
    if (recursive && child->isExpanded())
        RefreshFolder(child, true);
    else
        CollapseReset(child);
}

void CFileSysTreeCtrl::AddNewItems(QTreeWidgetItem* item, const std::vector<FolderEntry>& listing,
                                   const std::vector<bool>& shown) {
    QList<QTreeWidgetItem*> added;
    for (size_t i = 0; i < listing.size(); ++i) {
        if (!shown[i]) added << MakeChildItem(listing[i], item);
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
    if (tag != m_nWatchTag || !m_watcher.IsStarted()) return;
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
    const QByteArray itemPath = GetItemPath(currentItem(), false, false);
    if (itemPath.isEmpty() || !IsOpenableFile(itemPath)) return;
    const QByteArray path = FileToOpen(*GetItemData(currentItem()));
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
