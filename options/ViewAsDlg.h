#pragma once
// The View As dialog: lists the menu names of the lexer definitions in list order and returns the
// index of the chosen one.
#include <QDialog>

class CLexerDefinitionList;
class QListWidget;
class QPushButton;

class CViewAsManagerDialog : public QDialog {
    Q_OBJECT
public:
    // The list box keeps the dialog's control id as its object name.
    static constexpr const char* kListName = "1009";

    CViewAsManagerDialog(const CLexerDefinitionList& definitions, QWidget* parent);

    // Presets the selection; called before the dialog is shown.
    void SetSelection(int index);
    // Meaningful after the dialog ended with OK.
    int GetSelection() const { return m_nSelection; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnSelChange();
    void OnDblClk();

    QListWidget* m_wndList = nullptr;
    QPushButton* m_wndOK = nullptr;
    int m_nSelection = 0;
};
