/*
 * Builds the Replace dialog and turns its buttons and shortcuts into requests to the host, which
 * does the searching and replacing. The toggled handlers keep m_options current, and each request
 * passes that struct along with the texts. The scope is the one setting that also changes the
 * dialog itself: SetSelectionScope switches Find Next and Replace off for selected text and leaves
 * Replace All on. Both replace actions go through PrepareReplace first, which rejects an empty
 * search text and records the histories. Single replacements are chained by m_nReplacePosition,
 * which carries the host's last result into the next call.
 */
#include "search/ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/FindReplaceSwitches.h"
#include "common/NamedControl.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "search/SearchHost.h"
#include "search/SearchIds.h"
#include "search/ToolbarFindComboBox.h"

namespace {
const QString kPlacementSection = QStringLiteral("ReplaceDialog");
// The width of the two text boxes, in characters.
constexpr int kTextBoxCharacters = 24;
}  // namespace

CReplaceDialog::CReplaceDialog(CSearchHost& host, QWidget* owner, const QString& seed)
    : CModelessSearchDialog(host, owner, kPlacementSection), m_strSeed(seed) {
    setWindowTitle(QStringLiteral("Replace"));
    setWindowIcon(res::CommandIcon(res::ID_EDIT_REPLACE));
    BuildControls();
    // Has to follow BuildControls, since it sets check boxes and, through SetSelectionScope, radio
    // buttons and push buttons.
    LoadSwitches();

    m_wndFindBox->LoadHistory();
    m_wndReplaceBox->LoadHistory();
    m_wndFindBox->setEditText(m_strSeed);
    // A seed takes precedence; without one the first entry of the search history is shown, if
    // there is one.
    if (m_strSeed.isEmpty() && m_wndFindBox->count() > 0) m_wndFindBox->setCurrentIndex(0);
    // The replacement has no seed, so it starts from its own history. Index -1 means no current
    // entry and is used when that history is empty.
    m_wndReplaceBox->setCurrentIndex(m_wndReplaceBox->count() > 0 ? 0 : -1);

    // The find box gets its own copies because keys that a focused child handles do not reach the
    // dialog's keyPressEvent.
    for (res::UINT command : {res::ID_FIND_NEXT, res::ID_EDIT_FIND}) {
        AddAccelerator(command);
        m_wndFindBox->AddAccelerator(m_host.GetAcceleratorTable(), command);
    }
    // Find Next is deliberately absent from this list of one: its key is left to the dialog's
    // table, and RunCommand then searches for the text of the find box, not for the replacement.
    m_wndReplaceBox->AddAccelerator(m_host.GetAcceleratorTable(), res::ID_EDIT_FIND);
    m_wndFindBox->SetOwnerFrame(m_owner);
    m_wndReplaceBox->SetOwnerFrame(m_owner);
    RestorePlacement();
}

