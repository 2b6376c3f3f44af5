#pragma once
// "Document Backups": lists a document's current file and its backups, newest first, and lets the
// user pick exactly two of them to compare.
#include <QDialog>
#include <QString>
#include <cstdint>

class CDocumentBackups;
class QListWidget;
class QPushButton;

class CBackupHistoryDlg : public QDialog {
    Q_OBJECT
public:
    // A choice of the row "Current": the document's own file.
    static constexpr int CURRENT = -1;

    explicit CBackupHistoryDlg(const CDocumentBackups& backups, QWidget* parent = nullptr);

    // The item data of the upper and the lower chosen row: CURRENT or the index of a backup in the
    // manager's list (0 = oldest). Both stay CURRENT until Compare succeeds.
    int GetFirstSelection() const { return m_nFirst; }
    int GetSecondSelection() const { return m_nSecond; }

    // "05 March 2024  14:07" in local time for seconds since 1970-01-01 UTC.
    static QString FormatBackupTime(std::int64_t time);

    QListWidget* GetList() const { return m_pList; }
    QPushButton* GetCompareButton() const { return m_pCompare; }

    // Compare: takes the two chosen rows, or says that exactly two must be chosen and stays open.
    void accept() override;

private:
    void OnInitDialog(const CDocumentBackups& backups);

    int m_nFirst = CURRENT;
    int m_nSecond = CURRENT;
    QListWidget* m_pList = nullptr;
    QPushButton* m_pCompare = nullptr;
};
