#pragma once
// The "Tool Results" view: a multi-line edit that shows a user tool's console output. Every piece
// lands at the end, whatever the user selected meanwhile, and takes no undo record; past the
// tool-output bound the oldest output goes. The editing component holds it, since it takes tens
// of megabytes of output without slowing down.
#include <Qsci/qsciscintillabase.h>

#include <QByteArray>
#include <QString>

#include "common/ProcessRedirector.h"
#include "framework/FocusCmdTarget.h"

// While it has the keyboard it takes the edit commands whose target is text (Copy, Select All, Cut,
// Paste and the line commands), and disables Undo and Redo, which have no history here.
class CProcessOutputView : public QsciScintillaBase, public CProcessRedirector, public CFocusCmdTarget {
    Q_OBJECT

public:
    explicit CProcessOutputView(QWidget* parent = nullptr);

    // Empties the view, output still waiting to be shown included.
    void Clear();
    // What the view shows, as it came (line ends included).
    QString GetText() const;
    // Its length in bytes.
    qint64 GetLength() const;

signals:
    // A run has ended: the tool finished, failed to start or was stopped.
    void processFinished();

protected:
    void OnStdOutText(const QString& text) override;
    void OnStdErrText(const QString& text) override;
    void OnProcessFinished() override;

private:
    void AddEditCommands();
    bool HasSelection() const;
    // Appends what came since the last append, at the end of the text.
    void ShowPendingText();

    // Pieces are appended once per pass of the event loop rather than one by one.
    QByteArray m_pendingText;
    bool m_bShowPosted = false;
    // The bytes the component has room for since it was emptied.
    qint64 m_nRoom = 0;
};
