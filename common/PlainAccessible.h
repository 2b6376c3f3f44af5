#pragma once
// The editing component's own accessible object counts the characters from the start of the
// document at every caret move and every change it is told of, even with no assistive technology
// listening: tenths of a second for each append or key at the end of a large text. A widget class
// registered here gets a plain accessible widget instead, unless a screen reader is active when the
// widget is first asked for.
#include <QAccessible>

namespace common {

void UsePlainAccessible(const char* className, QAccessible::Role role);

}  // namespace common
