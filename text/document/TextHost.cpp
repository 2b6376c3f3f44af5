/*
 * Keeps the installed host in one unowned global pointer; replacing it deletes nothing.
 */
#include "text/document/TextHost.h"

#include <QDialog>

namespace {
CTextHost* g_host = nullptr;
}  // namespace

CTextHost* TextHost() {
    return g_host;
}

void SetTextHost(CTextHost* host) {
    g_host = host;
}

int CTextHost::RunTextDialog(QDialog& dialog) {
    return dialog.exec();
}
