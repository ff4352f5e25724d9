#!/usr/bin/env bash
# Macro runs in the real windows (offscreen), each in a fresh process, as a
# user waits for them; ours and the reference alternate, GS_BENCH_RUNS
# times each, and every line gives the median and the spread
# (fastest..slowest). Ours is timed inside the program (the macro run
# alone); the reference is one outside process over all the files:
# - a restartMacro loop loading each of 1,000 TEI files of 20 KB (made of
#   the real dictionaries' entries) into the global document, and F7 with
#   an empty script, against one xmllint --noout over the same files; the
#   loop from 100 to 1,000 files; its peak memory at 1,000 against 100;
# - doStatistics of //tei:orth over the 1,000 files against one
#   xmllint --xpath over them all;
# - doWFStatistics over 100,000 and 1,000,000 words;
# - teiDict2Entries of a 10 MB dictionary against xsltproc writing one file
#   per entry (exsl:document);
# - noske2fsm over 100 and 1,000 vertical files.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target macros_bench make_tei_dictionary >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA/macros
runs=${GS_BENCH_RUNS:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$data"

source "$root/bench/lib.sh"
# The growth lines rest on at least five rounds at each size.
growth_runs=$(at_least_five "$runs")

source_dict=$GS_SHARED_DATA/tei/eng-nld.tei
if [ ! -f "$source_dict" ]; then
  [ -s "$GS_BENCH_DATA/dict_50mb.tei" ] || "$bin/make_tei_dictionary" 50 "$GS_BENCH_DATA/dict_50mb.tei"
  source_dict=$GS_BENCH_DATA/dict_50mb.tei
fi
for n in 100 1000; do
  [ -d "$data/tei$n" ] || "$bin/macros_bench" gen-tei "$source_dict" "$data/tei$n" "$n"
done

# The loop and F7 against xmllint --noout over the same files.
declare -A peak loop_median loop_spread
for n in 100 1000; do
  loop=() f7=() refs=() peaks=()
  for ((i = 0; i < growth_runs; i++)); do
    read -r s p < <("$bin/macros_bench" loop "$data/tei$n" 2>/dev/null); loop+=("$s"); peaks+=("$p")
    read -r s _ < <("$bin/macros_bench" f7 "$data/tei$n" 2>/dev/null); f7+=("$s")
    refs+=("$(wall xmllint --noout "$data/tei$n"/*.xml)")
  done
  r=$(median "${refs[@]}")
  loop_median[$n]=$(median "${loop[@]}") loop_spread[$n]=$(spread "${loop[@]}")
  echo "loadDocument loop over $n files: ours (inside the program) ${loop_spread[$n]} s, xmllint --noout $(spread "${refs[@]}") s, ratio $(ratio "${loop_median[$n]}" "$r") (goal <= 1.3)"
  echo "F7, empty script, over $n files: ours (inside the program) $(spread "${f7[@]}") s, ratio $(ratio "$(median "${f7[@]}")" "$r") (goal <= 1.3)"
  peak[$n]=$(median "${peaks[@]}")
done
echo "loop 100 -> 1000 files: ours ${loop_spread[1000]} s against ${loop_spread[100]} s, ratio $(ratio "${loop_median[1000]}" "${loop_median[100]}") (goal <= 11); peak memory $(ratio "${peak[1000]}" "${peak[100]}") (${peak[100]} -> ${peak[1000]} MB, goal <= 1.1)"

# doStatistics against one xmllint --xpath over all the files.
ours=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r s _ < <("$bin/macros_bench" stats "$data/tei1000" 2>/dev/null); ours+=("$s")
  refs+=("$(wall xmllint --xpath "//*[local-name()='orth']/text()" "$data/tei1000"/*.xml)")
done
echo "doStatistics //tei:orth over 1000 files: ours (inside the program) $(spread "${ours[@]}") s, one xmllint --xpath over all $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.5)"

# doWFStatistics scaling.
declare -A wf_median wf_spread
for w in 100000 1000000; do
  [ -s "$data/words$w.xml" ] || "$bin/macros_bench" gen-text "$data/words$w.xml" "$w"
  t=()
  for ((i = 0; i < growth_runs; i++)); do read -r s _ < <("$bin/macros_bench" wf "$data/words$w.xml" 2>/dev/null); t+=("$s"); done
  wf_median[$w]=$(median "${t[@]}") wf_spread[$w]=$(spread "${t[@]}")
done
echo "doWFStatistics 100,000 -> 1,000,000 words: ours ${wf_spread[1000000]} s against ${wf_spread[100000]} s, ratio $(ratio "${wf_median[1000000]}" "${wf_median[100000]}") (goal <= 11)"

# teiDict2Entries against xsltproc with exsl:document.
# (10 MB: some 20,000 files a side and round; at 50 MB the 100,000 files
# of each side took minutes to write and to remove.)
dict=$data/dict_entries_10mb.tei
if [ ! -s "$dict" ]; then
  [ -s "$GS_BENCH_DATA/dict_10mb.tei" ] || "$bin/make_tei_dictionary" 10 "$GS_BENCH_DATA/dict_10mb.tei"
  sed -e 's|<body>|<body><div type="entries">|' -e 's|</body>|</div></body>|' "$GS_BENCH_DATA/dict_10mb.tei" >"$dict"
fi
ours=() refs=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$data/entries_ours" "$data/entries_ref"; mkdir -p "$data/entries_ref"
  read -r s _ < <("$bin/macros_bench" entries "$dict" "$data/entries_ours" 2>/dev/null); ours+=("$s")
  refs+=("$(wall xsltproc --stringparam out "$data/entries_ref" "$root/bench/xsl/entries_to_files.xsl" "$dict")")
done
echo "teiDict2Entries 10 MB ($(ls "$data/entries_ours" | wc -l) files, reference $(ls "$data/entries_ref" | wc -l)): ours (inside the program) $(spread "${ours[@]}") s, xsltproc $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.5)"
rm -rf "$data/entries_ours" "$data/entries_ref"

# noske2fsm scaling.
declare -A noske_median noske_spread
for n in 100 1000; do
  [ -d "$data/vert$n" ] || "$bin/macros_bench" gen-vertical "$data/vert$n" "$n"
  t=()
  for ((i = 0; i < growth_runs; i++)); do read -r s _ < <("$bin/macros_bench" noske "$data/vert$n" 2>/dev/null); t+=("$s"); done
  noske_median[$n]=$(median "${t[@]}") noske_spread[$n]=$(spread "${t[@]}")
done
echo "noske2fsm 100 -> 1000 files: ours ${noske_spread[1000]} s against ${noske_spread[100]} s, ratio $(ratio "${noske_median[1000]}" "${noske_median[100]}") (goal <= 11)"
