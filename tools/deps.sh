#!/bin/bash
# Installs the Debian packages the build, the tests and the program need (the fonts: a monospaced
# family with bold, italic and bold italic faces, which the font tests choose; xdg-utils: xdg-open,
# which opens documents, folders and addresses in the desktop's programs; dbus-daemon:
# the tests run a session bus of their own to announce a screen reader on).
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
PACKAGES=(g++ cmake make ccache qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libgl-dev
          libqt6svg6 libx11-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3 clang-format
          fonts-dejavu-core fonts-dejavu-extra xdg-utils dbus-daemon)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
