#pragma once
// Pages of a PDF file that Qt wrote: one "/Type /Page" object each; -1 when it cannot be read.
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace testsupport {

inline int PdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

}  // namespace testsupport
