#pragma once
// The program's image lists, each a row of 16x16 images addressed by position.
#include "resources/CommandIds.h"

#include <QIcon>
#include <vector>

namespace res {

// Images of the list in their order; empty for an unknown id. 150: a window with a tree, a folder,
// a gear, an empty window. 155: a book selected and normal, a text page, a text page with a check
// mark. 300: a closed folder, an open folder, a binary file, a text file.
std::vector<QIcon> ImageList(UINT bitmapId);

}  // namespace res
