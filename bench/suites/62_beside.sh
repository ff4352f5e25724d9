#!/usr/bin/env bash
# Long work beside the window, as a user waits for it, with the longest
# event-loop pause (goal <= 100 ms), under a load the suite makes itself (a
# busy loop per core; each line prints the load then):
# - a remote dictionary request to a slow service (answers after 2 s: its
#   pause holds the first showing of the "Dictionary service" wait window)
#   and to a dead one (never answers; 2 s time-out), against curl on the
#   same service with the same time-out;
# - the structure window's outline of a 60 MB dictionary until its page has
#   loaded, against the whole xsltproc process, and the pause of closing
#   the window then; Stop and a close of the window during the outline;
# - the suggestion list of every headword of that dictionary, against the
#   whole xmllint --xpath process;
# - de-duplication of that dictionary's quotes (no reference);
# - a lemma query in a local dictionary window on it;
# - the first key typed in it held in one page;
# - opening it with the annotation editor on;
# - the first validation of a real dictionary from start-up (the schema's
#   compile included) against xmllint --noout --schema on the same schema,
#   and the process's memory after it, once the schema is given back and
#   30 s of idling later;
# - STOP during validation over 2,000 small files and Stop of a macro's
#   runCommandLine(sleep 30): seconds from the click to the end (goal <= 0.2).
# The programs alternate GS_BENCH_RUNS times each; each line gives the
# median and the spread (fastest..slowest).
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
cmake --build "$GS_BENCH_BUILD" --target beside_bench make_real_dictionary gs_measure >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-3}
here=$(cd "$(dirname "$0")/../.." && pwd)
xsl=$here/resources/xsl/extract_heads.xsl

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { printf '%s\n' "$@" | sort -g | tail -1; }
load() { cut -d' ' -f1 /proc/loadavg; }

# A busy loop per core while the suite runs.
busy=()
for _ in $(seq "$(nproc)"); do (while :; do :; done) & busy+=($!); done
trap 'kill "${busy[@]}" 2>/dev/null' EXIT

# ---- remote requests
for delay in 2000 -1; do
  port_file=$(mktemp)
  python3 "$here/bench/slow_service.py" "$delay" > "$port_file" 2>/dev/null &
  service=$!
  for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
  url="http://127.0.0.1:$(cat "$port_file")/kvr/lex/entry/e1"
  ours=() pauses=() refs=()
  for ((i = 0; i < runs; i++)); do
    read -r s p kind < <("$bin/beside_bench" remote "$url" 2 2>/dev/null)
    ours+=("$s"); pauses+=("$p")
    # curl ends with an error at the time-out: timed here.
    start=$(date +%s.%N)
    curl -s -o /dev/null --max-time 2 "$url" || true
    refs+=("$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')")
  done
  kill "$service" 2>/dev/null || true
  rm -f "$port_file"
  name=$([ "$delay" -lt 0 ] && echo "dead service (2 s time-out, ends: $kind)" || echo "slow service (answers after 2 s)")
  echo "remote record read, $name: ours $(spread "${ours[@]}") s, curl $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")"); longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"
done

# ---- a 60 MB dictionary
dict=$data/real_dict_60mb.tei
if [ ! -s "$dict" ]; then
  if [ -f "$GS_SHARED_DATA/tei/eng-nld.tei" ]; then
    "$bin/make_real_dictionary" 60 "$dict" "$GS_SHARED_DATA/tei/eng-nld.tei" "$GS_SHARED_DATA/tei/swe-eng.tei" >/dev/null
  else
    echo "shared TEI data missing: the 60 MB rows skipped"
  fi
