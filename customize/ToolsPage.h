#pragma once
// "Tools": the user tools in menu order, each with its menu text, command, arguments, initial
// directory and output mode. A new tool starts with "$FileName", "$AppDir" and "Program".
#include <QWidget>

#include "customize/CustomizeHost.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class CToolsPage : public QWidget {
    Q_OBJECT
public:
    explicit CToolsPage(CCustomizeHost& host, QWidget* parent = nullptr);

    QListWidget* GetList() const { return m_list; }
    QLineEdit* GetTitleEdit() const { return m_title; }
    QLineEdit* GetCommandEdit() const { return m_command; }
    QToolButton* GetBrowseButton() const { return m_browse; }
    QLineEdit* GetArgumentsEdit() const { return m_arguments; }
    QLineEdit* GetFolderEdit() const { return m_folder; }
    QComboBox* GetOutputCombo() const { return m_output; }
    QPushButton* GetNewButton() const { return m_new; }
    QPushButton* GetDeleteButton() const { return m_delete; }
    QPushButton* GetUpButton() const { return m_up; }
    QPushButton* GetDownButton() const { return m_down; }
    QPushButton* GetResetButton() const { return m_reset; }

signals:
    // Tools were added, removed, renamed or moved.
    void toolsChanged();

private:
    QWidget* CreateFields();
    void FillList(int select);
    void ShowTool();
    void StoreTool();
    void OnNew();
    void OnDelete();
    void OnMove(int step);
    void OnReset();
    void OnBrowse();
    void Changed();

    CCustomizeHost& m_host;
    QListWidget* m_list;
    QPushButton* m_new;
    QPushButton* m_delete;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_reset;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_command = nullptr;
    QToolButton* m_browse = nullptr;
    QLineEdit* m_arguments = nullptr;
    QLineEdit* m_folder = nullptr;
    QComboBox* m_output = nullptr;
    QWidget* m_fields = nullptr;
    bool m_bShowing = false;
};
