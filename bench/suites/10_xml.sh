#!/usr/bin/env bash
# The XML layer against xmllint, measured in the same run:
# - X_LoadDoc (parse, drop whitespace-only text, serialise) against
#   xmllint --noblanks FILE >/dev/null, time and peak memory;
# - counting //tei:entry against xmllint --xpath (which cannot bind a
#   prefix, so it counts by local name);
# - load time at 5 MB and at 50 MB of synthetic dictionary;
# - the streaming well-formedness check (file read included) against
#   xmllint --stream --noout, on the 60 MB synthetic dictionary.
# Times are the fastest CPU time (user + system) of GS_BENCH_RUNS runs,
# steadier than wall time on a shared machine; wall times follow in
# brackets. Ours starts as glossmith starts the program: with its
# allocator setting, its libraries loaded once.
set -euo pipefail
cmake --build "$GS_BENCH_BUILD" --target xml_bench make_tei_dictionary gs_measure gs_launch >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}

for mb in 5 50 60; do
  [ -s "$data/dict_${mb}mb.tei" ] || "$bin/make_tei_dictionary" "$mb" "$data/dict_${mb}mb.tei"
done

source "$(dirname "$0")/../lib.sh"
measure() { "$bin/gs_measure" "$runs" "$@"; }

files=()
if [ -d "$GS_SHARED_DATA/tei" ]; then
  for f in "$GS_SHARED_DATA"/tei/*.tei; do files+=("$f"); done
fi
files+=("$data/dict_50mb.tei")

for f in "${files[@]}"; do
  name=$(basename "$f")
  read -r ours_wall ours_s ours_mb < <(measure "$launch" "$bin/xml_bench" load "$f")
  read -r ref_wall ref_s ref_mb < <(measure xmllint --noblanks "$f")
  echo "load $name: ours $ours_s s, reference $ref_s s, ratio $(ratio "$ours_s" "$ref_s") (goal <= 1.3) [wall $ours_wall s / $ref_wall s]"
  echo "peak memory load $name: ours $ours_mb MB, reference $ref_mb MB, ratio $(ratio "$ours_mb" "$ref_mb") (goal <= 1.5)"
done

xpath="//tei:entry"
ref_xpath="count(//*[local-name()='entry'])"
for f in "${files[@]}"; do
  name=$(basename "$f")
  ours_n=$("$bin/xml_bench" count "$f" "$xpath")
  ref_n=$(xmllint --xpath "$ref_xpath" "$f")
  [ "$ours_n" = "$ref_n" ] || echo "warning: $name: $xpath counts $ours_n, xmllint $ref_n"
  read -r ours_wall ours_s _ < <(measure "$launch" "$bin/xml_bench" count "$f" "$xpath")
  read -r ref_wall ref_s _ < <(measure xmllint --xpath "$ref_xpath" "$f")
  echo "xpath count $xpath $name: ours $ours_s s, reference $ref_s s, ratio $(ratio "$ours_s" "$ref_s") (goal <= 1.3) [wall $ours_wall s / $ref_wall s]"
done

# The growth line: the two sizes in turn, at least five rounds, processor
# seconds.
small=() large=()
for ((i = 0; i < $(at_least_five "$runs"); i++)); do
  read -r _ t _ < <("$bin/gs_measure" 1 "$launch" "$bin/xml_bench" load "$data/dict_5mb.tei"); small+=("$t")
  read -r _ t _ < <("$bin/gs_measure" 1 "$launch" "$bin/xml_bench" load "$data/dict_50mb.tei"); large+=("$t")
done
echo "load scaling 5 MB -> 50 MB: ours $(spread "${large[@]}") s, reference $(spread "${small[@]}") s (our own 5 MB load), ratio $(ratio "$(median "${large[@]}")" "$(median "${small[@]}")") (goal <= 11)"

# Ours and the reference alternate, one run each per round; the fastest
# wall time of each and the spread (slowest - fastest) are printed.
check=$data/dict_60mb.tei
ours=() ref=()
for ((i = 0; i < runs; i++)); do
  read -r w _ _ < <("$bin/gs_measure" 1 "$launch" "$bin/xml_bench" check "$check") && ours+=("$w")
  read -r w _ _ < <("$bin/gs_measure" 1 xmllint --stream --noout "$check") && ref+=("$w")
done
best_and_range() { printf '%s\n' "$@" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s %.3f\n", lo, hi - lo }'; }
read -r ours_best ours_spread < <(best_and_range "${ours[@]}")
read -r ref_best ref_spread < <(best_and_range "${ref[@]}")
echo "well-formedness check dict_60mb.tei (wall, file read included): ours $ours_best s (spread $ours_spread), reference $ref_best s (spread $ref_spread), ratio $(ratio "$ours_best" "$ref_best") (goal <= 1.0, and well under 1 s)"
