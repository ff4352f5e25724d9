#!/usr/bin/env bash
# The dictionary workbench against xmllint, as a user waits for it (each
# figure a fresh process; ours and the reference alternate GS_BENCH_RUNS
# times; median and spread (fastest..slowest) of wall seconds):
# - opening a profile on the 50 MB dictionary and Enter on the "lemma"
#   query template with "ka" until the first record shows, against
#   xmllint --xpath of the same expression in local-name form; the Enter
#   alone against the same;
# - listing every entry against xmllint printing them;
# - how the open and query, and the Enter alone, grow from 5 MB to 50 MB,
#   and filling the list from a saved remote answer from 1,000 to 10,000
#   results;
# - the local statistics (ten counts over the open dictionary) against the
#   same ten counts in one xmllint --shell, less that shell's parse alone
#   (the same shell with no count): the counts alone on both sides.
# Ours is timed inside the program (the profile open and the Enter as the
# user waits for them); the references as whole processes.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target dict_bench make_tei_dictionary stage_resources >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}

for mb in 5 50; do
  [ -s "$data/dict_${mb}mb.tei" ] || "$bin/make_tei_dictionary" "$mb" "$data/dict_${mb}mb.tei"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Wall seconds of one run of a command, its output thrown away.
wall() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N); awk -v a="$s" -v b="$e" 'BEGIN { printf "%.4f", b - a }'; }

query_ref="//*[local-name()='entry'][starts-with(*[local-name()='form']/*[local-name()='orth'], 'ka')]"
list_ref="//*[local-name()='div']/*[local-name()='entry']"

