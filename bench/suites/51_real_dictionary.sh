#!/usr/bin/env bash
# A dictionary shaped as users' dictionaries are (entries without xml:id,
# no entries division, forms without a type), made from the entries of the
# shared FreeDict dictionaries up to 60 MB: opening its profile and Enter on
# the "lemma" query template until the first record shows, as the user
# waits, against xmllint --xpath of the same expression in local-name form
# (each figure a fresh process; ours and the reference alternate
# GS_BENCH_RUNS times; median and spread (fastest..slowest) of wall seconds).
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
tei=$GS_SHARED_DATA/tei
if [ ! -s "$tei/eng-nld.tei" ]; then
  echo "real dictionary: no shared TEI data, skipped"
  exit 0
fi
cmake --build "$GS_BENCH_BUILD" --target dict_bench make_real_dictionary stage_resources >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
f=$data/real_dict_60mb.tei
[ -s "$f" ] || "$bin/make_real_dictionary" 60 "$f" "$tei/eng-nld.tei" "$tei/swe-eng.tei" "$tei/lat-deu.tei"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
wall() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N); awk -v a="$s" -v b="$e" 'BEGIN { printf "%.4f", b - a }'; }

query_ref="//*[local-name()='entry'][starts-with(*[local-name()='form']/*[local-name()='orth'], 'Brit')]"
totals=() enters=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r total enter hits < <("$bin/dict_bench" openquery "$f" Brit 2>/dev/null)
  totals+=("$total"); enters+=("$enter")
  refs+=("$(wall xmllint --xpath "$query_ref" "$f")")
done
t=$(median "${totals[@]}") e=$(median "${enters[@]}") r=$(median "${refs[@]}")
echo "open profile + query Brit real_dict_60mb.tei ($hits hits): ours $(spread "${totals[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$t" "$r") (goal <= 1.5)"
echo "  the Enter alone: $(spread "${enters[@]}") s, ratio $(ratio "$e" "$r") (goal <= 0.5)"
