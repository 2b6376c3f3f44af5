/*
 * Builds the search dialog, loads and stores its settings, and drives the search engine. OnFind
 * passes the boxes and switches to the engine together with the callback, whose signals bring
 * lines and matches back to this thread and into the results list. m_bSearchRunning spans the time
 * from OnFind to OnSearchFinished and decides whether the dialog may close. The switches and the
 * file type are stored in reject, the two histories as soon as a text joins them, and the
 * placement in the destructor.
 */
#include "findui/FindInFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

#include "common/ComboHistory.h"
#include "common/DialogDefaults.h"
#include "common/DialogPlacement.h"
#include "common/FileFilters.h"
#include "common/FindReplaceSwitches.h"
#include "common/NamedControl.h"
#include "common/SmartComboBox.h"
#include "panes/FindInFilesResults.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"

namespace {
// The constructor and the destructor use the same section, so the placement one dialog saves is
// the one the next restores.
const QString kPlacementSection = QStringLiteral("FindInFilesDialog");
const QString kDirectoryHistory = QStringLiteral("DirectoryHistory");
const QString kSubFolders = QStringLiteral("SubFolders");
const QString kBrowseTitle = QStringLiteral("Select Directory:");

QString BrowseWithSystemDialog(QWidget* owner, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, title, start);
}

// One browser serves the whole process, so a replacement stays in force for later dialogs until it
// is set back.
CFindInFilesDlg::FolderBrowser& FolderBrowserSeam() {
    static CFindInFilesDlg::FolderBrowser browser = BrowseWithSystemDialog;
    return browser;
}

QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = common::MakeNamed<QPushButton>(text, name, parent);
    // Buttons in a QDialog are auto-default unless told otherwise, and the one with the focus
    // would then take the Enter key. With this off, Enter stays with Find, the default button.
    button->setAutoDefault(false);
    return button;
}

template <typename Box>
Box* MakeTextBox(const char* name, QWidget* parent) {
    auto* box = new Box(parent);
    box->setObjectName(QString::fromLatin1(name));
    // A combo box has no line edit until it is editable, so this must come before setMaxLength.
    box->setEditable(true);
    // Qt would otherwise add the typed text to the list on Enter, bypassing AddTextToHistory,
    // which also saves the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(CFindInFilesDlg::kTextLimit);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

// Masks are separated by ';' alone: "*.c; *.h" reaches the engine as "*.c;*.h".
QString WithoutBlanks(QString masks) {
    masks.remove(u' ');
    masks.remove(u'\t');
    return masks;
}

// Adds the box's text at the top unless it is empty or already listed exactly, and saves the list.
void AddTextToHistory(QComboBox& box, const QString& section) {
    const QString text = box.currentText();
    // The comparison minds case, so "Foo" and "foo" become separate entries. A text already listed
    // keeps its place and is not moved to the top.
    if (text.isEmpty() || box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
    box.insertItem(0, text);
    while (box.count() > common::kComboHistoryMax) box.removeItem(box.count() - 1);
    // The insertion at the top moves the older entries down by one, so the new text has to be made
    // the current entry here.
    box.setCurrentIndex(0);
    common::SaveComboHistory(box, section);
}
}  // namespace

CFindInFilesDlg::CFindInFilesDlg(ResultsProvider results, QWidget* parent)
    : QDialog(parent), m_resultsProvider(std::move(results)) {
    setWindowTitle(QStringLiteral("Find in Files"));
    setWindowIcon(res::CommandIcon(res::ID_EDIT_FIND));
    // BuildControls must come first, as the later steps use the widgets it creates. LoadSettings
    // runs with the signals already connected; its setChecked calls only write back the values the
    // members already hold.
    BuildControls();
    ConnectControls();
    LoadSettings();
    RestoreDialogPlacement(*this, kPlacementSection);
    // Resizable horizontally only.
    setFixedHeight(sizeHint().height());
}

// The dialog opens with the focus in the find box and its text selected, so typing replaces it.
void CFindInFilesDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored; the user's focus and selection are then left alone.
    if (event->spontaneous()) return;
    m_wndFindWhat->setFocus(Qt::ActiveWindowFocusReason);
    m_wndFindWhat->lineEdit()->selectAll();
}

