/*
 * Keeps one host pointer, null until set and never deleted here, that decides how dialogs run.
 */
#include "panes/LibraryHost.h"

#include <QDialog>

namespace {
// Returns a reference so SetLibraryHost can assign through it.
CLibraryHost*& InstalledHost() {
    static CLibraryHost* host = nullptr;
    return host;
}
}  // namespace

CLibraryHost* LibraryHost() {
    return InstalledHost();
}

void SetLibraryHost(CLibraryHost* host) {
    InstalledHost() = host;
}

int RunLibraryDialog(QDialog& dialog) {
    return LibraryHost() ? LibraryHost()->RunModalDialog(dialog) : dialog.exec();
}
