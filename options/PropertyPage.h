#pragma once
// A page of the options sheet. Its controls are set from its values the first time it is shown
// (OnInitDialog); the sheet runs OnApply only on pages that have been shown, for OK and for Apply.
#include <QString>
#include <QWidget>

class CPropertyPage : public QWidget {
    Q_OBJECT
public:
    // The dialog id becomes the page's object name, where tests find it.
    CPropertyPage(const QString& caption, int dialogId);

    const QString& GetCaption() const { return m_strCaption; }
    // Runs OnInitDialog once, when the page is first shown.
    void EnsureInitialised();
    bool IsInitialised() const { return m_bInitialised; }
    bool IsModified() const { return m_bModified; }
    // Commits the page's values; false keeps the sheet open. The sheet clears the modified flag.
    virtual bool OnApply() { return true; }
    void ClearModified();

signals:
    // The page was changed: the sheet enables its Apply button.
    void modified();

protected:
    virtual void OnInitDialog() {}
    // Ignored while OnInitDialog runs: controls that show the page's own values are no change.
    void SetModified();

private:
    QString m_strCaption;
    bool m_bInitialised = false;
    bool m_bShowingValues = false;
    bool m_bModified = false;
};
