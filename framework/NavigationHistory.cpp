/*
 * Keeps a bounded list of caret places and an index into it. Back and Forward move only the index
 * and return an empty entry at either end, leaving the list as it was.
 */
#include "framework/NavigationHistory.h"

#include <algorithm>

void CNavigationHistory::Add(CView* view, int32_t position) {
    if (m_navigating > 0) return;
    const NavigationEntry entry{view, position};
    // A place already anywhere in the list is ignored, and the index stays where it is.
    if (std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end()) return;
    if (GetCount() == NAV_HISTORY_MAX) m_entries.erase(m_entries.begin());
    m_entries.push_back(entry);
    m_current = GetCount() - 1;
}

void CNavigationHistory::RemoveView(const CView* view) {
    std::erase_if(m_entries, [view](const NavigationEntry& entry) { return entry.view == view; });
    // The index jumps to the newest remaining entry; an emptied list gives -1, which Back and
    // Forward both refuse.
    m_current = GetCount() - 1;
}

NavigationEntry CNavigationHistory::Back() {
    if (m_current <= 0 || m_entries.empty()) return {};
    --m_current;
    return GetAt(m_current);
}

NavigationEntry CNavigationHistory::Forward() {
    if (m_current >= GetCount() - 1) return {};
    ++m_current;
    return GetAt(m_current);
}

bool CNavigationHistory::CanGoBack() const {
    return GetCount() > 1 && m_current > 0;
}

bool CNavigationHistory::CanGoForward() const {
    return GetCount() > 1 && m_current < GetCount() - 1;
}

NavigationEntry CNavigationHistory::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    return m_entries[static_cast<size_t>(index)];
}
