#!/usr/bin/env bash
# What following a video player costs over the own clock: mpv with its MPRIS
# script on a session bus of the benchmark's own, followed through MPRIS and
# through its socket in turn, side by side with the own clock in one process.
#   bench/follow_bench.sh BUILD_DIR [SECONDS_PER_PHASE] [ROUNDS] [FILM]
# FILM (default: a generated picture) is what mpv plays. A generated picture's
# length grows as it is made, and mpv's MPRIS script says so many times a
# second; a film of a fixed length, as users play, says nothing between events.
set -euo pipefail
build=${1:?build directory}
seconds=${2:-10}
rounds=${3:-3}
film=${4:-av://lavfi:testsrc=duration=3600:size=160x120:rate=25}
dir=$(mktemp -d)
bus_pid=
mpv_pid=
cleanup() {
    [ -n "$mpv_pid" ] && kill "$mpv_pid" 2>/dev/null || true
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
dbus-daemon --session --fork --print-address=1 --print-pid=1 > "$dir/bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$dir/bus")
bus_pid=$(sed -n 2p "$dir/bus")
mpv --no-config --really-quiet --script=/usr/lib/mpv-mpris/mpris.so --vo=null --ao=null \
    --input-ipc-server="$dir/mpv.sock" "$film" &
mpv_pid=$!
for _ in $(seq 50); do [ -S "$dir/mpv.sock" ] && break; sleep 0.2; done
"$build/bin/bench_follow" "$seconds" "$rounds" "$dir/mpv.sock"
