#!/usr/bin/env bash
# Stylesheet runs from an editor window as a user waits for them (each run
# the first of a fresh process, opening the document not timed), against
# their references in the same run: ours and the reference alternate,
# GS_BENCH_RUNS times each; each line gives the median and the spread
# (fastest..slowest), wall seconds:
# - "Complete transform" (F8) with libxslt of each real dictionary naming
#   bench/xsl/dictionary_index.xsl by xml-stylesheet (text fetched,
#   transformed, HTML written; the browser only asked to load it) against
#   xsltproc -o writing the same HTML (goal <= 1.3); and the status shown
#   while it works;
# - the same run with Saxon against java -jar on the same jar and files
#   writing the HTML (goal <= 1.1), and Cancel pressed during a Saxon run
#   of the 50 MB dictionary: the time until the window answers (goal <= 1 s);
# - "Retransform all in directory" over 1,000 TEI files split from the real
#   dictionaries against one xsltproc writing the HTML of every file
#   (exsl:document) (goal <= 1.5), with the progress bar's last value and
#   the longest pause of the window.
# Ours is timed inside the program (from the command to the written
# output); the references as whole processes.
set -euo pipefail
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=offscreen
cmake --build "$GS_BENCH_BUILD" --target sidepanes_bench query_bench make_tei_dictionary >/dev/null
bin=$GS_BENCH_BIN
data=$GS_BENCH_DATA
runs=${GS_BENCH_RUNS:-5}
tei=$GS_SHARED_DATA/tei
here=$(cd "$(dirname "$0")/.." && pwd)
xsl=$here/xsl/dictionary_index.xsl
if [ ! -f "$tei/eng-nld.tei" ]; then
  echo "(no real dictionaries at $tei: the stylesheet runs need them)"
  exit 0
fi

source "$here/lib.sh"
seconds() { wall "$@"; }

# A copy of a dictionary that names the stylesheet by xml-stylesheet. Its
# document type goes: lat-deu.tei names a DTD that is not beside it, which
# stops Saxon (ours and java -jar alike) and which libxslt does not read.
with_stylesheet() {
  local copy=$data/xslrun_$(basename "$1")
  sed "1a <?xml-stylesheet type=\"text/xsl\" href=\"$xsl\"?>
/^<!DOCTYPE [^>]*>\$/d" "$1" >"$copy"
  echo "$copy"
}

[ -s "$data/dict_50mb.tei" ] || "$bin/make_tei_dictionary" 50 "$data/dict_50mb.tei"
dicts=()
for f in "$tei/eng-nld.tei" "$tei/lat-deu.tei" "$tei/swe-eng.tei"; do dicts+=("$(with_stylesheet "$f")"); done
ref_html=$data/xslrun_reference.html

for f in "${dicts[@]}"; do
  name=$(basename "$f")
  ours=() refs=() status=""
  for ((i = 0; i < runs; i++)); do
    read -r s size status < <("$bin/sidepanes_bench" transform "$f" 2>/dev/null) || { echo "complete transform $name: FAILED"; exit 1; }
    ours+=("$s")
    refs+=("$(seconds xsltproc --novalid --nonet -o "$ref_html" "$xsl" "$f")")
  done
  ref_size=$(stat -c %s "$ref_html")
  [ "$size" = "$ref_size" ] || echo "warning: $name: HTML $size bytes, xsltproc $ref_size bytes"
  echo "complete transform $name: ours $(spread "${ours[@]}") s, reference xsltproc $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.3); status while at work: $status"
done

java_path=$(command -v java || true)
jar=/usr/share/java/Saxon-HE.jar
if [ -z "$java_path" ] || [ ! -f "$jar" ]; then
  echo "Saxon runs left out: ${java_path:-no java on PATH}${java_path:+, }$([ -f "$jar" ] || echo "no Saxon jar at $jar")"
else
  for f in "${dicts[@]}"; do
    name=$(basename "$f")
    ours=() refs=()
    for ((i = 0; i < runs; i++)); do
      read -r s size < <("$bin/sidepanes_bench" saxon "$f" 2>/dev/null) || { echo "Saxon transform $name: FAILED"; exit 1; }
      ours+=("$s")
      refs+=("$(seconds "$java_path" -jar "$jar" -s:"$f" -xsl:"$xsl" -o:"$ref_html")")
    done
    ref_size=$(stat -c %s "$ref_html")
    [ "$size" = "$ref_size" ] || echo "warning: $name: Saxon HTML $size bytes, java -jar $ref_size bytes"
    echo "Saxon transform $name: ours $(spread "${ours[@]}") s, reference java -jar $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.1)"
  done
  big=$(with_stylesheet "$data/dict_50mb.tei")
  answers=() reported=1
  for ((i = 0; i < runs; i++)); do
    read -r s said < <("$bin/sidepanes_bench" cancel "$big" 2000 2>/dev/null) || { echo "Saxon Cancel: FAILED"; exit 1; }
    answers+=("$s")
    [ "$said" = 1 ] || reported=0
  done
  echo "Saxon Cancel 2 s into dict_50mb.tei: the window answers after $(spread "${answers[@]}") s (goal <= 1 s)$([ "$reported" = 1 ] && echo ", reported as cancelled" || echo ", NOT reported as cancelled")"
fi

dir=$data/retransform_1000
if [ ! -f "$dir.complete" ]; then
  rm -rf "$dir"
  "$bin/query_bench" split 1000 "$dir" "$tei/eng-nld.tei" "$tei/lat-deu.tei" "$tei/swe-eng.tei"
  touch "$dir.complete"
fi
refdir=$data/retransform_reference
mkdir -p "$refdir"
each_file_run "$data/retransform" "$xsl" "$refdir" .html html "$dir"/*.xml
loop() { xsltproc --novalid --nonet "$data/retransform.xsl" "$data/retransform.list.xml"; }
ours=() refs=() pauses=()
for ((i = 0; i < runs; i++)); do
  read -r s written last pause < <("$bin/sidepanes_bench" retransform "$dir" "$xsl" 2>/dev/null) || { echo "retransform: FAILED"; exit 1; }
  ours+=("$s"); pauses+=("$pause")
  refs+=("$(seconds loop)")
done
echo "Retransform all in directory, $written files: ours (inside the program) $(spread "${ours[@]}") s, one xsltproc over all $(spread "${refs[@]}") s, ratio $(ratio "$(median "${ours[@]}")" "$(median "${refs[@]}")") (goal <= 1.5); pb1 ended at $last; longest pause $(spread "${pauses[@]}") ms"
