#!/usr/bin/env bash
# Long random walks through the main window: N seeds of M steps, P walks at a time, each in a
# process of its own; prints a table of seed, steps, result, time and the shrunk case.
#   scripts/long-walks.sh [-b build/bin/mainwindow_tests] [-n 8] [-m 25000] [-p 4] [-s first seed]
#                         [-o folder for the logs]
# A failing walk shrinks itself (VITM_WALK_SHRINK_S, 300 s by default); its log keeps the last
# steps before the failure and the fixed case for MainWindowWalk.FixedCases. Ends with 1 when
# a walk failed.
set -uo pipefail

program=build/bin/mainwindow_tests
count=8
steps=25000
parallel=4
first=$(( $(date +%s) % 100000 ))
logs=""
while getopts "b:n:m:p:s:o:" option; do
  case "$option" in
    b) program=$OPTARG ;;
    n) count=$OPTARG ;;
    m) steps=$OPTARG ;;
    p) parallel=$OPTARG ;;
    s) first=$OPTARG ;;
    o) logs=$OPTARG ;;
    *) sed -n '2,8p' "$0"; exit 2 ;;
  esac
done
if [[ ! -x $program ]]; then
  echo "long-walks: no test program at $program (build mainwindow_tests first, or give -b)" >&2
  exit 2
fi
program=$(realpath "$program")
[[ -n $logs ]] || logs=$(mktemp -d /tmp/long-walks.XXXXXX)
mkdir -p "$logs"

walk() {
  local seed=$1 log="$logs/walk-$1.log" start end
  start=$(date +%s)
  # Each walk has its own home, so that no settings are shared between them.
  mkdir -p "$logs/home-$seed"
  HOME="$logs/home-$seed" XDG_CONFIG_HOME="$logs/home-$seed/.config" QT_QPA_PLATFORM=offscreen \
    VITM_WALK_SEED=$seed VITM_WALK_STEPS=$steps \
    "$program" --gtest_filter=MainWindowWalk.Bounded >"$log" 2>&1
  local rc=$?
  end=$(date +%s)
  echo "$rc $((end - start))" >"$logs/walk-$seed.result"
}
export -f walk
export logs steps program

seq "$first" $((first + count - 1)) | xargs -P "$parallel" -I{} bash -c 'walk {}'

failed=0
printf '%-8s %-7s %-8s %-8s %s\n' seed steps result time "failure / shrunk case"
for seed in $(seq "$first" $((first + count - 1))); do
  read -r rc seconds <"$logs/walk-$seed.result" || { rc=255; seconds=0; }
  log="$logs/walk-$seed.log"
  if [[ $rc -eq 0 ]]; then
    printf '%-8s %-7s %-8s %-8s\n' "$seed" "$steps" pass "${seconds}s"
    continue
  fi
  failed=1
  finding=$(grep -m1 '^walk failure' "$log" | cut -c1-160)
  case=$(grep -m1 '^fixed case:' "$log")
  printf '%-8s %-7s %-8s %-8s %s\n' "$seed" "$steps" FAIL "${seconds}s" "${finding:-exit $rc} ${case}"
done
echo "logs: $logs"
exit $failed
