#!/bin/sh
# Writes the TEI schema that glossmith ships (resources/xsd/) from the TEI
# Consortium's tei_all RELAX NG schema, with trang (apt-get install trang).
#
#     scripts/make_tei_xsd.sh [TEI_ALL_RNG [OUT_FOLDER]]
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
[ -f "$RNG" ] || { echo "no RELAX NG schema at $RNG" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
trang -I rng -O xsd "$RNG" "$WORK/tei_all.xsd"
for f in tei_all.xsd teix.xsd xml.xsd; do
  [ -s "$WORK/$f" ] || { echo "trang wrote no $f" >&2; exit 1; }
done
# Nothing else may appear: a new namespace would need its own file shipped.
extra=$(ls "$WORK" | grep -v -x -e tei_all.xsd -e teix.xsd -e xml.xsd || true)
[ -z "$extra" ] || { echo "trang wrote more files than expected: $extra" >&2; exit 1; }

mkdir -p "$OUT"
cp "$WORK/tei_all.xsd" "$WORK/teix.xsd" "$WORK/xml.xsd" "$OUT/"
echo "wrote $OUT/tei_all.xsd, teix.xsd and xml.xsd from $RNG"
