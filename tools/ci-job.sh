#!/bin/bash
# The CI jobs beside the main one (tools/test.sh), each in a build folder of its own, warnings as
# errors:
#   tools/ci-job.sh debug     Debug build, whole suite
#   tools/ci-job.sh release   Release build (what packagers use), whole suite
#   tools/ci-job.sh thread    ThreadSanitizer: builds the programs of the tests labelled "tsan"
#                             and runs those tests
#   tools/ci-job.sh address   AddressSanitizer and UBSan: whole suite; any report fails it
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# configure FOLDER BUILD_TYPE [SANITIZERS]
configure() {
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE="$2" -DSCRIVORA_WERROR=ON -DSCRIVORA_BENCH=OFF \
        -DSCRIVORA_SANITIZE="${3:-}" >/dev/null
}

suite() {
    ctest --test-dir "$1" --output-on-failure -j"$jobs" --timeout 600 "${@:2}"
}

case "${1:-}" in
    debug | release)
        folder=build-$1
        configure "$folder" "${1^}"
        cmake --build "$folder" -j"$jobs"
        suite "$folder"
        ;;
    thread)
        configure build-tsan RelWithDebInfo thread
        cmake --build build-tsan -j"$jobs" --target tsan_tests
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" suite build-tsan -L tsan
        ;;
    address)
        configure build-asan RelWithDebInfo "address,undefined"
        cmake --build build-asan -j"$jobs"
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" suite build-asan
        ;;
    *)
        echo "usage: tools/ci-job.sh debug|release|thread|address" >&2
        exit 2
        ;;
esac