declare -A open_median enter_median
for mb in 5 50; do
  f=$data/dict_${mb}mb.tei
  totals=() enters=() refs=() lists=() listrefs=()
  for ((i = 0; i < runs; i++)); do
    read -r total enter hits < <("$bin/dict_bench" openquery "$f" ka 2>/dev/null)
    totals+=("$total"); enters+=("$enter")
    refs+=("$(wall xmllint --xpath "$query_ref" "$f")")
    read -r listed lines < <("$bin/dict_bench" listall "$f" 2>/dev/null)
    lists+=("$listed")
    listrefs+=("$(wall xmllint --xpath "$list_ref" "$f")")
  done
  t=$(median "${totals[@]}") e=$(median "${enters[@]}") r=$(median "${refs[@]}") l=$(median "${lists[@]}") lr=$(median "${listrefs[@]}")
  open_median[$mb]=$t enter_median[$mb]=$e
  echo "open profile + query ka dict_${mb}mb.tei ($hits hits): ours $(spread "${totals[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$t" "$r") (goal <= 1.5)"
  echo "  the Enter alone: $(spread "${enters[@]}") s, ratio $(ratio "$e" "$r") (goal <= 0.5)"
  echo "list every entry dict_${mb}mb.tei ($lines lines): ours $(spread "${lists[@]}") s, reference $(spread "${listrefs[@]}") s, ratio $(ratio "$l" "$lr") (goal <= 2.0)"
done
echo "open + query 5 MB -> 50 MB: $(ratio "${open_median[50]}" "${open_median[5]}")x (goal <= 11)"
echo "the Enter alone 5 MB -> 50 MB: $(ratio "${enter_median[50]}" "${enter_median[5]}")x (goal <= 11)"

small=() large=()
for ((i = 0; i < runs; i++)); do
  read -r s _ < <("$bin/dict_bench" remote 1000 2>/dev/null); small+=("$s")
  read -r s _ < <("$bin/dict_bench" remote 10000 2>/dev/null); large+=("$s")
done
echo "remote answer 1,000 -> 10,000 results: $(spread "${small[@]}") s -> $(spread "${large[@]}") s, $(ratio "$(median "${large[@]}")" "$(median "${small[@]}")")x (goal <= 11)"

# Saving, statistics, moves, pointers and new records: one open of the
# dictionary a round serves all five (dict_bench all).
cp_and_format() { cp "$1" "$2" && xmllint --output "$2.out" "$1"; }
# The ten counts as xmllint --shell commands over one parse.
ten_counts() {
  local r="[.//*[local-name()='symbol'][@value='released']]"
  local e="//*[local-name()='entry']" c="//*[local-name()='div']/*[local-name()='cit']"
  local m="$e[*[local-name()='form'][@type='multiWordUnit']]"
  for x in "count(//*[local-name()='div']/*[local-name()='entry'] | $c)" "count(//*[local-name()='div']/*[local-name()='entry'])" \
           "count($e[*[local-name()='form'][@type='lemma']])" "count($e$r)" "count($m)" "count($m$r)" "count($e$r | $m$r)" \
           "count($c)" "count($c$r)" "count($e$r | $c$r)"; do
    echo "xpath $x"
  done
}
ten_counts >"$data/ten_counts.shell"
shell_counts() { xmllint --shell "$1" <"$data/ten_counts.shell"; }
shell_parse() { xmllint --shell "$1" </dev/null; }
tmp=$(mktemp -d)
declare -A pointers_median
for mb in 5 50; do
  f=$data/dict_${mb}mb.tei
  saves=() saverefs=() stats=() statrefs=() parses=() loads=() moves=() news=() checks=() checkrefs=()
  for ((i = 0; i < runs; i++)); do
    read -r l sv st mv nw pt < <("$bin/dict_bench" all "$f" 2>/dev/null)
    loads+=("$l"); saves+=("$sv"); stats+=("$st"); moves+=("$mv"); news+=("$nw"); checks+=("$pt")
    saverefs+=("$(wall cp_and_format "$f" "$tmp/copy.xml")")
    statrefs+=("$(wall shell_counts "$f")")
    parses+=("$(wall shell_parse "$f")")
    checkrefs+=("$(wall xmllint --xpath "count(//*[local-name()='ref'][@type='example'])" "$f")")
  done
  pointers_median[$mb]=$(median "${checks[@]}")
  echo "save dictionary dict_${mb}mb.tei: ours $(spread "${saves[@]}") s, reference cp + xmllint --output $(spread "${saverefs[@]}") s, ratio $(ratio "$(median "${saves[@]}")" "$(median "${saverefs[@]}")") (goal <= 1.2)"
  counts=$(awk -v a="$(median "${statrefs[@]}")" -v b="$(median "${parses[@]}")" 'BEGIN { printf "%.3f", (a > b ? a - b : 0.001) }')
  echo "local statistics dict_${mb}mb.tei: ours (inside the program, open dictionary) $(spread "${stats[@]}") s, ten counts in one xmllint --shell $counts s (shell $(spread "${statrefs[@]}") s less its parse $(spread "${parses[@]}") s), ratio $(ratio "$(median "${stats[@]}")" "$counts") (goal <= 1.0)"
  echo "write-back and move dict_${mb}mb.tei: $(spread "${moves[@]}") s, load $(spread "${loads[@]}") s, ratio $(ratio "$(median "${moves[@]}")" "$(median "${loads[@]}")") (goal <= 0.1)"
  echo "new record dict_${mb}mb.tei: $(spread "${news[@]}") s, load $(spread "${loads[@]}") s, ratio $(ratio "$(median "${news[@]}")" "$(median "${loads[@]}")") (goal <= 0.05)"
  echo "example pointer check dict_${mb}mb.tei: ours $(spread "${checks[@]}") s, reference xmllint count $(spread "${checkrefs[@]}") s, ratio $(ratio "$(median "${checks[@]}")" "$(median "${checkrefs[@]}")") (goal <= 2.0)"
done
rm -rf "$tmp"
echo "example pointer check 5 MB -> 50 MB: $(ratio "${pointers_median[50]}" "${pointers_median[5]}")x (goal <= 11)"

few=() many=()
for ((i = 0; i < runs; i++)); do
  read -r s < <("$bin/dict_bench" ids 1000 2>/dev/null); few+=("$s")
  read -r s < <("$bin/dict_bench" ids 10000 2>/dev/null); many+=("$s")
done
echo "CreateXMLID__ 1,000 -> 10,000 identifiers: $(spread "${few[@]}") s -> $(spread "${many[@]}") s, $(ratio "$(median "${many[@]}")" "$(median "${few[@]}")")x (goal <= 11)"
