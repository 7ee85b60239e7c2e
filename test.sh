#!/usr/bin/env bash
# Installs what is missing, builds into build-test/ (warnings as errors, apart from
# run.sh's build/ so that neither rebuilds the other), runs the whole suite, then
# every test but the end-to-end and installing ones again under AddressSanitizer and
# UBSan, windows included (offscreen), and the fuzzers of the two readers of outside
# files for a minute each.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

tools/build.sh build-test -DQLT_WERROR=ON
ctest --test-dir build-test --output-on-failure -j2

tools/build.sh build-asan -DQLT_WERROR=ON -DQLT_SANITIZE=ON -DQLT_DISPLAY_PARTS=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j2 \
    -L '^(store|playback|settings|session|update|widgets|dbus|keys|run)$'

# The readers of outside files under libFuzzer, each for a minute from its seeds.
tools/build.sh build-fuzz -DQLT_WERROR=ON -DQLT_FUZZ=ON -DQLT_DISPLAY_PARTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir build-fuzz --output-on-failure -j2 -L fuzz
