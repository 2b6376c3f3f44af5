#pragma once
// User tools (the Tools menu's commands 53000 to 53250 in their three output modes), Tools > Stop
// User Tool, and the commands that open the customise sheet on one of its pages. The area also
// holds the frame's customisation, since the tools are part of it.
#include "app/commands/CommandArea.h"
#include "framework/StandardIds.h"

#include <QList>
#include <QObject>
#include <QPointer>

class CFrameCustomizer;
class CMainFrame;
class CMFCScintilla;
class QMenu;
struct ToolCommand;

class CToolCommands : public QObject, public CCommandArea {
public:
    explicit CToolCommands(CMainFrame& frame);

    void Register() override;
    // Tools, keys, toolbars and presentation as the user customised them; once the bars exist.
    void LoadCustomization();
    // Null until the customisation is loaded.
    CFrameCustomizer* GetCustomizer() const { return m_customizer; }
    // A menu set the frame has just built gets the tools and the keys.
    void OnMenusBuilt(const QList<QMenu*>& menus);

    bool OnUserTool(framework::UINT id);
    void OnStopUserTool();
    // A captured tool has ended; the flag stays set while another captured run goes on.
    void OnUserToolFinished();
    bool IsToolRunning() const { return m_bToolRunning; }
    // The customise sheet on one of its pages; "Settings" \ "Active Page" remembers which.
    void OnCustomize(int page);

private:
    bool IsAnyToolRunning() const;
    bool RunToolIntoNewDocument(const ToolCommand& command);

    CMainFrame& m_frame;
    CFrameCustomizer* m_customizer = nullptr;
    bool m_bToolRunning = false;
    // The editors that tool output went into, while their runs may still go on.
    QList<QPointer<CMFCScintilla>> m_toolEditors;
};
