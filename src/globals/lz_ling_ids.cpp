/*
 * Builds identifier and name texts by walking each string one character at a time, a surrogate
 * pair counting as one; charLength and codePointAt give the width and value at each step, and
 * nameCharacter decides what an XML name may hold. CreateIDString_ maps characters through
 * gs::IdCharText, then trims, shortens underscore runs and lower-cases. ValidNCName keeps only
 * name characters. CreateID works on bytes through a fixed chain of R_ replacements, while
 * RemoveDiacritics, S2CharVals and OwnEncodeURL are single-pass conversions.
 */
#include "lz_ling_ids.h"

#include <string_view>

#include "lz_ling_ids_table.h"
#include "lz_strings.h"

namespace {

// Length in code units of the character at S[i]: 2 for a surrogate pair.
qsizetype charLength(const QString& S, qsizetype i) {
  // A high surrogate that ends the string or lacks its low partner counts as 1, so no loop reads
  // past the end.
  return S[i].isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate() ? 2 : 1;
}

char32_t codePointAt(const QString& S, qsizetype i, qsizetype len) {
  // A lone surrogate comes back as its own unit value; callers reject it through isSurrogate.
  return len == 2 ? QChar::surrogateToUcs4(S[i], S[i + 1]) : S[i].unicode();
}

// Letters, digits and combining marks of any script may stand in an XML
// name (NCName); so may "_", "-" and "." after its first character.
bool nameCharacter(char32_t code) {
  if (code == U'_' || code == U'-' || code == U'.') return true;
  // Middle dot and the two tie characters are XML name characters that are neither letters nor
  // marks.
  if (code == 0xB7 || code == 0x203F || code == 0x2040) return true;
  const QChar::Category category = QChar::category(code);
  return QChar::isLetterOrNumber(code) || category == QChar::Mark_NonSpacing ||
         category == QChar::Mark_SpacingCombining;
}

}  // namespace

QString CreateIDString_(const QString& S, int MaxUnderscore, bool /*DoubleLongVowels*/, bool AddNum, QString* Dropped) {
  QString id;
  for (qsizetype i = 0; i < S.size();) {
    const qsizetype len = charLength(S, i);
    const char32_t code = codePointAt(S, i, len);
    // Surrogate units never reach the table, which is keyed by one 16-bit unit.
    const char* text = len == 1 && !S[i].isSurrogate() ? gs::IdCharText(S[i].unicode()) : nullptr;
    // "-" is what the table gives for a letter or digit it cannot spell in
    // ASCII (þ, ø, ə, ...): such a character stays itself, as every letter
    // and digit of every script does.
    if (text && text == std::string_view("-") && QChar::isLetterOrNumber(code)) text = nullptr;
    if (text) {
      id += QLatin1String(text);
    } else if (QChar::isSpace(code)) {
      id += u'_';
    } else if (code < 128) {
      id += S[i];
    } else if (!(len == 1 && S[i].isSurrogate()) && nameCharacter(code)) {
      id += S.mid(i, len);
    } else if (Dropped) {
      *Dropped += S.mid(i, len);
    }
    i += len;
  }
  id = ExtTrim(gs::TrimBlanks(id), "_");
  // Each pass halves a run, rounding up: a run of 8 becomes 4, then 2, then 1; longer runs keep
  // more than one "_".
  for (int pass = 0; pass < 3; ++pass) id.replace("__", "_");
  id = id.toLower();
  if (MaxUnderscore > 0) {
    int seen = 0;
    for (qsizetype i = 0; i < id.size(); ++i)
      if (id[i] == u'_' && ++seen == MaxUnderscore) {
        // With MaxUnderscore 2, "ab_cd_ef" becomes "ab_cd_", so the kept text ends in that "_".
        id.truncate(i + 1);
        break;
      }
  }
  if (AddNum) id += "_001";
  // Joins a trailing "_" to the appended "_001": "ab_" becomes "ab__001", then "ab_001".
  return id.replace("__", "_");
}

