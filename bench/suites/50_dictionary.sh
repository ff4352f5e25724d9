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
source "$(dirname "$0")/../lib.sh"
# Ours feeds the growth lines: at least five rounds. The references run
# in the first GS_BENCH_RUNS of them (the ten counts over 50 MB take
# xmllint most of a minute).
runs=${GS_BENCH_RUNS:-5}
growth_runs=$(at_least_five "$runs")

for mb in 5 50; do
  [ -s "$data/dict_${mb}mb.tei" ] || "$bin/make_tei_dictionary" "$mb" "$data/dict_${mb}mb.tei"
done


query_ref="//*[local-name()='entry'][starts-with(*[local-name()='form']/*[local-name()='orth'], 'ka')]"
list_ref="//*[local-name()='div']/*[local-name()='entry']"

declare -A open_median enter_median open_spread enter_spread
for mb in 5 50; do
  f=$data/dict_${mb}mb.tei
  totals=() enters=() refs=() lists=() listrefs=()
  for ((i = 0; i < growth_runs; i++)); do
    read -r total enter hits < <("$bin/dict_bench" openquery "$f" ka 2>/dev/null)
    totals+=("$total"); enters+=("$enter")
    ((i < runs)) && refs+=("$(wall xmllint --xpath "$query_ref" "$f")")
    read -r listed lines < <("$bin/dict_bench" listall "$f" 2>/dev/null)
    lists+=("$listed")
    ((i < runs)) && listrefs+=("$(wall xmllint --xpath "$list_ref" "$f")")
  done
  t=$(median "${totals[@]}") e=$(median "${enters[@]}") r=$(median "${refs[@]}") l=$(median "${lists[@]}") lr=$(median "${listrefs[@]}")
  open_median[$mb]=$t enter_median[$mb]=$e open_spread[$mb]=$(spread "${totals[@]}") enter_spread[$mb]=$(spread "${enters[@]}")
  echo "open profile + query ka dict_${mb}mb.tei ($hits hits): ours $(spread "${totals[@]}") s, reference $(spread "${refs[@]}") s, ratio $(ratio "$t" "$r") (goal <= 1.5)"
  echo "  the Enter alone: $(spread "${enters[@]}") s, ratio $(ratio "$e" "$r") (goal <= 0.5)"
  echo "list every entry dict_${mb}mb.tei ($lines lines): ours $(spread "${lists[@]}") s, reference $(spread "${listrefs[@]}") s, ratio $(ratio "$l" "$lr") (goal <= 2.0)"
done
echo "open + query 5 MB -> 50 MB: ours ${open_spread[50]} s against ${open_spread[5]} s, ratio $(ratio "${open_median[50]}" "${open_median[5]}") (goal <= 11)"
echo "the Enter alone 5 MB -> 50 MB: ours ${enter_spread[50]} s against ${enter_spread[5]} s, ratio $(ratio "${enter_median[50]}" "${enter_median[5]}") (goal <= 11)"

small=() large=()
for ((i = 0; i < growth_runs; i++)); do
  read -r s _ < <("$bin/dict_bench" remote 1000 2>/dev/null); small+=("$s")
  read -r s _ < <("$bin/dict_bench" remote 10000 2>/dev/null); large+=("$s")
done
echo "remote answer 1,000 -> 10,000 results: ours $(spread "${large[@]}") s against $(spread "${small[@]}") s, ratio $(ratio "$(median "${large[@]}")" "$(median "${small[@]}")") (goal <= 11)"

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
declare -A pointers_median pointers_spread
for mb in 5 50; do
  f=$data/dict_${mb}mb.tei
  saves=() saverefs=() stats=() statrefs=() parses=() loads=() moves=() news=() checks=() checkrefs=()
  for ((i = 0; i < growth_runs; i++)); do
    # Past GS_BENCH_RUNS rounds only the pointer check, for its growth line.
    if ((i >= runs)); then
      read -r _ pt < <("$bin/dict_bench" pointers "$f" 2>/dev/null); checks+=("$pt")
      continue
    fi
    read -r l sv st mv nw pt < <("$bin/dict_bench" all "$f" 2>/dev/null)
    loads+=("$l"); saves+=("$sv"); stats+=("$st"); moves+=("$mv"); news+=("$nw"); checks+=("$pt")
    saverefs+=("$(wall cp_and_format "$f" "$tmp/copy.xml")")
    # The shell's ten counts take a minute on 50 MB and vary little: three
    # rounds of the reference keep the suite within its ten minutes.
    if ((i < 3)); then
      statrefs+=("$(wall shell_counts "$f")")
      parses+=("$(wall shell_parse "$f")")
    fi
    checkrefs+=("$(wall xmllint --xpath "count(//*[local-name()='ref'][@type='example'])" "$f")")
  done
  pointers_median[$mb]=$(median "${checks[@]}") pointers_spread[$mb]=$(spread "${checks[@]}")
  echo "save dictionary dict_${mb}mb.tei: ours $(spread "${saves[@]}") s, reference cp + xmllint --output $(spread "${saverefs[@]}") s, ratio $(ratio "$(median "${saves[@]}")" "$(median "${saverefs[@]}")") (goal <= 1.2)"
  counts=$(awk -v a="$(median "${statrefs[@]}")" -v b="$(median "${parses[@]}")" 'BEGIN { printf "%.3f", (a > b ? a - b : 0.001) }')
  echo "local statistics dict_${mb}mb.tei: ours (inside the program, open dictionary) $(spread "${stats[@]}") s, ten counts in one xmllint --shell $counts s (shell $(spread "${statrefs[@]}") s less its parse $(spread "${parses[@]}") s), ratio $(ratio "$(median "${stats[@]}")" "$counts") (goal <= 1.0)"
  echo "write-back and move dict_${mb}mb.tei: $(spread "${moves[@]}") s, load $(spread "${loads[@]}") s, ratio $(ratio "$(median "${moves[@]}")" "$(median "${loads[@]}")") (goal <= 0.1)"
  echo "new record dict_${mb}mb.tei: $(spread "${news[@]}") s, load $(spread "${loads[@]}") s, ratio $(ratio "$(median "${news[@]}")" "$(median "${loads[@]}")") (goal <= 0.05)"
  echo "example pointer check dict_${mb}mb.tei: ours $(spread "${checks[@]}") s, reference xmllint count $(spread "${checkrefs[@]}") s, ratio $(ratio "$(median "${checks[@]}")" "$(median "${checkrefs[@]}")") (goal <= 2.0)"
done
rm -rf "$tmp"
echo "example pointer check 5 MB -> 50 MB: ours ${pointers_spread[50]} s against ${pointers_spread[5]} s, ratio $(ratio "${pointers_median[50]}" "${pointers_median[5]}") (goal <= 11)"

few=() many=()
for ((i = 0; i < growth_runs; i++)); do
  read -r s < <("$bin/dict_bench" ids 1000 2>/dev/null); few+=("$s")
  read -r s < <("$bin/dict_bench" ids 10000 2>/dev/null); many+=("$s")
done
echo "CreateXMLID__ 1,000 -> 10,000 identifiers: ours $(spread "${many[@]}") s against $(spread "${few[@]}") s, ratio $(ratio "$(median "${many[@]}")" "$(median "${few[@]}")") (goal <= 11)"
