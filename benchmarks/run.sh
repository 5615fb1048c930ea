#!/usr/bin/env bash
# Runs every benchmark program of build/bin (or of the folder given) and prints one line per
# figure: its value, its goal and "ok" or "over". The goals are those the issues set (see
# benchmarks/README.md); a figure without such a goal must stay within 1.5 times the figure
# recorded in benchmarks/recorded.tsv, so that a regression shows at the next run.
#
#   benchmarks/run.sh [bin folder] [program regex]
#   REPETITIONS=5 (median of that many runs; the transfer benchmark runs once, it takes minutes)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
only="${2:-.}"
repetitions="${REPETITIONS:-5}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for program in $(cd "$here" && ls */Bench*.cpp | sed 's|.*/||; s|\.cpp$||' | sort); do
  [[ "$program" =~ $only ]] || continue
  if [ ! -x "$bin/$program" ]; then
    echo "$program: not built" >&2
    continue
  fi
  reps="$repetitions"
  extra=()
  case "$program" in
    BenchTransfer) reps=1 ;;
    # The memory figure is meant for a process of its own.
    BenchDataFile) extra=(--benchmark_filter='SaveLargest|LoadLargest') ;;
  esac
  "$bin/$program" --benchmark_repetitions="$reps" --benchmark_format=json "${extra[@]}" \
    >"$out/$program.json" 2>"$out/$program.err" || echo "$program: failed (exit $?)" >&2
  if [ "$program" = BenchDataFile ]; then
    "$bin/$program" --benchmark_filter=Memory --benchmark_format=json >"$out/$program.memory.json" 2>/dev/null || true
  fi
done
# The start-up figures need a virtual X server (Xvfb) and xdotool.
if [[ "BenchStartup" =~ $only ]] && [ -x "$bin/vit-manager" ] && [ -x "$bin/BareMainWindow" ]; then
  python3 "$here/startup/startup.py" "$bin/vit-manager" "$bin/BareMainWindow" --repetitions "$repetitions" \
    --json "$out/BenchStartup.json" >/dev/null 2>"$out/BenchStartup.err" ||
    [ -s "$out/BenchStartup.json" ] || echo "BenchStartup: failed ($(tail -1 "$out/BenchStartup.err"))" >&2
fi
# The exit time: from the close of the main window until the process has ended (goal 0.5 s).
if [[ "BenchExit" =~ $only ]] && [ -x "$bin/vit-manager" ]; then
  python3 "$here/startup/exittime.py" "$bin/vit-manager" --repetitions "$repetitions" \
    --json "$out/BenchExit.json" >/dev/null 2>"$out/BenchExit.err" ||
    [ -s "$out/BenchExit.json" ] || echo "BenchExit: failed ($(tail -1 "$out/BenchExit.err"))" >&2
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
# RECORD=1 writes the CPU times of this run into recorded.tsv.
python3 "$here/figures.py" "$out" "$here/recorded.tsv" ${RECORD:+--record}
