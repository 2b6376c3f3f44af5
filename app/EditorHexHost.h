#pragma once
// The hex documents' view of the program: the main frame's status bar, find box and Hex Find
// dialog, the application's refresh flags and modal-dialog runner. Installed by the application
// for its whole life.
#include "hex/HexHost.h"

class CEditorHexHost : public CHexHost {
public:
    void SetStatusPaneText(int pane, const QString& text) override;
    void SetRefreshFlag(int index, std::int32_t value) override;
    QString GetFindComboText() const override;
    CSearchHost* GetSearchHost() override;
    QWidget* GetMainWindow() const override;
    CHexFindDialog* GetHexFindDialog() const override;
    void SetHexFindDialog(CHexFindDialog* dialog) override;
    int RunHexDialog(QDialog& dialog) override;
    void AddFileToWorkspace(const QString& path, std::int32_t type) override;
};
