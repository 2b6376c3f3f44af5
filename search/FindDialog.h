#pragma once
// The modeless "Find" dialog of text views: a search text with its history and five switches. Every
// request goes to the main frame, which searches the active text view.
#include <QString>

#include "search/ModelessSearchDialog.h"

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

    CToolbarFindComboBox* GetFindBox() const { return m_findBox; }

protected:
    void SaveSwitches() override;
    void ClearFromHost() override;
    void RunCommand(res::UINT command) override;
    QComboBox* GetSearchTextBox() const override;

private:
    void BuildControls();
    void LoadSwitches();

    bool m_bMatchCase = false;
    bool m_bWholeWord = false;
    bool m_bRegularExpression = false;
    bool m_bSearchUp = false;
    bool m_bWrapAround = false;
    QString m_seed;

    CToolbarFindComboBox* m_findBox = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_regularExpression = nullptr;
    QCheckBox* m_wrapAround = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_markAll = nullptr;
    QPushButton* m_close = nullptr;
};
