#pragma once
// A search-text box with a history, type-ahead completion, shortcuts of its own and a search on
// Enter: the toolbar's find box and the text boxes of the Find and Replace dialogs.
//
// The history is shared with the other boxes of the same section, so the box reads the section
// again before every save: no box drops what another one added since.
#include <QComboBox>
#include <QPointer>
#include <QString>

#include "search/AcceleratorTable.h"

class CFindEditCtrl;
class CSearchHost;

class CToolbarFindComboBox : public QComboBox {
    Q_OBJECT

public:
    CToolbarFindComboBox(CSearchHost& host, bool ignoreEnter, QWidget* parent = nullptr);
    ~CToolbarFindComboBox() override;

    void SetIgnoreEnter(bool ignore) { m_ignoreEnter = ignore; }
    bool GetIgnoreEnter() const { return m_ignoreEnter; }
    // The window handed on when the box opens the Find or Replace dialog.
    void SetOwnerFrame(QWidget* owner) { m_owner = owner; }
    QWidget* GetOwnerFrame() const { return m_owner; }
    // "SearchHistory" unless set; the Replace dialog's replacement box keeps "ReplaceHistory".
    void SetHistorySection(const QString& section) { m_section = section; }
    QString GetHistorySection() const { return m_section; }

    void AddAccelerator(const CAcceleratorTable& source, res::UINT command) {
        m_accelerators.AddFrom(source, command);
    }
    void ClearAccelerators() { m_accelerators = CAcceleratorTable(); }
    // Adds a text at the top unless an entry equals it exactly, and saves the list.
    void AddToHistory(const QString& text, const QString& section);
    void LoadSearchHistory();
    // Replaces the list with the box's own section.
    void LoadHistory();
    // Writes the list and the selected position, over what the section holds.
    void SaveHistory();

    void OnFindNext();
    void OnEnterPressed();

    CFindEditCtrl* GetEdit() const { return m_edit; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RunCommand(res::UINT command);
    // Reloads the section's list while keeping the text the user is editing.
    void ReloadKeepingText(const QString& section);

    CSearchHost& m_host;
    CFindEditCtrl* m_edit;
    bool m_ignoreEnter;
    CAcceleratorTable m_accelerators;
    QPointer<QWidget> m_owner;
    QString m_section;
};
