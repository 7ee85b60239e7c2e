# Shared by the benchmarks that run the real program under Xvfb: the arguments
# that choose the run, the files it is given, and the keys that start it.
# Sourced, not run.

# [over] [see-through] [banner] [holes] [second] set pointer (where it rests
# during the run), band (settings lines for the band), banner (the value of
# QLT_BENCH_BANNER, a switch for the benchmarks only: 1 starts a pass at the
# first cue, 0 none), holes (how many numbers the file skips after its tenth
# cue: 60,000 with "holes", else none) and second (how many cues a second file
# shown above the first holds: 65,535, a full list, with "second", else none).
run_arguments() {
    pointer="1800 100"
    band=""
    banner=0
    holes=0
    second=0
    for arg in "$@"; do
        case $arg in
            over) pointer="960 1000" ;;
            see-through) band='[Band]\r\nSeeThrough=1\r\n' ;;
            banner) banner=1 ;;
            holes) holes=60000 ;;
            second) second=65535 ;;
            *) echo "unknown argument: $arg" >&2; exit 2 ;;
        esac
    done
}

# write_run_files DIR CUES: into DIR the program, a file of CUES cues (one a
# second, each shown for half a second, numbered from the eleventh on $holes
# higher), with $second cues a second file (one a second as in the first, each
# shown for half a second, a quarter of a second after the first's, so that its
# text changes on ticks of its own) and the settings that name them.
write_run_files() {
    local dir=$1 cues=$2 i number
    if ((cues + ${holes:-0} > 65535)); then
        echo "$cues cues and ${holes:-0} holes are more than a list holds" >&2
        exit 2
    fi
    cp "$bin/QuorvalineLt" "$dir/"
    for ((i = 1; i <= cues; i++)); do
        number=$((i <= 10 ? i : i + ${holes:-0}))
        printf '%d\r\n%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\r\nCue number %d of the benchmark\r\n\r\n' \
            "$number" $((i / 3600)) $((i / 60 % 60)) $((i % 60)) $((i / 3600)) $((i / 60 % 60)) $((i % 60)) "$number"
    done > "$dir/bench.srt"
    printf "[File1]\r\nName=%s\r\n$band" "$dir/bench.srt" > "$dir/QuorvalineLt.ini"
    if [ "${second:-0}" -gt 0 ]; then
        awk -v n="$second" 'function t(ms) { return sprintf("%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000) }
            BEGIN { for (i = 1; i <= n; i++) printf "%d\r\n%s --> %s\r\nZweite Zeile %d der Messung\r\n\r\n", i, t(i * 1000 + 250), t(i * 1000 + 750), i }' \
            > "$dir/second.srt"
        printf "[SecondFile]\r\nFile=%s\r\n" "$dir/second.srt" >> "$dir/QuorvalineLt.ini"
    fi
}

# Inside the X session: waits for the main window, starts the run with its key
# and leaves the pointer at X Y.
start_run() {
    local main="" _
    for _ in $(seq 100); do
        main=$(xdotool search --onlyvisible --name '^Quorvaline Lite 2013$' 2>/dev/null | head -1 || true)
        [ -n "$main" ] && break
        sleep 0.1
    done
    sleep 2.5
    xdotool mousemove 1800 100
    xdotool windowactivate --sync "$main"
    xdotool key shift+g
    xdotool mousemove "$1" "$2"
}
