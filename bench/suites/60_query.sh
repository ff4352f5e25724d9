#!/usr/bin/env bash
# The query window as a user waits for it (each run the first query of a
# fresh process; the program's own start-up excluded: timed inside the
# program), against one process of the usual shell tools over all the
# files (timed as a whole process), the two alternating GS_BENCH_RUNS
# times; each line gives the median and the spread (fastest..slowest):
# - a text query over 1,000 TEI files split from the real dictionaries
#   ("(files)") against one grep -n -i over all the files;
# - an XPath query over them against one xmllint --xpath over them;
# - the same text query over 10,000 such files, against ours over 1,000;
# - a replacement that changes every file (backups included), each run on
#   a fresh copy, against one sed -i.bak over the files of another copy
#   (a backup per file) and one sync of them (each file flushed, as ours);
# - the query "a+b" over eng-nld.tei open in an editor window against
#   xmllint --format of the file piped into grep -c;
# - the longest pause of the event loop during the runs over files.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=offscreen
cmake --build "$GS_BENCH_BUILD" --target query_bench >/dev/null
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

cat "$files1k"/*.xml >/dev/null  # the same warm cache for both
ours=() refs=() pauses=() hits=0
for ((i = 0; i < runs; i++)); do
  read -r s hits pause < <("$bin/query_bench" files "$files1k" "$text" 2>/dev/null)
  ours+=("$s"); pauses+=("$pause")
  refs+=("$(wall grep -n -i "$text" "$files1k"/*.xml)")
done
o1k=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "text query, 1,000 files ($hits hits): ours (inside the program) $(spread "${ours[@]}") s, one grep over all $(spread "${refs[@]}") s, ratio $(ratio "$o1k" "$r") (goal <= 1.5); longest pause $(spread "${pauses[@]}") ms (goal <= 100)"

ours=() refs=() pauses=()
for ((i = 0; i < runs; i++)); do
  read -r s hits pause < <("$bin/query_bench" files "$files1k" "$xpath" 2>/dev/null)
  ours+=("$s"); pauses+=("$pause")
  refs+=("$(wall xmllint --xpath "$xpath" "$files1k"/*.xml)")
done
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "XPath query, 1,000 files ($hits hits): ours (inside the program) $(spread "${ours[@]}") s, one xmllint --xpath over all $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 1.5); longest pause $(spread "${pauses[@]}") ms (goal <= 100)"

ours=() pauses=()
for ((i = 0; i < runs; i++)); do
  read -r s hits pause < <("$bin/query_bench" files "$files10k" "$text" 2>/dev/null)
  ours+=("$s"); pauses+=("$pause")
done
o=$(median "${ours[@]}")
echo "text query, 10,000 files ($hits hits): ours $(spread "${ours[@]}") s, against ours over 1,000 $o1k s, ratio $(ratio "$o" "$o1k") (goal <= 11); longest pause $(spread "${pauses[@]}") ms (goal <= 100)"

# What ours does to each changed file: a backup of the old file, the new
# text written under its name and flushed to the disk.
sed_like_ours() { sed -i.bak 's/<orth>/<orth >/g' "$@" && sync "$@"; }
work=$data/query_replace
ours=() refs=() pauses=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$work" && mkdir -p "$work/backups" && cp -r "$files1k" "$work/ours" && cp -r "$files1k" "$work/sed"
  read -r s changed pause < <("$bin/query_bench" replace "$work/ours" "<orth>" "<orth >" "$work/backups" 2>/dev/null)
  ours+=("$s"); pauses+=("$pause")
  refs+=("$(wall sed_like_ours "$work/sed"/*.xml)")
  cmp -s "$work/ours/f00000.xml" "$work/sed/f00000.xml" || echo "replace: ours and sed differ on f00000.xml"
done
rm -rf "$work"
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "replace, 1,000 files ($changed changed, backups included): ours (inside the program) $(spread "${ours[@]}") s, one sed -i.bak over all (a backup per file) and one sync of the files (each flushed as ours is) $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 1.5); longest pause $(spread "${pauses[@]}") ms (goal <= 100)"

ours=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r s hits < <("$bin/query_bench" editor "$tei/eng-nld.tei" "a+b" 2>/dev/null)
  ours+=("$s")
  refs+=("$(wall bash -c 'xmllint --format "$0" | grep -c a' "$tei/eng-nld.tei")")
done
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "query a+b over eng-nld.tei in an editor ($hits hits): ours (inside the program) $(spread "${ours[@]}") s, xmllint --format | grep -c $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 2)"
