#pragma once
// The modeless "Hex Find" dialog: a search text with its history, searched as characters ("Search
// Ascii") or as hex byte pairs, up or down. Every search goes through the main frame to the active
// hex view. The switches are kept in "HexFindDialog" and written only when the user closes the
// dialog.
#include "search/ModelessSearchDialog.h"
#include "search/SearchOptions.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class CToolbarFindComboBox;

class CHexFindDialog : public CModelessSearchDialog {
    Q_OBJECT
public:
    CHexFindDialog(CSearchHost& host, QWidget* owner);

    void OnFind();

    CToolbarFindComboBox* GetFindBox() const { return m_cbFind; }
    QCheckBox* GetMatchCaseBox() const { return m_btnMatchCase; }
    QCheckBox* GetSearchAsciiBox() const { return m_btnSearchAscii; }
    QRadioButton* GetUpButton() const { return m_btnUp; }
    QRadioButton* GetDownButton() const { return m_btnDown; }
    QPushButton* GetFindButton() const { return m_btnFind; }
    QPushButton* GetCloseButton() const { return m_btnClose; }

protected:
    void SaveSwitches() override;
    void ClearFromHost() override;
    void RunCommand(res::UINT command) override;
    QComboBox* GetSearchTextBox() const override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void LoadSwitches();

    HexSearchOptions m_options;
    QCheckBox* m_btnMatchCase = nullptr;
    CToolbarFindComboBox* m_cbFind = nullptr;
    QCheckBox* m_btnSearchAscii = nullptr;
    QRadioButton* m_btnUp = nullptr;
    QRadioButton* m_btnDown = nullptr;
    QPushButton* m_btnFind = nullptr;
    QPushButton* m_btnClose = nullptr;
};
