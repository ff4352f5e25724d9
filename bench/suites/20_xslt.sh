#!/usr/bin/env bash
# Transformations, schema validation and tokenising, in the same run as
# their references:
# - a dictionary-index stylesheet over each real TEI dictionary through
#   X_Transform_Doc against xsltproc (neither loads a DTD);
# - X_ValidTei of each dictionary against tei_all.xsd against
#   xmllint --noout --schema (the dictionaries are newer TEI than the
#   schema, so both report errors);
# - TokeniseSentences over generated texts of 100,000 and 1,000,000 words:
#   ten times the input should take at most eleven times as long.
set -euo pipefail
cmake --build "$GS_BENCH_BUILD" --target xslt_bench gs_measure >/dev/null
bin=$GS_BENCH_BIN
runs=${GS_BENCH_RUNS:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
xsl=$here/xsl/dictionary_index.xsl

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

if [ -d "$GS_SHARED_DATA/tei" ]; then
  xsd=$GS_SHARED_DATA/xsd/tei_all.xsd
  for f in "$GS_SHARED_DATA"/tei/*.tei; do
    name=$(basename "$f")
    read -r ours_s _ < <("$bin/gs_measure" "$runs" "$bin/xslt_bench" transform "$f" "$xsl")
    read -r ref_s _ < <("$bin/gs_measure" "$runs" xsltproc --novalid --nonet -o /dev/null "$xsl" "$f")
    echo "xslt dictionary index $name: ours $ours_s s, reference $ref_s s, ratio $(ratio "$ours_s" "$ref_s") (goal <= 1.2)"
  done
  for f in "$GS_SHARED_DATA"/tei/*.tei; do
    name=$(basename "$f")
    read -r ours_s _ < <("$bin/gs_measure" "$runs" "$bin/xslt_bench" validate "$f" "$xsd")
    # xmllint exits non-zero for an invalid document; the shell keeps the
    # measurement going.
    read -r ref_s _ < <("$bin/gs_measure" "$runs" sh -c 'xmllint --noout --schema "$1" "$2" 2>/dev/null; true' - "$xsd" "$f")
    echo "validate $name against tei_all.xsd: ours $ours_s s, reference $ref_s s, ratio $(ratio "$ours_s" "$ref_s") (goal <= 1.2)"
  done
else
  echo "shared TEI data missing: transformation and validation skipped"
fi

tokenise_runs=${GS_BENCH_TOKENISE_RUNS:-3}
best() {  # fastest of $tokenise_runs tokenising runs of $1 words
  local fastest=""
  for _ in $(seq "$tokenise_runs"); do
    read -r s _ < <("$bin/xslt_bench" tokenise "$1")
    fastest=$(awk -v a="$s" -v b="$fastest" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
  echo "$fastest"
}
t100k=$(best 100000)
t1m=$(best 1000000)
echo "tokenise 100,000 -> 1,000,000 words: ours $t1m s, reference $t100k s (our 100,000 words), ratio $(ratio "$t1m" "$t100k") (goal <= 11)"
