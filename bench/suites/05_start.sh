#!/usr/bin/env bash
# The program's fixed start, which a user who starts the program for one
# job waits for before the job (bench/start_bench makes it as
# src/app/main.cpp does, offscreen, over a copy of the program folder with
# the settings its first start wrote; each round a fresh process):
# - from the exec to the first time the event loop is idle, as glossmith
#   starts the program (the allocator setting in the environment: its
#   libraries loaded once) and as the program started directly restarts
#   itself for the setting (its libraries loaded twice), alternating, with
#   each step: libraries, application object, the window set (the slowest
#   windows named), show, first idle; and the exit;
# - the TEI schema compiled beside the windows, as when the first TEI
#   document opens or the first validation needs it (the program does not
#   compile it at start-up): when it is ready and the resident memory
#   before and after;
# - the resident memory of the idle program 40 s after glossmith started it
#   with no document (goal <= 200 MB);
# - one xmllint process (start and end) for scale, in the same rounds.
# The splash's pause, which the program makes on every start, is left out
# and named. Each figure is the median and the spread (fastest..slowest)
# of GS_BENCH_RUNS rounds.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=offscreen
cmake --build "$GS_BENCH_BUILD" --target start_bench gs_launch glossmith stage_resources >/dev/null
bin=$GS_BENCH_BIN
runs=${GS_BENCH_RUNS:-5}
source "$(dirname "$0")/../lib.sh"

folder=$GS_BENCH_DATA/start_program
rm -rf "$folder"
mkdir -p "$folder"
cp -r "$bin"/conf "$bin"/data "$bin"/docu "$bin"/templates "$bin"/xsd "$bin"/xsl "$folder"/
schema=$folder/xsd/tei_all.xsd
"$bin/start_bench" "$folder" "$schema" >/dev/null 2>&1  # the first start writes the settings

now() { date +%s.%N; }
# One start: the caller's clock before the exec, the bench's steps, the
# clock after the exit. Appends "total libraries restart application
# windows shown idle exit schema rss_idle rss_schema splash" (seconds, MB)
# to the array named $1 and the windows' line to the array "$1_windows".
start_once() {
  local -n figures=$1 per_window=${1}_windows
  local t e steps windows
  shift
  t=$(now)
  { read -r steps; read -r windows; } < <("$@" "$folder" "$schema" 2>/dev/null)
  e=$(now)
  figures+=("$(awk -v t="$t" -v e="$e" '{ printf "%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.1f %.1f %.3f", $6 - t, $1 - t, $2 - $1, $3 - $2, $4 - $3, $5 - $4, $6 - $5, e - $7, $7 - t, $8, $9, $10 / 1000 }' <<<"$steps")")
  per_window+=("$windows")
}
# column N LINES...: the Nth figure of each line.
column() { local n=$1; shift; printf '%s\n' "$@" | awk -v n="$n" '{ print $n }'; }
# The median seconds of each window over the rounds, the slowest first.
slowest_windows() {
  printf '%s\n' "$@" | awk '{ for (i = 1; i < NF; i += 2) print $i, $(i + 1) }' | sort -k1,1 -k2,2g |
    awk '{ v[$1] = v[$1] " " $2; n[$1]++ } END { for (w in v) { split(substr(v[w], 2), a, " "); print a[int((n[w] + 1) / 2)], w } }' |
    sort -gr | head -3 | awk '{ printf "%s%s %.3f s", (NR > 1 ? ", " : ""), $2, $1 }'
}

launched=() restarting=() refs=() launched_windows=() restarting_windows=()
for ((i = 0; i < runs; i++)); do
  start_once launched "$launch" "$bin/start_bench"
  start_once restarting "$bin/start_bench"
  refs+=("$(wall xmllint --version)")
done

r=$(median "${refs[@]}")
for kind in launched restarting; do
  declare -n rounds=$kind windows=${kind}_windows
  label=$([ "$kind" = launched ] && echo "as glossmith starts the program (libraries loaded once)" || echo "the program started directly, restarting itself (libraries loaded twice)")
  echo "start to the first idle, $label: $(spread $(column 1 "${rounds[@]}")) s, one xmllint process $(spread "${refs[@]}") s, ratio $(ratio "$(median $(column 1 "${rounds[@]}"))" "$r")"
  echo "  libraries $(spread $(column 2 "${rounds[@]}")) s, again after the restart $(spread $(column 3 "${rounds[@]}")) s, application $(spread $(column 4 "${rounds[@]}")) s, window set $(spread $(column 5 "${rounds[@]}")) s (slowest: $(slowest_windows "${windows[@]}")), show $(spread $(column 6 "${rounds[@]}")) s, to the first idle $(spread $(column 7 "${rounds[@]}")) s; exit $(spread $(column 8 "${rounds[@]}")) s"
  unset -n rounds windows
done
echo "TEI schema compiled beside the windows once needed (here right after the first idle): ready $(spread $(column 9 "${launched[@]}")) s after the exec; resident memory $(spread $(column 10 "${launched[@]}")) MB at the first idle, $(spread $(column 11 "${launched[@]}")) MB with the schema compiled"
# The idle program as a user starts it, over its own folder copied.
idle=()
for ((i = 0; i < (runs < 3 ? runs : 3); i++)); do
  cp "$bin/glossmith" "$bin/glossmith-program" "$folder"/
  "$folder/glossmith" >/dev/null 2>&1 &
  program=$!
  sleep 40
  idle+=("$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$program/status")")
  kill "$program"
  wait "$program" 2>/dev/null || true
done
echo "resident memory of the idle program 40 s after glossmith started it, no document: $(spread "${idle[@]}") MB (goal <= 200)"
echo "the splash's pause, made on every start before the control window answers: $(median $(column 12 "${launched[@]}")) s, left out above"
rm -rf "$folder"
