/*
 * Stateless tests of one UTF-16 unit against fixed sets, so the answer does not vary with the
 * locale.
 */
#include "sifton/CharClass.h"

namespace sifton {

bool IsWideSpace(char16_t unit) {
    if (unit == u' ' || (unit >= u'\t' && unit <= u'\r')) return true;
    // The other ASCII units, control characters such as 0x1F included, end here as not white
    // space.
    if (unit < 0x80) return false;
    switch (unit) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return unit >= 0x2000 && unit <= 0x200A;
    }
}

// Space, tab, '/' and '_' yield false, so a caller that wants them to limit a word must test for
// them itself.
bool IsWordDelimiter(char16_t unit) {
    switch (unit) {
        case u'!':
        case u'"':
        case u'&':
        case u'\'':
        case u'(':
        case u')':
        case u'+':
        case u',':
        case u'-':
        case u'.':
        case u':':
        case u';':
        case u'<':
        case u'=':
        case u'>':
        case u'?':
        case u'[':
        case u'\\':
        case u']':
            return true;
        default:
            return false;
    }
}

}  // namespace sifton
