#!/usr/bin/env bash
# --follow in the window under Xvfb, on a file of six sets already holding
# 6428 lines, so that every redraw is of a full window of points:
#
#   latency  from a line written to the file to the first frame the window
#            shows after it (60 lines, 150 to 350 ms apart): median, 90th
#            percentile and most, in ms
#   cpu      the file growing by 1000 lines a second (one write a line), for
#            GROW_SECONDS: vp's processor time over that time, as a share of
#            one core, and peak memory (VmHWM) after one minute and at the end
#   idle     nothing written for IDLE_SECONDS: the voluntary context switches
#            of all vp's threads, and its system calls (strace -c -f) when
#            strace can attach
#
#   bash bench/follow_bench.sh [VP] [GROW_SECONDS] [IDLE_SECONDS]
#
# VP defaults to build/vp, GROW_SECONDS to 600 (ten minutes), IDLE_SECONDS
# to 60.  VP_FOLLOW_KEYS, when set, is typed first (--keys): "C" times the
# Curve, "B" the bars.  The frames are noted by build/bench/libfirst_frame_probe.so
# (VP_PRESENT_LOG), preloaded into the program; the lines are written by
# build/bench/follow_writer.  Both need -DVP_BENCH=ON.  Prints one line a
# figure, "name value unit".
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
vp=${1:-$here/build/vp}
grow_seconds=${2:-600}
idle_seconds=${3:-60}
probe=${VP_FIRST_FRAME_PROBE:-$here/build/bench/libfirst_frame_probe.so}
writer=${VP_FOLLOW_WRITER:-$here/build/bench/follow_writer}
source "$here/tests/scripts/script_helpers.sh"
require_tools "follow bench" Xvfb >&2
for built in "$probe" "$writer"; do
    [[ -x $built || -f $built ]] || { echo "follow bench: $built is not built (configure with -DVP_BENCH=ON)" >&2; exit 77; }
done

make_work_dir
start_xvfb "$work" || { echo "follow bench: Xvfb did not start" >&2; exit 1; }
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

full_file() {
    awk 'BEGIN { srand(7); for (p = 1; p <= 6428; p++) { line = "";
        for (s = 1; s <= 6; s++) line = line sprintf("%s%.3f", s > 1 ? " " : "", 60 + 40 * sin(p / 300 + s) + 10 * rand() + 5 * s);
        print line } }' >"$1"
}

# Starts vp following the file in its window; sets vp_pid once the window
# has shown its first frame.
start_vp() {
    rm -f "$work/frames"
    local keys=()
    [[ -n ${VP_FOLLOW_KEYS:-} ]] && keys=(--keys "$VP_FOLLOW_KEYS")
    VP_PRESENT_LOG=$work/frames LD_PRELOAD=$probe "$vp" --follow "${keys[@]}" "$1" 2>"$work/vp.err" &
    vp_pid=$!
    for _ in $(seq 200); do
        [[ -s $work/frames ]] && break
        sleep 0.05
    done
    [[ -s $work/frames ]] || { echo "follow bench: no frame shown: $(cat "$work/vp.err")" >&2; exit 1; }
    sleep 1
}

stop_vp() {
    kill "$vp_pid" 2>/dev/null
    wait "$vp_pid" 2>/dev/null
    vp_pid=""
}

# The processor time of a process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

# Latency.
full_file "$work/data"
start_vp "$work/data"
"$writer" latency "$work/data" 60 "$work/writes"
sleep 0.5
awk 'NR == FNR { frame[++frames] = $1; next }
     { for (i = 1; i <= frames && frame[i] <= $1; i++) ; if (i <= frames) print (frame[i] - $1) / 1e6 }' \
    "$work/frames" "$work/writes" | sort -n >"$work/latencies"
count=$(wc -l <"$work/latencies")
[[ $count -ge 50 ]] || { echo "follow bench: only $count of 60 lines were shown" >&2; exit 1; }
awk -v n="$count" '{ v[NR] = $1 } END {
    printf "latency_median %.1f ms\nlatency_p90 %.1f ms\nlatency_max %.1f ms\n",
        (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2), v[int(n * 0.9 + 0.5)], v[n] }' "$work/latencies"
stop_vp

# Processor time and memory while the file grows by 1000 lines a second.
full_file "$work/data"
start_vp "$work/data"
hz=$(getconf CLK_TCK)
"$writer" rate "$work/data" 1000 "$grow_seconds" &
writer_pid=$!
sleep 2
start_ticks=$(cpu_ticks "$vp_pid")
start_time=$(date +%s%N)
if [[ $grow_seconds -gt 62 ]]; then
    sleep 58
    echo "peak_rss_after_1_min $(peak_kb "$vp_pid") kB"
fi
wait "$writer_pid"
end_ticks=$(cpu_ticks "$vp_pid")
end_time=$(date +%s%N)
awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v ns=$((end_time - start_time)) \
    'BEGIN { printf "cpu_at_1000_lines_a_second %.2f %% of one core\n", 100 * t / hz / (ns / 1e9) }'
echo "peak_rss_at_end $(peak_kb "$vp_pid") kB (after $grow_seconds s)"
echo "frames_shown $(wc -l <"$work/frames") frames"

# Idle: nothing written.  The context switches first, then the system
# calls: strace's own attach wakes the wait once.
sleep 1
before=$(switches "$vp_pid")
sleep "$idle_seconds"
echo "idle_wakeups $(($(switches "$vp_pid") - before)) switches in $idle_seconds s"
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    timeout "$idle_seconds" strace -f -c -o "$work/strace" -p "$vp_pid" 2>/dev/null
    calls=$(awk '$NF == "total" { print $(NF - 2) }' "$work/strace")
    echo "idle_system_calls ${calls:-0} calls in $idle_seconds s (strace's attach included)"
fi
stop_vp
