/*
 * Shows the help pages in a browser beside three tabs: contents, index and search. Requests by
 * context, topic or tab go through DisplayTopic, which loads a page, and Present, which chooses
 * the tab, places the window and brings it to the front. Each change of page, links and Back
 * included, comes back through the browser's sourceChanged signal and selects the matching
 * contents entry. Before it is shown, the window is tied to the active modal dialog, if there is
 * one, and moved beside it. The placement is saved when the window closes or hides.
 */
#include "help/HelpWindow.h"

#include "common/DialogPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

// Saving and restoring must use the same section, or a saved placement would not be found again.
const QString kPlacementSection = QStringLiteral("HelpWindow");
// Items of the tree and of both lists carry their topic under this role, so one way of opening
// serves them whatever text they show.
constexpr int kTopicRole = Qt::UserRole;
constexpr int kDefaultWidth = 820;
constexpr int kDefaultHeight = 560;
constexpr int kSideWidth = 230;
// Between help and the dialog it was asked from.
constexpr int kDialogGap = 8;

// "goto.html" becomes "qrc:/help/goto.html", the URL form of the resource path ":/help/goto.html".
// A "#anchor" in the topic becomes the fragment of the URL.
QUrl UrlOfTopic(const QString& topic) {
    return QUrl(QStringLiteral("qrc") + QString::fromLatin1(help::kPagesRoot) + topic);
}

// Reverses UrlOfTopic: the last part of the path and the fragment make "page.html#anchor" again,
// in the form the contents entries use, so the two can be compared as text.
QString TopicOfUrl(const QUrl& url) {
    QString topic = url.path().section(u'/', -1);
    if (url.hasFragment()) topic += u'#' + url.fragment();
    return topic;
}

// Gives the whole topic when it has no '#'.
QString PageOfTopic(const QString& topic) {
    return topic.section(u'#', 0, 0);
}

QToolButton* NavigationButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(text);
    return button;
}

}  // namespace

// The browser is made first because the navigation bar connects to it. The tabs are connected
// after they are filled, so adding the first one does not call OnTabChanged.
CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Scrivora Help"));
    setObjectName(QStringLiteral("HelpWindow"));
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setAccessibleName(QStringLiteral("Help page"));
    // Links to web addresses go to the desktop's browser, while links between pages stay in this
    // window.
    m_pBrowser->setOpenExternalLinks(true);
    m_pTabs = new QTabWidget(this);
    m_pTabs->addTab(CreateContentsTab(), QStringLiteral("&Contents"));
    m_pTabs->addTab(CreateIndexTab(), QStringLiteral("I&ndex"));
    m_pTabs->addTab(CreateSearchTab(), QStringLiteral("&Search"));
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_pTabs);
    splitter->addWidget(m_pBrowser);
    // Extra width goes to the page, and the tabs keep theirs.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kSideWidth, kDefaultWidth - kSideWidth});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateNavigationBar());
    layout->addWidget(splitter, 1);
    resize(kDefaultWidth, kDefaultHeight);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CHelpWindow::OnTabChanged);
    // Escape closes help wherever its keyboard is, the page included.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { SelectContentsItem(TopicOfUrl(url)); });
}

CHelpWindow::~CHelpWindow() = default;

QWidget* CHelpWindow::CreateNavigationBar() {
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolButton* back = NavigationButton(QStringLiteral("Back"), bar);
    QToolButton* forward = NavigationButton(QStringLiteral("Forward"), bar);
    QToolButton* home = NavigationButton(QStringLiteral("Home"), bar);
    // Both start disabled, as there is no history yet; the browser's signals below switch them on
    // and off from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QToolButton::clicked, m_pBrowser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_pBrowser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this,
            [this] { DisplayTopic(QString::fromLatin1(help::kContentsPage)); });
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    layout->addWidget(back);
    layout->addWidget(forward);
    layout->addWidget(home);
    layout->addStretch(1);
    return bar;
}

