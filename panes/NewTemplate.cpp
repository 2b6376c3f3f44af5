#include "panes/NewTemplate.h"

#include "panes/ExplorerPanes.h"
#include "panes/SolutionBarTemplateTree.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kDialogWidth = 380;
constexpr int kDialogHeight = 420;
constexpr int kIconSize = 32;
}  // namespace

CNewTemplate::CNewTemplate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NewFromTemplate"));
    setWindowTitle(QStringLiteral("New File From Template"));
    const QIcon icon(QStringLiteral(":/icons/new.svg"));
    setWindowIcon(icon);

    auto* picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(kIconSize, kIconSize));
    auto* prompt = new QLabel(QString::fromLatin1(kPrompt), this);
    prompt->setWordWrap(true);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(prompt, 1);

    m_pTree = new CSolutionBarTemplateTree(this);
    m_pTree->setObjectName(QStringLiteral("TemplateTree"));
    // A pick list: its items stay where they are on disk.
    m_pTree->SetItemDragEnabled(false);
    m_pTree->setAccessibleName(QStringLiteral("Templates"));
    prompt->setBuddy(m_pTree);
    m_pTree->setAccessibleDescription(prompt->text());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOkButton = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pTree, 1);
    layout->addWidget(buttons);
    resize(kDialogWidth, kDialogHeight);

    // Without a usable folder only the root shows, and OK gives an empty text.
    const bool filled = m_pTree->Fill(nullptr, CTemplateFolder::FromSettings(), false);
    m_pOkButton->setEnabled(!filled);
    // The tree takes a current item when it gets the focus; only a selection chooses.
    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this,
            [this] { OnSelChanging(m_pTree->GetSelectedItem()); });
    m_pTree->setFocus();
}

// Changes made here reach the Code Library's own tree.
CNewTemplate::~CNewTemplate() {
    if (m_pTree->IsModified()) GetCodeLibrary().Refill();
}

void CNewTemplate::OnSelChanging(QTreeWidgetItem* item) {
    m_strPath = m_pTree->GetItemPath(item);
    m_pOkButton->setEnabled(!m_strPath.isEmpty());
}

QByteArray CNewTemplate::GetTemplateText() const {
    return CSolutionBarTemplateTree::ReadTemplateFile(m_strPath);
}
