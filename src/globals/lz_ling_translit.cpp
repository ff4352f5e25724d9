/*
 * Converts a Latin transliteration of Persian into Persian script in two passes. First,
 * rewriteLatin applies whole-text rules for suffix and ezafe joins, doubled letters, final vowels
 * and the assimilated article. These rules produce an intermediate Latin text with marker letters
 * such as N, X, Y, ß and ~. Then letter() maps each code unit of that text. It asks a Context over
 * the same text about the unit's neighbours to choose between initial, medial and final forms. A
 * Context only refers to the text, so the text must outlive every Context made on it.
 */
#include "lz_ling_translit.h"

namespace {

constexpr char16_t kJoiner = u'\u02D7';  // modifier letter minus sign: a suffix joined to its word

// The letters that Context treats as consonants when it looks at a neighbour; apostrophe() uses
// them to decide whether to write an alef.
const QString kConsonants = QStringLiteral(u"bcčʕdfġghḥḫjklmnpqrsṣštṭwxzżẓž");
const QString kDigits = QStringLiteral(u"0123456789");

// Lets the rules below be written as plain u"..." literals and still be used as QString values.
QString w(const char16_t* s) { return QString::fromUtf16(s); }

void replaceAll(QString& t, const char16_t* from, const char16_t* to) { t.replace(w(from), w(to)); }

// True when text is longer than ending and ends with it, letter case aside.
bool endsWith(const QString& text, QStringView ending) {
  // The size test means a text equal to the ending does not count: endsWith on "i" with ending "i"
  // is false.
  return text.size() > ending.size() && text.endsWith(ending, Qt::CaseInsensitive);
}

// Writes "~" for a letter that repeats the one before it ("ll" -> "l~").
QString markDoubledLetters(const QString& t) {
  // Letters are compared in t, not in out, so each repeat of a run is marked: "lll" becomes "l~~".
  // letter() later writes each '~' as a shadda.
  QString out = t;
  for (qsizetype i = 1; i < t.size(); ++i)
    if (t[i] == t[i - 1] && t[i].isLetter()) out[i] = u'~';
  return out;
}

// The order of these rules matters, because later rules see the markers that earlier ones wrote.
// For example, "˗i" becomes "˗X" before the test for a final "i". So "ketāb˗i" no longer ends in
// "i" and keeps its X, while "ketābi" becomes "ketābY".
QString rewriteLatin(QString t) {
  replaceAll(t, u"-ọ ", u" wa-");
  replaceAll(t, u"ā˗i", u"ā'i");
  replaceAll(t, u"ā-i", u"ā'i");
  // Doubled letters are marked before the later rules remove hyphens, so letters that only become
  // neighbours through a removal are not marked.
  t = markDoubledLetters(t);
  if (endsWith(t, u"-an")) replaceAll(t, u"-an", u"N");
  replaceAll(t, u"˗i", u"˗X");
  if (endsWith(t, u"i")) t[t.size() - 1] = u'Y';
  replaceAll(t, u"i ", u"Y ");
  replaceAll(t, u"s\u0320", u"ß");
  replaceAll(t, u"wa-a", u"wa˗a");
  replaceAll(t, u"iy", u"ey");
  replaceAll(t, u"i-ye", u"i");
  replaceAll(t, u"barāye", u"barā-ye");
  // chop(2) drops a final "-e": "ketāb-e" becomes "ketāb".
  if (endsWith(t, u"-e")) t.chop(2);
  if (endsWith(t, u"e-ye")) replaceAll(t, u"e-ye", u"e");
  if (endsWith(t, u"-ye")) replaceAll(t, u"-ye", u"Y");
  replaceAll(t, u"-e ", u" ");
  replaceAll(t, u"-ye ", u"Y ");
  replaceAll(t, u"o˗l-", u" el-");
  // Assimilated article: "eš-š..." is read "el-š...".
  if (t.size() > 3 && t[0] == u'e' && t[2] == u'-' && t[1] == t[3]) t[1] = u'l';
  replaceAll(t, u"be-l-a", u"bālā");
  return t;
}

// The context of one position of the rewritten text.
class Context {
 public:
  Context(const QString& text, qsizetype pos) : t(text), i(pos) {}

  QString PrevChar() const { return i > 0 ? t.mid(i - 1, 1) : QString(); }
  QString NextChar() const { return i + 1 < t.size() ? t.mid(i + 1, 1) : QString(); }
  bool PrevCharIsCons() const { return inClass(PrevChar(), kConsonants); }
  bool NextCharIsCons() const { return inClass(NextChar(), kConsonants); }
  bool PrevCharIsNum() const { return inClass(PrevChar(), kDigits); }
  bool NextCharIsNum() const { return inClass(NextChar(), kDigits); }
  bool IsWordEnd() const {
    const QString next = NextChar();
    return next.isEmpty() || QStringView(u" ˗.?!,").contains(next);
  }
  bool IsFirst() const { return i == 0; }
  bool IsLast() const { return i + 1 == t.size(); }
  // A hyphen does not start a word here, which is why the 'o' and 'ọ' cases of letter() test
  // PrevIs('-') on their own.
  bool IsWordStart() const { return i == 0 || t[i - 1] == u' ' || t[i - 1] == kJoiner; }
  bool PrevIs(char16_t c) const { return i > 0 && t[i - 1] == c; }
  bool NextIs(char16_t c) const { return i + 1 < t.size() && t[i + 1] == c; }

