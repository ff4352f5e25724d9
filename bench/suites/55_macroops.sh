#!/usr/bin/env bash
# Macro text and file operations over file list 1, in the real windows
# (offscreen), each run in a fresh process; ours and the reference
# alternate, GS_BENCH_RUNS times each, and every line gives the median and
# the spread (fastest..slowest). Ours is timed inside the program (the
# macro run alone, from the key to its end); the whole process (started as
# glossmith starts the program: start-up, windows, run, exit) follows as a
# user starting the program for the job would wait. The reference is one
# outside process over all the files:
# - extractXPath of //tei:orth, added file by file to register 2, over
#   1,000 and 10,000 TEI files of 20 KB (made of the real dictionaries'
#   entries), against one xmllint --xpath over the same files; the run from
#   1,000 to 10,000 files (at least five rounds at each size);
# - saveFile of each file into a second folder (fileType xml) against one
#   xsltproc copying every file into another folder (exsl:document).
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target macros_bench make_tei_dictionary gs_launch >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA/macros
runs=${GS_BENCH_RUNS:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/lib.sh"
mkdir -p "$data"

source_dict=$GS_SHARED_DATA/tei/eng-nld.tei
if [ ! -f "$source_dict" ]; then
  [ -s "$GS_BENCH_DATA/dict_50mb.tei" ] || "$bin/make_tei_dictionary" 50 "$GS_BENCH_DATA/dict_50mb.tei"
  source_dict=$GS_BENCH_DATA/dict_50mb.tei
fi
for n in 1000 10000; do
  if [ ! -f "$data/tei$n.complete" ]; then
    rm -rf "$data/tei$n"
    "$bin/macros_bench" gen-tei "$source_dict" "$data/tei$n" "$n"
    touch "$data/tei$n.complete"
  fi
done

extract_runs=$(at_least_five "$runs")
declare -A extract_median extract_spread
for n in 1000 10000; do
  ours=() whole=() refs=()
  for ((i = 0; i < extract_runs; i++)); do
    timed line w "$launch" "$bin/macros_bench" extract "$data/tei$n"; ours+=("${line%% *}"); whole+=("$w")
    refs+=("$(wall xmllint --xpath "//*[local-name()='orth']" "$data/tei$n"/*.xml)")
  done
  r=$(median "${refs[@]}")
  extract_median[$n]=$(median "${ours[@]}") extract_spread[$n]=$(spread "${ours[@]}")
  echo "extractXPath //tei:orth add, over $n files: ours (inside the program) ${extract_spread[$n]} s, one xmllint --xpath over all $(spread "${refs[@]}") s, ratio $(ratio "${extract_median[$n]}" "$r") (goal <= 1.5)"
  whole_process "${whole[@]}" -- "$r"
done
echo "extractXPath 1000 -> 10000 files: ours ${extract_spread[10000]} s against ${extract_spread[1000]} s, ratio $(ratio "${extract_median[10000]}" "${extract_median[1000]}") (goal <= 11)"

each_file_run "$data/copy" "" "$data/saved_ref" .xml xml "$data/tei1000"/*.xml
ours=() whole=() refs=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$data/saved_ours" "$data/saved_ref"; mkdir -p "$data/saved_ref"
  timed line w "$launch" "$bin/macros_bench" savefile "$data/tei1000" "$data/saved_ours"; ours+=("${line%% *}"); whole+=("$w")
  refs+=("$(wall xsltproc "$data/copy.xsl" "$data/copy.list.xml")")
done
r=$(median "${refs[@]}")
echo "saveFile (xml) of 1000 files ($(ls "$data/saved_ours" | wc -l) written, reference $(ls "$data/saved_ref" | wc -l)): ours (inside the program) $(spread "${ours[@]}") s, one xsltproc copying all $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$r") (goal <= 1.5)"
whole_process "${whole[@]}" -- "$r"
rm -rf "$data/saved_ours" "$data/saved_ref"
