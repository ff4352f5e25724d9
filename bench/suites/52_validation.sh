#!/usr/bin/env bash
# The session's first validation of a real dictionary against the shipped
# complete TEI schema, as the user waits from start-up (the validation
# compiles the schema first), against xmllint --noout --schema of
# the same schema and file; a repeated validation in the same session
# against the same reference; the longest event-loop pause during the
# first validation. The two programs alternate GS_BENCH_RUNS times each;
# each line gives the median and the spread (fastest..slowest).
set -euo pipefail
cmake --build "$GS_BENCH_BUILD" --target validation_bench gs_measure >/dev/null
bin=$GS_BENCH_BIN
runs=${GS_BENCH_RUNS:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)
schema=$root/resources/xsd/tei_all.xsd
dict=$GS_SHARED_DATA/tei/eng-nld.tei
[ -f "$dict" ] || { echo "first validation: skipped, no $dict"; exit 0; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

first=() pauses=() again=() refs=() result=
for ((i = 0; i < runs; i++)); do
  read -r f p a result < <("$bin/validation_bench" "$schema" "$dict" 2>/dev/null)
  first+=("$f"); pauses+=("$p"); again+=("$a")
  read -r wall _ _ < <("$bin/gs_measure" 1 xmllint --noout --nonet --schema "$schema" "$dict")
  refs+=("$wall")
done
r=$(median "${refs[@]}")
echo "first validation of $(basename "$dict") from start-up ($result): ours $(spread "${first[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$(median "${first[@]}")" "$r") (goal <= 1.0)"
echo "repeated validation in the session: ours $(spread "${again[@]}") s, ratio $(ratio "$(median "${again[@]}")" "$r") (goal <= 0.3)"
echo "longest event-loop pause during the first validation: $(spread "${pauses[@]}") ms (goal <= 100)"