QString ValidNCName(const QString& S, QString* Dropped) {
  QString name;
  for (qsizetype i = 0; i < S.size();) {
    const qsizetype len = charLength(S, i);
    const char32_t code = codePointAt(S, i, len);
    if (!(len == 1 && S[i].isSurrogate()) && nameCharacter(code))
      name += S.mid(i, len);
    else if (Dropped)
      *Dropped += S.mid(i, len);
    i += len;
  }
  // A name begins with a letter or "_".
  if (!name.isEmpty()) {
    const char32_t first = codePointAt(name, 0, charLength(name, 0));
    // "3d" becomes "_3d"; a leading "_" or letter leaves the name as it is.
    if (first != U'_' && !QChar::isLetter(first)) name.prepend(u'_');
  }
  return name;
}

std::string CreateID(const std::string& S) {
  // Dots are removed before any other replacement.
  std::string s = gs::LowerAscii(R_(".", "", S));
  for (const char* mark : {"\r", "\n", "+"}) s = R_(mark, "_", s);
  for (const char* dropped : {"?", "!"}) s = R_(dropped, "", s);
  for (const char* mark : {"*", ":", ",", "'", "\u2019", "\u2018", "|", "/"}) s = R_(mark, "_", s);
  for (const char* dropped : {"(", ")"}) s = R_(dropped, "", s);
  static const std::pair<const char*, const char*> letters[] = {
      {"\u0101", "aa"}, {"\u00E1", "a"}, {"\u00E9", "e"}, {"\u010D", "c"}, {"\u010F", "dj"}, {"\u0161", "s"},
      {"\u011B", "e"},  {"\u017E", "z"}, {"\u016F", "u"}, {"\u00F9", "u"}, {"\u00FA", "u"},  {"\u0148", "n"},
      {"\u00FD", "y"},  {"\u00B4", "_"}, {"\u0159", "r"}, {"\u00ED", "i"}};
  for (const auto& [from, to] : letters) s = R_(from, to, s);
  s = R_("-", "", R_(" ", "_", s));
  // Eight passes shorten any run of up to 256 "_" to one.
  for (int pass = 0; pass < 8; ++pass) s = R_("__", "_", s);
  return s;
}

QString RemoveDiacritics(const QString& S) {
  QString out = S;
  for (QChar& ch : out) {
    const char16_t c = ch.unicode();
    // Only these code point ranges change; values outside them, such as 199 and 231, stay.
    if (c >= 192 && c <= 197)
      ch = u'A';
    else if (c >= 200 && c <= 203)
      ch = u'E';
    else if (c >= 204 && c <= 207)
      ch = u'I';
    else if (c >= 210 && c <= 214)
      ch = u'O';
    else if (c >= 217 && c <= 220)
      ch = u'U';
    else if (c >= 224 && c <= 229)
      ch = u'a';
    else if (c >= 232 && c <= 235)
      ch = u'e';
    else if (c >= 236 && c <= 239)
      ch = u'i';
    else if (c >= 242 && c <= 246)
      ch = u'o';
    else if (c >= 249 && c <= 252)
      ch = u'u';
  }
  return out;
}

QString S2CharVals(const QString& S) {
  QString out;
  for (qsizetype i = 0; i < S.size();) {
    const qsizetype len = charLength(S, i);
    // A surrogate pair gives one number, the full code point.
    out += " " + QString::number(codePointAt(S, i, len));
    i += len;
  }
  return out;
}

std::string OwnEncodeURL(const std::string& Source) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(Source.size());
  for (const char ch : Source) {
    // Unsigned, so the bytes of UTF-8 sequences compare as 128 and above rather than as negative
    // values.
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += "%20";
    } else if (c == '\'') {
      out += "%27";
    } else if (c >= 128) {
      out += '%';
      // Byte 0xC3 gives "%C3": the high nibble first, then the low one.
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}
