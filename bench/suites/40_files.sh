#!/usr/bin/env bash
# The control window's recursive search (FindFilesInDir, filter "*.xml")
# over a generated tree of 100,000 files in 1,000 folders, against
# find DIR -name '*.xml' in the same run. Ours is timed inside the program
# (start-up excluded), find as a whole process; both are the fastest of
# GS_BENCH_RUNS runs. The first search of a fresh process also grows the
# heap for the list's items, so it is reported on its own line. The longest
# pause is the longest time the window went without handling its events.
set -euo pipefail
cmake --build "$GS_BENCH_BUILD" --target files_bench >/dev/null
bin=$GS_BENCH_BIN
tree=$GS_BENCH_DATA/files_tree
runs=${GS_BENCH_RUNS:-5}

if [ ! -f "$tree.complete" ]; then
  rm -rf "$tree"
  "$bin/files_bench" gen "$tree"
  touch "$tree.complete"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
fastest() { awk 'NR == 1 || $1 < m { m = $1 } END { print m }'; }

find "$tree" -name '*.xml' >/dev/null  # the same warm cache for both
ref_s=$(for _ in $(seq "$runs"); do
  start=$(date +%s.%N)
  find "$tree" -name '*.xml' >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
done | fastest)

export QT_QPA_PLATFORM=offscreen
# The control window embeds a browser engine, whose sandbox refuses root.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
for mode in list stringlist; do
  read -r first_s best_s found pause_ms < <("$bin/files_bench" find "$tree" "$runs" "$([ "$mode" = stringlist ] && echo stringlist)" 2>/dev/null)
  echo "find files ($mode, $found found): ours $best_s s, reference $ref_s s, ratio $(ratio "$best_s" "$ref_s") (goal <= 2); longest pause $pause_ms ms"
  echo "find files ($mode), first search of the process: ours $first_s s, reference $ref_s s, ratio $(ratio "$first_s" "$ref_s")"
done
