#pragma once
// The modeless "Replace" dialog of text views: a search text and a replacement text, each with its
// own history, three switches and a scope (the active document or the selected lines).
//
// Enter presses the default button "&Find Next" and nothing else: neither box searches on Enter, so
// the replacement text is never searched for and the dialog's switches always apply.
#include <QString>
#include <cstdint>

#include "search/ModelessSearchDialog.h"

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

    CToolbarFindComboBox* GetFindBox() const { return m_findBox; }
    CToolbarFindComboBox* GetReplaceBox() const { return m_replaceBox; }
    intptr_t GetReplacePosition() const { return m_replacePosition; }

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

    bool m_bMatchCase = false;
    bool m_bWholeWord = false;
    bool m_bRegularExpression = false;
    bool m_bSelection = false;
    intptr_t m_replacePosition = -1;
    QString m_seed;

    CToolbarFindComboBox* m_findBox = nullptr;
    CToolbarFindComboBox* m_replaceBox = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_regularExpression = nullptr;
    QRadioButton* m_activeDocument = nullptr;
    QRadioButton* m_selectedText = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_replaceAll = nullptr;
    QPushButton* m_close = nullptr;
};
