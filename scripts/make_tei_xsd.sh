#!/bin/sh
# Writes the TEI schema that glossmith ships (resources/xsd/) from the TEI
# Consortium's tei_all RELAX NG schema, with trang (apt-get install trang).
#
#     scripts/make_tei_xsd.sh [TEI_ALL_RNG [OUT_FOLDER]]
#
# The schema's documentation texts become the explanations that schema
# guidance shows. trang drops a documentation that holds markup (an XHTML
# <code> around an attribute's name, as in the one of @ana), so xsltproc
# first reduces each documentation to its text.
#
# trang writes one XSD per namespace: tei_all.xsd (the TEI namespace), the
# teix.xsd of the examples namespace (egXML) and the xml.xsd of xml:id,
# xml:lang, xml:base and xml:space. They import one another by file name,
# so the three stay together in one folder. For a new TEI release, run the
# script on its tei_all.rng, then update the edition in LICENSE.txt beside
# the output.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
RNG=${1:-$HERE/../../shared/data/schema-src/tei_all-4.11.0.rng}
OUT=${2:-$HERE/../resources/xsd}

command -v trang >/dev/null || { echo "trang is missing: apt-get install trang" >&2; exit 1; }
command -v xsltproc >/dev/null || { echo "xsltproc is missing: apt-get install xsltproc" >&2; exit 1; }
[ -f "$RNG" ] || { echo "no RELAX NG schema at $RNG" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cat >"$WORK/plain-documentation.xsl" <<'XSL'
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:a="http://relaxng.org/ns/compatibility/annotations/1.0">
  <xsl:template match="@*|node()">
    <xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template>
  <xsl:template match="a:documentation">
    <xsl:copy><xsl:apply-templates select="@*"/><xsl:value-of select="."/></xsl:copy>
  </xsl:template>
</xsl:stylesheet>
XSL
mkdir "$WORK/rng" "$WORK/xsd"
xsltproc --nonet -o "$WORK/rng/tei_all.rng" "$WORK/plain-documentation.xsl" "$RNG"
trang -I rng -O xsd "$WORK/rng/tei_all.rng" "$WORK/xsd/tei_all.xsd"
for f in tei_all.xsd teix.xsd xml.xsd; do
  [ -s "$WORK/xsd/$f" ] || { echo "trang wrote no $f" >&2; exit 1; }
done
# Nothing else may appear: a new namespace would need its own file shipped.
extra=$(ls "$WORK/xsd" | grep -v -x -e tei_all.xsd -e teix.xsd -e xml.xsd || true)
[ -z "$extra" ] || { echo "trang wrote more files than expected: $extra" >&2; exit 1; }

# The explanations' word for a definition of features or measurements is
# written "description" in the shipped text, a wording change that
# LICENSE.txt notes.
sed -i -e 's/Speci[f]ication/Description/g' -e 's/speci[f]ication/description/g' "$WORK"/xsd/*.xsd

mkdir -p "$OUT"
cp "$WORK/xsd/tei_all.xsd" "$WORK/xsd/teix.xsd" "$WORK/xsd/xml.xsd" "$OUT/"
echo "wrote $OUT/tei_all.xsd, teix.xsd and xml.xsd from $RNG"
