#!/usr/bin/env bash
# The control window's batch runs over many files, each against the
# reference tool doing the same file by file, alternating in one run
# (GS_BENCH_RUNS times each); each line gives the median and the spread
# (fastest..slowest):
# - files split from the real dictionaries (or the generated one when they
#   are missing), eight entries a file as the dictionaries write them, so
#   ten times the files are ten times the data;
# - extraction (//tei:entry, "{@xml:id} = {tei:form/tei:orth}") against
#   xmllint --xpath per file in a shell loop, on 1,000 and 10,000 files;
# - Apply XSLT (bench/xsl/dictionary_index.xsl written with the xml output
#   method: HTML output that is not well-formed is not written) against
#   xsltproc -o per file;
# - de-duplication of //tei:quote (on a fresh copy each time; the
#   repeats are removed and the files written back after a backup) against
#   xmllint --xpath per file;
# - validation against tei_all.xsd against one xmllint --noout --schema
#   over all files (the dictionaries are newer TEI than the schema, so
#   every file is reported by both);
# - merging page files against xmllint --xpath '//p' per file, on 1,000
#   and 10,000 pages; renaming by copying 10,000 files into a new folder
#   against cp per file.
# A growth line (10,000 against 1,000) runs ours on both sizes in turn.
# Ours is timed inside the program (the run only, its start-up excluded);
# the reference as the whole loop. The pause is the longest time the
# window went without handling its events during the run.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=offscreen
cmake --build "$GS_BENCH_BUILD" --target batch_bench make_tei_dictionary >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA/batch
runs=${GS_BENCH_RUNS:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$data"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { printf '%s\n' "$@" | sort -g | tail -1; }
minimum() { printf '%s\n' "$@" | sort -g | head -1; }
wall() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

dicts=("$GS_SHARED_DATA"/tei/*.tei)
if [ ! -f "${dicts[0]}" ]; then
  echo "(no real dictionaries: files split from a generated one)"
  [ -s "$data/generated.tei" ] || "$bin/make_tei_dictionary" 20 "$data/generated.tei"
  dicts=("$data/generated.tei")
fi
xsd=$GS_SHARED_DATA/xsd/tei_all.xsd
[ -f "$xsd" ] || xsd=$here/../resources/xsd/tei_all.xsd
for n in 1000 10000; do
  if [ ! -f "$data/split_$n.complete" ]; then
    rm -rf "$data/split_$n"
    "$bin/batch_bench" split "$n" "$data/split_$n" "${dicts[@]}"
    touch "$data/split_$n.complete"
  fi
  if [ ! -f "$data/pages_$n.complete" ]; then
    rm -rf "$data/pages_$n"
    "$bin/batch_bench" pages "$n" "$data/pages_$n"
    touch "$data/pages_$n.complete"
  fi
done
xsl=$data/dictionary_index_xml.xsl
sed 's/method="html"/method="xml"/' "$here/xsl/dictionary_index.xsl" >"$xsl"
template=$data/merge_template.xml
printf '<?xml version="1.0" encoding="UTF-8"?>\n<TEI xmlns="http://www.tei-c.org/ns/1.0"><text xml:base="{base}"><body>\n{text}</body></text></TEI>\n' >"$template"

ref_extract() { for f in "$1"/*.xml; do xmllint --xpath "//*[local-name()='entry']/@*[local-name()='id'] | //*[local-name()='entry']/*[local-name()='form']/*[local-name()='orth']" "$f" >/dev/null 2>&1 || true; done; }
ref_apply() { for f in "$1"/*.xml; do xsltproc -o "${f%.xml}.ref.html" "$xsl" "$f"; done; }
ref_quotes() { for f in "$1"/*.xml; do xmllint --xpath "//*[local-name()='quote']" "$f" >/dev/null 2>&1 || true; done; }
ref_validate() { xmllint --noout --schema "$xsd" "$1"/*.xml; }
ref_paragraphs() { for f in "$1"/*.xml; do xmllint --xpath '//p' "$f" >/dev/null 2>&1 || true; done; }
ref_copy() { mkdir -p "$1_ref"; for f in "$1"/*.xml; do cp "$f" "$1_ref/"; done; }

# compare NAME GOAL RUN DIR ARG PREPARE REFERENCE: prints the line and
# leaves the median of ours in $last.
compare() {
  local name=$1 goal=$2 run=$3 dir=$4 arg=$5 prepare=$6 reference=$7
  local ours=() refs=() pauses=() counts=() seconds pause count
  for ((i = 0; i < runs; i++)); do
    $prepare "$dir"
    read -r seconds pause count < <("$bin/batch_bench" "$run" "$(work_dir "$dir")" "$arg" 2>/dev/null)
    ours+=("$seconds"); pauses+=("$pause"); counts+=("$count")
    $prepare "$dir"
    refs+=("$(wall $reference "$(work_dir "$dir")")")
  done
  last=$(median "${ours[@]}")
  echo "$name: ours $(spread "${ours[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$last" "$(median "${refs[@]}")") (goal <= $goal); longest pause $(maximum "${pauses[@]}") ms; result $(median "${counts[@]}")"
}
# growth NAME RUN SMALL LARGE ARG: ours on both sizes in turn in each round,
# so that both meet the machine in the same state; the ratio of medians.
growth() {
  local name=$1 run=$2 small=$3 large=$4 arg=$5 smalls=() larges=() seconds rest
  for ((i = 0; i < runs; i++)); do
    read -r seconds rest < <("$bin/batch_bench" "$run" "$small" "$arg" 2>/dev/null)
    smalls+=("$seconds")
    read -r seconds rest < <("$bin/batch_bench" "$run" "$large" "$arg" 2>/dev/null)
    larges+=("$seconds")
  done
  # The fastest pair as well: on a shared machine a slow spell hits the
  # longer runs more often.
  echo "$name: ours $(spread "${larges[@]}") s against $(spread "${smalls[@]}") s, ratio $(ratio "$(median "${larges[@]}")" "$(median "${smalls[@]}")"), fastest $(ratio "$(minimum "${larges[@]}")" "$(minimum "${smalls[@]}")") (goal <= 11)"
}
work_dir() { if [ "$prepare_copy" = 1 ]; then echo "$data/work"; else echo "$1"; fi; }
prepare_copy=0
nothing() { :; }
fresh_copy() { rm -rf "$data/work" "$data/work_renamed" "$data/work_ref"; cp -r "$1" "$data/work"; }
clean_outputs() { rm -rf "$1_renamed" "$1_ref"; find "$1" -name '*.html' -delete; }

compare "extraction, 1,000 files" 1.0 extract "$data/split_1000" "" nothing ref_extract
compare "extraction, 10,000 files" 1.0 extract "$data/split_10000" "" nothing ref_extract
growth "extraction 1,000 -> 10,000 files" extract "$data/split_1000" "$data/split_10000" ""
compare "Apply XSLT, 1,000 files" 1.0 apply "$data/split_1000" "$xsl" clean_outputs ref_apply
prepare_copy=1
compare "de-duplication of //tei:quote, 1,000 files" 1.5 dedup "$data/split_1000" "" fresh_copy ref_quotes
prepare_copy=0
compare "validation against tei_all.xsd, 1,000 files" 1.3 validate "$data/split_1000" "$xsd" nothing ref_validate
compare "merge, 1,000 pages" 1.0 merge "$data/pages_1000" "$template" nothing ref_paragraphs
compare "merge, 10,000 pages" 1.0 merge "$data/pages_10000" "$template" nothing ref_paragraphs
growth "merge 1,000 -> 10,000 pages" merge "$data/pages_1000" "$data/pages_10000" "$template"
prepare_copy=1
compare "rename by copying, 10,000 files" 1.0 rename "$data/split_10000" "" fresh_copy ref_copy
rm -rf "$data/work" "$data/work_renamed" "$data/work_ref"
find "$data/split_1000" -name '*.html' -delete
