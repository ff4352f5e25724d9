#!/usr/bin/env bash
# The side windows against xmllint and xsltproc, as a user waits for them:
# - the suggestion pop-up's value list of eng-nld.tei (every entry's
#   headword, 7,714 rows) built and shown in a fresh process, against the
#   whole xmllint --xpath process selecting the same nodes; and the second
#   call, which shows the kept list, against the first;
# - the structure window's outline of eng-nld.tei through
#   xsl/extract_heads.xsl, against the whole xsltproc process.
# The programs alternate GS_BENCH_RUNS times each; each line gives the
# median and the spread (fastest..slowest).
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target side_bench gs_measure >/dev/null
bin=$GS_BENCH_BIN
runs=${GS_BENCH_RUNS:-5}
here=$(cd "$(dirname "$0")/../.." && pwd)
xsl=$here/resources/xsl/extract_heads.xsl
dict=$GS_SHARED_DATA/tei/eng-nld.tei

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.4f (%.4f..%.4f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

if [ ! -f "$dict" ]; then
  echo "shared TEI data missing: side windows skipped"
  exit 0
fi

xpath="//*[local-name()='entry']/*[local-name()='form']/*[local-name()='orth']"
first=() again=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r f a n < <("$bin/side_bench" suggest "$dict" "//tei:entry" "tei:form/tei:orth")
  first+=("$f"); again+=("$a")
  read -r wall _ _ < <("$bin/gs_measure" 1 xmllint --xpath "$xpath" "$dict")
  refs+=("$wall")
done
f=$(median "${first[@]}") a=$(median "${again[@]}") r=$(median "${refs[@]}")
echo "suggestion list of eng-nld.tei ($n rows): ours $(spread "${first[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$f" "$r") (goal <= 1.5)"
echo "  the kept list again: ours $(spread "${again[@]}") s, ratio to the reference $(ratio "$a" "$r") (goal <= 0.01)"

ours=() refs=()
for ((i = 0; i < runs; i++)); do
  read -r s bytes < <("$bin/side_bench" outline "$dict" "$xsl")
  ours+=("$s")
  read -r wall _ _ < <("$bin/gs_measure" 1 xsltproc --novalid --nonet "$xsl" "$dict")
  refs+=("$wall")
done
o=$(median "${ours[@]}") r=$(median "${refs[@]}")
echo "outline of eng-nld.tei ($bytes bytes): ours $(spread "${ours[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$o" "$r") (goal <= 1.2)"
