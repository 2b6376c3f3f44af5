#include "search/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/FindReplaceSwitches.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "search/SearchHost.h"
#include "search/SearchIds.h"
#include "search/ToolbarFindComboBox.h"

namespace {
const QString kPlacementSection = QStringLiteral("FindDialog");

QCheckBox* MakeCheckBox(const QString& text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
}  // namespace

CFindDialog::CFindDialog(CSearchHost& host, QWidget* owner, const QString& seed)
    : CModelessSearchDialog(host, owner, kPlacementSection), m_seed(seed) {
    setWindowTitle(QStringLiteral("Find"));
    setWindowIcon(res::CommandIcon(res::ID_EDIT_FIND));
    BuildControls();
    LoadSwitches();

    m_findBox->LoadHistory();
    m_findBox->setEditText(m_seed);
    if (m_seed.isEmpty() && m_findBox->count() > 0) m_findBox->setCurrentIndex(0);
    // Enter in the box only presses the default button.
    m_findBox->SetIgnoreEnter(true);

    for (res::UINT command : {res::ID_EDIT_REPLACE, res::ID_FIND_NEXT}) {
        AddAccelerator(command);
        m_findBox->AddAccelerator(m_host.GetAcceleratorTable(), command);
    }
    m_findBox->SetOwnerFrame(m_owner);
    RestorePlacement();
}

void CFindDialog::BuildControls() {
    auto* label = new QLabel(QStringLiteral("Find what:"), this);
    m_findBox = new CToolbarFindComboBox(m_host, false, this);
    m_findBox->setObjectName(QStringLiteral("findBox"));
    label->setBuddy(m_findBox);
    m_matchCase = MakeCheckBox(QStringLiteral("Match &case"), "matchCase", this);
    m_wholeWord = MakeCheckBox(QStringLiteral("Match &whole word"), "wholeWord", this);
    m_regularExpression = MakeCheckBox(QStringLiteral("Use regular expressions"), "regularExpression", this);
    m_wrapAround = MakeCheckBox(QStringLiteral("&Wrap around"), "wrapAround", this);
    auto* direction = new QGroupBox(QStringLiteral("Search Direction"), this);
    m_up = new QRadioButton(QStringLiteral("&Up"), direction);
    m_up->setObjectName(QStringLiteral("up"));
    m_down = new QRadioButton(QStringLiteral("&Down"), direction);
    m_down->setObjectName(QStringLiteral("down"));
    m_findNext = MakeButton(QStringLiteral("&Find Next"), "findNext", this);
    m_markAll = MakeButton(QStringLiteral("&Mark All"), "markAll", this);
    m_close = MakeButton(QStringLiteral("Close"), "close", this);
    m_findNext->setDefault(true);

    auto* directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);
    auto* switches = new QVBoxLayout;
    for (QCheckBox* box : {m_matchCase, m_wholeWord, m_regularExpression, m_wrapAround})
        switches->addWidget(box);
    auto* lowerButtons = new QVBoxLayout;
    lowerButtons->addStretch();
    lowerButtons->addWidget(m_markAll);
    lowerButtons->addWidget(m_close);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_findBox, 0, 1, 1, 2);
    grid->addWidget(m_findNext, 0, 3);
    grid->addLayout(switches, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2, Qt::AlignTop);
    grid->addLayout(lowerButtons, 1, 3);
    grid->setColumnStretch(1, 1);

    QWidget* order[] = {m_findBox, m_matchCase, m_wholeWord, m_regularExpression, m_wrapAround,
                        m_up,      m_down,      m_findNext,  m_markAll,           m_close};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(m_findNext, &QPushButton::clicked, this, &CFindDialog::OnFindNext);
    connect(m_markAll, &QPushButton::clicked, this, &CFindDialog::OnMarkAll);
    connect(m_close, &QPushButton::clicked, this, &CFindDialog::reject);
    connect(m_matchCase, &QCheckBox::clicked, this, [this] { m_bMatchCase = !m_bMatchCase; });
    connect(m_wholeWord, &QCheckBox::clicked, this, [this] { m_bWholeWord = !m_bWholeWord; });
    connect(m_regularExpression, &QCheckBox::clicked, this,
            [this] { m_bRegularExpression = !m_bRegularExpression; });
    connect(m_wrapAround, &QCheckBox::clicked, this, [this] { m_bWrapAround = !m_bWrapAround; });
    connect(m_up, &QRadioButton::clicked, this, [this] { m_bSearchUp = true; });
    connect(m_down, &QRadioButton::clicked, this, [this] { m_bSearchUp = false; });
}

void CFindDialog::LoadSwitches() {
    m_bMatchCase = common::LoadSwitch(common::kMatchCase);
    m_bWholeWord = common::LoadSwitch(common::kMatchWord);
    m_bRegularExpression = common::LoadSwitch(common::kRegExp);
    m_bSearchUp = common::LoadSwitch(common::kSearchUp);
    m_bWrapAround = common::LoadSwitch(common::kWrapAround);
    m_matchCase->setChecked(m_bMatchCase);
    m_wholeWord->setChecked(m_bWholeWord);
    m_regularExpression->setChecked(m_bRegularExpression);
    m_wrapAround->setChecked(m_bWrapAround);
    (m_bSearchUp ? m_up : m_down)->setChecked(true);
}

void CFindDialog::SaveSwitches() {
    common::SaveSwitch(common::kMatchCase, m_bMatchCase);
    common::SaveSwitch(common::kMatchWord, m_bWholeWord);
    common::SaveSwitch(common::kRegExp, m_bRegularExpression);
    common::SaveSwitch(common::kSearchUp, m_bSearchUp);
    common::SaveSwitch(common::kWrapAround, m_bWrapAround);
}

void CFindDialog::ClearFromHost() {
    m_host.ClearFindDialog();
}

void CFindDialog::RunCommand(res::UINT command) {
    if (command == res::ID_FIND_NEXT) {
        OnFindNext();
    } else if (command == res::ID_EDIT_REPLACE) {
        m_host.ShowReplaceDialog(m_owner, m_findBox->currentText());
    }
}

void CFindDialog::OnFindNext() {
    const QString text = m_findBox->currentText();
    if (text.isEmpty()) return;
    m_findBox->AddToHistory(text, QString::fromLatin1(common::kSearchHistory));
    m_host.FindInActiveView(text, m_bMatchCase, m_bWholeWord, m_bRegularExpression, m_bSearchUp,
                            m_bWrapAround);
}

void CFindDialog::OnMarkAll() {
    const QString text = m_findBox->currentText();
    if (text.isEmpty()) return;
    m_host.MarkAllInActiveView(text, m_bMatchCase, m_bWholeWord, m_bRegularExpression);
}

QComboBox* CFindDialog::GetSearchTextBox() const {
    return m_findBox;
}
