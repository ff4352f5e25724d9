#!/usr/bin/env python3
"""Writes the six language lists of the new-dictionary wizard.

The lists come from Debian's iso-codes package (apt-get install iso-codes):
its ISO 639-2 and ISO 639-3 tables in /usr/share/iso-codes/json/ and, for
the endonyms, the translations of the language names in
/usr/share/locale/<code>/LC_MESSAGES/iso_639-*.mo. The output is committed
under resources/data/lang_lists/; run this script again to refresh it:

    python3 scripts/make_lang_lists.py [ISO_CODES_DIR [LOCALE_DIR [OUT_DIR]]]

Each line is "name = code", or "code = name" for the two lists that start
with the code. A language's endonym is its name in its own language where
iso-codes has that translation, otherwise its English name.
"""
import gettext
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ISO_DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/iso-codes/json"
LOCALE_DIR = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/locale"
OUT_DIR = sys.argv[3] if len(sys.argv) > 3 else os.path.join(HERE, "..", "resources", "data", "lang_lists")


def load(table, key):
    with open(os.path.join(ISO_DIR, table), encoding="utf-8") as f:
        return json.load(f)[key]


def endonym(english, codes):
    """The name in the language itself, from the first catalogue that has it."""
    for code in codes:
        for domain in ("iso_639-3", "iso_639-2"):
            catalogue = gettext.translation(domain, LOCALE_DIR, languages=[code], fallback=True)
            name = catalogue.gettext(english)
            if name != english:
                return name
    return english


def write(name, lines):
    # Sorted without regard to case; each language once.
    unique = sorted(set(lines), key=lambda s: (s.casefold(), s))
    with open(os.path.join(OUT_DIR, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(unique) + "\n")


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    part2 = load("iso_639-2.json", "639-2")
    part3 = load("iso_639-3.json", "639-3")

    with_alpha2 = [lang for lang in part2 if "alpha_2" in lang]
    write("eng_iso639-1.txt", [f"{lang['name']} = {lang['alpha_2']}" for lang in with_alpha2])
    write("endonym_iso639-1.txt",
          [f"{endonym(lang['name'], [lang['alpha_2'], lang['alpha_3']])} = {lang['alpha_2']}" for lang in with_alpha2])

    write("eng_iso639-2.txt", [f"{lang['name']} = {lang['alpha_3']}" for lang in part2])
    write("endonym_iso639-2.txt",
          [f"{endonym(lang['name'], [c for c in (lang.get('alpha_2'), lang['alpha_3']) if c])} = {lang['alpha_3']}"
           for lang in part2])
    code_first = [f"{lang['alpha_3']} = {lang['name']}" for lang in part2]
    write("iso639-2_eng.txt", code_first)

    # The ISO 639-3 macrolanguages that ISO 639-2 has no code for.
    known = {lang["alpha_3"] for lang in part2}
    macros = [f"{lang['alpha_3']} = {lang['name']}" for lang in part3
              if lang.get("scope") == "M" and lang["alpha_3"] not in known]
    write("iso639-2_eng_plus_macro.txt", code_first + macros)


if __name__ == "__main__":
    main()
