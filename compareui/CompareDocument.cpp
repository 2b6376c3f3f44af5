/*
 * Remembers the pair of paths, then forwards it to the first view if that is a compare view.
 */
#include "compareui/CompareDocument.h"

#include "compareui/CompareView.h"

void CCompareDocument::CompareFiles(const QString& first, const QString& second) {
    m_files = QStringList{first, second};
    if (auto* view = qobject_cast<CCompareView*>(GetFirstView())) view->CompareFiles(first, second);
}
