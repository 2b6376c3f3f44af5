#pragma once
// "Edit Toolbars": the buttons of one toolbar, added from the commands by category, removed and
// put in order. "Reset" gives "Standard Buttons" its shipped buttons back.
#include <QWidget>
#include <vector>

#include "customize/CustomizeHost.h"
#include "resources/CommandIds.h"

class QComboBox;
class QListWidget;
class QPushButton;

class CEditToolbarsPage : public QWidget {
    Q_OBJECT
public:
    explicit CEditToolbarsPage(CCustomizeHost& host, QWidget* parent = nullptr);

    // Lists the toolbars again (the Create Toolbars page changed them).
    void RefreshToolbars();
    // Chooses the toolbar being edited.
    void SelectToolbar(int index);
    // Chooses a command in the commands list; false when its category does not hold it.
    bool SelectCommand(res::UINT command);

    QComboBox* GetToolbarCombo() const { return m_toolbar; }
    QComboBox* GetCategoryCombo() const { return m_category; }
    QListWidget* GetCommandList() const { return m_commands; }
    QListWidget* GetButtonList() const { return m_buttons; }
    QPushButton* GetAddButton() const { return m_add; }
    QPushButton* GetRemoveButton() const { return m_remove; }
    QPushButton* GetSeparatorButton() const { return m_separator; }
    QPushButton* GetUpButton() const { return m_up; }
    QPushButton* GetDownButton() const { return m_down; }
    QPushButton* GetResetButton() const { return m_reset; }

private:
    void FillCategories();
    void FillCommands();
    void FillButtons(int select);
    void Insert(res::UINT command);
    void OnRemove();
    void OnMove(int step);
    void OnReset();
    void Store(std::vector<res::UINT> buttons, int select);
    void UpdateButtons();
    int ToolbarIndex() const;

    CCustomizeHost& m_host;
    QComboBox* m_toolbar;
    QComboBox* m_category;
    QListWidget* m_commands;
    QListWidget* m_buttons;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_separator;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_reset;
};
