#!/usr/bin/env bash
# Runs every benchmark suite (bench/suites/*.sh, executable ones, in name
# order). Each suite builds what it needs in Release under bench/out/ and
# prints lines "work: ours X s, reference Y s, ratio Z (goal <= G)". Each
# suite's header gives the machine's load (1-minute average) as it starts
# and its line at the end how long it took, held against ten minutes (a
# suite should end within them at load 8); a suite that fails is reported
# and the next one runs. At the end one table gathers every line with a
# goal (bench/table.awk), also written to bench/out/table.tsv.
# GS_BENCH_ONLY="PATTERN..." (e.g. "10_* 5[05]_*") runs only the suites
# that one of the patterns matches.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/bench/out
mkdir -p "$out/data"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGS_BUILD_TESTS=OFF -DGS_BUILD_BENCH=ON >/dev/null || exit 1

# What the suites share: the build folder (build targets with
# cmake --build "$GS_BENCH_BUILD" --target ...), its binaries, a folder for
# generated data and the real TEI data when it is on this machine.
export GS_BENCH_BUILD=$out/build
export GS_BENCH_BIN=$out/build/bin
export GS_BENCH_DATA=$out/data
shared=$(cd "$root/.." && pwd)/shared/data
export GS_SHARED_DATA=${GS_SHARED_DATA:-$shared}

log=$out/run.log
: >"$log"
for suite in "$root"/bench/suites/*.sh; do
  [ -x "$suite" ] || continue
  if [ -n "${GS_BENCH_ONLY:-}" ]; then
    wanted=0
    for pattern in $GS_BENCH_ONLY; do [[ $(basename "$suite") == $pattern ]] && wanted=1; done
    [ "$wanted" = 1 ] || continue
  fi
  echo "== $(basename "$suite") (load $(cut -d' ' -f1 /proc/loadavg))" | tee -a "$log"
  start=$(date +%s)
  "$suite" 2>&1 | tee -a "$log"
  status=${PIPESTATUS[0]}
  took=$(( $(date +%s) - start ))
  echo "-- $(basename "$suite"): $took s$([ "$status" = 0 ] || echo ", FAILED with status $status")" | tee -a "$log"
  echo "suite $(basename "$suite") as a whole: $took s (goal <= 600)" | tee -a "$log"
done

awk -f "$root/bench/table.awk" "$log" >"$out/table.tsv"
echo
column -t -s $'\t' "$out/table.tsv"
