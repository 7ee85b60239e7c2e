#!/usr/bin/env bash
# Installs what is missing, builds into build/, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh build
# The band places itself and stays on top through X11: under Wayland, XWayland.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
if [ -x build/bin/QuorvalineLt ]; then
    exec build/bin/QuorvalineLt
fi
exec build/bin/srtdump --charset 204 samples/sample-cyrillic.srt
