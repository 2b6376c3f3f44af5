#!/bin/bash
# tools/run.sh with stand-ins for the package check, cmake and the editor: a build that succeeds
# prints nothing before the editor starts; a failing build shows its log and starts nothing.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/tools" "$work/tree/build/bin" "$work/stubs"
cp "$source_dir/tools/run.sh" "$source_dir/tools/build.sh" "$work/tree/tools/"
printf '#!/bin/bash\n' >"$work/tree/tools/deps.sh"
printf '#!/bin/bash\necho "editor started with $*"\n' >"$work/tree/build/bin/scrivo"
chmod +x "$work/tree/build/bin/scrivo"
# The stand-in cmake configures silently and builds with a log; STUB_BUILD_STATUS fails the build.
cat >"$work/stubs/cmake" <<'STUB'
#!/bin/bash
[ "$1" = "--build" ] || exit 0
echo "[ 50%] Building CXX object a.o"
echo "[100%] Linking b"
exit "${STUB_BUILD_STATUS:-0}"
STUB
chmod +x "$work/stubs/cmake"

fail() {
    echo "FAILED: $1" >&2
    exit 1
}

output=$(PATH="$work/stubs:$PATH" bash "$work/tree/tools/run.sh" file.txt 2>&1)
[ "$output" = "editor started with file.txt" ] || fail "a good build printed: $output"

status=0
output=$(STUB_BUILD_STATUS=2 PATH="$work/stubs:$PATH" bash "$work/tree/tools/run.sh" file.txt 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "a failed build ended with status 0"
grep -q "Building CXX object a.o" <<<"$output" || fail "a failed build hid its log: $output"
! grep -q "editor started" <<<"$output" || fail "the editor started after a failed build"
echo "run.sh: quiet build, log on failure"
