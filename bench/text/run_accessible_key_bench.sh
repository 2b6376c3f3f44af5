#!/bin/bash
# The CPU cost of a key and of a caret move at the end of a 100 MB file, first with no screen reader
# and then with one announced on the accessibility bus (org.a11y.Status ScreenReaderEnabled), on a
# virtual display. Usage: run_accessible_key_bench.sh BUILD_DIR [WORK_DIR] [DISPLAY].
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

before=$(pgrep -f "dbus-daemon|at-spi" | sort || true)
unset DBUS_SESSION_BUS_ADDRESS
set +u
. /work/shared/tools/gui-session.sh
set -u
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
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
after=$(pgrep -f "dbus-daemon|at-spi" | sort || true)
comm -13 <(echo "$before") <(echo "$after") | while read -r pid; do kill "$pid" 2>/dev/null || true; done
