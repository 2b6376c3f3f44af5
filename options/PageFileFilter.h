#pragma once
// The "File Dialog Filters" page: the filters every file dialog offers (the machine section
// "FileFilter": value name the patterns, data the label). Add and Delete write the section at once,
// so their changes stand whether the sheet ends with OK or Cancel; Test shows a file dialog with
// the filters as they are now.
#include "options/PropertyPage.h"

class COptionsHost;
class QLineEdit;
class QTableWidget;

class CPageFileFilter : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 3000;
    enum Column { ColumnLabel, ColumnExtension };

    explicit CPageFileFilter(COptionsHost& host);

protected:
    void OnInitDialog() override;

private:
    void FillList();
    void InsertRow(const QString& label, const QString& extensions);
    void OnAdd();
    void OnDelete();
    void OnTest();

    COptionsHost& m_host;
    QTableWidget* m_wndList = nullptr;
    QLineEdit* m_wndLabel = nullptr;
    QLineEdit* m_wndExtensions = nullptr;
};
