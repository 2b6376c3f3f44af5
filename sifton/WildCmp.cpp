/*
 * Matches units before the first star one by one, then gives each star the shortest run that
 * works, lengthening it on a mismatch instead of recursing.
 */
#include "sifton/WildCmp.h"

namespace sifton {
namespace {

constexpr std::u16string_view kEveryFile = u"*.*";

}  // namespace

bool WildCmp(std::u16string_view mask, std::u16string_view name) {
    if (mask == kEveryFile) return true;
    size_t m = 0;
    size_t n = 0;
    auto unitMatches = [&] { return m < mask.size() && (mask[m] == name[n] || mask[m] == u'?'); };
    while (n < name.size() && !(m < mask.size() && mask[m] == u'*')) {
        if (!unitMatches()) return false;
        ++m;
        ++n;
    }
    size_t starMask = 0;
    size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            if (++m == mask.size()) return true;
            starMask = m;
            starName = n + 1;
        } else if (unitMatches()) {
            ++m;
            ++n;
        } else {
            // Only the latest star grows. With *.txt and a.b.txt, the first dot fits, b fails
            // against t, and matching restarts at the mask's dot with b.
            m = starMask;
            n = starName++;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

}  // namespace sifton
