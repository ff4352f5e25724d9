#!/usr/bin/env bash
# The query window as a user waits for it (each run the first query of a
# fresh process; the program's own start-up excluded: timed inside the
# program), against one process of the usual shell tools over all the
# files (timed as a whole process), the two alternating GS_BENCH_RUNS
# times; each line gives the median and the spread (fastest..slowest), and
# the whole process of ours (start-up, windows, the run, exit) follows it:
# - a text query over 1,000 and 10,000 TEI files split from the real
#   dictionaries ("(files)"): ours checks each file for well-formedness
#   before searching it, so it is held against one xmllint --stream --noout
#   and one grep -n -i over all the files (the same work); one grep alone
#   is printed beside it; the 10,000 files against the 1,000 (at least
#   five rounds each);
# - an XPath query over 1,000 files against one xmllint --xpath over them;
# - a replacement that changes every file (backups included), each run on
#   a fresh copy, against one sed -i.bak over the files of another copy
#   (a backup per file) and one sync of them (each file flushed, as ours);
# - the query "a+b" over eng-nld.tei open in an editor window against
#   xmllint --format of the file piped into grep -c;
# - the longest pause of the event loop during the runs over files.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=offscreen
cmake --build "$GS_BENCH_BUILD" --target query_bench gs_launch >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
tei=$GS_SHARED_DATA/tei
if [ ! -f "$tei/eng-nld.tei" ]; then
  echo "(no real dictionaries at $tei: the query benchmarks need them)"
  exit 0
fi

source "$(dirname "$0")/../lib.sh"

for n in 1000 10000; do
  dir=$data/query_$n
  if [ ! -f "$dir.complete" ]; then
    rm -rf "$dir"
    "$bin/query_bench" split "$n" "$dir" "$tei/eng-nld.tei" "$tei/lat-deu.tei" "$tei/swe-eng.tei"
    touch "$dir.complete"
  fi
done
files1k=$data/query_1000
files10k=$data/query_10000
text=house
xpath="//*[local-name()='orth'][starts-with(., 'a')]"

# One process of the shell tools doing what ours does to each file: a check
# that the file is well-formed (ours reads it with a streaming parser that
# builds no tree) and then the search.
checked_grep() { xmllint --stream --noout "$@" && grep -n -i "$text" "$@"; }

# The text query over 1,000 and 10,000 files (at least five rounds each, as
# the growth line rests on them): against one grep over all the files, and
# against one xmllint --stream --noout and one grep over them, the same
# work as ours.
query_runs=$(at_least_five "$runs")
declare -A text_median text_spread
for n in 1000 10000; do
  dir=$data/query_$n
  cat "$dir"/*.xml >/dev/null  # the same warm cache for both
  ours=() wholes=() refs=() checked=() pauses=() hits=0
  for ((i = 0; i < query_runs; i++)); do
    timed line w "$launch" "$bin/query_bench" files "$dir" "$text"
    read -r s hits pause <<<"$line"
    ours+=("$s"); wholes+=("$w"); pauses+=("$pause")
    refs+=("$(wall grep -n -i "$text" "$dir"/*.xml)")
    checked+=("$(wall checked_grep "$dir"/*.xml)")
  done
  o=$(median "${ours[@]}") r=$(median "${refs[@]}") c=$(median "${checked[@]}")
  text_median[$n]=$o text_spread[$n]=$(spread "${ours[@]}")
  label=$(sed ':a; s/\B[0-9]\{3\}\>/,&/; ta' <<<"$n")
  echo "text query, $label files ($hits hits): ours (inside the program, each file checked for well-formedness) $(spread "${ours[@]}") s, one xmllint --stream --noout and one grep over all (the same work) $(spread "${checked[@]}") s, ratio $(ratio "$o" "$c") (goal <= 1.5); longest pause $(spread "${pauses[@]}") ms (goal <= 100)"
  echo "  the same against one grep over all (no check): $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r")"
  whole_process "${wholes[@]}" -- "$c"
done
echo "text query 1,000 -> 10,000 files: ours ${text_spread[10000]} s against ${text_spread[1000]} s, ratio $(ratio "${text_median[10000]}" "${text_median[1000]}") (goal <= 11)"

cat "$files1k"/*.xml >/dev/null
ours=() wholes=() refs=() pauses=()
for ((i = 0; i < runs; i++)); do
  timed line w "$launch" "$bin/query_bench" files "$files1k" "$xpath"
  read -r s hits pause <<<"$line"
  ours+=("$s"); wholes+=("$w"); pauses+=("$pause")
  refs+=("$(wall xmllint --xpath "$xpath" "$files1k"/*.xml)")
done
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "XPath query, 1,000 files ($hits hits): ours (inside the program) $(spread "${ours[@]}") s, one xmllint --xpath over all $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 1.5); longest pause $(spread "${pauses[@]}") ms (goal <= 100)"
whole_process "${wholes[@]}" -- "$r"

# What ours does to each changed file: a backup of the old file, the new
# text written under its name and flushed to the disk.
sed_like_ours() { sed -i.bak 's/<orth>/<orth >/g' "$@" && sync "$@"; }
work=$data/query_replace
ours=() wholes=() refs=() pauses=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$work" && mkdir -p "$work/backups" && cp -r "$files1k" "$work/ours" && cp -r "$files1k" "$work/sed"
  timed line w "$launch" "$bin/query_bench" replace "$work/ours" "<orth>" "<orth >" "$work/backups"
  read -r s changed pause <<<"$line"
  ours+=("$s"); wholes+=("$w"); pauses+=("$pause")
  refs+=("$(wall sed_like_ours "$work/sed"/*.xml)")
  cmp -s "$work/ours/f00000.xml" "$work/sed/f00000.xml" || echo "replace: ours and sed differ on f00000.xml"
done
rm -rf "$work"
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "replace, 1,000 files ($changed changed, backups included): ours (inside the program) $(spread "${ours[@]}") s, one sed -i.bak over all (a backup per file) and one sync of the files (each flushed as ours is) $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 1.5); longest pause $(spread "${pauses[@]}") ms (goal <= 100)"
whole_process "${wholes[@]}" -- "$r"

ours=() wholes=() refs=()
for ((i = 0; i < runs; i++)); do
  timed line w "$launch" "$bin/query_bench" editor "$tei/eng-nld.tei" "a+b"
  read -r s hits <<<"$line"
  ours+=("$s"); wholes+=("$w")
  refs+=("$(wall bash -c 'xmllint --format "$0" | grep -c a' "$tei/eng-nld.tei")")
done
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "query a+b over eng-nld.tei in an editor ($hits hits): ours (inside the program) $(spread "${ours[@]}") s, xmllint --format | grep -c $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 2)"
whole_process "${wholes[@]}" -- "$r"