CFindInFilesDlg::~CFindInFilesDlg() {
    SaveDialogPlacement(*this, kPlacementSection);
}

CFindInFilesDlg::FolderBrowser CFindInFilesDlg::SetFolderBrowser(FolderBrowser browser) {
    return std::exchange(FolderBrowserSeam(), browser ? std::move(browser) : BrowseWithSystemDialog);
}

void CFindInFilesDlg::BuildControls() {
    m_wndFindWhat = MakeTextBox<CSmartComboBox>("findWhat", this);
    m_wndFileTypes = MakeTextBox<QComboBox>("fileTypes", this);
    m_wndDirectory = MakeTextBox<CSmartComboBox>("directory", this);
    auto* findWhatLabel = new QLabel(QStringLiteral("Find what:"), this);
    auto* fileTypesLabel = new QLabel(QStringLiteral("File Types:"), this);
    auto* directoryLabel = new QLabel(QStringLiteral("Directory:"), this);
    common::NameAfterLabel(*findWhatLabel, *m_wndFindWhat);
    common::NameAfterLabel(*fileTypesLabel, *m_wndFileTypes);
    common::NameAfterLabel(*directoryLabel, *m_wndDirectory);

    auto* options = new QGroupBox(QStringLiteral("Search Options:"), this);
    m_wndMatchCase = common::MakeNamed<QCheckBox>(QStringLiteral("Match &case"), "matchCase", options);
    m_wndMatchWord = common::MakeNamed<QCheckBox>(QStringLiteral("Match &whole word"), "matchWord", options);
    m_wndRegularExpressions = common::MakeNamed<QCheckBox>(QStringLiteral("Use regular expressions"),
                                                           "regularExpressions", options);
    m_wndSubFolders =
        common::MakeNamed<QCheckBox>(QStringLiteral("&Search subfolders"), "subFolders", options);
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(m_wndMatchCase, 0, 0);
    optionsLayout->addWidget(m_wndMatchWord, 1, 0);
    optionsLayout->addWidget(m_wndRegularExpressions, 0, 1);
    optionsLayout->addWidget(m_wndSubFolders, 1, 1);
    // The empty third column takes the spare width and keeps the switches together on the left.
    optionsLayout->setColumnStretch(2, 1);

    m_wndFind = MakeButton(QStringLiteral("&Find"), "find", this);
    m_wndFind->setDefault(true);
    m_wndBrowse = MakeButton(QStringLiteral("Browse"), "browse", this);
    m_wndStop = MakeButton(QStringLiteral("Stop"), "stop", this);
    m_wndHelp = MakeButton(QStringLiteral("Help"), "help", this);
    m_wndClose = MakeButton(QStringLiteral("Close"), "close", this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_wndFind, m_wndBrowse, m_wndStop, m_wndHelp, m_wndClose})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(findWhatLabel, 0, 0);
    grid->addWidget(m_wndFindWhat, 0, 1);
    grid->addWidget(fileTypesLabel, 1, 0);
    grid->addWidget(m_wndFileTypes, 1, 1);
    grid->addWidget(directoryLabel, 2, 0);
    grid->addWidget(m_wndDirectory, 2, 1);
    grid->addWidget(options, 3, 0, 1, 2);
    // The buttons stand beside all four rows; the stretch at their end keeps them at the top when
    // there is height to spare.
    grid->addLayout(buttons, 0, 2, 4, 1);
    grid->setColumnStretch(1, 1);

    QWidget* order[] = {m_wndFindWhat,   m_wndFileTypes, m_wndDirectory,
                        m_wndMatchCase,  m_wndMatchWord, m_wndRegularExpressions,
                        m_wndSubFolders, m_wndFind,      m_wndBrowse,
                        m_wndStop,       m_wndHelp,      m_wndClose};
    // setTabOrder links one pair at a time, so the loop chains each widget to its neighbour. The
    // switches are visited column by column.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void CFindInFilesDlg::ConnectControls() {
    connect(m_wndFind, &QPushButton::clicked, this, &CFindInFilesDlg::OnFind);
    connect(m_wndStop, &QPushButton::clicked, this, &CFindInFilesDlg::OnStop);
    connect(m_wndBrowse, &QPushButton::clicked, this, &CFindInFilesDlg::OnBrowse);
    connect(m_wndHelp, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContextId); });
    connect(m_wndClose, &QPushButton::clicked, this, &CFindInFilesDlg::reject);
    connect(m_wndMatchCase, &QCheckBox::toggled, this, [this](bool on) { m_bMatchCase = on; });
    connect(m_wndMatchWord, &QCheckBox::toggled, this, [this](bool on) { m_bMatchWord = on; });
    connect(m_wndRegularExpressions, &QCheckBox::toggled, this,
            [this](bool on) { m_bRegularExpressions = on; });
    connect(m_wndSubFolders, &QCheckBox::toggled, this, [this](bool on) { m_bSubFolders = on; });
    // The callback is created with the dialog and emits these from its queued Drain, so the three
    // handlers run on the dialog's thread and may touch widgets.
    connect(&m_callback, &CFindInFilesCallback::textReported, this, &CFindInFilesDlg::OnSearchText);
    connect(&m_callback, &CFindInFilesCallback::matchReported, this, &CFindInFilesDlg::OnSearchMatch);
    connect(&m_callback, &CFindInFilesCallback::searchFinished, this, &CFindInFilesDlg::OnSearchFinished);
    // A box's text joins its history when the box loses the focus.
    for (QComboBox* box : {static_cast<QComboBox*>(m_wndFindWhat), static_cast<QComboBox*>(m_wndDirectory)}) {
        // The box and its line edit are both watched, and eventFilter accepts the loss of focus
        // from either. If both report it, the second call finds the text already listed and does
        // nothing.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
}

