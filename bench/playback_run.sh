# Shared by the benchmarks that run the real program under Xvfb: the arguments
# that choose the run, the files it is given, and the keys that start it.
# Sourced, not run.

# [over] [see-through] [banner] set pointer (where it rests during the run),
# band (settings lines for the band) and banner (the value of QLT_BENCH_BANNER,
# a switch for the benchmarks only: 1 starts a pass at the first cue, 0 none).
run_arguments() {
    pointer="1800 100"
    band=""
    banner=0
    for arg in "$@"; do
        case $arg in
            over) pointer="960 1000" ;;
            see-through) band='[Band]\r\nSeeThrough=1\r\n' ;;
            banner) banner=1 ;;
            *) echo "unknown argument: $arg" >&2; exit 2 ;;
        esac
    done
}

# write_run_files DIR CUES: into DIR the program, a file of CUES cues (one a
# second, each shown for half a second) and the settings that name it.
write_run_files() {
    local dir=$1 cues=$2 i
    cp "$bin/QuorvalineLt" "$dir/"
    for ((i = 1; i <= cues; i++)); do
        printf '%d\r\n%02d:%02d:%02d,000 --> %02d:%02d:%02d,500\r\nCue number %d of the benchmark\r\n\r\n' \
            "$i" $((i / 3600)) $((i / 60 % 60)) $((i % 60)) $((i / 3600)) $((i / 60 % 60)) $((i % 60)) "$i"
    done > "$dir/bench.srt"
    printf "[File1]\r\nName=%s\r\n$band" "$dir/bench.srt" > "$dir/QuorvalineLt.ini"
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
