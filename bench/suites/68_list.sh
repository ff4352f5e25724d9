#!/usr/bin/env bash
# The List tab and moves in the editor window as a user waits for them
# (each run in a fresh process, opening the documents not timed), against
# their references in the same run: ours and the reference alternate,
# GS_BENCH_RUNS times each; each line gives the median and the spread
# (fastest..slowest), wall seconds:
# - CreateList over lat-deu.tei ("//tei:entry", "{tei:form/tei:orth}
#   {@xml:id}") against xsltproc writing the same lines (goal <= 1.5);
# - CreateList over 1,000 TEI files split from the real dictionaries
#   ("(files)") against one xmllint --xpath over all the files
#   (goal <= 1.5), with the longest pause of the window;
# - NavigToID to the 50 MB dictionary's last identifier against
#   grep -n -F -m1 (goal <= 3);
# - FindNextDifferentLine over eng-nld.tei and a copy differing in its last
#   line against diff (goal <= 2).
# Ours is timed inside the program; the references as whole processes.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=offscreen
cmake --build "$GS_BENCH_BUILD" --target sidepanes_bench query_bench make_tei_dictionary >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
tei=$GS_SHARED_DATA/tei
here=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$tei/lat-deu.tei" ]; then
  echo "(no real dictionaries at $tei: the list benchmarks need them)"
  exit 0
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
spread4() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.4f (%.4f..%.4f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'; }

node='//tei:entry'
template='{tei:form/tei:orth} {@xml:id}'
f=$tei/lat-deu.tei
ours_lines=$data/list_ours.txt ref_lines=$data/list_reference.txt
ours=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r s count < <("$bin/sidepanes_bench" list "$f" "$node" "$template" "$ours_lines" 2>/dev/null) || { echo "CreateList lat-deu.tei: FAILED"; exit 1; }
  ours+=("$s")
  refs+=("$(seconds xsltproc --novalid --nonet -o "$ref_lines" "$here/xsl/list_lines.xsl" "$f")")
done
cmp -s "$ours_lines" "$ref_lines" || echo "warning: the list's lines differ from xsltproc's ($(diff "$ours_lines" "$ref_lines" | grep -c '^<' || true) lines)"
echo "CreateList lat-deu.tei, $count lines: ours $(spread "${ours[@]}") s, reference xsltproc $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.5)"

dir=$data/retransform_1000
if [ ! -f "$dir.complete" ]; then
  rm -rf "$dir"
  "$bin/query_bench" split 1000 "$dir" "$tei/eng-nld.tei" "$tei/lat-deu.tei" "$tei/swe-eng.tei"
  touch "$dir.complete"
fi
xpath='//*[local-name()="entry"]/*[local-name()="form"]/*[local-name()="orth"] | //*[local-name()="entry"]/@*[local-name()="id"]'
loop() { xmllint --xpath "$xpath" "$dir"/*.xml; }
ours=() refs=() pauses=()
for ((i = 0; i < runs; i++)); do
  read -r s count pause < <("$bin/sidepanes_bench" listfiles "$dir" "$node" "$template" 2>/dev/null) || { echo "CreateList (files): FAILED"; exit 1; }
  ours+=("$s"); pauses+=("$pause")
  refs+=("$(seconds loop)")
done
echo "CreateList (files) over 1,000 files, $count lines: ours (inside the program) $(spread "${ours[@]}") s, one xmllint --xpath over all $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.5); longest pause $(spread "${pauses[@]}") ms"

[ -s "$data/dict_50mb.tei" ] || "$bin/make_tei_dictionary" 50 "$data/dict_50mb.tei"
big=$data/dict_50mb.tei
last_id=$(grep -o 'xml:id="[^"]*"' "$big" | tail -1 | sed 's/^xml:id="//; s/"$//')
ours=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r s line < <("$bin/sidepanes_bench" navig "$big" "$last_id" 2>/dev/null) || { echo "NavigToID: FAILED"; exit 1; }
  ours+=("$s")
  refs+=("$(seconds grep -n -F -m1 "xml:id=\"$last_id\"" "$big")")
done
echo "NavigToID dict_50mb.tei to $last_id (line $line): ours $(spread4 "${ours[@]}") s, reference grep -n -F -m1 $(spread4 "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 3)"

f=$tei/eng-nld.tei
changed=$data/eng-nld_last_line_changed.tei
sed '$ s/$/<!-- changed -->/' "$f" >"$changed"
ours=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r s line < <("$bin/sidepanes_bench" diff "$f" "$changed" 2>/dev/null) || { echo "FindNextDifferentLine: FAILED (no difference reported)"; exit 1; }
  ours+=("$s")
  refs+=("$(seconds diff "$f" "$changed")")
done
echo "FindNextDifferentLine eng-nld.tei (stops at line $line of $(wc -l <"$f")): ours $(spread4 "${ours[@]}") s, reference diff $(spread4 "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 2)"
