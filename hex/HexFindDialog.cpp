/*
 * Collects a search text and its switches and passes both to the search host, which runs the
 * search in the active hex view. The controls write each change straight into m_options, so a
 * search and the saving of switches both read that struct and never the buttons. Construction has
 * a fixed order: the controls are built and connected, then the stored switches are loaded into
 * them, then the history and placement are restored.
 */
#include "hex/HexFindDialog.h"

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
#include "search/SearchHost.h"
#include "search/ToolbarFindComboBox.h"

namespace {

const QString kSection = QStringLiteral("HexFindDialog");
const QString kSearchAscii = QStringLiteral("SearchAscii");
const QString kMatchCase = QStringLiteral("MatchCase");
const QString kSearchUp = QStringLiteral("SearchUp");

}  // namespace

// BuildControls comes first because everything after it works on the controls it creates.
CHexFindDialog::CHexFindDialog(CSearchHost& host, QWidget* owner)
    : CModelessSearchDialog(host, owner, kSection) {
    setWindowTitle(QStringLiteral("Hex Find"));
    setWindowIcon(res::CommandIcon(res::ID_EDIT_FIND));
    BuildControls();
    LoadSwitches();
    // The box reads the history before it ever writes it, so no newer entry is lost.
    m_cbFind->LoadHistory();
    // Clears whatever text loading the history may have left, so the dialog starts with an empty
    // box.
    m_cbFind->setEditText(QString());
    // Enter presses the default Find button; the box does not search a second time.
    m_cbFind->SetIgnoreEnter(true);
    m_cbFind->SetOwnerFrame(m_owner);
    RestorePlacement();
}

void CHexFindDialog::BuildControls() {
    auto* label = new QLabel(QStringLiteral("Find What:"), this);
    m_cbFind = new CToolbarFindComboBox(m_host, false, this);
    m_cbFind->setObjectName(QStringLiteral("findBox"));
    common::NameAfterLabel(*label, *m_cbFind);
    m_btnFind = common::MakeNamed<QPushButton>(QStringLiteral("Find"), "find", this);
    m_btnFind->setDefault(true);
    m_btnSearchAscii = common::MakeNamed<QCheckBox>(QStringLiteral("Search Ascii"), "searchAscii", this);
    m_btnMatchCase = common::MakeNamed<QCheckBox>(QStringLiteral("Match Case"), "matchCase", this);
    auto* direction = new QGroupBox(QStringLiteral("Search Direction"), this);
    // Up and Down share the group box as parent, which makes Qt treat them as one exclusive pair:
    // checking one unchecks the other.
    m_btnUp = common::MakeNamed<QRadioButton>(QStringLiteral("Up"), "up", direction);
    m_btnDown = common::MakeNamed<QRadioButton>(QStringLiteral("Down"), "down", direction);
    m_btnClose = common::MakeNamed<QPushButton>(QStringLiteral("Close"), "close", this);

    auto* directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(m_btnUp);
    directionLayout->addWidget(m_btnDown);
    auto* switches = new QVBoxLayout;
    switches->addWidget(m_btnSearchAscii);
    switches->addWidget(m_btnMatchCase);
    switches->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_cbFind, 0, 1, 1, 2);
    grid->addWidget(m_btnFind, 0, 3);
    grid->addLayout(switches, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2, Qt::AlignTop);
    grid->addWidget(m_btnClose, 1, 3, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    // Keeps the dialog from being made smaller than its controls need.
    grid->setSizeConstraint(QLayout::SetMinimumSize);

    QWidget* order[] = {m_cbFind, m_btnFind, m_btnSearchAscii, m_btnMatchCase,
                        m_btnUp,  m_btnDown, m_btnClose};
    // Links each control to the one before it, giving the Tab order of the array. A new control
    // must be added there to get its place.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(m_btnFind, &QPushButton::clicked, this, &CHexFindDialog::OnFind);
    connect(m_btnClose, &QPushButton::clicked, this, &CHexFindDialog::reject);
    // The switches follow the boxes' state, not clicks: a screen reader toggles a box without one.
    connect(m_btnSearchAscii, &QCheckBox::toggled, this, [this](bool on) {
        m_options.searchAsText = on;
        // Match Case has no effect on hex pairs, so it is disabled for them. Its tick and
        // m_options.matchCase are kept, and return to use when Search Ascii is switched on again.
        m_btnMatchCase->setEnabled(on);
    });
    connect(m_btnMatchCase, &QCheckBox::toggled, this, [this](bool on) { m_options.matchCase = on; });
    // Changing direction emits toggled twice, once for the button going off and once for the one
    // going on. Only the latter sets the direction, so the order of the two signals does not
    // matter.
    connect(m_btnUp, &QRadioButton::toggled, this, [this](bool on) {
        if (on) m_options.searchUp = true;
    });
    connect(m_btnDown, &QRadioButton::toggled, this, [this](bool on) {
        if (on) m_options.searchUp = false;
    });
}

void CHexFindDialog::LoadSwitches() {
    // All three options are read before any control is touched. Checking a box runs its toggled
    // handler, which then merely writes back the value already loaded.
    m_options.searchAsText = common::LoadSwitch(kSection, kSearchAscii);
    m_options.matchCase = common::LoadSwitch(kSection, kMatchCase);
    m_options.searchUp = common::LoadSwitch(kSection, kSearchUp);
    m_btnMatchCase->setChecked(m_options.matchCase);
    m_btnSearchAscii->setChecked(m_options.searchAsText);
    // Needed even though the Search Ascii handler does the same: a box that starts unchecked and
    // is loaded as off emits no toggled, and Match Case would stay enabled.
    m_btnMatchCase->setEnabled(m_options.searchAsText);
    (m_options.searchUp ? m_btnUp : m_btnDown)->setChecked(true);
}

// Only the height is fixed: the dialog widens and narrows.
void CHexFindDialog::showEvent(QShowEvent* event) {
    CModelessSearchDialog::showEvent(event);
    // The height is taken from the size hint at each showing, after the base class has handled the
    // event.
    setFixedHeight(sizeHint().height());
    m_cbFind->setFocus();
}

// Writes m_options, which the toggled handlers keep equal to the controls. Match Case is saved
// even while it is disabled.
void CHexFindDialog::SaveSwitches() {
    common::SaveSwitch(kSection, kSearchAscii, m_options.searchAsText);
    common::SaveSwitch(kSection, kMatchCase, m_options.matchCase);
    common::SaveSwitch(kSection, kSearchUp, m_options.searchUp);
}

// Counterpart of the SetHexFindDialog call in CHexEditView::OnFind, so that the host does not go
// on offering a dialog that is finished.
void CHexFindDialog::ClearFromHost() {
    m_host.ClearHexFindDialog();
}

// The main frame's table holds no shortcut for Find, so the dialog translates none of its own.
void CHexFindDialog::RunCommand(res::UINT) {}

QComboBox* CHexFindDialog::GetSearchTextBox() const {
    return m_cbFind;
}

void CHexFindDialog::OnFind() {
    const QString text = m_cbFind->currentText();
    if (text.isEmpty()) return;
    // The text enters the history before the search runs, so it is remembered even when nothing
    // matches.
    m_cbFind->AddToHistory(text, QString::fromLatin1(common::kSearchHistory));
    // The options go out as they stand: matchCase may be on during a hex pair search, where the
    // view overrides it with true anyway.
    m_host.FindInActiveHexView(text, m_options);
}
