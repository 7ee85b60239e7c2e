#!/usr/bin/env bash
# Counts the X requests the program sends during SECONDS of a run (default 10),
# by name, under Xvfb with openbox: the program talks to the server through
# xtrace (the Debian package, installed if missing), which logs every request.
# The run is the one of bench/playback_bench.sh: one cue a second, each shown for
# half a second, no banner pass unless "banner", the pointer away from the band
# unless "over". A tick that changes nothing should send nothing; what remains
# comes with the cues (paint, raise) and the title's time.
#
# Run from the repository after building:
#   bench/x_requests_bench.sh [SECONDS] [over] [see-through] [banner]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
source bench/playback_run.sh
run_arguments "${@:2}"
bin=$(pwd)/build/bin
[ -x "$bin/QuorvalineLt" ] || { echo "build first: tools/build.sh" >&2; exit 1; }
if ! command -v xtrace > /dev/null; then
    echo "Installing xtrace"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        xtrace > /dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_run_files "$work" $((seconds + 10))

cat > "$work/inside.sh" <<INSIDE
#!/usr/bin/env bash
set -euo pipefail
source "$(pwd)/bench/playback_run.sh"
export XDG_RUNTIME_DIR=\$(mktemp -d)
openbox >/dev/null 2>&1 &
sleep 1
# The program's display is xtrace's; xdotool talks to the server itself.
fake=:\$(( \${DISPLAY#:} + 300 ))
QLT_BENCH_BANNER=$banner xtrace -d "\$DISPLAY" -D "\$fake" -o "$work/trace.txt" -- "$work/QuorvalineLt" \
    > "$work/xtrace.log" 2>&1 &
trace=\$!
# xtrace leaves its socket behind.
trap 'rm -f "/tmp/.X11-unix/X\${fake#:}"' EXIT
start_run $pointer
sleep 3
from=\$(wc -l < "$work/trace.txt")
sleep $seconds
to=\$(wc -l < "$work/trace.txt")
kill \$trace || { echo "xtrace ended early:" >&2; cat "$work/xtrace.log" >&2; exit 1; }
echo "\$from \$to" > "$work/lines.txt"
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" "$work/inside.sh"

read -r from to < "$work/lines.txt"
echo "X requests: $seconds s of a run, one cue a second, pointer at $pointer${band:+, see-through}$([ $banner = 1 ] && echo ', banner from the first cue')"
sed -n "$((from + 1)),${to}p" "$work/trace.txt" | grep -o '^[0-9]*:<:[0-9a-f]*: *[0-9]*: [A-Za-z-]*Request([0-9,]*): [A-Za-z0-9]*' |
    awk -v s="$seconds" '{ n[$NF]++; total++ }
        END { for (r in n) printf "%8.1f a second  %s\n", n[r] / s, r
              printf "%8.1f a second  all requests\n", total / s }' | sort -k1,1nr
