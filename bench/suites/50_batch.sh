#!/usr/bin/env bash
# The control window's batch runs over many files, each against one
# process of the reference tool doing the same over all the files,
# alternating in one run (GS_BENCH_RUNS times each); each line gives the
# median and the spread (fastest..slowest):
# - files split from the real dictionaries (or the generated one when they
#   are missing), eight entries a file as the dictionaries write them, so
#   ten times the files are ten times the data;
# - extraction (//tei:entry, "{@xml:id} = {tei:form/tei:orth}") against
#   xmllint --xpath over all the files, on 1,000 and 10,000 files;
# - Apply XSLT (bench/xsl/dictionary_index.xsl written with the xml output
#   method: HTML output that is not well-formed is not written) against
#   one xsltproc writing a file for each (exsl:document);
# - de-duplication of //tei:quote (on a fresh copy each time; the
#   repeats are removed and each changed file written back after a backup,
#   through a temporary file flushed to disk) against cp making a backup of
#   every file and one xsltproc reading every file and writing it back
#   without the quotes that repeat within it (XSLT 1.0 keeps no list across
#   files), then one sync of the files written (each flushed, as ours is);
# - validation against tei_all.xsd against one xmllint --noout --schema
#   over all files (the dictionaries are newer TEI than the schema, so
#   every file is reported by both);
# - merging page files against xmllint --xpath '//p' over all the pages,
#   on 1,000 and 10,000 pages; renaming by copying 10,000 files into a new
#   folder against one cp.
# A growth line (10,000 against 1,000) takes the medians of ours above,
# each of at least five rounds.
# Ours is timed inside the program (the run only, its start-up excluded);
# the whole process of ours (start-up, windows, the run, exit) follows on
# the next line; the reference is timed as the whole process. The pause is
# the longest time the window went without handling its events during the
# run.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=offscreen
cmake --build "$GS_BENCH_BUILD" --target batch_bench make_tei_dictionary gs_launch >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA/batch
runs=${GS_BENCH_RUNS:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$data"

source "$here/lib.sh"
maximum() { printf '%s\n' "$@" | sort -g | tail -1; }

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

ref_extract() { xmllint --xpath "//*[local-name()='entry']/@*[local-name()='id'] | //*[local-name()='entry']/*[local-name()='form']/*[local-name()='orth']" "$1"/*.xml; }
ref_apply() { mkdir -p "$data/apply_ref"; xsltproc "$data/apply.xsl" "$data/apply.list.xml"; }
ref_quotes() {
  mkdir -p "$1/backup_ref"
  cp "$1"/*.xml "$1/backup_ref/"
  xsltproc "$data/dedup.xsl" "$data/dedup.list.xml" && sync "$1"/*.xml
}
ref_validate() { xmllint --noout --schema "$xsd" "$1"/*.xml; }
ref_paragraphs() { xmllint --xpath '//p' "$1"/*.xml; }
ref_copy() { mkdir -p "$1_ref"; cp "$1"/*.xml "$1_ref/"; }
each_file_run "$data/apply" "$xsl" "$data/apply_ref" .html xml "$data/split_1000"/*.xml
cat >"$data/quotes_once.xsl" <<'XSL'
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:tei="http://www.tei-c.org/ns/1.0">
<xsl:key name="quote" match="tei:quote" use="string(.)"/>
<xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
<xsl:template match="tei:quote[generate-id() != generate-id(key('quote', string(.))[1])]"/>
</xsl:stylesheet>
XSL
quote_files=()
for f in "$data/split_1000"/*.xml; do quote_files+=("$data/work/$(basename "$f")"); done
each_file_run "$data/dedup" "$data/quotes_once.xsl" "$data/work" .xml xml "${quote_files[@]}"

# compare NAME GOAL RUN DIR ARG PREPARE REFERENCE [ROUNDS]: prints the
# line and the whole process's, and leaves the median of ours and its
# spread in $last and $last_spread.
compare() {
  local name=$1 goal=$2 run=$3 dir=$4 arg=$5 prepare=$6 reference=$7 rounds=${8:-$runs}
  local ours=() wholes=() refs=() pauses=() counts=() seconds pause count line whole r
  for ((i = 0; i < rounds; i++)); do
    $prepare "$dir"
    timed line whole "$launch" "$bin/batch_bench" "$run" "$(work_dir "$dir")" "$arg"
    read -r seconds pause count <<<"$line"
    ours+=("$seconds"); wholes+=("$whole"); pauses+=("$pause"); counts+=("$count")
    $prepare "$dir"
    refs+=("$(wall $reference "$(work_dir "$dir")")")
  done
  last=$(median "${ours[@]}") last_spread=$(spread "${ours[@]}") r=$(median "${refs[@]}")
  echo "$name: ours (inside the program) $last_spread s, one reference process $(spread "${refs[@]}") s, ratio $(ratio "$last" "$r") (goal <= $goal); longest pause $(maximum "${pauses[@]}") ms; result $(median "${counts[@]}")"
  whole_process "${wholes[@]}" -- "$r"
}
# growth NAME LARGE SMALL LARGE_SPREAD SMALL_SPREAD: the ratio of two
# medians of ours.
growth() { echo "$1: ours $4 s against $5 s, ratio $(ratio "$2" "$3") (goal <= 11)"; }
growth_runs=$(at_least_five "$runs")
work_dir() { if [ "$prepare_copy" = 1 ]; then echo "$data/work"; else echo "$1"; fi; }
prepare_copy=0
nothing() { :; }
fresh_copy() { rm -rf "$data/work" "$data/work_renamed" "$data/work_ref"; cp -r "$1" "$data/work"; }
clean_outputs() { rm -rf "$1_renamed" "$1_ref" "$data/apply_ref"; find "$1" -name '*.html' -delete; }

compare "extraction, 1,000 files" 1.5 extract "$data/split_1000" "" nothing ref_extract "$growth_runs"
small=$last small_spread=$last_spread
compare "extraction, 10,000 files" 1.5 extract "$data/split_10000" "" nothing ref_extract "$growth_runs"
growth "extraction 1,000 -> 10,000 files" "$last" "$small" "$last_spread" "$small_spread"
compare "Apply XSLT, 1,000 files" 1.5 apply "$data/split_1000" "$xsl" clean_outputs ref_apply
prepare_copy=1
compare "de-duplication of //tei:quote, 1,000 files (written back, backups; reference cp, one xsltproc and one sync)" 1.5 dedup "$data/split_1000" "" fresh_copy ref_quotes
prepare_copy=0
compare "validation against tei_all.xsd, 1,000 files" 1.3 validate "$data/split_1000" "$xsd" nothing ref_validate
compare "merge, 1,000 pages" 1.5 merge "$data/pages_1000" "$template" nothing ref_paragraphs "$growth_runs"
small=$last small_spread=$last_spread
compare "merge, 10,000 pages" 1.5 merge "$data/pages_10000" "$template" nothing ref_paragraphs "$growth_runs"
growth "merge 1,000 -> 10,000 pages" "$last" "$small" "$last_spread" "$small_spread"
prepare_copy=1
compare "rename by copying, 10,000 files" 1.5 rename "$data/split_10000" "" fresh_copy ref_copy
rm -rf "$data/work" "$data/work_renamed" "$data/work_ref" "$data/apply_ref"
find "$data/split_1000" -name '*.html' -delete
