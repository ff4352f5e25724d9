#!/usr/bin/env bash
# Typing support and snippets, as a user waits for them:
# - the key-up handling per typed key (a letter and Backspace in turn, in a
#   text node mid-page) in one page holding the generated 50 MB dictionary,
#   against the same in a ten-line document (goal: no whole-page work per
#   key);
# - a code snippet appended to the body by XPath in eng-nld.tei (parse,
#   append, serialise, write back into the pages) against X_LoadDoc of the
#   same file, in one process, alternating;
# - the first element suggestion with tei_all.xsd in a fresh process
#   against xmllint --noout --schema over a minimal TEI document.
# Each line gives the median and the spread (fastest..slowest) of
# GS_BENCH_RUNS runs, ours and the reference alternating.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target snippets_bench make_tei_dictionary gs_measure >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

[ -s "$data/dict_50mb.tei" ] || "$bin/make_tei_dictionary" 50 "$data/dict_50mb.tei"
small=$data/ten_lines.tei
printf '%s\r\n' '<?xml version="1.0" encoding="UTF-8"?>' '<TEI xmlns="http://www.tei-c.org/ns/1.0">' \
  '<text>' '<body>' '<entry xml:id="a"><form><orth>one</orth></form></entry>' \
  '<entry xml:id="b"><form><orth>two</orth></form></entry>' \
  '<entry xml:id="c"><form><orth>three</orth></form></entry>' '</body>' '</text>' '</TEI>' >"$small"

ours=() refs=()
for ((i = 0; i < runs; i++)); do
  ours+=("$("$bin/snippets_bench" keyup "$data/dict_50mb.tei" 200 2>/dev/null)")
  refs+=("$("$bin/snippets_bench" keyup "$small" 200 2>/dev/null)")
done
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "key-up per key, dict_50mb.tei in one page: ours $(spread "${ours[@]}") us, ten-line document $(spread "${refs[@]}") us, ratio $(ratio "$o" "$r") (goal <= 3)"

tei=$GS_SHARED_DATA/tei/eng-nld.tei
if [ -f "$tei" ]; then
  ours=() refs=()
  for ((i = 0; i < runs; i++)); do
    read -r a l < <("$bin/snippets_bench" append "$tei" 3 2>/dev/null)
    ours+=("$a"); refs+=("$l")
  done
  o=$(median "${ours[@]}") r=$(median "${refs[@]}")
  echo "snippet appended by XPath, eng-nld.tei: ours $(spread "${ours[@]}") ms, X_LoadDoc $(spread "${refs[@]}") ms, ratio $(ratio "$o" "$r") (goal <= 1.5)"
else
  echo "(no eng-nld.tei at $tei: the append line is left out)"
fi

schema=$root/resources/xsd/tei_all.xsd
minimal=$data/minimal_tei.xml
printf '%s\n' '<TEI xmlns="http://www.tei-c.org/ns/1.0"><teiHeader><fileDesc><titleStmt><title>t</title></titleStmt>' \
  '<publicationStmt><p>p</p></publicationStmt><sourceDesc><p>s</p></sourceDesc></fileDesc></teiHeader>' \
  '<text><body><p>x</p></body></text></TEI>' >"$minimal"
ours=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r s n < <("$bin/snippets_bench" elements "$schema" 2>/dev/null)
  ours+=("$s")
  read -r wall _ _ < <("$bin/gs_measure" 1 xmllint --noout --schema "$schema" "$minimal")
  refs+=("$wall")
done
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "first element suggestion ($n children of p), tei_all.xsd: ours $(spread "${ours[@]}") s, xmllint --schema $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 1.5)"