 private:
  static bool inClass(const QString& c, const QString& cls) { return !c.isEmpty() && cls.contains(c); }
  const QString& t;
  qsizetype i;
};

// The tests are not exclusive. Each one that holds appends its letter in this order, so one
// apostrophe can yield more than one letter, or none.
QString apostrophe(const Context& x) {
  QString out;
  if (x.NextIs(u'i') || x.NextIs(u'Y')) out += w(u"ئ");
  if (x.PrevIs(u'a') && x.NextCharIsCons()) out += w(u"ا");
  if (x.PrevIs(u'e') && x.NextIs(u'a')) out += w(u"ا");
  if (x.PrevCharIsCons() && x.NextIs(u'a')) out += w(u"ا");
  if (x.PrevIs(u'ā') && x.IsWordEnd()) out += w(u"ء");
  if (x.PrevIs(u'ā') && x.NextIs(u'e')) out += w(u"ئ");
  return out;
}

// The Persian text for the code unit c at the position x.
QString letter(char16_t c, const Context& x) {
  // Each code unit of the rewritten text is looked at on its own. Only the vowels, the apostrophe
  // and the comma consult the context.
  switch (c) {
    case u'b': return w(u"ب");
    case u'p': return w(u"پ");
    case u't': return w(u"ت");
    case u'ß': return w(u"ث");
    case u'ǧ': return w(u"ج");
    case u'č': return w(u"چ");
    case u'ḥ': return w(u"ح");
    case u'ḫ': return w(u"خ");
    case u'd': return w(u"د");
    case u'ẕ': return w(u"ذ");
    case u'r': return w(u"ر");
    case u'z': return w(u"ز");
    case u'ž': return w(u"ژ");
    case u's': return w(u"س");
    case u'š': return w(u"ش");
    case u'ṣ': return w(u"ص");
    case u'ż': return w(u"ض");
    case u'ṭ': return w(u"ط");
    case u'ẓ': return w(u"ظ");
    case u'ʕ': return w(u"ع");
    case u'ġ': return w(u"غ");
    case u'f': return w(u"ف");
    case u'q': return w(u"ق");
    case u'k': return w(u"\u06A9");
    case u'g': return w(u"گ");
    case u'l': return w(u"ل");
    case u'm': return w(u"م");
    case u'n': return w(u"ن");
    case u'h': return w(u"ه");
    case u'w': return w(u"و");
    case u'y': return w(u"\u06CC");
    case u'Y': return w(u"\u0649");
    case u'X': return w(u"ای");
    case u'N': return w(u"ا");
    // The joiner becomes a zero-width non-joiner, which keeps a suffix visually apart from its
    // word while writing no space.
    case kJoiner: return w(u"\u200C");
    case u'~': return w(u"\u0651");
    case u'-': return {};
    case u' ': return w(u" ");
    case u'«': case u'»': case u'.': case u':': case u'!': return QString(QChar(c));
    case u'?': return w(u"؟");
    case u';': return w(u"؛");
    // A short 'a' is written only at word start. Inside a word it is left unwritten.
    case u'a': return x.IsWordStart() ? w(u"ا") : QString();
    case u'ā': return x.IsWordStart() ? w(u"آ") : w(u"ا");
    case u'e':
      // A final 'e' is written as heh. At word start it is an alef. Anywhere else it is not
      // written.
      if (x.IsLast() || x.IsWordEnd()) return w(u"ه");
      return x.IsWordStart() ? w(u"ا") : QString();
    case u'i': return x.IsWordStart() ? w(u"ای") : w(u"ی");
    case u'o':
      if (x.IsWordStart() || x.PrevIs(u'-')) return w(u"ا");
      return x.NextIs(u'\'') ? w(u"و") : QString();
    // Unlike IsWordStart, only the first position or a preceding blank counts here; a position
    // after the joiner gets the medial form.
    case u'u': return x.IsFirst() || x.PrevIs(u' ') ? w(u"او") : w(u"و");
    case u'ọ': return x.IsWordStart() || x.PrevIs(u'-') ? w(u"او") : w(u"و");
    // A comma between two digits is the Arabic decimal separator; any other comma is the Arabic
    // comma.
    case u',': return x.PrevCharIsNum() && x.NextCharIsNum() ? w(u"\u066B") : w(u"\u060C");
    case u'\'': return apostrophe(x);
    default: break;
  }
  // Digits 0-3 take the Arabic-Indic forms, 4-9 the Persian ones.
  if (c >= u'0' && c <= u'3') return QString(QChar(char16_t(0x0660 + (c - u'0'))));
  if (c >= u'4' && c <= u'9') return QString(QChar(char16_t(0x06F0 + (c - u'0'))));
  return "#" + QString::number(c) + "(?\?\?) ";
}

}  // namespace

std::string Pers_Translit_2_Pers(const QString& S) {
  // Empty input gives an empty result without running the rules.
  if (S.isEmpty()) return {};
  // This word is matched whole, before any rule, and given a fixed spelling.
  if (S == u"māšāllāh") return QStringLiteral(u"ماشاء الله").toStdString();
  // A lone "na" is treated as "nh", so it comes out as nun followed by heh.
  const QString t = rewriteLatin(S == u"na" ? QStringLiteral(u"nh") : S);
  QString out;
  // Most units map to one or two UTF-16 units, so twice the length usually avoids regrowing.
  out.reserve(t.size() * 2);
  // A fresh Context is built at every position on the same t, which stays alive for the whole
  // loop.
  for (qsizetype i = 0; i < t.size(); ++i) out += letter(t[i].unicode(), Context(t, i));
  return out.toStdString();
}
