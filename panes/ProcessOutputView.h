#pragma once
// The "Tool Results" view: a multi-line edit that shows a user tool's console output. Every piece
// lands at the end, whatever the user selected meanwhile, and takes no undo record.
#include <QPlainTextEdit>

#include "common/ProcessRedirector.h"

class CProcessOutputView : public QPlainTextEdit, public CProcessRedirector {
    Q_OBJECT

public:
    static constexpr const char* kErrorMessagePrefix = "\r\nError message: ";

    explicit CProcessOutputView(QWidget* parent = nullptr);

    // Empties the view, output still waiting to be shown included.
    void Clear();

signals:
    // A run has ended: the tool finished, failed to start or was stopped.
    void processFinished();

protected:
    void OnStdOutText(const QString& text) override;
    void OnStdErrText(const QString& text) override;
    void OnProcessFinished() override;

private:
    // CR LF is one line end even when a piece ends between the two.
    QString NormaliseLineEnds(const QString& text);
    // Appends what came since the last append, at the end of the text.
    void ShowPendingText();

    bool m_bPendingCarriageReturn = false;
    // Pieces are appended once per pass of the event loop: an append for every piece of a tool
    // that writes much would lay the text out again each time.
    QString m_strPendingText;
    bool m_bShowPosted = false;
};
