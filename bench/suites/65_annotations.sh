#!/usr/bin/env bash
# Annotation commands of the editor window, as a user waits for them, on
# tokenised corpora made of the quote texts of the real dictionaries
# (make_tei_corpus; GS_BENCH_RUNS rounds each, median and spread):
# - "Create annotations" against the page round trip of the same rewrite
#   (GetFullText and the write-back) on 100,000 and 1,000,000 tokens
#   (goal <= 2; the larger corpus <= 11x the smaller);
# - a rule line (F5 in the rules pane) on the larger corpus against parsing
#   its whole text and serialising it (goal <= 1.5);
# - a click and a key-up on a token line of the larger corpus with a
#   standOff block against the same on a 100-line corpus (goal <= 2); what
#   follows once the caret rests is printed beside it.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target annot_bench make_tei_corpus >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
export GS_SHARED_DATA

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

small=$data/corpus_100k.xml
large=$data/corpus_1m.xml
annotated=$data/corpus_1m_standoff.xml
lines100=$data/corpus_100lines_standoff.xml
[ -s "$small" ] || "$bin/make_tei_corpus" 100000 "$small" --tokenised
[ -s "$large" ] || "$bin/make_tei_corpus" 1000000 "$large" --tokenised
[ -s "$annotated" ] || "$bin/make_tei_corpus" 1000000 "$annotated" --standoff
[ -s "$lines100" ] || "$bin/make_tei_corpus" 40 "$lines100" --standoff

# The growth line rests on at least five rounds at each size.
declare -A created created_spread
for f in "$small" "$large"; do
  read -r o omin omax r rmin rmax < <("$bin/annot_bench" create "$f" "$((runs > 5 ? runs : 5))" 2>/dev/null) ||
    { echo "create annotations $(basename "$f"): FAILED"; exit 1; }
  created[$f]=$o created_spread[$f]=$(printf '%.3f (%.3f..%.3f)' "$o" "$omin" "$omax")
  printf 'create annotations %s: ours %.3f (%.3f..%.3f) s, reference round trip %.3f (%.3f..%.3f) s, ratio %s (goal <= 2)\n' \
    "$(basename "$f")" "$o" "$omin" "$omax" "$r" "$rmin" "$rmax" "$(ratio "$o" "$r")"
done
echo "create annotations 1m against 100k: ours ${created_spread[$large]} s against ${created_spread[$small]} s, ratio $(ratio "${created[$large]}" "${created[$small]}") (goal <= 11)"

read -r o omin omax r rmin rmax < <("$bin/annot_bench" rule "$large" "$runs" 2>/dev/null) ||
  { echo "rule $(basename "$large"): FAILED"; exit 1; }
printf 'rule %s: ours %.3f (%.3f..%.3f) s, reference parse and serialise %.3f (%.3f..%.3f) s, ratio %s (goal <= 1.5)\n' \
  "$(basename "$large")" "$o" "$omin" "$omax" "$r" "$rmin" "$rmax" "$(ratio "$o" "$r")"

read -r b bmin bmax br brmin brmax < <("$bin/annot_bench" caret "$annotated" $((runs * 4)) 2>/dev/null) ||
  { echo "caret $(basename "$annotated"): FAILED"; exit 1; }
read -r s smin smax sr srmin srmax < <("$bin/annot_bench" caret "$lines100" $((runs * 4)) 2>/dev/null) ||
  { echo "caret $(basename "$lines100"): FAILED"; exit 1; }
printf 'caret click+key-up %s: ours %.5f (%.5f..%.5f) s, reference 100 lines %.5f (%.5f..%.5f) s, ratio %s (goal <= 2)\n' \
  "$(basename "$annotated")" "$b" "$bmin" "$bmax" "$s" "$smin" "$smax" "$(ratio "$b" "$s")"
printf 'caret at rest (annotation, query mirror, token display): %.4f (%.4f..%.4f) s there, %.4f (%.4f..%.4f) s on 100 lines\n' \
  "$br" "$brmin" "$brmax" "$sr" "$srmin" "$srmax"
