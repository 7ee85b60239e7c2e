#!/usr/bin/env bash
# Counts the instructions the real program runs through SECONDS of playback
# (default 20) under callgrind, in Xvfb with openbox: the same files and run as
# bench/playback_bench.sh, with the same arguments. Counting starts a second
# after Go and stops SECONDS later; the program runs far slower under valgrind,
# but the count of a run and the functions it goes to are repeatable where CPU
# time on a shared machine is not. Prints the total and the functions that take
# the most, and leaves the profile in OUT (default /tmp/callgrind.playback).
#
# Run from the repository after building:
#   bench/playback_callgrind.sh [SECONDS] [over] [see-through] [banner] [holes] [second]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
out=${OUT:-/tmp/callgrind.playback}
source bench/playback_run.sh
run_arguments "${@:2}"
bin=$(pwd)/build/bin
[ -x "$bin/QuorvalineLt" ] || { echo "build first: tools/build.sh" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_run_files "$work" $((seconds * 3 + 60))

cat > "$work/inside.sh" <<INSIDE
#!/usr/bin/env bash
set -euo pipefail
export XDG_RUNTIME_DIR=\$(mktemp -d)
openbox >/dev/null 2>&1 &
sleep 1
QLT_BENCH_BANNER=$banner valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
    "$work/QuorvalineLt" 2> "$work/valgrind.txt" &
app=\$!
main=""
for _ in \$(seq 600); do
    main=\$(xdotool search --onlyvisible --name '^Quorvaline Lite 2013\$' 2>/dev/null | head -1 || true)
    [ -n "\$main" ] && break
    sleep 0.5
done
[ -n "\$main" ] || { echo "no main window" >&2; kill \$app; exit 1; }
sleep 10
xdotool mousemove 1800 100
xdotool windowactivate --sync "\$main"
xdotool key shift+g
xdotool mousemove $pointer
sleep 3
callgrind_control -i on \$app >/dev/null
sleep $seconds
callgrind_control -i off \$app >/dev/null
kill \$app
wait \$app || true
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" "$work/inside.sh"
echo "playback under callgrind: $seconds s counted$([ $second -gt 0 ] && echo ", a second file of $second cues")"
callgrind_annotate --inclusive=yes "$out" 2>/dev/null | sed -n '/PROGRAM TOTALS/,+2p;/file:function/,+25p'
