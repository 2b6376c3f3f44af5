/*
 * Builds the Find dialog and keeps m_options in step with its check boxes and radio buttons, so a
 * search reads that struct and not the widgets. The constructor creates the controls first,
 * because the stored switches, the history and the seed text are all written into them. The Find
 * Next button and the Find Next shortcut, which arrives through RunCommand, both end in
 * OnFindNext, which passes the text and the options to the host. When the user closes the dialog,
 * the base class calls SaveSwitches and then ClearFromHost.
 */
#include "search/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/FindReplaceSwitches.h"
#include "common/NamedControl.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "search/SearchHost.h"
#include "search/SearchIds.h"
#include "search/ToolbarFindComboBox.h"

namespace {
const QString kPlacementSection = QStringLiteral("FindDialog");
}  // namespace

CFindDialog::CFindDialog(CSearchHost& host, QWidget* owner, const QString& seed)
    : CModelessSearchDialog(host, owner, kPlacementSection), m_strSeed(seed) {
    setWindowTitle(QStringLiteral("Find"));
    setWindowIcon(res::CommandIcon(res::ID_EDIT_FIND));
    BuildControls();
    // Needs the check boxes and radio buttons from BuildControls, whose pointers are null until
    // then.
    LoadSwitches();

    m_wndFindBox->LoadHistory();
    m_wndFindBox->setEditText(m_strSeed);
    // Without a seed the first history entry is offered instead. The count test covers an empty
    // history, where the box simply stays blank.
    if (m_strSeed.isEmpty() && m_wndFindBox->count() > 0) m_wndFindBox->setCurrentIndex(0);
    // Enter in the box only presses the default button.
    m_wndFindBox->SetIgnoreEnter(true);

    // The base class's keyPressEvent sees a key only if the focused child leaves it unhandled. The
    // box therefore gets its own copy of both shortcuts, next to the dialog's copy, which serves
    // the other controls.
    for (res::UINT command : {res::ID_EDIT_REPLACE, res::ID_FIND_NEXT}) {
        AddAccelerator(command);
        m_wndFindBox->AddAccelerator(m_host.GetAcceleratorTable(), command);
    }
    m_wndFindBox->SetOwnerFrame(m_owner);
    RestorePlacement();
}

void CFindDialog::BuildControls() {
    auto* label = new QLabel(QStringLiteral("Find what:"), this);
    m_wndFindBox = new CToolbarFindComboBox(m_host, false, this);
    m_wndFindBox->setObjectName(QStringLiteral("findBox"));
    common::NameAfterLabel(*label, *m_wndFindBox);
    m_wndMatchCase = common::MakeNamed<QCheckBox>(QStringLiteral("Match &case"), "matchCase", this);
    m_wndWholeWord = common::MakeNamed<QCheckBox>(QStringLiteral("Match &whole word"), "wholeWord", this);
    m_wndRegularExpression =
        common::MakeNamed<QCheckBox>(QStringLiteral("Use regular expressions"), "regularExpression", this);
    m_wndWrapAround = common::MakeNamed<QCheckBox>(QStringLiteral("&Wrap around"), "wrapAround", this);
    auto* direction = new QGroupBox(QStringLiteral("Search Direction"), this);
    // Both radio buttons have the group box as parent. Qt makes radio buttons with the same parent
    // exclude each other, so turning one on turns the other off.
    m_wndUp = common::MakeNamed<QRadioButton>(QStringLiteral("&Up"), "up", direction);
    m_wndDown = common::MakeNamed<QRadioButton>(QStringLiteral("&Down"), "down", direction);
    m_wndFindNext = common::MakeNamed<QPushButton>(QStringLiteral("&Find Next"), "findNext", this);
    m_wndMarkAll = common::MakeNamed<QPushButton>(QStringLiteral("&Mark All"), "markAll", this);
    m_wndClose = common::MakeNamed<QPushButton>(QStringLiteral("Close"), "close", this);
    m_wndFindNext->setDefault(true);

    auto* directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(m_wndUp);
    directionLayout->addWidget(m_wndDown);
    auto* switches = new QVBoxLayout;
    for (QCheckBox* box : {m_wndMatchCase, m_wndWholeWord, m_wndRegularExpression, m_wndWrapAround})
        switches->addWidget(box);
    auto* lowerButtons = new QVBoxLayout;
    lowerButtons->addStretch();
    lowerButtons->addWidget(m_wndMarkAll);
    lowerButtons->addWidget(m_wndClose);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_wndFindBox, 0, 1, 1, 2);
    grid->addWidget(m_wndFindNext, 0, 3);
    grid->addLayout(switches, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2, Qt::AlignTop);
    grid->addLayout(lowerButtons, 1, 3);
    grid->setColumnStretch(1, 1);

    QWidget* order[] = {m_wndFindBox, m_wndMatchCase, m_wndWholeWord, m_wndRegularExpression, m_wndWrapAround,
                        m_wndUp,      m_wndDown,      m_wndFindNext,  m_wndMarkAll,           m_wndClose};
    // Links each control to the one before it, starting at index 1: first the find box to Match
    // case, last Mark All to Close. A new control belongs in the array at its place in the Tab
    // order.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(m_wndFindNext, &QPushButton::clicked, this, &CFindDialog::OnFindNext);
    connect(m_wndMarkAll, &QPushButton::clicked, this, &CFindDialog::OnMarkAll);
    connect(m_wndClose, &QPushButton::clicked, this, &CFindDialog::reject);
    // These handlers are the link from the widgets to m_options; a switch without one would show
    // its state but have no effect on the search or on what SaveSwitches stores.
    connect(m_wndMatchCase, &QCheckBox::toggled, this, [this](bool on) { m_options.matchCase = on; });
    connect(m_wndWholeWord, &QCheckBox::toggled, this, [this](bool on) { m_options.wholeWord = on; });
    connect(m_wndRegularExpression, &QCheckBox::toggled, this,
            [this](bool on) { m_options.regularExpression = on; });
    connect(m_wndWrapAround, &QCheckBox::toggled, this, [this](bool on) { m_options.wrapAround = on; });
    // A change of direction makes both radio buttons emit toggled, one with false and one with
    // true. Acting on true alone means the order of the two signals does not matter.
    connect(m_wndUp, &QRadioButton::toggled, this, [this](bool on) {
        if (on) m_options.searchUp = true;
    });
    connect(m_wndDown, &QRadioButton::toggled, this, [this](bool on) {
        if (on) m_options.searchUp = false;
    });
}

