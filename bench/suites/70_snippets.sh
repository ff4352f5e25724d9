#!/usr/bin/env bash
# Typing support and snippets, as a user waits for them:
# - a typed key to the page's repaint (a letter and Backspace in turn, in
#   a text node mid-page, the editor window shown offscreen) in one page
#   holding the generated 60 MB dictionary, against the same in a ten-line
#   document (goal: no whole-page work per key); the first and the last
#   key follow;
# - a code snippet appended to the body by XPath in eng-nld.tei (parse,
#   append, serialise, write back into the pages) against X_LoadDoc of the
#   same file, in one process, alternating;
# - the first element suggestion with tei_all.xsd in a fresh process (the
#   schema's load, index and look-up, timed inside the program) against
#   one xmllint --xpath looking up the element's declaration in the same
#   file (a whole process).
# Each line gives the median and the spread (fastest..slowest) of
# GS_BENCH_RUNS runs, ours and the reference alternating.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target snippets_bench make_tei_dictionary >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)

source "$root/bench/lib.sh"

[ -s "$data/dict_60mb.tei" ] || "$bin/make_tei_dictionary" 60 "$data/dict_60mb.tei"
small=$data/ten_lines.tei
printf '%s\r\n' '<?xml version="1.0" encoding="UTF-8"?>' '<TEI xmlns="http://www.tei-c.org/ns/1.0">' \
  '<text>' '<body>' '<entry xml:id="a"><form><orth>one</orth></form></entry>' \
  '<entry xml:id="b"><form><orth>two</orth></form></entry>' \
  '<entry xml:id="c"><form><orth>three</orth></form></entry>' '</body>' '</text>' '</TEI>' >"$small"

ours=() refs=() firsts=() lasts=()
for ((i = 0; i < runs; i++)); do
  read -r m f l < <("$bin/snippets_bench" repaint "$data/dict_60mb.tei" 100 2>/dev/null)
  ours+=("$m"); firsts+=("$f"); lasts+=("$l")
  read -r m _ _ < <("$bin/snippets_bench" repaint "$small" 100 2>/dev/null)
  refs+=("$m")
done
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "key to repaint, dict_60mb.tei in one page: ours $(spread "${ours[@]}") ms, ten-line document $(spread "${refs[@]}") ms, ratio $(ratio "$o" "$r") (goal <= 3); first key $(spread "${firsts[@]}") ms, last $(spread "${lasts[@]}") ms"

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
ours=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r s n < <("$bin/snippets_bench" elements "$schema" 2>/dev/null)
  ours+=("$s")
  refs+=("$(wall xmllint --xpath "//*[local-name()='element'][@name='p']" "$schema")")
done
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "first element suggestion ($n children of p), tei_all.xsd: ours (inside the program) $(spread "${ours[@]}") s, one xmllint --xpath declaration lookup $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 1.5)"
