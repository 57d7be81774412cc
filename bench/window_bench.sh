#!/usr/bin/env bash
# The window under Xvfb: how long after start the first frame shows, the
# peak memory, how often the idle window wakes, and how quickly SIGTERM and
# SIGINT end it.
#
#   bash bench/window_bench.sh [VP] [DATA_FILE] [RUNS] [IDLE_SECONDS]
#
# VP defaults to build/vp, DATA_FILE to a 6 x 6428 line file, RUNS to 6 and
# IDLE_SECONDS to 10.  The first frame is noted by build/bench/
# libfirst_frame_probe.so (VP_FIRST_FRAME_PROBE names another), preloaded into
# the program, at its first presenting call; the start is the moment just
# before the program is started.  Peak memory is the program's VmHWM after the
# idle time; the wake-ups are the voluntary context switches of all its
# threads during the idle time.  Prints one line a figure, "name value unit".
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
vp=${1:-$here/build/vp}
data=${2:-}
runs=${3:-6}
idle_seconds=${4:-10}
probe=${VP_FIRST_FRAME_PROBE:-$here/build/bench/libfirst_frame_probe.so}
source "$here/tests/scripts/script_helpers.sh"
require_tools "window bench" Xvfb >&2
[[ -f $probe ]] || { echo "window bench: $probe is not built (configure with -DVP_BENCH=ON)" >&2; exit 77; }

make_work_dir

if [[ -z $data ]]; then
    data=$work/line.txt
    awk 'BEGIN { srand(7); for (p = 1; p <= 6428; p++) { line = "";
        for (s = 1; s <= 6; s++) line = line sprintf("%s%.3f", s > 1 ? " " : "", 60 + 40 * sin(p / 300 + s) + 10 * rand() + 5 * s);
        print line } }' >"$data"
fi

start_xvfb "$work" || { echo "window bench: Xvfb did not start" >&2; exit 1; }
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

now_ns() { date +%s%N; }

# Starts the program and waits for its first frame; frame_ms is then the
# time from the start to the frame.
frame_ms=""
steps=()
start_and_wait_frame() {
    rm -f "$work/frame"
    local start
    start=$(now_ns)
    VP_FIRST_FRAME_FILE=$work/frame LD_PRELOAD=$probe "$vp" "$data" >/dev/null 2>"$work/vp.err" &
    vp_pid=$!
    for _ in $(seq 2000); do
        [[ -s $work/frame ]] && break
        kill -0 "$vp_pid" 2>/dev/null || break
        sleep 0.005
    done
    [[ -s $work/frame ]] || { echo "window bench: no frame shown" >&2; cat "$work/vp.err" >&2; exit 1; }
    frame_ms=$(awk -v a="$start" 'NR == 1 { printf "%.1f", ($1 - a) / 1e6 }' "$work/frame")
    # The steps: SDL loaded, video started, window begun, frame shown.
    steps+=("$(awk -v a="$start" 'NR == 1 { f = $1 } NR == 2 { printf "%.0f/%.0f/%.0f/%.0f", ($1 - a) / 1e6, ($3 - a) / 1e6, ($4 - a) / 1e6, (f - a) / 1e6 }' "$work/frame")")
}

# Sends a signal and waits for the end: end_code is the exit code, end_ms
# the time from the signal to the end.
end_code=""
end_ms=""
end_with() {
    local signal=$1 start code
    start=$(now_ns)
    kill "-$signal" "$vp_pid"
    wait "$vp_pid"
    end_code=$?
    vp_pid=""
    end_ms=$(awk -v a="$start" -v b="$(now_ns)" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
}

frames=()
ends=()
for ((run = 1; run <= runs; ++run)); do
    start_and_wait_frame
    frames+=("$frame_ms")
    # Every second run ends with SIGINT (130), the others with SIGTERM (143).
    if ((run % 2 == 0)); then end_with INT; else end_with TERM; fi
    ends+=("$end_code/${end_ms}ms")
done
median=$(printf '%s\n' "${frames[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "first_frame_ms_median $median ms (runs: ${frames[*]})"
echo "steps_ms SDL-loaded/video-started/window-begun/frame: ${steps[*]}"
echo "signal_ends exit/time: ${ends[*]}"

# One more start, left idle.
start_and_wait_frame
sleep 0.5
before=$(switches "$vp_pid")
sleep "$idle_seconds"
after=$(switches "$vp_pid")
threads=$(ls /proc/"$vp_pid"/task | wc -l)
peak_kb=$(awk '/^VmHWM/ { print $2 }' /proc/"$vp_pid"/status)
awk -v a="$before" -v b="$after" -v s="$idle_seconds" 'BEGIN { printf "idle_wakeups_per_second %.1f per s\n", (b - a) / s }'
echo "peak_rss_mb $(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }') MB"
echo "threads $threads"
end_with TERM
echo "idle_sigterm_exit $end_code after $end_ms ms"
