#!/usr/bin/env bash
# Each named fast path against its plain twin: builds the reader's and srtdump's
# benchmarks twice, beside each other in build-paths/, once as they ship and
# once with the paths built plain (-DQLT_BENCH_PLAIN, a switch for benchmark
# builds only), then runs them in turn ROUNDS times: bench_load's CPU time for
# the code page 1251 file and its two UTF-8 copies, and srtdump's CPU time on
# the 1251 file from start to exit. Prints the best and the median of each and
# how much longer the plain build takes. A fast path is kept where it saves 5 %
# or more.
#
# Run from the repository: bench/fast_paths_bench.sh PATHS [ROUNDS]
#   PATHS: one or more of line-search unit-search byte-table utf8-ascii json heap,
#   separated by commas (all of them together: all).
set -euo pipefail
cd "$(dirname "$0")/.."
paths=${1:?usage: bench/fast_paths_bench.sh PATHS [ROUNDS]}
rounds=${2:-10}
[ "$paths" = all ] && paths=line-search,unit-search,byte-table,utf8-ascii,json,heap
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fast=build-paths/fast
plain=build-paths/plain-${paths//,/-}
for dir in "$fast" "$plain"; do
    plainPaths=""
    [ "$dir" = "$plain" ] && plainPaths=${paths//,/;}
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLT_DISPLAY_PARTS=OFF \
        "-DQLT_BENCH_PLAIN=$plainPaths" "${launcher[@]}" > /dev/null
    cmake --build "$dir" --target bench_load bench_srt_file srtdump > /dev/null
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$fast/bin/bench_srt_file" write "$work/bench.srt"

python3 - "$fast" "$plain" "$work/bench.srt" "$rounds" <<'PY'
import os, re, statistics, subprocess, sys

fast, plain, big, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
figures = {d: {} for d in (fast, plain)}


def cpu_ms(command):
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen(command, stdout=null)
        _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command} failed")
    return (usage.ru_utime + usage.ru_stime) * 1e3


def load_ms(build):
    """Best CPU milliseconds of bench_load's loads: 1251, UTF-8 Cyrillic, UTF-8 Latin."""
    out = subprocess.run([os.path.join(build, "bin/bench_load"), "10", "throughput"],
                         capture_output=True, text=True, check=True).stdout
    best = float(re.search(r"load CPU time: median [\d.]+ ms, best ([\d.]+) ms", out).group(1))
    utf8 = [float(mb) / float(rate) * 1e3 for mb, rate in
            re.findall(r"UTF-8, [\w ]+ \(([\d.]+) MB\): [\d.]+ MB/s median, ([\d.]+) MB/s best", out)]
    return [best] + utf8


for r in range(rounds):
    # Alternately first, so that neither build always runs on a machine just woken.
    for build in ((fast, plain) if r % 2 == 0 else (plain, fast)):
        for name, ms in zip(("bench_load, code page 1251", "bench_load, UTF-8 Cyrillic",
                             "bench_load, UTF-8 in Latin letters"), load_ms(build)):
            figures[build].setdefault(name, []).append(ms)
        figures[build].setdefault("srtdump --charset 204, whole run", []).append(
            cpu_ms([os.path.join(build, "bin/srtdump"), "--charset", "204", big]))

print(f"CPU milliseconds over {rounds} rounds, fast ({fast}) against plain ({plain})")
for name in figures[fast]:
    f, p = sorted(figures[fast][name]), sorted(figures[plain][name])
    fm, pm = statistics.median(f), statistics.median(p)
    print(f"{name:36s} best {f[0]:7.2f} / {p[0]:7.2f}  median {fm:7.2f} / {pm:7.2f}"
          f"  plain takes {100 * (p[0] / f[0] - 1):+5.1f} % best, {100 * (pm / fm - 1):+5.1f} % median")
PY
