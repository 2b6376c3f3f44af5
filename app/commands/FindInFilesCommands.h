#pragma once
// Search > Find in Files: the modal dialog, its results in the output bar, and a double-clicked hit
// opened at its line and column.
#include "app/commands/CommandArea.h"

#include <QString>
#include <cstdint>

class CMainFrame;
class COutputBar;

class CFindInFilesCommands : public CCommandArea {
public:
    explicit CFindInFilesCommands(CMainFrame& frame) : m_frame(frame) {}

    void Register() override;
    // The hits listed in the output pane open through this area.
    void ConnectResults(COutputBar& pane);

private:
    void OnFindInFiles();
    void OpenFindResult(const QString& path, std::uint32_t line, std::uint32_t column);

    CMainFrame& m_frame;
};
