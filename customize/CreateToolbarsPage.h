#pragma once
// "Create Toolbars": the toolbars with their visibility, and the toolbars of the user's own made,
// renamed and deleted by name. "Reset" leaves only the shipped toolbar.
#include <QWidget>

#include "customize/CustomizeHost.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CCreateToolbarsPage : public QWidget {
    Q_OBJECT
public:
    explicit CCreateToolbarsPage(CCustomizeHost& host, QWidget* parent = nullptr);

    // Shows the layout as it is now.
    void Refresh();

    QListWidget* GetList() const { return m_list; }
    QLineEdit* GetNameEdit() const { return m_name; }
    QPushButton* GetNewButton() const { return m_new; }
    QPushButton* GetRenameButton() const { return m_rename; }
    QPushButton* GetDeleteButton() const { return m_delete; }
    QPushButton* GetResetButton() const { return m_reset; }

signals:
    // The set of toolbars changed (the Edit Toolbars page lists them too).
    void toolbarsChanged();

private:
    void OnNew();
    void OnRename();
    void OnDelete();
    void OnReset();
    void OnSelectionChanged();
    void Changed(int select);

    CCustomizeHost& m_host;
    QListWidget* m_list;
    QLineEdit* m_name;
    QPushButton* m_new;
    QPushButton* m_rename;
    QPushButton* m_delete;
    QPushButton* m_reset;
    bool m_bRefreshing = false;
};
