#pragma once
// Window managers cut a caption that is wider than its window: a window with a short text (a box
// that says "Not found.") is given at least the width its caption needs.
class QWidget;

namespace common {

// The caption in a bold font, as title bars commonly use, and room for the frame's icon and buttons.
int CaptionWidth(const QWidget& window);

}  // namespace common
