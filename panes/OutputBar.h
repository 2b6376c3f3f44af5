#pragma once
// The inside of the "Output" docking bar: a tab control with "Tool Results" (the console output of
// user tools) and "Find Results" (the report of Find in Files). The main frame's dock holds it.
#include <QWidget>

#include "common/ToolCommand.h"

class CFindInFilesResults;
class CProcessOutputView;
class QTabWidget;

class COutputBar : public QWidget {
    Q_OBJECT

public:
    // The tab control keeps this far inside the bar.
    static constexpr int kTabInset = 1;

    // A tool still running when the bar goes is stopped with its view, without a report.
    explicit COutputBar(QWidget* parent = nullptr);

    // Selects "Tool Results", stops a tool still running, empties the view and starts the tool;
    // false when it could not be started (the view then shows why).
    bool RunTool(const ToolCommand& command);
    void StopTool();
    // Selects "Find Results", empties it and returns it.
    CFindInFilesResults* ShowFindResults();

    QTabWidget* GetTabControl() const { return m_wndTabCtrl; }
    CProcessOutputView* GetToolOutput() const { return m_wndToolOutput; }
    CFindInFilesResults* GetFindResults() const { return m_wndFindResults; }
    int GetToolTabIndex() const { return m_nToolTab; }
    int GetFindTabIndex() const { return m_nFindTab; }

signals:
    // A tool's run has ended (finished, failed to start or stopped).
    void toolFinished();

private:
    QTabWidget* m_wndTabCtrl = nullptr;
    int m_nToolTab = 0;
    int m_nFindTab = 0;
    CProcessOutputView* m_wndToolOutput = nullptr;
    CFindInFilesResults* m_wndFindResults = nullptr;
};
