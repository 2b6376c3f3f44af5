/*
 * Shows the backups as rows and records which two the user wants compared. The constructor builds
 * the widgets and has OnInitDialog fill the list, each row carrying a backup index or CURRENT as
 * its item data. accept turns the selected rows into the two stored choices. Since rows hold
 * indexes and not paths, the backup list must stay unchanged until the choice has been used.
 */
#include "text/document/BackupHistoryDlg.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/MessageBox.h"
#include "text/document/DocumentBackups.h"

namespace {

// Fixed English names, independent of the user's locale.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

}  // namespace

CBackupHistoryDlg::CBackupHistoryDlg(const CDocumentBackups& backups, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Document Backups"));
    auto* group = new QGroupBox(QStringLiteral("Backup History"), this);
    m_pList = new QListWidget(group);
    m_pList->setAccessibleName(group->title());
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // accept relies on row order to tell upper from lower; sorting by text would put "05 March"
    // before "31 January".
    m_pList->setSortingEnabled(false);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_pList);

    m_pCompare = new QPushButton(QStringLiteral("Compare"), this);
    m_pCompare->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(m_pCompare, &QPushButton::clicked, this, &CBackupHistoryDlg::accept);
    connect(close, &QPushButton::clicked, this, &CBackupHistoryDlg::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pCompare);
    buttons->addWidget(close);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    resize(440, 260);
    OnInitDialog(backups);
}

void CBackupHistoryDlg::OnInitDialog(const CDocumentBackups& backups) {
    auto add = [this](const QString& text, int data) {
        auto* item = new QListWidgetItem(text, m_pList);
        item->setData(Qt::UserRole, data);
    };
    add(QStringLiteral("Current"), CURRENT);
    // Entries are stored oldest first, so the loop runs backwards: with three backups, rows 1, 2
    // and 3 carry 2, 1 and 0.
    for (int i = backups.GetCount() - 1; i >= 0; --i) add(FormatBackupTime(backups.GetEntry(i).time), i);
    m_pList->clearSelection();
    m_pList->setFocus();
}

QString CBackupHistoryDlg::FormatBackupTime(std::int64_t time) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(time).toLocalTime();
    const QDate date = local.date();
    const QTime clock = local.time();
    const int month = date.month();
    // An invalid date has month 0, which would index the table at -1; it gets an empty name
    // instead.
    const char* name = month >= 1 && month <= 12 ? kMonths[month - 1] : "";
    return QString::asprintf("%02d %s %d  %02d:%02d", date.day(), name, date.year(), clock.hour(),
                             clock.minute());
}

void CBackupHistoryDlg::accept() {
    QList<int> rows;
    for (const QListWidgetItem* item : m_pList->selectedItems()) rows << m_pList->row(item);
    if (rows.size() != 2) {
        platform::MessageBox("Please ensure that just two items are selected before requesting a compare.",
                             nullptr, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // The selection comes in no promised order. With three backups, picking row 3 and then row 0
    // still gives CURRENT first and index 0 second.
    std::sort(rows.begin(), rows.end());
    m_nFirst = m_pList->item(rows[0])->data(Qt::UserRole).toInt();
    m_nSecond = m_pList->item(rows[1])->data(Qt::UserRole).toInt();
    QDialog::accept();
}
