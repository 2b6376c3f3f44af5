#!/bin/bash
# Makes the help pages' pictures from the real program under a virtual display:
#   bash tools/help-screenshots.sh [DISPLAY]      (default :93)
# Needs xvfb, xdotool and imagemagick. Writes resources/help/*.png; rebuild to compile them in.
set -euo pipefail
cd "$(dirname "$0")/.."
export DISPLAY=${1:-:93}
OUT=resources/help
WIDTH=560
PROGRAM=build/bin/scrivo
[ -x "$PROGRAM" ] || { echo "build the program first (bash tools/build.sh)" >&2; exit 1; }

started_x=""
if ! xdpyinfo >/dev/null 2>&1; then
  Xvfb "$DISPLAY" -screen 0 1280x900x24 >/dev/null 2>&1 &
  started_x=$!
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
work=$(mktemp -d)
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$started_x" ] && kill "$started_x" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The program's own folders stay out of sight of the File Explorer, which shows the home folder.
xdg=$work/.xdg
for d in config data cache runtime; do mkdir -p "$xdg/$d"; done
chmod 700 "$xdg/runtime"
export XDG_CONFIG_HOME=$xdg/config XDG_DATA_HOME=$xdg/data XDG_CACHE_HOME=$xdg/cache XDG_RUNTIME_DIR=$xdg/runtime
export HOME=$work
mkdir -p "$work/Projects/greeter" "$work/Documents"

cat > "$work/Projects/greeter/hello.c" <<'SAMPLE'
#include <stdio.h>

/* Prints a greeting for every name given. */
int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        printf("Hello, %s!\n", argv[i]);
    return 0;
}
SAMPLE

# Shoots a window by its title into a small PNG.
shoot() {
  local title=$1 file=$2 id
  id=$(xdotool search --sync --onlyvisible --name "$title" | tail -1)
  sleep 1
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -resize "${WIDTH}x>" -colors 128 -strip "PNG8:$OUT/$file"
  echo "$OUT/$file"
}

"$PROGRAM" "$work/Projects/greeter/hello.c" >/dev/null 2>&1 &
program_pid=$!
main=$(xdotool search --sync --onlyvisible --name "Scrivora" | head -1)
xdotool mousemove 1279 899  # the pointer out of the pictures
xdotool windowsize "$main" 900 620
xdotool windowmove "$main" 0 0
sleep 2
shoot "hello.c" main-window.png

xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+shift+f
shoot "^Find in Files$" find-in-files.png
xdotool key --clearmodifiers Escape

# A file with a zero byte opens in the hex editor; the running program takes it over.
printf 'ELF\0\1\2\3 hex view of a small binary file\0\0\0\377\376' > "$work/sample.bin"
"$PROGRAM" "$work/sample.bin" >/dev/null 2>&1 || true
sleep 2
shoot "sample.bin" hex-editor.png