void CReplaceDialog::BuildControls() {
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    m_wndFindBox = new CToolbarFindComboBox(m_host, true, this);
    m_wndFindBox->setObjectName(QStringLiteral("findBox"));
    common::NameAfterLabel(*findLabel, *m_wndFindBox);
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    m_wndReplaceBox = new CToolbarFindComboBox(m_host, true, this);
    m_wndReplaceBox->setObjectName(QStringLiteral("replaceBox"));
    // Must be set before the constructor calls LoadHistory on this box. It is the same section
    // that PrepareReplace names when it records a replacement, so what is stored there is offered
    // again.
    m_wndReplaceBox->SetHistorySection(QString::fromLatin1(common::kReplaceHistory));
    common::NameAfterLabel(*replaceLabel, *m_wndReplaceBox);
    // Wide enough for a search text whatever the switches below them take.
    for (QComboBox* box : {static_cast<QComboBox*>(m_wndFindBox), static_cast<QComboBox*>(m_wndReplaceBox)})
        box->setMinimumContentsLength(kTextBoxCharacters);
    m_wndWholeWord =
        common::MakeNamed<QCheckBox>(QStringLiteral("Match &whole words only"), "wholeWord", this);
    m_wndMatchCase = common::MakeNamed<QCheckBox>(QStringLiteral("&Match case"), "matchCase", this);
    m_wndRegularExpression =
        common::MakeNamed<QCheckBox>(QStringLiteral("Use Regular Expressions"), "regularExpression", this);
    auto* scope = new QGroupBox(QStringLiteral("Scope"), this);
    // The shared parent scope makes the two radio buttons exclude each other, as Qt does for radio
    // buttons under one parent.
    m_wndActiveDocument =
        common::MakeNamed<QRadioButton>(QStringLiteral("Active document"), "activeDocument", scope);
    m_wndSelectedText =
        common::MakeNamed<QRadioButton>(QStringLiteral("Selected text"), "selectedText", scope);
    m_wndFindNext = common::MakeNamed<QPushButton>(QStringLiteral("&Find Next"), "findNext", this);
    m_wndReplace = common::MakeNamed<QPushButton>(QStringLiteral("&Replace"), "replace", this);
    m_wndReplaceAll = common::MakeNamed<QPushButton>(QStringLiteral("Replace &All"), "replaceAll", this);
    m_wndClose = common::MakeNamed<QPushButton>(QStringLiteral("&Close"), "close", this);
    m_wndFindNext->setDefault(true);

    auto* scopeLayout = new QVBoxLayout(scope);
    scopeLayout->addWidget(m_wndActiveDocument);
    scopeLayout->addWidget(m_wndSelectedText);
    auto* switches = new QVBoxLayout;
    for (QCheckBox* box : {m_wndWholeWord, m_wndMatchCase, m_wndRegularExpression}) switches->addWidget(box);
    switches->addStretch();
    auto* upperButtons = new QVBoxLayout;
    for (QPushButton* button : {m_wndFindNext, m_wndReplace, m_wndReplaceAll})
        upperButtons->addWidget(button);
    auto* lowerRight = new QVBoxLayout;
    lowerRight->addStretch();
    lowerRight->addWidget(scope);
    lowerRight->addWidget(m_wndClose);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_wndFindBox, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_wndReplaceBox, 1, 1);
    grid->addLayout(upperButtons, 0, 2, 2, 1, Qt::AlignTop);
    grid->addLayout(switches, 2, 0, 1, 2);
    grid->addLayout(lowerRight, 2, 2);
    grid->setColumnStretch(1, 1);

    QWidget* order[] = {m_wndFindBox,           m_wndReplaceBox,     m_wndWholeWord,    m_wndMatchCase,
                        m_wndRegularExpression, m_wndActiveDocument, m_wndSelectedText, m_wndFindNext,
                        m_wndReplace,           m_wndReplaceAll,     m_wndClose};
    // Chains neighbours in the array, so the Tab key follows its order and not the order in which
    // the controls were created. Here that puts the scope before the push buttons.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(m_wndFindNext, &QPushButton::clicked, this, &CReplaceDialog::OnFindNext);
    connect(m_wndReplace, &QPushButton::clicked, this, &CReplaceDialog::OnReplace);
    connect(m_wndReplaceAll, &QPushButton::clicked, this, &CReplaceDialog::OnReplaceAll);
    connect(m_wndClose, &QPushButton::clicked, this, &CReplaceDialog::reject);
    connect(m_wndMatchCase, &QCheckBox::toggled, this, [this](bool on) { m_options.matchCase = on; });
    connect(m_wndWholeWord, &QCheckBox::toggled, this, [this](bool on) { m_options.wholeWord = on; });
    connect(m_wndRegularExpression, &QCheckBox::toggled, this,
            [this](bool on) { m_options.regularExpression = on; });
    // Only the radio button that turns on reports the scope; the one that turns off at the same
    // time would ask for the opposite. SetSelectionScope checks the same button again, but it is
    // already checked by then and emits nothing, so the calls do not go round in a circle.
    connect(m_wndActiveDocument, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetSelectionScope(false);
    });
    connect(m_wndSelectedText, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SetSelectionScope(true);
    });
}

// Reads the case, whole word and regular expression switches under the same names as the Find
// dialog, so a choice stored by one dialog turns up in the other. Direction and wrapping are not
// read here, even though the Find dialog stores them: m_options keeps its defaults for both.
void CReplaceDialog::LoadSwitches() {
    m_options.matchCase = common::LoadSwitch(common::kMatchCase);
    m_options.wholeWord = common::LoadSwitch(common::kMatchWord);
    m_options.regularExpression = common::LoadSwitch(common::kRegExp);
    m_wndMatchCase->setChecked(m_options.matchCase);
    m_wndWholeWord->setChecked(m_options.wholeWord);
    m_wndRegularExpression->setChecked(m_options.regularExpression);
    // Called directly because it must set the enabled state of the buttons for either stored
    // value. If the value is on, setChecked inside it fires the toggled handler, which calls it
    // once more with the same value; that inner call finds the button checked and ends there.
    SetSelectionScope(common::LoadSwitch(common::kSelection));
}

