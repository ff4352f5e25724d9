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
# Times are processor seconds (user + system) of the fastest of
# GS_BENCH_RUNS runs: on a machine shared with other work they vary far
# less than wall time, and every program here runs on one thread.
set -euo pipefail
cmake --build "$GS_BENCH_BUILD" --target xslt_bench >/dev/null
bin=$GS_BENCH_BIN
runs=${GS_BENCH_RUNS:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
xsl=$here/xsl/dictionary_index.xsl

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
fastest() { awk 'NR == 1 || $1 < m { m = $1 } END { print m }'; }
# Fastest processor time of $runs runs of a whole process, its output
# dropped; a failing run stops the suite. timed_any accepts any exit status.
timed() {
  local TIMEFORMAT='%3U %3S'
  for _ in $(seq "$runs"); do
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f\n", $1 + $2 }'
  done | fastest
}
timed_any() { timed sh -c '"$@"; true' - "$@"; }

if [ -d "$GS_SHARED_DATA/tei" ]; then
  xsd=$GS_SHARED_DATA/xsd/tei_all.xsd
  for f in "$GS_SHARED_DATA"/tei/*.tei; do
    name=$(basename "$f")
    ours_size=$("$bin/xslt_bench" transform "$f" "$xsl" | wc -c)
    ref_size=$(xsltproc --novalid --nonet "$xsl" "$f" | wc -c)
    [ "$ours_size" = "$ref_size" ] || echo "warning: $name: output $ours_size bytes, xsltproc $ref_size bytes"
    ours_s=$(timed "$bin/xslt_bench" transform "$f" "$xsl")
    ref_s=$(timed xsltproc --novalid --nonet "$xsl" "$f")
    echo "xslt dictionary index $name: ours $ours_s s, reference $ref_s s, ratio $(ratio "$ours_s" "$ref_s") (goal <= 1.2)"
  done
  for f in "$GS_SHARED_DATA"/tei/*.tei; do
    name=$(basename "$f")
    ours_first=$("$bin/xslt_bench" validate "$f" "$xsd")
    ref_first=$(xmllint --noout --schema "$xsd" "$f" 2>&1 | head -1 | sed 's/^[^:]*:[0-9]*: .*Schemas validity error : //; s/{http:\/\/www.tei-c.org\/ns\/1.0}//g' || true)
    [ "$ours_first" = "$ref_first" ] || echo "warning: $name: first error differs: $ours_first / $ref_first"
    # xmllint exits non-zero for an invalid document.
    ours_s=$(timed "$bin/xslt_bench" validate "$f" "$xsd")
    ref_s=$(timed_any xmllint --noout --schema "$xsd" "$f")
    echo "validate $name against tei_all.xsd: ours $ours_s s, reference $ref_s s, ratio $(ratio "$ours_s" "$ref_s") (goal <= 1.2)"
  done
else
  echo "shared TEI data missing: transformation and validation skipped"
fi

# Tokenising is timed inside the program (generating the text excluded).
tokenise_runs=${GS_BENCH_TOKENISE_RUNS:-3}
best() {
  for _ in $(seq "$tokenise_runs"); do "$bin/xslt_bench" tokenise "$1"; done | fastest
}
t100k=$(best 100000)
t1m=$(best 1000000)
echo "tokenise 100,000 -> 1,000,000 words: ours $t1m s, reference $t100k s (our 100,000 words), ratio $(ratio "$t1m" "$t100k") (goal <= 11)"
