#!/usr/bin/env bash
# The editor window against xmllint --format, as a user waits for it:
# - the first opening of a document in a fresh process (the program's own
#   start-up excluded), against the whole xmllint --format process; the
#   two alternate, GS_BENCH_RUNS times each, so machine load falls on both;
#   each line gives the median and the spread (fastest..slowest); the
#   first open of a ten-line document in the same rounds gives the fixed
#   part (the window's creation), and the open less it is held against the
#   same goal: the part that grows with the document;
# - the memory the opening costs (peak resident minus resident before) and
#   the whole process's peak, against xmllint's peak; and how far the
#   process comes back once the window has closed;
# - on a real dictionary and on a 60 MB dictionary made of the real
#   dictionaries' entries (the synthetic one flatters: its lines are short
#   and alike);
# - GetFullText on an unchanged document (cached) against the same call
#   after an edit (the pages joined again).
set -euo pipefail
# The control window embeds a browser, whose engine needs this as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target editor_bench make_tei_dictionary make_real_dictionary gs_measure >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
# "median (fastest..slowest)" of the numbers given.
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

files=()
tei=$GS_SHARED_DATA/tei
if [ -f "$tei/eng-nld.tei" ]; then
  files+=("$tei/eng-nld.tei")
  [ -s "$data/real_60mb.tei" ] ||
    "$bin/make_real_dictionary" 60 "$data/real_60mb.tei" "$tei/eng-nld.tei" "$tei/lat-deu.tei" "$tei/swe-eng.tei"
  files+=("$data/real_60mb.tei")
else
  echo "(no real dictionaries at $tei: the real-shaped lines are left out)"
fi
[ -s "$data/dict_50mb.tei" ] || "$bin/make_tei_dictionary" 50 "$data/dict_50mb.tei"
files+=("$data/dict_50mb.tei")

# A ten-line document: what every first open costs whatever the size (the
# window's creation), measured in the same rounds.
small=$data/ten_lines_open.tei
printf '%s\r\n' '<?xml version="1.0" encoding="UTF-8"?>' '<TEI xmlns="http://www.tei-c.org/ns/1.0">' '<text>' '<body>' \
  '<entry><form><orth>one</orth></form></entry>' '<entry><form><orth>two</orth></form></entry>' \
  '<entry><form><orth>three</orth></form></entry>' '</body>' '</text>' '</TEI>' >"$small"
for f in "${files[@]}"; do
  name=$(basename "$f")
  shape=$("$bin/editor_bench" check "$f" 2>/dev/null) || { echo "open $name: FAILED (lines lost or text changed)"; exit 1; }
  ours=() refs=() costs=() peaks=() refpeaks=() afters=() befores=() fixed=()
  for ((i = 0; i < runs; i++)); do
    read -r seconds _ < <("$bin/editor_bench" firstopen "$small" 2>/dev/null); fixed+=("$seconds")
    read -r seconds before peak after < <("$bin/editor_bench" firstopen "$f" 2>/dev/null)
    ours+=("$seconds"); befores+=("$before"); peaks+=("$peak"); afters+=("$after")
    costs+=("$(awk -v p="$peak" -v b="$before" 'BEGIN { print p - b }')")
    read -r wall _ refpeak < <("$bin/gs_measure" 1 xmllint --format "$f")
    refs+=("$wall"); refpeaks+=("$refpeak")
  done
  o=$(median "${ours[@]}") r=$(median "${refs[@]}")
  echo "first open $name ($shape): ours $(spread "${ours[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 0.5)"
  grows=$(awk -v o="$o" -v f="$(median "${fixed[@]}")" 'BEGIN { printf "%.3f", (o > f ? o - f : 0) }')
  echo "  first open $name less the fixed part: ours $grows s (the first open of a ten-line document $(spread "${fixed[@]}") s), reference $r s, ratio $(ratio "$grows" "$r") (goal <= 0.5)"
  c=$(median "${costs[@]}") p=$(median "${peaks[@]}") rp=$(median "${refpeaks[@]}")
  echo "  memory $name: the open costs $(spread "${costs[@]}") MB (whole process peak $(spread "${peaks[@]}") MB), reference peak $(spread "${refpeaks[@]}") MB, ratio $(ratio "$c" "$rp") (goal <= 0.6; whole process $(ratio "$p" "$rp"))"
  echo "  after closing $name: $(spread "${afters[@]}") MB resident, $(median "${befores[@]}") MB before the open (goal: within 100 MB)"
done

read -r unchanged edited _ < <("$bin/editor_bench" fulltext "$data/dict_50mb.tei" 20 2>/dev/null)
echo "GetFullText dict_50mb.tei: unchanged $unchanged us, after an edit $edited us, ratio $(ratio "$unchanged" "$edited") (goal: no full copy of the pages on an unchanged document)"