void CFindInFilesDlg::LoadSettings() {
    m_bMatchCase = common::LoadSwitch(common::kMatchCase);
    m_bMatchWord = common::LoadSwitch(common::kMatchWord);
    m_bRegularExpressions = common::LoadSwitch(common::kRegExp);
    m_bSubFolders = common::LoadSwitch(qPrintable(kSubFolders));
    m_wndMatchCase->setChecked(m_bMatchCase);
    m_wndMatchWord->setChecked(m_bMatchWord);
    m_wndRegularExpressions->setChecked(m_bRegularExpressions);
    m_wndSubFolders->setChecked(m_bSubFolders);

    common::LoadComboHistory(*m_wndFindWhat, QString::fromLatin1(common::kSearchHistory));
    common::LoadComboHistory(*m_wndDirectory, kDirectoryHistory);
    common::FillFileMaskCombo(*m_wndFileTypes);
    const int typeIndex = common::GetFindInFilesTypeIndex();
    // A stored index the list no longer has falls back to the first entry: with 6 masks, 1 to 5
    // are taken, while -1 or 6 gives 0.
    m_wndFileTypes->setCurrentIndex(typeIndex >= 1 && typeIndex < m_wndFileTypes->count() ? typeIndex : 0);
    if (m_wndDirectory->count() > 0) m_wndDirectory->setCurrentIndex(0);
    m_wndStop->setEnabled(false);
}