fi
if [ -s "$dict" ]; then
  ours=() pauses=() refs=() closes=()
  for ((i = 0; i < runs; i++)); do
    read -r s p bytes c < <("$bin/beside_bench" outline "$dict" "$xsl" 2>/dev/null)
    ours+=("$s"); pauses+=("$p"); closes+=("$c")
    read -r wall _ _ < <("$bin/gs_measure" 1 xsltproc --novalid --nonet -o /dev/null "$xsl" "$dict")
    refs+=("$wall")
  done
  echo "structure window, outline of 60 MB ($bytes bytes) until the page is loaded: ours $(spread "${ours[@]}") s, xsltproc $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")"); longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"
  echo "structure window, closed after the outline of 60 MB: longest pause $(maximum "${closes[@]}") ms (goal <= 100; load $(load))"
  for how in stop close; do
    ours=() pauses=()
    for ((i = 0; i < runs; i++)); do
      read -r s p < <("$bin/beside_bench" "outline$how" "$dict" "$xsl" 2>/dev/null)
      ours+=("$s"); pauses+=("$p")
    done
    echo "structure window, $how 1 s into the outline of 60 MB: click to the wait's end $(spread "${ours[@]}") s (goal <= 0.2); longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"
  done

  xpath="//*[local-name()='entry']/*[local-name()='form']/*[local-name()='orth']"
  ours=() pauses=() refs=()
  for ((i = 0; i < runs; i++)); do
    read -r s p rows < <("$bin/beside_bench" suggest "$dict" "//tei:entry" "tei:form/tei:orth" 2>/dev/null)
    ours+=("$s"); pauses+=("$p")
    read -r wall _ _ < <("$bin/gs_measure" 1 sh -c "xmllint --xpath \"$xpath\" \"$dict\" > /dev/null")
    refs+=("$wall")
  done
  echo "suggestion list of 60 MB ($rows rows): ours $(spread "${ours[@]}") s, xmllint --xpath $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")"); longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"

  ours=() pauses=()
  for ((i = 0; i < runs; i++)); do
    read -r s p removed < <("$bin/beside_bench" dedup "$dict" "//tei:quote" 2>/dev/null)
    ours+=("$s"); pauses+=("$p")
  done
  echo "de-duplication of 60 MB (//tei:quote, $removed removed): ours $(spread "${ours[@]}") s; longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"

  ours=() pauses=()
  for ((i = 0; i < runs; i++)); do
    read -r s p hits < <("$bin/beside_bench" lemma "$dict" "house" 2>/dev/null)
    ours+=("$s"); pauses+=("$p")
  done
  echo "lemma query (house, $hits hits) in a dictionary window on 60 MB: ours $(spread "${ours[@]}") s; longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"

  ours=() pauses=()
  for ((i = 0; i < runs; i++)); do
    read -r s p < <("$bin/beside_bench" firstkey "$dict" 2>/dev/null)
    ours+=("$s"); pauses+=("$p")
  done
  echo "first key typed in 60 MB held in one page, to its repaint: ours $(spread "${ours[@]}") s; longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"

  ours=() pauses=()
  for ((i = 0; i < runs; i++)); do
    read -r s p < <("$bin/beside_bench" annotopen "$dict" 2>/dev/null)
    ours+=("$s"); pauses+=("$p")
  done
  echo "open of 60 MB with the annotation editor on: ours $(spread "${ours[@]}") s; longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"
fi

# ---- the first validation of a real dictionary from start-up
tei=$GS_SHARED_DATA/tei/eng-nld.tei
xsd=$here/resources/xsd/tei_all.xsd
if [ -f "$tei" ]; then
  ours=() pauses=() refs=() compiles=() checks=() held=() after=() later=()
  for ((i = 0; i < runs; i++)); do
    read -r s p c v m a l _ < <("$bin/beside_bench" firstvalidation "$tei" "$xsd" 2>/dev/null)
    ours+=("$s"); pauses+=("$p"); compiles+=("$c"); checks+=("$v"); held+=("$m"); after+=("$a"); later+=("$l")
    read -r wall _ _ < <("$bin/gs_measure" 1 xmllint --noout --schema "$xsd" "$tei")
    refs+=("$wall")
  done
  echo "first validation of eng-nld.tei against tei_all.xsd from start-up: ours $(spread "${ours[@]}") s, xmllint --noout --schema $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.0; load $(load)); of ours the schema's compile $(spread "${compiles[@]}") s, the parse and check $(spread "${checks[@]}") s; longest pause $(maximum "${pauses[@]}") ms (goal <= 100); resident $(median "${held[@]}") MB after it, $(median "${after[@]}") MB once the unused schema is given back, $(median "${later[@]}") MB 30 s of idling later"
fi

# ---- STOP and Stop
ours=() pauses=()
for ((i = 0; i < runs; i++)); do
  read -r s p _ < <("$bin/beside_bench" validate "$data/broken_2000" 2000 2>/dev/null)
  ours+=("$s"); pauses+=("$p")
done
echo "validation over 2,000 files, STOP to the log's end: $(spread "${ours[@]}") s (goal <= 0.2); longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"
ours=() pauses=()
for ((i = 0; i < runs; i++)); do
  read -r s p < <("$bin/beside_bench" command 2>/dev/null)
  ours+=("$s"); pauses+=("$p")
done
echo "macro runCommandLine(sleep 30), Stop to the run's end: $(spread "${ours[@]}") s (goal <= 0.2); longest pause $(maximum "${pauses[@]}") ms (goal <= 100; load $(load))"
