#!/bin/bash
# The sanitizer builds of CI, each in a folder of its own, warnings as errors:
#   tools/sanitize.sh thread    builds the programs of the tests labelled "tsan" with ThreadSanitizer
#                               and runs those tests
#   tools/sanitize.sh address   builds everything with AddressSanitizer and UBSan and runs the
#                               whole suite; any report fails it
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

configure() {
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIVORA_WERROR=ON -DSCRIVORA_BENCH=OFF \
        -DSCRIVORA_SANITIZE="$2" >/dev/null
}

case "${1:-}" in
    thread)
        configure build-tsan thread
        cmake --build build-tsan -j"$jobs" --target tsan_tests
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
            ctest --test-dir build-tsan -L tsan --output-on-failure -j"$jobs" --timeout 600
        ;;
    address)
        configure build-asan "address,undefined"
        cmake --build build-asan -j"$jobs"
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
            ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
        ;;
    *)
        echo "usage: tools/sanitize.sh thread|address" >&2
        exit 2
        ;;
esac
