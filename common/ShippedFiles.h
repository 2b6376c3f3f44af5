#pragma once
// Copies of the files shipped with the program (lexer definitions, templates), made for the user on a
// first start because the program rewrites them.
#include <QList>
#include <QString>

namespace common {

struct ShippedCopy {
    QString from;
    QString to;
};

// Copies each file whose target does not exist yet, through the one save path; a file the user
// already has is never replaced. Returns once every copy is made or has failed.
void CopyMissingShippedFiles(const QList<ShippedCopy>& copies);

}  // namespace common
