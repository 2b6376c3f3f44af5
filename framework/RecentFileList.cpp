/*
 * Holds recent paths without duplicates and turns them into numbered menu texts. ReadList fills
 * the list from the application's profile and WriteList puts it back; changes in between stay in
 * memory.
 */
#include "framework/RecentFileList.h"

#include "framework/WinApp.h"

namespace {
const QString kSection = QStringLiteral("Recent File List");
constexpr qsizetype kMaxDisplayLength = 60;
constexpr const char* kEllipsis = "...";

QString EntryName(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

QString Shorten(const QString& path) {
    if (path.size() <= kMaxDisplayLength) return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString tail = path.mid(slash);
    // An 80-character path ending in "/notes.txt" keeps 60 - 10 - 3 = 47 leading characters, 60 in
    // all. A tail over 57 characters leaves no head and is not cut itself.
    const qsizetype headLength = qMax<qsizetype>(0, kMaxDisplayLength - tail.size() - 3);
    return path.left(headLength) + QLatin1String(kEllipsis) + tail;
}
}  // namespace

void CRecentFileList::ReadList(const CWinApp& app) {
    m_entries.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const QString path = app.GetProfileString(kSection, EntryName(i));
        if (!path.isEmpty() && !m_entries.contains(path)) m_entries.append(path);
    }
}

void CRecentFileList::WriteList(CWinApp& app) const {
    // Slots past the end of the list are deleted, so dropped paths do not return at the next
    // ReadList.
    for (int i = 0; i < m_nSize; ++i) {
        if (i < m_entries.size())
            app.WriteProfileString(kSection, EntryName(i), m_entries[i]);
        else
            app.DeleteProfileValue(kSection, EntryName(i));
    }
}

void CRecentFileList::Add(const QString& path) {
    if (path.isEmpty()) return;
    m_entries.removeAll(path);
    m_entries.prepend(path);
    while (m_entries.size() > m_nSize) m_entries.removeLast();
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < m_entries.size()) m_entries.removeAt(index);
}

QString CRecentFileList::GetDisplayName(int index) const {
    if (index < 0 || index >= m_entries.size()) return {};
    QString shown = Shorten(m_entries[index]);
    // Doubled after shortening, so the cut cannot split a pair; a single & would mark a menu
    // mnemonic.
    shown.replace(u'&', QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}
