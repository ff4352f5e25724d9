#!/usr/bin/env bash
# Transformations, schema validation and tokenising, in the same run as
# their references:
# - a dictionary-index stylesheet over each real TEI dictionary through
#   X_Transform_Doc against xsltproc (neither loads a DTD). The program
#   parses a document without its whitespace-only text nodes and xsltproc
#   keeps them, so xsltproc reads a copy written by xmllint --noblanks (made
#   once, not timed): both transform the same tree. Each output is compared
#   with xsltproc's byte for byte, and the line says whether they are the
#   same;
# - X_ValidTei of each dictionary against tei_all.xsd against
#   xmllint --noout --schema (the dictionaries are newer TEI than the
#   schema, so both report errors);
# - TokeniseSentences over generated texts of 100,000 and 1,000,000 words:
#   ten times the input should take at most eleven times as long.
# Times are processor seconds (user + system) of a whole process: on a
# machine shared with other work they vary far less than wall time, and
# every program here runs on one thread; ours starts as glossmith starts
# the program (its allocator setting, its libraries loaded once). Ours and
# the reference alternate, GS_BENCH_RUNS times each; each line gives the
# median and the spread (fastest..slowest).
set -euo pipefail
cmake --build "$GS_BENCH_BUILD" --target xslt_bench gs_launch >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/lib.sh"
xsl=$here/xsl/dictionary_index.xsl

# Processor seconds of one run of a whole process, its output dropped and
# its exit status ignored (xmllint reports an invalid document with one).
cpu() {
  local TIMEFORMAT='%3U %3S'
  { time "$@" >/dev/null 2>&1 || true; } 2>&1 | awk '{ printf "%.3f\n", $1 + $2 }'
}
# compare LABEL REFERENCE_NAME OURS... -- REFERENCE...: GS_BENCH_RUNS
# rounds of ours (started as glossmith starts the program) and the
# reference in turn, and the line.
compare() {
  local label=$1 reference_name=$2 ours_command=() reference_command=() ours=() refs=()
  shift 2
  while [ "$1" != -- ]; do ours_command+=("$1"); shift; done
  shift
  reference_command=("$@")
  for ((i = 0; i < runs; i++)); do
    ours+=("$(cpu "$launch" "${ours_command[@]}")")
    refs+=("$(cpu "${reference_command[@]}")")
  done
  echo "$label: ours $(spread "${ours[@]}") s, $reference_name $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.2)"
}

if [ -d "$GS_SHARED_DATA/tei" ]; then
  xsd=$GS_SHARED_DATA/xsd/tei_all.xsd
  for f in "$GS_SHARED_DATA"/tei/*.tei; do
    name=$(basename "$f")
    same_tree=$data/noblanks_$name
    [ "$same_tree" -nt "$f" ] || xmllint --noblanks "$f" >"$same_tree"
    "$bin/xslt_bench" transform "$f" "$xsl" >"$data/xslt_ours.html"
    xsltproc --novalid --nonet "$xsl" "$same_tree" >"$data/xslt_reference.html"
    if cmp -s "$data/xslt_ours.html" "$data/xslt_reference.html"; then
      output="output the same as xsltproc's"
    else
      output="output DIFFERS from xsltproc's, $(wc -c <"$data/xslt_ours.html") against $(wc -c <"$data/xslt_reference.html") bytes"
    fi
    compare "xslt dictionary index $name ($output)" "reference xsltproc on the same tree" \
      "$bin/xslt_bench" transform "$f" "$xsl" -- xsltproc --novalid --nonet "$xsl" "$same_tree"
  done
  rm -f "$data/xslt_ours.html" "$data/xslt_reference.html"
  for f in "$GS_SHARED_DATA"/tei/*.tei; do
    name=$(basename "$f")
    ours_first=$("$bin/xslt_bench" validate "$f" "$xsd")
    ref_first=$(xmllint --noout --schema "$xsd" "$f" 2>&1 | head -1 | sed 's/^[^:]*:[0-9]*: .*Schemas validity error : //; s/{http:\/\/www.tei-c.org\/ns\/1.0}//g' || true)
    [ "$ours_first" = "$ref_first" ] || echo "warning: $name: first error differs: $ours_first / $ref_first"
    compare "validate $name against tei_all.xsd" reference \
      "$bin/xslt_bench" validate "$f" "$xsd" -- xmllint --noout --schema "$xsd" "$f"
  done
else
  echo "shared TEI data missing: transformation and validation skipped"
fi

# Tokenising is timed inside the program (generating the text excluded);
# a growth line rests on at least five runs at each size.
growth_runs=$((runs > 5 ? runs : 5))
small=() large=()
for ((i = 0; i < growth_runs; i++)); do
  read -r s _ < <("$bin/xslt_bench" tokenise 100000); small+=("$s")
  read -r s _ < <("$bin/xslt_bench" tokenise 1000000); large+=("$s")
done
echo "tokenise 100,000 -> 1,000,000 words: ours $(spread "${large[@]}") s, reference $(spread "${small[@]}") s (our 100,000 words), ratio $(ratio "$(median "${large[@]}")" "$(median "${small[@]}")") (goal <= 11)"
