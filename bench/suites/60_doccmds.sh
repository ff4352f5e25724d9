#!/usr/bin/env bash
# Whole-document commands of the editor window, as a user waits for them,
# each against its reference in the same run (ours and the reference
# alternate, GS_BENCH_RUNS times each; median and spread, fastest..slowest):
# - the write-back of a one-line change (SetFullText) against fetching the
#   same document's whole text afresh (GetFullText after an edit), on
#   eng-nld.tei and on the generated 50 MB dictionary (goal <= 3: pages
#   that did not change are not touched);
# - the first duplicate check of //@xml:id in a fresh process against
#   xmllint --xpath '//@xml:id' on the 50 MB dictionary (goal <= 1.5);
# - the first validation from the window in a fresh process (text fetched,
#   schema compiled, text validated) against xmllint --noout --schema with
#   tei_all.xsd, on the three real dictionaries (goal <= 1.3).
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target doccmds_bench make_tei_dictionary gs_measure >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
tei=$GS_SHARED_DATA/tei
schema=$GS_SHARED_DATA/xsd/tei_all.xsd

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

[ -s "$data/dict_50mb.tei" ] || "$bin/make_tei_dictionary" 50 "$data/dict_50mb.tei"
big=$data/dict_50mb.tei
writeback_files=("$big")
[ -f "$tei/eng-nld.tei" ] && writeback_files=("$tei/eng-nld.tei" "$big")

for f in "${writeback_files[@]}"; do
  read -r w wmin wmax g gmin gmax < <("$bin/doccmds_bench" writeback "$f" $((runs * 2)) 2>/dev/null) ||
    { echo "write-back $(basename "$f"): FAILED"; exit 1; }
  printf 'write-back %s: ours %.4f (%.4f..%.4f) s, reference GetFullText %.4f (%.4f..%.4f) s, ratio %s (goal <= 3)\n' \
    "$(basename "$f")" "$w" "$wmin" "$wmax" "$g" "$gmin" "$gmax" "$(ratio "$w" "$g")"
done

ours=() refs=()
for ((i = 0; i < runs; i++)); do
  ours+=("$("$bin/doccmds_bench" duplicates "$big" 2>/dev/null)")
  read -r wall _ < <("$bin/gs_measure" 1 xmllint --xpath '//@xml:id' "$big")
  refs+=("$wall")
done
echo "duplicates $(basename "$big"): ours $(spread "${ours[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.5)"

if [ -f "$schema" ]; then
  for f in "$tei/eng-nld.tei" "$tei/lat-deu.tei" "$tei/swe-eng.tei"; do
    [ -f "$f" ] || continue
    ours=() refs=()
    for ((i = 0; i < runs; i++)); do
      ours+=("$("$bin/doccmds_bench" validate "$f" "$schema" 2>/dev/null)")
      # xmllint reports an invalid document with a non-zero exit: the time counts all the same.
      start=$(date +%s.%N)
      xmllint --noout --schema "$schema" "$f" >/dev/null 2>&1 || true
      refs+=("$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')")
    done
    echo "validate $(basename "$f"): ours $(spread "${ours[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.3)"
  done
else
  echo "(no schema at $schema: the validation lines are left out)"
fi