QWidget* CHelpWindow::CreateContentsTab() {
    m_pContents = new QTreeWidget(this);
    m_pContents->setHeaderHidden(true);
    m_pContents->setAccessibleName(QStringLiteral("Contents"));
    // Holds the path from a top entry to the last one added. For levels 0, 1, 1 the third entry
    // finds two items, drops the last and becomes a child of the first. An entry that skips a
    // level goes under the last item there is.
    QList<QTreeWidgetItem*> parents;
    for (const help::ContentsEntry& entry : m_pages.Contents()) {
        while (parents.size() > entry.level) parents.removeLast();
        auto* item =
            parents.isEmpty() ? new QTreeWidgetItem(m_pContents) : new QTreeWidgetItem(parents.last());
        item->setText(0, entry.title);
        item->setData(0, kTopicRole, entry.topic);
        parents.append(item);
    }
    // Opens the top entries, so their direct children show while deeper ones stay folded.
    m_pContents->expandToDepth(0);
    // Activation covers the Enter key; the click signal below lets a single click open a page on
    // systems where activation takes two.
    connect(m_pContents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { DisplayTopic(item->data(0, kTopicRole).toString()); });
    connect(m_pContents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { DisplayTopic(item->data(0, kTopicRole).toString()); });
    return m_pContents;
}

