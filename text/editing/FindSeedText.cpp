#include "text/editing/FindSeedText.h"

#include <QByteArray>
#include <algorithm>

#include "common/Registry.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;

const QString kSection = QStringLiteral("FindReplace");
const QString kValue = QStringLiteral("LastSelectedValue");

// The longest UTF-8 sequence; a cut never moves back further than this.
constexpr int kMaxSequenceBytes = 4;

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The first FIND_SEED_MAX_BYTES bytes of the selection, less a character cut in two.
QByteArray SelectionHead(const CMFCScintilla& editor, Position start, Position end) {
    // One byte more than is kept tells whether the cut falls inside a character.
    const Position read = std::min<Position>(end - start, FIND_SEED_MAX_BYTES + 1);
    QByteArray text(static_cast<qsizetype>(read) + 1, '\0');
    editor.GetTextRange(start, start + read, text.data());
    text.truncate(static_cast<qsizetype>(read));
    if (text.size() <= FIND_SEED_MAX_BYTES) return text;
    qsizetype cut = FIND_SEED_MAX_BYTES;
    for (int back = 0; back < kMaxSequenceBytes - 1 && cut > 0 && IsContinuationByte(text[cut]); ++back)
        --cut;
    if (IsContinuationByte(text[cut])) cut = FIND_SEED_MAX_BYTES;
    text.truncate(cut);
    return text;
}

}  // namespace

QString GetFindSeedText(const CMFCScintilla& editor) {
    const common::CRegistryManager registry;
    const Position start = editor.GetSelectionStart();
    const Position end = editor.GetSelectionEnd();
    if (start == end) return registry.GetProfileString(kSection, kValue, QString());
    const QString seed = QString::fromUtf8(SelectionHead(editor, start, end));
    registry.WriteProfileString(kSection, kValue, seed);
    return seed;
}

}  // namespace editing
