#!/usr/bin/env bash
# Time from starting the program to its main window shown, under Xvfb with openbox:
# from just before the program is started to its main window's first activation,
# where the splash's one-second hold begins (the hold is left out). RUNS runs
# (default 5) with no settings file and RUNS with one that names a subtitle file;
# prints each, the best and the median, and the CPU time the program had taken
# by then, from the program's own log.
#
# Run from the repository after building: bench/startup_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
bin=$(pwd)/build/bin
[ -x "$bin/QuorvalineLt" ] || { echo "build first: tools/build.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/fresh" "$work/recorded"
cp "$bin/QuorvalineLt" "$work/fresh/"
cp "$bin/QuorvalineLt" "$work/recorded/"
cp samples/sample-cyrillic.srt "$work/recorded/"
printf '[File1]\r\nName=%s\r\n[Font1]\r\nCharset=204\r\n' "$work/recorded/sample-cyrillic.srt" \
    > "$work/recorded/QuorvalineLt.ini"

cat > "$work/inside.sh" <<INSIDE
#!/usr/bin/env bash
set -euo pipefail
export XDG_RUNTIME_DIR=\$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"
openbox >/dev/null 2>&1 &
sleep 1
for mode in fresh recorded; do
    for ((i = 0; i < $runs; i++)); do
        log="$work/log.txt"
        : > "\$log"
        start=\$(date +%s%3N)
        QT_LOGGING_RULES="quorvaline.main.debug=true" "$work/\$mode/QuorvalineLt" 2> "\$log" &
        app=\$!
        for _ in \$(seq 400); do
            grep -q 'main window shown' "\$log" && break
            sleep 0.05
        done
        kill \$app
        wait \$app 2>/dev/null || true
        shown=\$(grep -o 'main window shown at [0-9]* ms since the epoch, after [0-9]* ms of CPU' "\$log" \
            | awk '{print \$5, \$11}')
        [ -n "\$shown" ] || { echo "no main window in \$mode run \$i" >&2; exit 1; }
        echo "\$mode \$start \$shown"
        sleep 0.5
    done
done
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" "$work/inside.sh" > "$work/figures.txt"

echo "start-up: from starting the program to its main window shown (the splash's hold left out)"
# Best and median of a column of numbers, one a line.
stats() { sort -n | awk '{ v[NR] = $1 } END { printf "best %d ms, median %d ms", v[1], NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for mode in fresh recorded; do
    label="no settings file"
    [ $mode = recorded ] && label="a settings file naming a subtitle file"
    echo "$label: $(awk -v m=$mode '$1 == m { print $3 - $2 }' "$work/figures.txt" | stats) (runs:" \
        "$(awk -v m=$mode '$1 == m { printf "%s%d", sep, $3 - $2; sep = " " }' "$work/figures.txt") ms);" \
        "CPU by then: $(awk -v m=$mode '$1 == m { print $4 }' "$work/figures.txt" | stats)"
done
