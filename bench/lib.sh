# What the suites share to report their figures (source it):
#   ratio A B        A / B with two decimals
#   median V...      the middle value
#   spread V...      "median (fastest..slowest)" with three decimals
#   wall CMD...      wall seconds of one run of CMD, its output thrown away
#                    and its exit status ignored
#   timed OUT SECS CMD...  runs CMD, keeps its first output line in the
#                    variable OUT and its wall seconds (the whole process,
#                    start-up included) in the variable SECS
#   $launch          starts a bench program as glossmith starts the program
#                    ("timed line w "$launch" "$bin/x_bench" ..."; build the
#                    target gs_launch)
#   whole_process SECS... -- REF  prints the line of ours as a whole process
#                    (the SECS of timed) and its ratio to the reference's
#                    median REF
#   at_least_five N  N, or 5 when N is smaller: the rounds a growth line
#                    rests on
launch=${GS_BENCH_BIN:-.}/gs_launch
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f..%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
wall() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}
timed() {
  local out_var=$1 secs_var=$2 start end first
  shift 2
  start=$(date +%s.%N)
  first=$("$@" 2>/dev/null | head -1) || true
  end=$(date +%s.%N)
  printf -v "$out_var" '%s' "$first"
  printf -v "$secs_var" '%s' "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')"
}
whole_process() {
  local wholes=()
  while [ "$1" != -- ]; do wholes+=("$1"); shift; done
  echo "  whole process of ours (start-up, windows, the run, exit): $(spread "${wholes[@]}") s, ratio $(ratio "$(median "${wholes[@]}")" "$2") to the reference"
}
at_least_five() { echo $(($1 > 5 ? $1 : 5)); }
# each_file_run NAME XSL OUTDIR EXT METHOD FILES...: writes NAME.xsl and
# NAME.list.xml so that "xsltproc NAME.xsl NAME.list.xml" transforms every
# file with XSL (or copies it when XSL is empty) in one process, writing
# OUTDIR/<file's name without .xml>EXT with the output method METHOD: the
# single-process reference for work that ours does file by file.
each_file_run() {
  local name=$1 xsl=$2 outdir=$3 ext=$4 method=$5 f
  shift 5
  {
    echo '<?xml version="1.0" encoding="UTF-8"?><files>'
    for f in "$@"; do printf '<file href="file://%s" name="%s"/>\n' "$f" "$(basename "${f%.xml}")"; done
    echo '</files>'
  } >"$name.list.xml"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">'
    [ -n "$xsl" ] && echo "<xsl:import href=\"file://$xsl\"/>"
    # The list's root runs the files; a document's root goes to XSL's own
    # templates.
    echo '<xsl:template match="/"><xsl:choose><xsl:when test="files/file">'
    echo '<xsl:for-each select="files/file">'
    echo "<exsl:document href=\"$outdir/{@name}$ext\" method=\"$method\" encoding=\"UTF-8\">"
    if [ -n "$xsl" ]; then echo '<xsl:apply-templates select="document(@href)"/>'; else echo '<xsl:copy-of select="document(@href)"/>'; fi
    echo '</exsl:document></xsl:for-each></xsl:when><xsl:otherwise><xsl:apply-imports/></xsl:otherwise></xsl:choose></xsl:template></xsl:stylesheet>'
  } >"$name.xsl"
}
