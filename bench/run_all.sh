#!/usr/bin/env bash
# Builds the optimised benchmarks (the `bench` preset, build-bench/) and runs
# every one, printing each figure it reports on one line, prefixed with the
# program's name. A figure is any output line of the form `name: value`
# (medians, ratios to a floor measured in the same run, memory). Run it on two
# commits and compare the lines; the load of the machine is printed first
# and last, since the figures follow it.
#
#   bench/run_all.sh                  # build, then run every benchmark
#   bench/run_all.sh match net        # only benchmarks whose name has one of these words
#   DH_JOBS=4 bench/run_all.sh        # build jobs (default 4)
#   B_RUNS=200 bench/run_all.sh       # fewer runs where a benchmark reads B_RUNS
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${DH_JOBS:-4}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

built="$(mktemp)"
trap 'rm -f "$built"' EXIT
if ! { [[ -f build-bench/CMakeCache.txt ]] || cmake --preset bench; } >"$built" 2>&1 ||
  ! cmake --build build-bench --parallel "$jobs" >>"$built" 2>&1; then
  tail -n 40 "$built" >&2
  echo "the bench build failed" >&2
  exit 1
fi

echo "load before: $(uptime | sed 's/.*load average/load average/')"
status=0
figures=""
for program in build-bench/bench/bench_*; do
  [[ -x "$program" && -f "$program" ]] || continue
  name="$(basename "$program")"
  if (($# > 0)); then
    wanted=0
    for word in "$@"; do [[ "$name" == *"$word"* ]] && wanted=1; done
    ((wanted)) || continue
  fi
  if ! output="$("$program" 2>&1)"; then
    echo "$name: failed"
    printf '%s\n' "$output" | sed "s/^/$name:   /" >&2
    status=1
    continue
  fi
  # Lines that end in a figure (log lines a program writes, which start with
  # their time of day, are not figures); indented ones are parts of the line above.
  lines="$(printf '%s\n' "$output" | grep -E '^ *[^:]+:.*[0-9]' | grep -vE '^ *[0-9]{2}:[0-9]{2}:[0-9]{2} ' |
    sed -E "s/^ *(.*)$/$name: \1/" || true)"
  [[ -n "$lines" ]] && printf '%s\n' "$lines"
  figures+="$lines"$'\n'
done

# The aims, each figure next to its aim (ratio below 1 is within it).
first_number() { sed -nE "s/.*$1[^0-9]*([0-9]+([.][0-9]+)?).*/\1/p" | head -1; }
aim() { # label value aim unit
  [[ -n "$2" ]] || return 0
  awk -v l="$1" -v v="$2" -v a="$3" -v u="$4" 'BEGIN { printf "aim: %s: %s%s, aim %s%s, %.2f of the aim\n", l, v, u, a, u, v / a }'
}
# A figure a run did not print (a run of some benchmarks only) picks nothing.
pick() { printf '%s\n' "$figures" | { grep -F -- "$1" || true; } | first_number "$2"; }
aim "match screen frame against the blit" "$(pick 'bench_match_screen: ratio: ' 'ratio')" 4 x
times_blit() { printf '%s\n' "$figures" | { grep -F -- "$1" || true; } | sed -nE 's/.* ([0-9.]+)x the blit.*/\1/p' | head -1; }
aim "match screen frame p90 against the blit" "$(times_blit 'bench_match_screen: frame p90')" 3 x
aim "match screen frame max against the blit" "$(times_blit 'bench_match_screen: frame max')" 6 x
aim "full refresh of the match screen" "$(pick 'full refresh of the match screen' 'median')" 1 " ms"
aim "board bind_state" "$(pick 'bench_board_bind: bind_state of the battle fixture' 'fixture')" 0.5 " ms"
aim "cold start in the process" "$(pick 'in the process' 'frame[)]')" 150 " ms"
ours="$(pick 'our SocketIOClient' 'Qt[)]')"
reference="$(pick 'socket.io-client (Node)' 'Node[)]')"
if [[ -n "$ours" && -n "$reference" ]]; then
  aim "Socket.IO emit-to-ack against the reference" "$(awk -v a="$ours" -v b="$reference" 'BEGIN { printf "%.2f", a / b }')" 0.9 x
fi
aim "peak memory after 1,000 refreshes and 1,000 frames" "$(pick 'memory after 1000 frames' 'peak')" 150 " MB"
for what in refreshes frames; do
  half="$(pick "memory after 500 $what" 'resident')"
  whole="$(pick "memory after 1000 $what" 'resident')"
  [[ -n "$half" && -n "$whole" ]] || continue
  awk -v a="$half" -v b="$whole" -v w="$what" \
    'BEGIN { printf "aim: resident growth over the second 500 %s: %.1f MB, aim none\n", w, b - a }'
done
# The phone layout's frame and refresh.
aim "phone match screen frame against the blit" "$(pick 'bench_phone_screen: phone ratio: ' 'ratio')" 8 x
aim "full refresh of the phone match screen" "$(pick 'full refresh of the phone match screen' 'median')" 1 " ms"
# A phone frame where the foam steps (it repaints more than 1 % of the window).
aim "phone frame with a foam step against the blit" "$(printf '%s\n' "$figures" |
  sed -nE 's/.*bench_phone_screen: frames repainting over 1 % of the window: [0-9]+, median [0-9.]+ ms \(([0-9.]+)x the blit\).*/\1/p' | head -1)" 4 x
aim "refresh, 1,000-entry log against 10 (fresh state)" "$(pick 'the 10-entry refresh, fresh state' 'ratio')" 1.2 x
aim "refresh, 1,000-entry log against 10 (same state)" "$(pick 'the 10-entry refresh, same state' 'ratio')" 1.2 x
# The tutorial coach's own work in a frame while it is shown.
aim "coach targets per frame" "$(pick 'coach target resolution per frame' 'median')" 300 " us"
aim "coach targets, placement and dim per frame" "$(pick 'coach targets, panel placement and dim' 'median')" 300 " us"
# The program at rest: CPU time per second of wall time, every thread.
at_rest() { printf '%s\n' "$figures" | { grep -F -- "bench_cpu_at_rest: CPU at rest, $1" || true; } | first_number ':'; }
for layout in desktop phone; do
  aim "CPU of the idle title screen, $layout" "$(at_rest "title $layout")" 5 " % of a core"
  aim "CPU of the match screen at rest, $layout" "$(at_rest "match $layout")" 10 " % of a core"
  coach="$(printf '%s\n' "$figures" | { grep -F -- "coach shown against folded, $layout" || true; } |
    sed -nE 's/.*: [+]?(-?[0-9.]+) points.*/\1/p' | head -1)"
  aim "CPU of the coach shown against folded, $layout" "$coach" 5 " points"
done
echo "load after: $(uptime | sed 's/.*load average/load average/')"
exit "$status"
