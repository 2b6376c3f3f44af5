#pragma once
// Reversible escaping of registry section and value names for the INI store: the store treats '/'
// and '\' as group separators, so names that hold paths or patterns are escaped first.
#include <QString>

namespace common {

// '%', '/', '\' and '@' become %XX; the empty name (a key's default value) becomes "@".
QString EscapeRegistryName(const QString& name);
QString UnescapeRegistryName(const QString& escaped);

// Value names compare without regard to case, as the registry does, except in sections whose value
// names are file paths: Linux file names differ by case, so "Case.txt" and "case.txt" stay apart.
Qt::CaseSensitivity ValueNameCase(const QString& groupPath);

}  // namespace common
