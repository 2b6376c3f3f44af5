#pragma once
// What a spawned program sees: its open descriptors, from the output of "ls -l /proc/self/fd"
// run as that program (the descriptor ls reads the listing through is left out).
#include <QRegularExpression>
#include <QString>
#include <set>

namespace testsupport {

inline std::set<int> ListedDescriptors(const QString& listing) {
    static const QRegularExpression entry(QStringLiteral(R"(\s(\d+) -> (.*)$)"),
                                          QRegularExpression::MultilineOption);
    static const QRegularExpression ownListing(QStringLiteral(R"(^/proc/\d+/fd$)"));
    std::set<int> descriptors;
    for (auto it = entry.globalMatch(listing); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!ownListing.match(match.captured(2).trimmed()).hasMatch())
            descriptors.insert(match.captured(1).toInt());
    }
    return descriptors;
}

}  // namespace testsupport
