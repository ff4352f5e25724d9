#!/usr/bin/env bash
# Runs every benchmark suite (bench/suites/*.sh, executable ones, in name
# order). Each suite builds what it needs in Release under bench/out/ and
# prints lines "name: ours X s, reference Y s, ratio Z (goal <= G)".
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/bench/out
mkdir -p "$out/data"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGS_BUILD_TESTS=OFF -DGS_BUILD_BENCH=ON >/dev/null

# What the suites share: the build folder (build targets with
# cmake --build "$GS_BENCH_BUILD" --target ...), its binaries, a folder for
# generated data and the real TEI data when it is on this machine.
export GS_BENCH_BUILD=$out/build
export GS_BENCH_BIN=$out/build/bin
export GS_BENCH_DATA=$out/data
shared=$(cd "$root/.." && pwd)/shared/data
export GS_SHARED_DATA=${GS_SHARED_DATA:-$shared}

for suite in "$root"/bench/suites/*.sh; do
  [ -x "$suite" ] || continue
  echo "== $(basename "$suite")"
  "$suite"
done
