#!/usr/bin/env bash
# Whole-document linguistic commands of the editor window, as a user waits
# for them, on corpora made of the quote texts of the real dictionaries
# (make_tei_corpus; GS_BENCH_RUNS rounds each, ours and the reference in
# turn, median and spread):
# - "Tokenise all" over untokenised corpora of 100,000 and 1,000,000 tokens
#   (text fetched, tokenised, written back) against the tokeniser alone on
#   the same text (goal <= 1.3; the larger corpus <= 11x the smaller);
# - "Create IDs on tokens" over a tokenised corpus of 1,000,000 token lines
#   against the page round trip of the same rewrite (goal <= 2);
# - "Auto. assign phr + annotation" with 1,000 phrase entries over 100,000
#   and 1,000,000 token lines against the page round trip (goal <= 3; the
#   larger <= 11x the smaller);
# - the NoSketchEngine export of the tokenised 1,000,000-token corpus
#   against xsltproc with the same stylesheet (goal <= 1.3).
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target ling_bench make_tei_corpus >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
# xsltproc needs minutes for the large corpus: fewer rounds of the export.
export_runs=${GS_BENCH_EXPORT_RUNS:-3}
export GS_SHARED_DATA

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# The quotes are mostly single words: about 1.12 token lines (w, seg, pc)
# come with every token.
plain_small=$data/corpus_100k_plain.xml
plain_large=$data/corpus_1m_plain.xml
lines_large=$data/corpus_1m_lines.xml
phrases_small=$data/corpus_100k_lines_phrases.xml
phrases_large=$data/corpus_1m_lines_phrases.xml
tokenised=$data/corpus_1m.xml
[ -s "$plain_small" ] || "$bin/make_tei_corpus" 100000 "$plain_small"
[ -s "$plain_large" ] || "$bin/make_tei_corpus" 1000000 "$plain_large"
[ -s "$lines_large" ] || "$bin/make_tei_corpus" 890000 "$lines_large" --tokenised
[ -s "$phrases_small" ] || "$bin/make_tei_corpus" 89000 "$phrases_small" --phrases 1000
[ -s "$phrases_large" ] || "$bin/make_tei_corpus" 890000 "$phrases_large" --phrases 1000
[ -s "$tokenised" ] || "$bin/make_tei_corpus" 1000000 "$tokenised" --tokenised

# One line of figures: ling_bench MODE FILE, its name and the reference's,
# the goal, the rounds (default GS_BENCH_RUNS); sets $ours to our median
# and $ours_spread to it with the fastest and slowest round.
measure() {
  local mode=$1 file=$2 name=$3 reference=$4 goal=$5 rounds=${6:-$runs} o omin omax r rmin rmax lines
  read -r o omin omax r rmin rmax lines < <("$bin/ling_bench" "$mode" "$file" "$rounds" 2>/dev/null) ||
    { echo "$name $(basename "$file"): FAILED"; exit 1; }
  printf '%s %s (%s lines): ours %.3f (%.3f..%.3f) s, %s %.3f (%.3f..%.3f) s, ratio %s (goal <= %s)\n' \
    "$name" "$(basename "$file")" "$lines" "$o" "$omin" "$omax" "$reference" "$r" "$rmin" "$rmax" \
    "$(ratio "$o" "$r")" "$goal"
  ours=$o ours_spread=$(printf '%.3f (%.3f..%.3f)' "$o" "$omin" "$omax")
}
# The growth lines rest on at least five rounds at each size.
growth_runs=$((runs > 5 ? runs : 5))

measure tokenise "$plain_small" "tokenise all" "tokeniser alone" 1.3 "$growth_runs"
small=$ours small_spread=$ours_spread
measure tokenise "$plain_large" "tokenise all" "tokeniser alone" 1.3 "$growth_runs"
echo "tokenise all 1m against 100k: ours $ours_spread s against $small_spread s, ratio $(ratio "$ours" "$small") (goal <= 11)"

measure ids "$lines_large" "create IDs on tokens" "page round trip" 2

measure phrases "$phrases_small" "phrase annotation, 1000 entries," "page round trip" 3 "$growth_runs"
small=$ours small_spread=$ours_spread
measure phrases "$phrases_large" "phrase annotation, 1000 entries," "page round trip" 3 "$growth_runs"
echo "phrase annotation 1m lines against 100k lines: ours $ours_spread s against $small_spread s, ratio $(ratio "$ours" "$small") (goal <= 11)"

measure export "$tokenised" "NoSketchEngine export" "xsltproc" 1.3 "$export_runs"
