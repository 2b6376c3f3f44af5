#pragma once
// What hex documents and views ask of the application and its main frame: the status bar, the
// refresh flags, the toolbar find box, the one Hex Find dialog, modal dialogs and the workspace.
// The application installs one host at start-up; tests install their own.
#include <QString>
#include <cstdint>

class CHexFindDialog;
class CSearchHost;
class QDialog;
class QWidget;

class CHexHost {
public:
    // The status-bar panes the view writes.
    static constexpr int PANE_POSITION = 1;
    static constexpr int PANE_INSERT = 2;
    static constexpr int RF_DOCUMENT_TABS = 1;
    // The kinds of file the workspace records.
    static constexpr std::int32_t FILE_TYPE_TEXT = 0;
    static constexpr std::int32_t FILE_TYPE_BINARY = 1;

    virtual ~CHexHost() = default;

    virtual void SetStatusPaneText(int pane, const QString& text) = 0;
    virtual void SetRefreshFlag(int index, std::int32_t value) = 0;
    virtual QString GetFindComboText() const = 0;

    // The main frame as the hub of searching (null without one), and its Hex Find dialog.
    virtual CSearchHost* GetSearchHost() = 0;
    virtual QWidget* GetMainWindow() const = 0;
    virtual CHexFindDialog* GetHexFindDialog() const = 0;
    virtual void SetHexFindDialog(CHexFindDialog* dialog) = 0;

    // Runs a modal dialog (QDialog::Accepted or Rejected); the application's runner lets tests
    // answer it.
    virtual int RunHexDialog(QDialog& dialog);
    // A file that was loaded or saved joins the open workspace.
    virtual void AddFileToWorkspace(const QString& path, std::int32_t type) = 0;
};

// The installed host; null before the application installs one.
CHexHost* HexHost();
void SetHexHost(CHexHost* host);
