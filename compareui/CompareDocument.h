#pragma once
// A compare document: it holds nothing itself; its view shows the comparison. It is never
// modified and never saved.
#include "framework/Document.h"

class CCompareDocument : public CDocument {
    Q_OBJECT
public:
    CCompareDocument() = default;

    // Hands both paths to the document's view, which compares them.
    void CompareFiles(const QString& first, const QString& second);
    // The two files compared (the document itself has no path).
    QStringList GetFilePaths() const override { return m_files; }

private:
    QStringList m_files;
};
