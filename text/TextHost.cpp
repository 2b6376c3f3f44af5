/*
 * Keeps one process-wide host pointer, not owned, null until set.
 */
#include "text/TextHost.h"

namespace {
CTextHost* g_host = nullptr;
}  // namespace

CTextHost* TextHost() {
    return g_host;
}

void SetTextHost(CTextHost* host) {
    g_host = host;
}