// The list stays empty here, and OnTabChanged has it filled. Typing moves the selection, and Enter
// in the box opens the selected keyword without leaving the box.
QWidget* CHelpWindow::CreateIndexTab() {
    auto* tab = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("&Type in the keyword to find:"), tab);
    m_pIndexBox = new QLineEdit(tab);
    label->setBuddy(m_pIndexBox);
    m_pIndexBox->setAccessibleName(QStringLiteral("Type in the keyword to find:"));
    m_pIndexList = new QListWidget(tab);
    m_pIndexList->setAccessibleName(QStringLiteral("Index"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(label);
    layout->addWidget(m_pIndexBox);
    layout->addWidget(m_pIndexList, 1);
    connect(m_pIndexBox, &QLineEdit::textChanged, this, &CHelpWindow::FilterIndex);
    connect(m_pIndexBox, &QLineEdit::returnPressed, this, [this] {
        // There is no current item while the list is empty or nothing has been selected.
        if (QListWidgetItem* item = m_pIndexList->currentItem())
            DisplayTopic(item->data(kTopicRole).toString());
    });
    OpenTopicsOf(m_pIndexList);
    return tab;
}

QWidget* CHelpWindow::CreateSearchTab() {
    auto* tab = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("Type in the &word(s) to search for:"), tab);
    m_pSearchBox = new QLineEdit(tab);
    label->setBuddy(m_pSearchBox);
    m_pSearchBox->setAccessibleName(QStringLiteral("Type in the word(s) to search for:"));
    auto* list = new QPushButton(QStringLiteral("&List Topics"), tab);
    list->setAccessibleName(QStringLiteral("List Topics"));
    m_pSearchResults = new QListWidget(tab);
    m_pSearchResults->setAccessibleName(QStringLiteral("Topics found"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(label);
    layout->addWidget(m_pSearchBox);
    layout->addWidget(list);
    layout->addWidget(m_pSearchResults, 1);
    // The button and the Enter key start the same search. Typing alone does not, unlike in the
    // index.
    connect(list, &QPushButton::clicked, this, &CHelpWindow::RunSearch);
    connect(m_pSearchBox, &QLineEdit::returnPressed, this, &CHelpWindow::RunSearch);
    OpenTopicsOf(m_pSearchResults);
    return tab;
}

// The index is filled when it is first shown, so a window opened on a page reads no other page.
void CHelpWindow::OpenTopicsOf(QListWidget* list) {
    // The search box is read through this when an item is opened. It cannot be captured as a
    // pointer, because the index tab makes its connection before the search box exists.
    const auto open = [this, list](QListWidgetItem* item) {
        const QString topic = item->data(kTopicRole).toString();
        // The row "No topics found." has no topic, so opening it does nothing.
        if (topic.isEmpty() || !DisplayTopic(topic)) return;
        // A page found by the search shows the first place of the first word searched for.
        const QStringList words = help::SplitWords(m_pSearchBox->text());
        if (list == m_pSearchResults && !words.isEmpty())
            m_pBrowser->find(words.first(), QTextDocument::FindWholeWords);
    };
    connect(list, &QListWidget::itemActivated, this, open);
    connect(list, &QListWidget::itemClicked, this, open);
}

void CHelpWindow::FillIndex() {
    // A filled list marks the work as done, so showing the tab again neither reads the pages again
    // nor doubles the rows.
    if (m_pIndexList->count() > 0) return;
    for (const help::IndexEntry& entry : m_pages.Index()) {
        auto* item = new QListWidgetItem(entry.keyword, m_pIndexList);
        item->setData(kTopicRole, entry.topic);
    }
}

// Hides no rows: it goes to the first keyword that starts with the text. An empty text matches the
// first row, and a text without a match leaves the selection where it was.
void CHelpWindow::FilterIndex(const QString& text) {
    for (int row = 0; row < m_pIndexList->count(); ++row) {
        if (m_pIndexList->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            m_pIndexList->setCurrentRow(row);
            m_pIndexList->scrollToItem(m_pIndexList->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void CHelpWindow::RunSearch() {
    // Takes away the earlier results and also the "No topics found." row of an earlier search.
    m_pSearchResults->clear();
    const QStringList pages = m_pages.Search(m_pSearchBox->text());
    for (const QString& page : pages) {
        auto* item = new QListWidgetItem(m_pages.Title(page), m_pSearchResults);
        item->setData(kTopicRole, page);
    }
    if (pages.isEmpty())
        new QListWidgetItem(QStringLiteral("No topics found."), m_pSearchResults);
    else
        m_pSearchResults->setCurrentRow(0);
}

// Loads the contents page only if no page is open, so asking for the contents does not lose the
// reader's place. The focus is set last, after Present has switched the tab and activated the
// window.
void CHelpWindow::DisplayContents() {
    if (CurrentTopic().isEmpty()) DisplayTopic(QString::fromLatin1(help::kContentsPage));
    Present(TabContents);
    m_pContents->setFocus();
}

void CHelpWindow::DisplayIndex() {
    if (CurrentTopic().isEmpty()) DisplayTopic(QString::fromLatin1(help::kContentsPage));
    Present(TabIndex);
    m_pIndexBox->setFocus();
}

// Runs from the tab widget's signal and also directly from Present. Filling the index here covers
// both a click on the tab and DisplayIndex.
void CHelpWindow::OnTabChanged(int tab) {
    if (tab == TabIndex) {
        FillIndex();
        m_pIndexBox->setFocus();
    } else if (tab == TabSearch) {
        m_pSearchBox->setFocus();
    }
}

void CHelpWindow::DisplaySearch() {
    // On a hidden window this already presents it, with the tab it had; the next line then changes
    // to the search tab.
    if (CurrentTopic().isEmpty()) DisplayTopic(QString::fromLatin1(help::kContentsPage));
    Present(TabSearch);
    m_pSearchBox->setFocus();
}

// Returns false, without touching the window, when the context has no topic or its page does not
// exist, so the caller can react in its own way.
bool CHelpWindow::DisplayContext(help::UINT contextId) {
    const QString topic = help::TopicForContext(contextId);
    if (topic.isEmpty() || !DisplayTopic(topic)) return false;
    Present(m_pTabs->currentIndex());
    return true;
}

// Checks the page but not the anchor. A hidden window is presented, but one already in sight is
// not raised, which suits links and list items inside it; PresentTopic is for requests from
// outside.
bool CHelpWindow::DisplayTopic(const QString& topic) {
    if (!m_pages.HasPage(PageOfTopic(topic))) return false;
    // Emits sourceChanged when the source changes, which selects the entry in the contents.
    m_pBrowser->setSource(UrlOfTopic(topic));
    if (!isVisible()) Present(m_pTabs->currentIndex());
    return true;
}

bool CHelpWindow::PresentTopic(const QString& topic) {
    if (!DisplayTopic(topic)) return false;
    Present(m_pTabs->currentIndex());
    return true;
}

// Empty until a first page has been loaded, which is how the Display methods know that they must
// load the contents page.
QString CHelpWindow::CurrentTopic() const {
    return m_pBrowser->source().isEmpty() ? QString() : TopicOfUrl(m_pBrowser->source());
}

int CHelpWindow::CurrentTab() const {
    return m_pTabs->currentIndex();
}

// The entry of the topic itself, else the first entry of its page.
void CHelpWindow::SelectContentsItem(const QString& topic) {
    QTreeWidgetItem* samePage = nullptr;
    for (QTreeWidgetItemIterator it(m_pContents); *it; ++it) {
        const QString entry = (*it)->data(0, kTopicRole).toString();
        if (entry == topic) {
            m_pContents->setCurrentItem(*it);
            return;
        }
        // Keeps the first entry of the page as a fallback, while the loop goes on looking for the
        // exact topic.
        if (!samePage && PageOfTopic(entry) == PageOfTopic(topic)) samePage = *it;
    }
    if (samePage) m_pContents->setCurrentItem(samePage);
}

void CHelpWindow::Present(int tab) {
    m_pTabs->setCurrentIndex(tab);
    // setCurrentIndex emits no signal when the tab is already current, so this call makes sure
    // that the index is filled and the box has the focus then too.
    OnTabChanged(tab);
    // Placing happens once; later calls leave the window where the user has put it, unless it has
    // to make room for a dialog.
    if (!m_bPlaced) {
        m_bPlaced = true;
        // The first time, over the middle of the program's window rather than where the window
        // manager happens to put it.
        if (!RestoreDialogPlacement(*this, kPlacementSection) && parentWidget())
            move(parentWidget()->window()->geometry().center() - rect().center());
    }
    // Has to come before show, as the owner takes effect when the window is shown, and after the
    // first placing, so that MoveBeside starts from the final position.
    FollowModalDialog();
    show();
    raise();
    activateWindow();
}

// A modal dialog blocks every window but its own: help asked for from inside one becomes a window
// of the dialog (a dialog window, which the window system keeps in front of its owner), not modal
// itself, so that help and the dialog can both be used. Otherwise help is a plain window of the
// program's window. The window system learns of the owner when the window is shown, so a shown
// window is shown again.
void CHelpWindow::FollowModalDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    const bool fromDialog = modal && modal != this;
    QWidget* owner = fromDialog ? modal : parentWidget();
    QWindow* wanted = owner ? owner->window()->windowHandle() : nullptr;
    const Qt::WindowType type = fromDialog ? Qt::Dialog : Qt::Window;
    // Nothing is hidden when type and owner are already right, so moving from page to page does
    // not make the window flicker.
    if (windowType() == type && windowHandle() && windowHandle()->transientParent() == wanted) return;
    const bool shown = isVisible();
    // Taken before hide and setWindowFlags, since making the window anew can lose its position.
    const QByteArray placement = saveGeometry();
    hide();
    // Replaces all flags, so the buttons must be named again. It also leaves the window hidden;
    // Present shows it afterwards.
    if (windowType() != type) setWindowFlags(type | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // A widget has no window handle before its native window exists, and the next line needs one.
    if (!windowHandle()) create();
    windowHandle()->setTransientParent(wanted);
    // A window that was hidden keeps the position Present or the last use gave it.
    if (shown) restoreGeometry(placement);
    if (fromDialog) MoveBeside(*modal);
}

// Help stays in front of the dialog it was asked from, so it goes beside the dialog, on the side
// with more room, rather than over it.
void CHelpWindow::MoveBeside(const QWidget& dialog) {
    // Take a screen from 0 to 1919, a dialog from 800 to 1199 and a frame 2 wider than its
    // content. There are 800 free on the left and 720 on the right, so 800 - 8 - 2 = 790 fits.
    // Help shrinks from 820 to 790, and its frame of 792 starts at 800 - 8 - 792 = 0.
    const QRect taken = dialog.frameGeometry();
    // Help that does not cover the dialog stays where it is.
    if (!frameGeometry().intersects(taken)) return;
    const QScreen* screen = dialog.screen();
    const QRect room = screen ? screen->availableGeometry() : taken;
    const int leftRoom = taken.left() - room.left();
    const int rightRoom = room.right() - taken.right();
    // Narrower, where that is what it takes to leave the dialog in sight.
    const int frameWidth = frameGeometry().width() - width();
    const int fits = std::max(leftRoom, rightRoom) - kDialogGap - frameWidth;
    // Help is made narrower but never wider, and not below its minimum; if that is too wide, it
    // overlaps the dialog in part.
    if (fits < width() && fits >= minimumSizeHint().width()) resize(fits, height());
    QPoint place(rightRoom >= leftRoom ? taken.right() + kDialogGap
                                       : taken.left() - kDialogGap - frameGeometry().width(),
                 pos().y());
    // Keeps the window on the screen. The inner max is needed because clamp requires its lower
    // limit not to exceed the upper one, which a window wider than the screen would break; the
    // left edge then wins.
    place.setX(
        std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - frameGeometry().width())));
    move(place);
}

void CHelpWindow::SavePlacement() const {
    SaveDialogPlacement(*this, kPlacementSection);
}

// Saves while the window still has its final geometry, before the base class handles the event.
void CHelpWindow::closeEvent(QCloseEvent* event) {
    SavePlacement();
    QWidget::closeEvent(event);
}

// Also runs when FollowModalDialog hides the window for a moment. Until Present has placed the
// window there is no position worth keeping, and saving it would overwrite the stored one.
void CHelpWindow::hideEvent(QHideEvent* event) {
    if (m_bPlaced) SavePlacement();
    QWidget::hideEvent(event);
}
