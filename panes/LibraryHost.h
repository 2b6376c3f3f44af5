#pragma once
// What the Code Library and the List Explorer ask of the program around them: the text view that
// has the focus, and the main window that owns their dialogs. The application installs one for its
// whole life; without one nothing is inserted and dialogs run on their own.
#include <QByteArray>

class QDialog;
class QWidget;

class CLibraryHost {
public:
    virtual ~CLibraryHost() = default;

    // Inserts into that view with "<%REPLACE%>" replaced by its selection, and gives that view the
    // keyboard so typing goes on there; false when there is none.
    virtual bool InsertSnippet(const QByteArray& text) = 0;
    // The owner of the panes' dialogs.
    virtual QWidget* GetMainWindow() const = 0;
    // QDialog::Accepted or QDialog::Rejected; the application's runner lets tests answer.
    virtual int RunModalDialog(QDialog& dialog) = 0;
};

CLibraryHost* LibraryHost();
void SetLibraryHost(CLibraryHost* host);

// Through the installed host, or exec() without one.
int RunLibraryDialog(QDialog& dialog);
