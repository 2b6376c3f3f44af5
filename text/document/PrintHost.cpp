/*
 * Holds one process-wide host pointer, which is never deleted here.
 */
#include "text/document/PrintHost.h"

namespace {
CPrintHost* g_printHost = nullptr;
}  // namespace

CPrintHost* PrintHost() {
    return g_printHost;
}

void SetPrintHost(CPrintHost* host) {
    g_printHost = host;
}