// The one place that changes the scope, so that the option, the checked radio button and the
// enabled buttons always agree. With selected text as the scope, Replace All is the only action
// left.
void CReplaceDialog::SetSelectionScope(bool selection) {
    m_options.inSelection = selection;
    (selection ? m_wndSelectedText : m_wndActiveDocument)->setChecked(true);
    m_wndFindNext->setEnabled(!selection);
    m_wndReplace->setEnabled(!selection);
}

// Called by reject but not by ForceClose. Direction and wrapping are left out, so the values
// stored by the Find dialog are not overwritten from here.
void CReplaceDialog::SaveSwitches() {
    common::SaveSwitch(common::kMatchCase, m_options.matchCase);
    common::SaveSwitch(common::kMatchWord, m_options.wholeWord);
    common::SaveSwitch(common::kRegExp, m_options.regularExpression);
    common::SaveSwitch(common::kSelection, m_options.inSelection);
}

void CReplaceDialog::ClearFromHost() {
    m_host.ClearReplaceDialog();
}

void CReplaceDialog::RunCommand(res::UINT command) {
    if (command == res::ID_FIND_NEXT) {
        // F3 does what the button does, and the button is off for the selected-text scope.
        if (m_wndFindNext->isEnabled()) OnFindNext();
    } else if (command == res::ID_EDIT_FIND) {
        // Hands over the search text only; the replacement text is not passed on. The object
        // outlives this call even if the host closes it meanwhile, because Dismiss deletes it
        // through deleteLater.
        m_host.ShowFindDialog(m_owner, m_wndFindBox->currentText());
    }
}

void CReplaceDialog::OnFindNext() {
    const QString text = m_wndFindBox->currentText();
    // Returns silently, whereas the replace actions show a message for an empty search text.
    if (text.isEmpty()) return;
    m_wndFindBox->AddToHistory(text, QString::fromLatin1(common::kSearchHistory));
    // The dialog offers no direction: its options search down and wrap.
    m_host.FindInActiveView(text, m_options);
}

// Both output texts are filled before the check, so they hold the box contents even when the
// result is false. An empty replacement is accepted; only the search text is required.
bool CReplaceDialog::PrepareReplace(QString& find, QString& replacement) {
    find = m_wndFindBox->currentText();
    replacement = m_wndReplaceBox->currentText();
    if (find.isEmpty()) {
        platform::MessageBox(res::LoadString(res::IDS_PROVIDE_SEARCH_VALUE).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    // Recorded only after the check, so an empty search text never enters the history. find and
    // replacement are copies, so changes that AddToHistory makes to the boxes do not affect the
    // texts used for replacing.
    m_wndFindBox->AddToHistory(find, QString::fromLatin1(common::kSearchHistory));
    m_wndReplaceBox->AddToHistory(replacement, QString::fromLatin1(common::kReplaceHistory));
    return true;
}

void CReplaceDialog::OnReplace() {
    QString find;
    QString replacement;
    if (!PrepareReplace(find, replacement)) return;
    // Each result is the starting value of the next call. The first Replace passes -1; if the host
    // returns 120, the second passes 120. Neither Find Next nor an edit of the texts resets it.
    m_nReplacePosition = m_host.ReplaceInActiveView(find, replacement, m_options, false, m_nReplacePosition);
}

void CReplaceDialog::OnReplaceAll() {
    QString find;
    QString replacement;
    if (!PrepareReplace(find, replacement)) return;
    // Passes -1, as the very first Replace does, instead of the remembered position, and ignores
    // the result. A later single Replace therefore goes on with the value that the last single
    // Replace left.
    m_host.ReplaceInActiveView(find, replacement, m_options, true, -1);
}

// BringForward focuses this box and selects its text, so typing replaces the search text and not
// the replacement.
QComboBox* CReplaceDialog::GetSearchTextBox() const {
    return m_wndFindBox;
}
