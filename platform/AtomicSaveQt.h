#pragma once
// The one save path for callers that hold the name and the bytes as Qt types. Inline, so libraries
// that link only the Qt-free part of platform and Qt Core can use it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

#include "platform/AtomicSave.h"

namespace platform {

// SaveFileAtomically for a name as Qt holds it (encoded with QFile::encodeName); on failure fills
// *errorText, when given, with the errno's text.
inline bool SaveFileAtomically(const QString& targetPath, const QByteArray& bytes,
                               QString* errorText = nullptr) {
    std::string failure;
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (SaveFileAtomically(QFile::encodeName(targetPath).toStdString(), view, &failure)) return true;
    if (errorText) *errorText = QString::fromLocal8Bit(failure.c_str());
    return false;
}

}  // namespace platform
