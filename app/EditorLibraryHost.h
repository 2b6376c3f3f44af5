#pragma once
// The Code Library's and the List Explorer's view of the program: the text view that has the
// focus, the main window and the modal-dialog seam.
#include "panes/LibraryHost.h"

class CEditorLibraryHost : public CLibraryHost {
public:
    bool InsertSnippet(const QByteArray& text) override;
    QWidget* GetMainWindow() const override;
    int RunModalDialog(QDialog& dialog) override;
};

// The program's one library host, installed by the application for its whole life.
CEditorLibraryHost& EditorLibraryHost();
