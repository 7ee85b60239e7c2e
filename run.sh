#!/usr/bin/env bash
# Installs what is missing, builds into build/ what running needs (the program,
# srtdump and the guide; test.sh builds the rest), and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
echo "Building the program into build/ (a few minutes the first time)..."
tools/build.sh build --target QuorvalineLt srtdump qlt_guide
if [ -x build/bin/QuorvalineLt ]; then
    exec build/bin/QuorvalineLt
fi
exec build/bin/srtdump --charset 204 samples/sample-cyrillic.srt
