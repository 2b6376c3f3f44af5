#pragma once
// The modeless "Find" dialog of text views: a search text with its history and five switches. Every
// request goes to the main frame, which searches the active text view.
#include <QString>

#include "search/ModelessSearchDialog.h"
#include "search/SearchOptions.h"

class QCheckBox;
class QRadioButton;
class QPushButton;
class CToolbarFindComboBox;

class CFindDialog : public CModelessSearchDialog {
    Q_OBJECT

public:
    CFindDialog(CSearchHost& host, QWidget* owner, const QString& seed);

    void OnFindNext();
    void OnMarkAll();

    CToolbarFindComboBox* GetFindBox() const { return m_wndFindBox; }

protected:
    void SaveSwitches() override;
    void ClearFromHost() override;
    void RunCommand(res::UINT command) override;
    QComboBox* GetSearchTextBox() const override;

private:
    void BuildControls();
    void LoadSwitches();

    SearchOptions m_options{.wrapAround = false};
    QString m_strSeed;

    CToolbarFindComboBox* m_wndFindBox = nullptr;
    QCheckBox* m_wndMatchCase = nullptr;
    QCheckBox* m_wndWholeWord = nullptr;
    QCheckBox* m_wndRegularExpression = nullptr;
    QCheckBox* m_wndWrapAround = nullptr;
    QRadioButton* m_wndUp = nullptr;
    QRadioButton* m_wndDown = nullptr;
    QPushButton* m_wndFindNext = nullptr;
    QPushButton* m_wndMarkAll = nullptr;
    QPushButton* m_wndClose = nullptr;
};
