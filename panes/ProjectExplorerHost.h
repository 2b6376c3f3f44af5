#pragma once
// What the Project Explorer asks of the program around it: opening and bringing forward
// documents, the workspace file dialog and the File Properties dialog.
#include <QString>

class QWidget;

class CProjectExplorerHost {
public:
    virtual ~CProjectExplorerHost() = default;

    // Brings forward a frame that shows the path; false when none does.
    virtual bool ActivateOpenDocument(const QString& path) = 0;
    // Gives the keyboard to the document brought forward, as a file just opened has it.
    virtual void FocusActiveDocument() {}
    // Opens the path in automatic mode and encoding, read-only as the file is.
    virtual void OpenFileAuto(const QString& path) = 0;
    // Asks where to save the workspace; empty when the user cancels.
    virtual QString PromptWorkspacePath() = 0;
    // The File Properties dialog of a path; unavailable while the program has none.
    virtual bool CanShowFileProperties() const { return false; }
    virtual void ShowFileProperties(QWidget* /*owner*/, const QString& /*path*/) {}
};
