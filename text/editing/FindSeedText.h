#pragma once
// The text the Find and Replace dialogs start with: the selection (its first 99 bytes, cut on a
// character boundary), remembered in "FindReplace" \ "LastSelectedValue" for the next time nothing
// is selected.
#include <QString>

#include "text/core/MFCScintilla.h"

namespace editing {

inline constexpr int FIND_SEED_MAX_BYTES = 99;

QString GetFindSeedText(const CMFCScintilla& editor);

}  // namespace editing
