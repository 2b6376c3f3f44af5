#pragma once
// "Keyboard Shortcuts": the keys of every command of the command table and of the user tools. A
// key that another command has is shown with that command's name and moved only when the user
// confirms it. "Reset" brings the shipped keys back.
#include <QKeySequence>
#include <QWidget>

#include "customize/CustomizeHost.h"
#include "resources/CommandIds.h"

class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QPushButton;

class CKeyboardPage : public QWidget {
    Q_OBJECT
public:
    explicit CKeyboardPage(CCustomizeHost& host, QWidget* parent = nullptr);

    // Chooses the command in its category; false when no category holds it.
    bool SelectCommand(res::UINT command);
    res::UINT GetSelectedCommand() const;
    // Lists the user tools again (the Tools page changed them).
    void RefreshCommands();

    QComboBox* GetCategoryCombo() const { return m_category; }
    QListWidget* GetCommandList() const { return m_commands; }
    QListWidget* GetKeyList() const { return m_keys; }
    QKeySequenceEdit* GetKeyEdit() const { return m_newKey; }
    QLabel* GetAssignedToLabel() const { return m_assignedTo; }
    QPushButton* GetAssignButton() const { return m_assign; }
    QPushButton* GetRemoveButton() const { return m_remove; }
    QPushButton* GetResetButton() const { return m_reset; }

protected:
    // The key being pressed shows its command at once, not only when the edit stops recording.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillCategories();
    void FillCommands();
    void FillKeys();
    void OnNewKeyChanged();
    void FinishNewKey();
    void OnAssign();
    void OnRemove();
    void OnReset();
    QString NameOf(res::UINT command) const;

    CCustomizeHost& m_host;
    QComboBox* m_category;
    QListWidget* m_commands;
    QLabel* m_description;
    QListWidget* m_keys;
    QKeySequenceEdit* m_newKey;
    QLabel* m_assignedTo;
    QPushButton* m_assign;
    QPushButton* m_remove;
    QPushButton* m_reset;
    bool m_bAsking = false;
};