void CFindInFilesDlg::SaveSettings() {
    common::SaveSwitch(common::kMatchCase, m_bMatchCase);
    common::SaveSwitch(common::kMatchWord, m_bMatchWord);
    common::SaveSwitch(common::kRegExp, m_bRegularExpressions);
    common::SaveSwitch(qPrintable(kSubFolders), m_bSubFolders);
    // Only the position in the mask list is kept; a mask typed by hand is not stored.
    common::SetFindInFilesTypeIndex(m_wndFileTypes->currentIndex());
}

void CFindInFilesDlg::OnFind() {
    const QString findText = m_wndFindWhat->currentText();
    const QString masks = WithoutBlanks(m_wndFileTypes->currentText());
    const QString folder = m_wndDirectory->currentText();
    // The dialog does not own the list and holds it through a QPointer. If the list is destroyed
    // during the search, the pointer turns null and later reports are dropped.
    m_pResults = m_resultsProvider ? m_resultsProvider() : nullptr;
    // Set before the engine starts, so the worker does not run while the dialog could still be
    // closed.
    SetSearching(true);
    if (m_search.Find(findText.toStdU16String(), masks.toStdU16String(), folder.toStdU16String(),
                      m_bSubFolders, m_bMatchCase, m_bMatchWord, m_bRegularExpressions, &m_callback))
        return;
    // Refused: no report and no end will come.
    SetSearching(false);
}

// Only asks for the end. The dialog stays in its searching state until OnSearchFinished runs, and
// Stop is disabled at once so that the request is not repeated.
void CFindInFilesDlg::OnStop() {
    m_wndStop->setEnabled(false);
    m_search.StopSearch();
}

void CFindInFilesDlg::OnBrowse() {
    QWidget* owner = parentWidget() ? parentWidget() : this;
    const QString folder = FolderBrowserSeam()(owner, kBrowseTitle, m_wndDirectory->currentText());
    if (folder.isEmpty()) return;
    m_wndDirectory->setEditText(folder);
    // Setting the text from code causes no loss of focus in the box, so the event filter cannot be
    // relied on to record the folder.
    AddFolderToHistory();
}

void CFindInFilesDlg::reject() {
    // Disabling the Close button does not stop Escape or the window's close box, which also end up
    // here. Returning without QDialog::reject leaves the dialog open.
    if (m_bSearchRunning) return;
    SaveSettings();
    QDialog::reject();
}

bool CFindInFilesDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut) return QDialog::eventFilter(watched, event);
    // Opening the box's own list is no loss of focus.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
    if (watched == m_wndFindWhat || watched == m_wndFindWhat->lineEdit()) AddFindTextToHistory();
    if (watched == m_wndDirectory || watched == m_wndDirectory->lineEdit()) AddFolderToHistory();
    // False lets the box go on to handle the focus change itself; the filter only watches.
    return false;
}

void CFindInFilesDlg::AddFindTextToHistory() {
    AddTextToHistory(*m_wndFindWhat, QString::fromLatin1(common::kSearchHistory));
}

void CFindInFilesDlg::AddFolderToHistory() {
    AddTextToHistory(*m_wndDirectory, kDirectoryHistory);
}

void CFindInFilesDlg::OnSearchText(const QString& text) {
    if (m_pResults) m_pResults->AddLine(text);
}

void CFindInFilesDlg::OnSearchMatch(const QString& path, const QString& lineText, quint32 line,
                                    quint32 column) {
    if (m_pResults) m_pResults->AddMatch(path, lineText, line, column);
}

void CFindInFilesDlg::OnSearchFinished() {
    // Cleanup comes first, so Find is not enabled again until the engine has been tidied up after
    // the last search.
    m_search.Cleanup();
    SetSearching(false);
}

// Keeps the flag and the buttons in step: Stop is available during a search, Find and Close
// outside one.
void CFindInFilesDlg::SetSearching(bool searching) {
    m_bSearchRunning = searching;
    m_wndStop->setEnabled(searching);
    m_wndFind->setEnabled(!searching);
    m_wndClose->setEnabled(!searching);
}
