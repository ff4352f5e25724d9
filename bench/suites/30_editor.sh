#!/usr/bin/env bash
# The editor window against xmllint, measured in the same run:
# - opening a real TEI dictionary in an editor window (the XML layer's
#   text spread over the pages, offscreen; timed inside the program, its
#   start-up excluded) against the whole xmllint --format process, both
#   the fastest wall time of GS_BENCH_RUNS runs;
# - the generated 50 MB dictionary (the editor keeps its 1.7 million
#   lines): every line in the pages, against xmllint --format;
# - GetFullText on an unchanged document (cached) against the same call
#   after an edit (the pages joined again).
set -euo pipefail
# The control window embeds a browser, whose engine needs this as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target editor_bench make_tei_dictionary gs_measure >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

[ -s "$data/dict_50mb.tei" ] || "$bin/make_tei_dictionary" 50 "$data/dict_50mb.tei"
lines=$data/dict_50mb.tei

files=()
[ -f "$GS_SHARED_DATA/tei/eng-nld.tei" ] && files+=("$GS_SHARED_DATA/tei/eng-nld.tei")
files+=("$lines")

for f in "${files[@]}"; do
  name=$(basename "$f")
  shape=$("$bin/editor_bench" check "$f" 2>/dev/null) || { echo "open $name: FAILED (lines lost or text changed)"; exit 1; }
  ours_s=$("$bin/editor_bench" open "$f" "$runs" 2>/dev/null)
  read -r ref_s _ < <("$bin/gs_measure" "$runs" xmllint --format "$f")
  echo "open in editor $name ($shape): ours $ours_s s, reference $ref_s s, ratio $(ratio "$ours_s" "$ref_s") (goal <= 3)"
done

read -r unchanged edited _ < <("$bin/editor_bench" fulltext "$lines" 20 2>/dev/null)
echo "GetFullText dict_50mb.tei: unchanged $unchanged us, after an edit $edited us, ratio $(ratio "$unchanged" "$edited") (goal: no full copy of the pages on an unchanged document)"
