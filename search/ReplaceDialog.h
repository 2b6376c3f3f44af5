#pragma once
// The modeless "Replace" dialog of text views: a search text and a replacement text, each with its
// own history, three switches and a scope (the active document or the selected lines).
//
// Enter presses the default button "&Find Next" and nothing else: neither box searches on Enter, so
// the replacement text is never searched for and the dialog's switches always apply.
#include <QString>
#include <cstdint>

#include "search/ModelessSearchDialog.h"
#include "search/SearchOptions.h"

class QCheckBox;
class QRadioButton;
class QPushButton;
class CToolbarFindComboBox;

class CReplaceDialog : public CModelessSearchDialog {
    Q_OBJECT

public:
    CReplaceDialog(CSearchHost& host, QWidget* owner, const QString& seed);

    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

    CToolbarFindComboBox* GetFindBox() const { return m_wndFindBox; }
    CToolbarFindComboBox* GetReplaceBox() const { return m_wndReplaceBox; }
    intptr_t GetReplacePosition() const { return m_nReplacePosition; }

protected:
    void SaveSwitches() override;
    void ClearFromHost() override;
    void RunCommand(res::UINT command) override;
    QComboBox* GetSearchTextBox() const override;

private:
    void BuildControls();
    void LoadSwitches();
    void SetSelectionScope(bool selection);
    // Checks the search text and records both texts; false when there is nothing to search for.
    bool PrepareReplace(QString& find, QString& replacement);

    SearchOptions m_options;
    intptr_t m_nReplacePosition = -1;
    QString m_strSeed;

    CToolbarFindComboBox* m_wndFindBox = nullptr;
    CToolbarFindComboBox* m_wndReplaceBox = nullptr;
    QCheckBox* m_wndWholeWord = nullptr;
    QCheckBox* m_wndMatchCase = nullptr;
    QCheckBox* m_wndRegularExpression = nullptr;
    QRadioButton* m_wndActiveDocument = nullptr;
    QRadioButton* m_wndSelectedText = nullptr;
    QPushButton* m_wndFindNext = nullptr;
    QPushButton* m_wndReplace = nullptr;
    QPushButton* m_wndReplaceAll = nullptr;
    QPushButton* m_wndClose = nullptr;
};
