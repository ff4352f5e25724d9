// Identifier texts (values of xml:id) from headwords, names and free text,
// and small conversions used beside them.
#pragma once

#include <QString>
#include <string>

// The identifier text of S: each character through the identifier table
// (letters with diacritics spelt out, symbols folded), every blank and line
// break as "_", ASCII copied, any other letter, digit or combining mark (of
// every script, also those the table cannot spell, such as þ and ø) kept;
// the rest is dropped and, when Dropped is given, appended to it (a pair of
// surrogates being one character). The result is trimmed of blanks and
// "_", runs of "_" shortened, lower-cased; with MaxUnderscore above 0 it
// is cut after that many "_"; AddNum appends "_001". DoubleLongVowels has
// no effect: the table always doubles long vowels.
QString CreateIDString_(const QString& S, int MaxUnderscore, bool DoubleLongVowels, bool AddNum,
                        QString* Dropped = nullptr);
// S as a valid XML name without colon (NCName): characters no name may
// hold are dropped (appended to Dropped when given) and a name that would
// begin with a digit, "-", "." or a mark gets "_" in front. Letters of
// every script stay. Empty for an empty result.
QString ValidNCName(const QString& S, QString* Dropped = nullptr);
// A simple identifier from free text by a fixed list of replacements
// ("Dr. Müller (Hg.)" gives "dr_müller_hg"); shows no message.
std::string CreateID(const std::string& S);
// The Latin-1 vowels with diacritics replaced by their base letters.
QString RemoveDiacritics(const QString& S);
// Each character as a blank and its decimal code point ("ab" gives " 97 98").
QString S2CharVals(const QString& S);
// Blank as "%20", "'" as "%27" and every byte from 128 up as "%" and two
// upper-case hexadecimal digits; all other bytes unchanged.
std::string OwnEncodeURL(const std::string& Source);
