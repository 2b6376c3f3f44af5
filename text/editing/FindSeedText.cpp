#include "text/editing/FindSeedText.h"

#include <QByteArray>
#include <algorithm>

#include "codec/Utf8.h"
#include "common/Registry.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;

const QString kSection = QStringLiteral("FindReplace");
const QString kValue = QStringLiteral("LastSelectedValue");

// The first FIND_SEED_MAX_BYTES bytes of the selection, less a character cut in two.
QByteArray SelectionHead(const CMFCScintilla& editor, Position start, Position end) {
    // One byte more than is kept tells whether there is anything to cut.
    const Position read = std::min<Position>(end - start, FIND_SEED_MAX_BYTES + 1);
    QByteArray text(static_cast<qsizetype>(read) + 1, '\0');
    editor.GetTextRange(start, start + read, text.data());
    text.truncate(static_cast<qsizetype>(read));
    if (text.size() <= FIND_SEED_MAX_BYTES) return text;
    text.truncate(static_cast<qsizetype>(utf8::CompleteLength(text.constData(), FIND_SEED_MAX_BYTES)));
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
