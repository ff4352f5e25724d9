#!/usr/bin/env bash
# Macro text and file operations over file list 1, in the real windows
# (offscreen), each run in a fresh process; ours and the reference
# alternate, GS_BENCH_RUNS times each, and every line gives the median and
# the spread (fastest..slowest):
# - extractXPath of //tei:orth, added file by file to register 2, over 100
#   and 1,000 TEI files of 20 KB (made of the real dictionaries' entries),
#   against xmllint --xpath in a shell loop over the same files; the run
#   from 100 to 1,000 files;
# - saveFile of each file into a second folder (fileType xml) against
#   xmllint --output per file in a shell loop.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target macros_bench make_tei_dictionary >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA/macros
runs=${GS_BENCH_RUNS:-5}
mkdir -p "$data"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
wall() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N); awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f", e - s }'; }

source_dict=$GS_SHARED_DATA/tei/eng-nld.tei
if [ ! -f "$source_dict" ]; then
  [ -s "$GS_BENCH_DATA/dict_50mb.tei" ] || "$bin/make_tei_dictionary" 50 "$GS_BENCH_DATA/dict_50mb.tei"
  source_dict=$GS_BENCH_DATA/dict_50mb.tei
fi
for n in 100 1000; do
  [ -d "$data/tei$n" ] || "$bin/macros_bench" gen-tei "$source_dict" "$data/tei$n" "$n"
done

for n in 100 1000; do
  ours=() refs=()
  for ((i = 0; i < runs; i++)); do
    read -r s _ < <("$bin/macros_bench" extract "$data/tei$n" 2>/dev/null); ours+=("$s")
    refs+=("$(wall sh -c 'for f in "$0"/*.xml; do xmllint --xpath "//*[local-name()=\"orth\"]" "$f"; done' "$data/tei$n")")
  done
  echo "extractXPath //tei:orth add, over $n files: ours $(spread "${ours[@]}") s, xmllint --xpath loop $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.0)"
  declare "extract$n=$(median "${ours[@]}")"
done
echo "extractXPath 100 -> 1000 files: $(ratio "$extract1000" "$extract100") (goal <= 11)"

ours=() refs=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$data/saved_ours" "$data/saved_ref"; mkdir -p "$data/saved_ref"
  read -r s _ < <("$bin/macros_bench" savefile "$data/tei1000" "$data/saved_ours" 2>/dev/null); ours+=("$s")
  refs+=("$(wall sh -c 'for f in "$0"/*.xml; do xmllint --output "$1/${f##*/}" "$f"; done' "$data/tei1000" "$data/saved_ref")")
done
echo "saveFile (xml) of 1000 files ($(ls "$data/saved_ours" | wc -l) written, reference $(ls "$data/saved_ref" | wc -l)): ours $(spread "${ours[@]}") s, xmllint --output loop $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.0)"
rm -rf "$data/saved_ours" "$data/saved_ref"
