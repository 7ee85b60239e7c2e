#!/usr/bin/env bash
# Installs what is missing, builds into build/, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh build
if [ -x build/bin/QuorvalineLt ]; then
    exec build/bin/QuorvalineLt
fi
exec build/bin/srtdump --charset 204 samples/sample-cyrillic.srt
