#!/usr/bin/env bash
# The TEI schema guidance against xmllint --noout of the same schema, as a
# user waits for it: in a fresh process, one permissible-elements and one
# permissible-attributes list for every element the shipped tei_all.xsd
# declares (loading the schema and building its index on the first
# question included), averaged per element; and the first element alone
# (loading, "xml:" renaming and index build), with the loading alone. The two programs
# alternate GS_BENCH_RUNS times each; each line gives the median and the
# spread (fastest..slowest).
set -euo pipefail
cmake --build "$GS_BENCH_BUILD" --target schema_bench gs_measure >/dev/null
bin=$GS_BENCH_BIN
runs=${GS_BENCH_RUNS:-5}
schema=$(cd "$(dirname "$0")/../.." && pwd)/resources/xsd/tei_all.xsd

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.6f (%.6f..%.6f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for form in 1 0; do
  avg=() first=() loads=() refs=()
  for ((i = 0; i < runs; i++)); do
    read -r a f n l < <("$bin/schema_bench" "$schema" "$form")
    avg+=("$a"); first+=("$f"); loads+=("$l")
    read -r wall _ _ < <("$bin/gs_measure" 1 xmllint --noout "$schema")
    refs+=("$wall")
  done
  label=$([ "$form" = 1 ] && echo "xml:id form" || echo "xml_id form")
  a=$(median "${avg[@]}") f=$(median "${first[@]}") r=$(median "${refs[@]}")
  echo "schema lists per element ($n elements, $label): ours $(spread "${avg[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$a" "$r") (goal <= 1.0)"
  echo "  first element (load and index build) ($label): ours $(spread "${first[@]}") s, ratio $(ratio "$f" "$r"); loading alone $(spread "${loads[@]}") s"
done
