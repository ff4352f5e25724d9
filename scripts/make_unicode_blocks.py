#!/usr/bin/env python3
"""Writes the block table of the Unicode chart (src/side/unicode_blocks.inc).

The chart offers the blocks of Unicode 13.0 without a fixed set of 34 that
it has never listed. The names and ranges come from Debian's unicode-data
package (apt-get install unicode-data), whose Blocks.txt is of a later
version: the blocks added since 13.0 are dropped by name, and the script
stops when the result is not the expected 274 blocks. The output is
committed; run this script again to write it anew:

    python3 scripts/make_unicode_blocks.py [BLOCKS_TXT [OUT_FILE]]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BLOCKS = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/Blocks.txt"
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "src", "side", "unicode_blocks.inc")

# Blocks of Unicode 14.0 and 15.0.
ADDED_AFTER_13 = {
    "Arabic Extended-B", "Vithkuqi", "Latin Extended-F", "Old Uyghur",
    "Unified Canadian Aboriginal Syllabics Extended-A", "Cypro-Minoan", "Tangsa",
    "Kana Extended-B", "Znamenny Musical Notation", "Latin Extended-G", "Toto",
    "Ethiopic Extended-B",
    "Arabic Extended-C", "Devanagari Extended-A", "Kawi", "Kaktovik Numerals",
    "Cyrillic Extended-D", "Nag Mundari", "CJK Unified Ideographs Extension H",
}

# Blocks of Unicode 13.0 that the chart does not list.
NOT_LISTED = {
    "Armenian", "Arabic Extended-A", "Sinhala", "Unified Canadian Aboriginal Syllabics",
    "Limbu", "Lepcha", "Greek Extended", "Control Pictures", "Braille Patterns",
    "Ethiopic Extended", "Hangul Compatibility Jamo", "Yi Syllables", "Phags-pa",
    "Tai Viet", "Low Surrogates", "Linear B Syllabary", "Gothic", "Linear A",
    "Kharoshthi", "Hanifi Rohingya", "Chakma", "Siddham", "Soyombo",
    "Cuneiform Numbers and Punctuation", "Miao", "Duployan", "Glagolitic Supplement",
    "Playing Cards", "Alchemical Symbols", "CJK Unified Ideographs Extension B",
    "CJK Unified Ideographs Extension G", "Tags", "Supplementary Private Use Area-A",
    "Supplementary Private Use Area-B",
}

LINE = re.compile(r"^([0-9A-F]{4,6})\.\.([0-9A-F]{4,6}); (.+)$")


def main():
    blocks = []
    seen = set()
    with open(BLOCKS, encoding="utf-8") as f:
        for raw in f:
            m = LINE.match(raw.strip())
            if not m:
                continue
            name = m.group(3).strip()
            seen.add(name)
            if name in ADDED_AFTER_13 or name in NOT_LISTED:
                continue
            blocks.append((name, int(m.group(1), 16), int(m.group(2), 16)))
    unknown = (ADDED_AFTER_13 | NOT_LISTED) - seen
    if unknown:
        sys.exit("names not in %s: %s" % (BLOCKS, ", ".join(sorted(unknown))))
    if len(blocks) != 274:
        sys.exit("expected 274 blocks, got %d (a block added after 15.0?)" % len(blocks))
    with open(OUT, "w", encoding="utf-8", newline="\n") as out:
        out.write("// Written by scripts/make_unicode_blocks.py from Blocks.txt; do not edit.\n")
        out.write("// The blocks of Unicode 13.0 that the chart lists: name, first and last\n")
        out.write("// code point.\n")
        for name, first, last in blocks:
            out.write('{"%s", 0x%04X, 0x%04X},\n' % (name, first, last))


if __name__ == "__main__":
    main()