// Fills m_options before touching the widgets. setChecked emits toggled only when the state
// changes, so a switch that is stored as off sends no signal and would otherwise leave its option
// at the default.
void CFindDialog::LoadSwitches() {
    m_options.matchCase = common::LoadSwitch(common::kMatchCase);
    m_options.wholeWord = common::LoadSwitch(common::kMatchWord);
    m_options.regularExpression = common::LoadSwitch(common::kRegExp);
    m_options.searchUp = common::LoadSwitch(common::kSearchUp);
    m_options.wrapAround = common::LoadSwitch(common::kWrapAround);
    m_wndMatchCase->setChecked(m_options.matchCase);
    m_wndWholeWord->setChecked(m_options.wholeWord);
    m_wndRegularExpression->setChecked(m_options.regularExpression);
    m_wndWrapAround->setChecked(m_options.wrapAround);
    (m_options.searchUp ? m_wndUp : m_wndDown)->setChecked(true);
}

// Called by reject but not by ForceClose. It writes m_options, which the toggled handlers have
// kept current, so the widgets need not be read.
void CFindDialog::SaveSwitches() {
    common::SaveSwitch(common::kMatchCase, m_options.matchCase);
    common::SaveSwitch(common::kMatchWord, m_options.wholeWord);
    common::SaveSwitch(common::kRegExp, m_options.regularExpression);
    common::SaveSwitch(common::kSearchUp, m_options.searchUp);
    common::SaveSwitch(common::kWrapAround, m_options.wrapAround);
}

void CFindDialog::ClearFromHost() {
    m_host.ClearFindDialog();
}

// Only the two commands that the constructor registered can arrive from the accelerator table, so
// there is no fallback branch.
void CFindDialog::RunCommand(res::UINT command) {
    if (command == res::ID_FIND_NEXT) {
        OnFindNext();
    } else if (command == res::ID_EDIT_REPLACE) {
        // The current text goes along as the seed of the Replace dialog. Should the host force
        // this dialog to close during the call, deleteLater in Dismiss keeps the object alive
        // until control is back in the event loop.
        m_host.ShowReplaceDialog(m_owner, m_wndFindBox->currentText());
    }
}

void CFindDialog::OnFindNext() {
    const QString text = m_wndFindBox->currentText();
    // An empty text ends the request without a message and without an entry in the history.
    if (text.isEmpty()) return;
    m_wndFindBox->AddToHistory(text, QString::fromLatin1(common::kSearchHistory));
    m_host.FindInActiveView(text, m_options);
}

// Uses the same text and options as OnFindNext but leaves the search history as it is.
void CFindDialog::OnMarkAll() {
    const QString text = m_wndFindBox->currentText();
    if (text.isEmpty()) return;
    m_host.MarkAllInActiveView(text, m_options);
}

QComboBox* CFindDialog::GetSearchTextBox() const {
    return m_wndFindBox;
}
