/*
 * Holds the host in one unowned global pointer; replacing it deletes nothing.
 */
#include "hex/HexHost.h"

#include <QDialog>

namespace {
CHexHost* g_host = nullptr;
}

int CHexHost::RunHexDialog(QDialog& dialog) {
    return dialog.exec();
}

CHexHost* HexHost() {
    return g_host;
}

void SetHexHost(CHexHost* host) {
    g_host = host;
}
