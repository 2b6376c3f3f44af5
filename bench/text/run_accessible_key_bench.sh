#!/bin/bash
# The CPU cost of a key and of a caret move at the end of a 100 MB file on a virtual display, with Qt
# kept connected to the accessibility bus as the program keeps it: with no screen reader, with one
# announced on the bus (org.a11y.Status ScreenReaderEnabled) at start, and with one announced once
# the file is loaded. Usage: run_accessible_key_bench.sh BUILD_DIR [WORK_DIR] [DISPLAY].
# Needs Xvfb, openbox, dbus-x11 and at-spi2-core (see /work/shared/tools/gui-session.sh).
set -eu
build=$1
work=${2:-$(mktemp -d)}
export GUI_DISPLAY=${3:-:88}
file=$work/source-lf.cpp
if [ ! -f "$file" ]; then
  python3 - "$file" <<'PY'
import sys
line = "    for (int i = 0; i < count; ++i) { total += values[i] * weight; }  // accumulate\n"
chunk = (line * 10000).encode()
with open(sys.argv[1], "wb") as f:
    for _ in range(100 * 1024 * 1024 // len(chunk)):
        f.write(chunk)
PY
fi

unset DBUS_SESSION_BUS_ADDRESS
set +u
. /work/shared/tools/gui-session.sh
set -u
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
sleep 1
status() {
  busctl --user set-property org.a11y.Bus /org/a11y/bus org.a11y.Status IsEnabled b "$1"
  busctl --user set-property org.a11y.Bus /org/a11y/bus org.a11y.Status ScreenReaderEnabled b "$1"
}
status false
QT_QPA_PLATFORM=xcb "$build/bin/text_accessible_key_bench" "$file"
status true
QT_QPA_PLATFORM=xcb "$build/bin/text_accessible_key_bench" "$file"
status false
out=$(mktemp)
QT_QPA_PLATFORM=xcb "$build/bin/text_accessible_key_bench" "$file" --reader-later >"$out" &
bench=$!
until grep -q '^ready' "$out" || ! kill -0 "$bench" 2>/dev/null; do sleep 0.2; done
status true
wait "$bench"
grep -v '^ready' "$out"
rm -f "$out"
status false
# Ends, by process id, what this run started: the accessibility bus launcher on this run's session
# bus with everything under it, then the session bus.
kill_tree() {
  for child in $(pgrep -P "$1" || true); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
for pid in $(pgrep -x at-spi-bus-laun || true); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
      grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"; then
    kill_tree "$pid"
  fi
done
kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
