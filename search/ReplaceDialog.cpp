#include "search/ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/FindReplaceSwitches.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "search/SearchHost.h"
#include "search/SearchIds.h"
#include "search/ToolbarFindComboBox.h"

namespace {
const QString kPlacementSection = QStringLiteral("ReplaceDialog");

template <typename Widget>
Widget* Make(const QString& text, const char* name, QWidget* parent) {
    auto* widget = new Widget(text, parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
}  // namespace

CReplaceDialog::CReplaceDialog(CSearchHost& host, QWidget* owner, const QString& seed)
    : CModelessSearchDialog(host, owner, kPlacementSection), m_seed(seed) {
    setWindowTitle(QStringLiteral("Replace"));
    setWindowIcon(res::CommandIcon(res::ID_EDIT_REPLACE));
    BuildControls();
    LoadSwitches();

    m_findBox->LoadHistory();
    m_replaceBox->LoadHistory();
    m_findBox->setEditText(m_seed);
    if (m_seed.isEmpty() && m_findBox->count() > 0) m_findBox->setCurrentIndex(0);
    m_replaceBox->setCurrentIndex(m_replaceBox->count() > 0 ? 0 : -1);

    for (res::UINT command : {res::ID_FIND_NEXT, res::ID_EDIT_FIND}) {
        AddAccelerator(command);
        m_findBox->AddAccelerator(m_host.GetAcceleratorTable(), command);
    }
    m_replaceBox->AddAccelerator(m_host.GetAcceleratorTable(), res::ID_EDIT_FIND);
    m_findBox->SetOwnerFrame(m_owner);
    m_replaceBox->SetOwnerFrame(m_owner);
    RestorePlacement();
}

void CReplaceDialog::BuildControls() {
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    m_findBox = new CToolbarFindComboBox(m_host, true, this);
    m_findBox->setObjectName(QStringLiteral("findBox"));
    findLabel->setBuddy(m_findBox);
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    m_replaceBox = new CToolbarFindComboBox(m_host, true, this);
    m_replaceBox->setObjectName(QStringLiteral("replaceBox"));
    m_replaceBox->SetHistorySection(QString::fromLatin1(common::kReplaceHistory));
    replaceLabel->setBuddy(m_replaceBox);
    m_wholeWord = Make<QCheckBox>(QStringLiteral("Match &whole words only"), "wholeWord", this);
    m_matchCase = Make<QCheckBox>(QStringLiteral("&Match case"), "matchCase", this);
    m_regularExpression =
        Make<QCheckBox>(QStringLiteral("Use Regular Expressions"), "regularExpression", this);
    auto* scope = new QGroupBox(QStringLiteral("Scope"), this);
    m_activeDocument = Make<QRadioButton>(QStringLiteral("Active document"), "activeDocument", scope);
    m_selectedText = Make<QRadioButton>(QStringLiteral("Selected text"), "selectedText", scope);
    m_findNext = Make<QPushButton>(QStringLiteral("&Find Next"), "findNext", this);
    m_replace = Make<QPushButton>(QStringLiteral("&Replace"), "replace", this);
    m_replaceAll = Make<QPushButton>(QStringLiteral("Replace &All"), "replaceAll", this);
    m_close = Make<QPushButton>(QStringLiteral("&Close"), "close", this);
    m_findNext->setDefault(true);

    auto* scopeLayout = new QVBoxLayout(scope);
    scopeLayout->addWidget(m_activeDocument);
    scopeLayout->addWidget(m_selectedText);
    auto* switches = new QVBoxLayout;
    for (QCheckBox* box : {m_wholeWord, m_matchCase, m_regularExpression}) switches->addWidget(box);
    switches->addStretch();
    auto* upperButtons = new QVBoxLayout;
    for (QPushButton* button : {m_findNext, m_replace, m_replaceAll}) upperButtons->addWidget(button);
    auto* lowerRight = new QVBoxLayout;
    lowerRight->addStretch();
    lowerRight->addWidget(scope);
    lowerRight->addWidget(m_close);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_findBox, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replaceBox, 1, 1);
    grid->addLayout(upperButtons, 0, 2, 2, 1, Qt::AlignTop);
    grid->addLayout(switches, 2, 0, 1, 2);
    grid->addLayout(lowerRight, 2, 2);
    grid->setColumnStretch(1, 1);

    QWidget* order[] = {m_findBox,           m_replaceBox,     m_wholeWord,    m_matchCase,
                        m_regularExpression, m_activeDocument, m_selectedText, m_findNext,
                        m_replace,           m_replaceAll,     m_close};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(m_findNext, &QPushButton::clicked, this, &CReplaceDialog::OnFindNext);
    connect(m_replace, &QPushButton::clicked, this, &CReplaceDialog::OnReplace);
    connect(m_replaceAll, &QPushButton::clicked, this, &CReplaceDialog::OnReplaceAll);
    connect(m_close, &QPushButton::clicked, this, &CReplaceDialog::reject);
    connect(m_matchCase, &QCheckBox::clicked, this, [this] { m_bMatchCase = !m_bMatchCase; });
    connect(m_wholeWord, &QCheckBox::clicked, this, [this] { m_bWholeWord = !m_bWholeWord; });
    connect(m_regularExpression, &QCheckBox::clicked, this,
            [this] { m_bRegularExpression = !m_bRegularExpression; });
    connect(m_activeDocument, &QRadioButton::clicked, this, [this] { SetSelectionScope(false); });
    connect(m_selectedText, &QRadioButton::clicked, this, [this] { SetSelectionScope(true); });
}

void CReplaceDialog::LoadSwitches() {
    m_bMatchCase = common::LoadSwitch(common::kMatchCase);
    m_bWholeWord = common::LoadSwitch(common::kMatchWord);
    m_bRegularExpression = common::LoadSwitch(common::kRegExp);
    m_matchCase->setChecked(m_bMatchCase);
    m_wholeWord->setChecked(m_bWholeWord);
    m_regularExpression->setChecked(m_bRegularExpression);
    SetSelectionScope(common::LoadSwitch(common::kSelection));
}

void CReplaceDialog::SetSelectionScope(bool selection) {
    m_bSelection = selection;
    (selection ? m_selectedText : m_activeDocument)->setChecked(true);
    m_findNext->setEnabled(!selection);
    m_replace->setEnabled(!selection);
}

void CReplaceDialog::SaveSwitches() {
    common::SaveSwitch(common::kMatchCase, m_bMatchCase);
    common::SaveSwitch(common::kMatchWord, m_bWholeWord);
    common::SaveSwitch(common::kRegExp, m_bRegularExpression);
    common::SaveSwitch(common::kSelection, m_bSelection);
}

void CReplaceDialog::ClearFromHost() {
    m_host.ClearReplaceDialog();
}

void CReplaceDialog::RunCommand(res::UINT command) {
    if (command == res::ID_FIND_NEXT) {
        // F3 does what the button does, and the button is off for the selected-text scope.
        if (m_findNext->isEnabled()) OnFindNext();
    } else if (command == res::ID_EDIT_FIND) {
        m_host.ShowFindDialog(m_owner, m_findBox->currentText());
    }
}

void CReplaceDialog::OnFindNext() {
    const QString text = m_findBox->currentText();
    if (text.isEmpty()) return;
    m_findBox->AddToHistory(text, QString::fromLatin1(common::kSearchHistory));
    m_host.FindInActiveView(text, m_bMatchCase, m_bWholeWord, m_bRegularExpression, false, true);
}

bool CReplaceDialog::PrepareReplace(QString& find, QString& replacement) {
    find = m_findBox->currentText();
    replacement = m_replaceBox->currentText();
    if (find.isEmpty()) {
        platform::MessageBox(res::LoadString(res::IDS_PROVIDE_SEARCH_VALUE).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    m_findBox->AddToHistory(find, QString::fromLatin1(common::kSearchHistory));
    m_replaceBox->AddToHistory(replacement, QString::fromLatin1(common::kReplaceHistory));
    return true;
}

void CReplaceDialog::OnReplace() {
    QString find;
    QString replacement;
    if (!PrepareReplace(find, replacement)) return;
    m_replacePosition =
        m_host.ReplaceInActiveView(find, replacement, m_bMatchCase, m_bWholeWord, m_bRegularExpression,
                                   m_bSelection, false, m_replacePosition);
}

void CReplaceDialog::OnReplaceAll() {
    QString find;
    QString replacement;
    if (!PrepareReplace(find, replacement)) return;
    m_host.ReplaceInActiveView(find, replacement, m_bMatchCase, m_bWholeWord, m_bRegularExpression,
                               m_bSelection, true, -1);
}

QComboBox* CReplaceDialog::GetSearchTextBox() const {
    return m_findBox;
}
