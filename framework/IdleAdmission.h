#pragma once
// Which events may start idle work. Mouse moves, hover, cursor and timer events never do, nor do
// Qt's own paint, layout and deferred-delete events; keys do only while a refresh is pending;
// every other event does.
#include <QEvent>

namespace framework {

bool IsIdleAdmittingEvent(QEvent::Type type, bool refreshPending);

}  // namespace framework
