#!/usr/bin/env bash
# The TEI schema guidance as a user waits for it, in a fresh process, the
# schema's load included (timed inside the program), against xmllint
# answering from the same schema file (a whole process):
# - one permissible-elements and one permissible-attributes list for every
#   element the shipped tei_all.xsd declares (the index built on the first
#   question) against one xmllint --shell looking up every element's
#   declaration over one parse;
# - the first element alone (load and index build) against one
#   xmllint --xpath looking up one declaration.
# The two programs alternate GS_BENCH_RUNS times each; each line gives the
# median and the spread (fastest..slowest).
set -euo pipefail
cmake --build "$GS_BENCH_BUILD" --target schema_bench >/dev/null
bin=$GS_BENCH_BIN
runs=${GS_BENCH_RUNS:-5}
data=$GS_BENCH_DATA
source "$(dirname "$0")/../lib.sh"
schema=$(cd "$(dirname "$0")/../.." && pwd)/resources/xsd/tei_all.xsd

declaration() { echo "//*[local-name()='element'][@name='$1']"; }
xmllint --xpath "//*[local-name()='element']/@name" "$schema" | sed 's/^ *name="\([^"]*\)"$/\1/' | sort -u |
  while read -r name; do echo "xpath $(declaration "$name")"; done >"$data/schema_lookups.shell"
lookups=$(wc -l <"$data/schema_lookups.shell")

for form in 1 0; do
  totals=() first=() refs=() firstrefs=()
  for ((i = 0; i < runs; i++)); do
    read -r _ f n t < <("$bin/schema_bench" "$schema" "$form")
    totals+=("$t"); first+=("$f")
    refs+=("$(wall sh -c 'xmllint --shell "$0" <"$1"' "$schema" "$data/schema_lookups.shell")")
    firstrefs+=("$(wall xmllint --xpath "$(declaration p)" "$schema")")
  done
  label=$([ "$form" = 1 ] && echo "xml:id form" || echo "xml_id form")
  echo "schema lists for every element ($n elements, $label, load included): ours (inside the program) $(spread "${totals[@]}") s, one xmllint --shell ($lookups declarations looked up) $(spread "${refs[@]}") s, ratio $(ratio "$(median "${totals[@]}")" "$(median "${refs[@]}")") (goal <= 1.0)"
  echo "first element, load and index build ($label): ours (inside the program) $(spread "${first[@]}") s, one xmllint --xpath declaration lookup $(spread "${firstrefs[@]}") s, ratio $(ratio "$(median "${first[@]}")" "$(median "${firstrefs[@]}")") (goal <= 1.5)"
done
