#!/usr/bin/env bash
# srtdump beside python3-srt (installed if missing) on the benchmarks' 65,535-cue
# code page 1251 file: the time srtdump takes from start to exit with its output
# going to /dev/null, the time python3-srt takes to read, decode and parse the same
# file (its interpreter's start left out), and the peak memory of both. srtdump's
# peak is also set beside that of a process that only loads the file with the
# program's reader (bench_srt_file load), whole and above what a one-cue file takes.
#
# With SCALE above 1 each cue's text comes SCALE times over (40 gives about
# 200 MB) and python3-srt is left out: that run is for the memory figures.
#
# Run from the repository after building: bench/srtdump_bench.sh [RUNS] [SCALE]
# (BENCH_BIN_DIR=DIR takes the programs from DIR instead of build/bin.)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
scale=${2:-1}
bin=${BENCH_BIN_DIR:-$(pwd)/build/bin}
# The Debian interpreter, which python3-srt is installed for.
python=/usr/bin/python3
[ -x "$bin/srtdump" ] && [ -x "$bin/bench_srt_file" ] || { echo "build first: tools/build.sh" >&2; exit 1; }

if [ "$scale" -eq 1 ] && ! "$python" -c 'import srt' 2>/dev/null; then
    echo "Installing python3-srt"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        python3-srt > /dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/bench_srt_file" write "$work/bench.srt" "$scale"
printf '1\r\n00:00:01,000 --> 00:00:02,000\r\n\xc0\xc1\r\n\r\n' > "$work/one.srt"

"$python" - "$bin" "$work" "$runs" "$scale" <<'PY'
import os, statistics, subprocess, sys, time

bin_dir, work, runs, scale = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
big = os.path.join(work, "bench.srt")
one = os.path.join(work, "one.srt")


def run(command):
    """Wall seconds, CPU seconds and peak resident kilobytes of one run."""
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=null)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command} failed with status {process.returncode}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def runs_of(command, count):
    results = [run(command) for _ in range(count)]
    walls = sorted(r[0] for r in results)
    cpus = sorted(r[1] for r in results)
    return walls[0], statistics.median(walls), cpus[0], max(r[2] for r in results)


mb = os.path.getsize(big) / 1e6
print(f"file: 65535 cues, {mb:.2f} MB (code page 1251), scale {scale}, {runs} runs each")

dump = [os.path.join(bin_dir, "srtdump"), "--charset", "204"]
d_best, d_median, d_cpu, d_peak = runs_of(dump + [big], runs)
print(f"srtdump --charset 204 FILE > /dev/null: best {d_best * 1e3:.0f} ms, median "
      f"{d_median * 1e3:.0f} ms, best CPU {d_cpu * 1e3:.0f} ms, peak {d_peak / 1024:.1f} MB")

if scale == 1:
    child = r"""
import resource, srt, sys, time
start, cpu = time.perf_counter(), time.process_time()
with open(sys.argv[1], encoding="cp1251") as f:
    cues = list(srt.parse(f.read()))
wall, cpu = time.perf_counter() - start, time.process_time() - cpu
assert len(cues) == 65535, len(cues)
print(wall, cpu, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
"""
    figures = []
    for _ in range(runs):
        out = subprocess.run([sys.executable, "-c", child, big], check=True,
                             capture_output=True, text=True).stdout.split()
        figures.append((float(out[0]), float(out[1]), int(out[2])))
    walls = sorted(f[0] for f in figures)
    p_best, p_median = walls[0], statistics.median(walls)
    p_cpu = min(f[1] for f in figures)
    p_peak = max(f[2] for f in figures)
    print(f"python3-srt read + decode + parse: best {p_best * 1e3:.0f} ms, median "
          f"{p_median * 1e3:.0f} ms, best CPU {p_cpu * 1e3:.0f} ms, peak {p_peak / 1024:.1f} MB")
    print(f"srtdump faster by: {p_median / d_median:.1f} x median wall, {p_best / d_best:.1f} x "
          f"best wall, {p_cpu / d_cpu:.1f} x best CPU (target >= 10)")

load = [os.path.join(bin_dir, "bench_srt_file"), "load"]
r_peak = runs_of(load + [big], 1)[3]
d_base = runs_of(dump + [one], 1)[3]
r_base = runs_of(load + [one], 1)[3]
print(f"peak memory: srtdump {d_peak / 1024:.1f} MB, the reader alone {r_peak / 1024:.1f} MB: "
      f"{d_peak / r_peak:.2f} x (target <= 1.2)")
print(f"peak memory above a one-cue file's: srtdump {(d_peak - d_base) / 1024:.1f} MB, the reader "
      f"alone {(r_peak - r_base) / 1024:.1f} MB: {(d_peak - d_base) / max(1, r_peak - r_base):.2f} x")
PY
