#!/usr/bin/env bash
# Runs the real program under Xvfb (with openbox) through SECONDS of playback
# (default 60) and prints its CPU use, its peak memory beside that of an idle Qt
# Widgets window of the same build, and how late each cue appeared, from the
# playback engine's own log.
#
# With "over" the pointer stays over the band, so the remote panel shows and is
# raised and repainted on every tick. With "see-through" the band shows only the
# outlined text, its window shaped to it. Without "banner" no banner pass starts
# (QLT_BENCH_BANNER=0, a switch for this benchmark only), so the band stays still;
# with "banner" the first cue starts one for certain (QLT_BENCH_BANNER=1) rather
# than one cue in 21 by chance. The pass enters at the right edge and moves
# a pixel every 40 ms until it holds at the centre, about 38 s later on a
# 1920-pixel screen, so keep SECONDS at most 35 to measure it moving throughout.
# With "holes" the file skips 60,000 numbers after its tenth cue, as a closing
# cue numbered far on does: the run passes them between cue 10 and the next,
# whose lateness is printed on its own.
#
# Run from the repository after building:
# With "second" a second file of 65,535 cues, a full list, shows above the
# first, a cue a second as the first, each a quarter of a second after the
# first's.
#
# Run from the repository after building:
#   bench/playback_bench.sh [SECONDS] [over] [see-through] [banner] [holes] [second]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source bench/playback_run.sh
run_arguments "${@:2}"
bin=$(pwd)/build/bin
[ -x "$bin/QuorvalineLt" ] && [ -x "$bin/bench_idle_window" ] || { echo "build first: tools/build.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
write_run_files "$work" $((seconds + 5))

cat > "$work/inside.sh" <<INSIDE
#!/usr/bin/env bash
set -euo pipefail
source "$(pwd)/bench/playback_run.sh"
export XDG_RUNTIME_DIR=\$(mktemp -d)
openbox >/dev/null 2>&1 &
sleep 1
clk=\$(getconf CLK_TCK)
cpu() { awk '{print \$14 + \$15}' /proc/\$1/stat; }
hwm() { awk '/VmHWM/ {print \$2}' /proc/\$1/status; }

"$bin/bench_idle_window" $((seconds > 10 ? 10 : seconds)) &
idle=\$!
sleep 5
idle_kb=\$(hwm \$idle)
wait \$idle || true

QLT_BENCH_BANNER=$banner QT_LOGGING_RULES="quorvaline.playback.debug=true" "$work/QuorvalineLt" 2> "$work/log.txt" &
app=\$!
start_run $pointer
sleep 1
before=\$(cpu \$app)
sleep $seconds
after=\$(cpu \$app)
app_kb=\$(hwm \$app)
kill \$app
echo "cpu_ticks \$((after - before)) \$clk"
echo "idle_kb \$idle_kb"
echo "app_kb \$app_kb"
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" "$work/inside.sh" > "$work/figures.txt"

read -r _ ticks clk < <(grep cpu_ticks "$work/figures.txt")
idle_kb=$(awk '/idle_kb/ {print $2}' "$work/figures.txt")
app_kb=$(awk '/app_kb/ {print $2}' "$work/figures.txt")
echo "playback: $seconds s of a run, one cue a second, pointer at $pointer${band:+, see-through}$([ $banner = 1 ] && echo ', banner from the first cue')$([ $holes -gt 0 ] && echo ", $holes holes after cue 10")$([ $second -gt 0 ] && echo ", a second file of $second cues")"
awk -v t="$ticks" -v c="$clk" -v s="$seconds" \
    'BEGIN { printf "CPU: %.2f %% of one core on average (targets: < 0.4 %% with a still band, < 0.7 %% with a banner moving)\n", 100 * t / c / s }'
target="target <= 15 MB"
# A second file holds its own list (72 bytes a cue) and text beside the first's.
[ $second -gt 0 ] && target="target <= 15 MB for the first file, plus the second's list and text"
awk -v a="$app_kb" -v i="$idle_kb" -v t="$target" 'BEGIN {
    printf "peak memory: %.1f MB; idle Qt Widgets window: %.1f MB; difference %.1f MB (%s)\n",
        a / 1024, i / 1024, (a - i) / 1024, t }'
banners=$(grep -c 'banner pass starts' "$work/log.txt" || true)
echo "banner passes started: $banners (a pass moves the banner 25 times a second for about two minutes)"
# The run starts 0.432 s into cue 1 by design; lateness counts from cue 2 on.
grep -o 'cue [0-9]* due [0-9.]* ms shown [0-9.]* ms late [-0-9.]* ms' "$work/log.txt" | awk '
    $2 > 1 { n++; late = $10; sum += late; if (late > max) max = late; if (n == 1 || late < min) min = late
             if (n <= 10) first += late; last[n % 10] = late }
    END {
        if (n < 20) { print "too few cues logged: " n; exit 1 }
        for (k in last) tail += last[k]
        printf "cues shown: %d; lateness: min %.0f ms, mean %.1f ms, max %.0f ms (target <= 105 ms)\n",
            n, min, sum / n, max
        printf "drift: mean lateness of the first ten cues %.1f ms, of the last ten %.1f ms\n",
            first / 10, tail / 10 }'
if [ "$holes" -gt 0 ]; then
    after=$((11 + holes))
    grep -o "cue $after due [0-9.]* ms shown [0-9.]* ms late [-0-9.]* ms" "$work/log.txt" | awk -v c="$after" -v h="$holes" '
        { found = 1; printf "cue %d, the first after %d holes: %.0f ms late (target <= 105 ms)\n", c, h, $10 }
        END { if (!found) printf "cue %d, the first after %d holes: not shown\n", c, h }'
fi
