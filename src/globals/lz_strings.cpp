/*
 * Byte-string and QString helpers used across the program. They cover content tests,
 * case-insensitive matching that folds only ASCII letters, counted and repeated replacement,
 * cutting texts into string lists, character-reference decoding, UTF-8/UTF-16 offsets, number
 * formatting, and routes from text to dialogs and progress controls. ReplaceCounting underlies R_,
 * RXYWS and one branch of RXYS. S2SL, S2SL_ and S2SL__ return a list that the caller frees with
 * DestroyStringList, or nullptr when no piece was found. SetText and Do__ share a paint depth that
 * PaintScope raises to hold back immediate label repaints.
 */
#include "lz_strings.h"

#include "lz_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "lz_dialogs.h"
#include "lz_globals.h"
#include "lz_sls.h"

namespace {

// Only a-z change. Bytes of multi-byte UTF-8 characters pass through, so non-ASCII text is
// compared exactly.
inline unsigned char upperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// The case-insensitive branch reads S[pos + k] without a bound, so callers keep pos + X.size()
// within S.
bool matchesAt(const std::string& S, size_t pos, const std::string& X, bool Case) {
  if (Case) return S.compare(pos, X.size(), X) == 0;
  for (size_t k = 0; k < X.size(); ++k)
    if (upperAscii(S[pos + k]) != upperAscii(X[k])) return false;
  return true;
}

std::string upperAsciiText(std::string s) {
  for (char& c : s) c = static_cast<char>(upperAscii(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Only bytes above 32 count as content. Blanks and control characters do not, while every byte of
// a multi-byte UTF-8 character does. Empty text gives false.
bool StrExists(const std::string& S) {
  for (unsigned char c : S)
    if (c > 32) return true;
  return false;
}

bool NotStrExists(const std::string& S) { return !StrExists(S); }

bool StrExists(const QString& S) {
  for (const QChar c : S)
    if (c.unicode() > 32) return true;
  return false;
}

bool NotStrExists(const QString& S) { return !StrExists(S); }

bool StrHasStr(const std::string& S, const std::string& SubStr) {
  // An empty SubStr gives false, although std::string::find would find it at 0.
  return !SubStr.empty() && S.find(SubStr) != std::string::npos;
}

bool StrHasStr(const std::string& S, const std::string& SubStr, bool Case) {
  if (Case) return StrHasStr(S, SubStr);
  // Both texts are upper-cased in ASCII only before the search.
  return StrHasStr(upperAsciiText(S), upperAsciiText(SubStr));
}

bool NStrHasStr(const std::string& S, const std::string& SubStr) { return !StrHasStr(S, SubStr); }

bool NStrHasStr(const std::string& S, const std::string& SubStr, bool Case) { return !StrHasStr(S, SubStr, Case); }

bool CIS_(char C, const std::string& S) { return S.find(C) != std::string::npos; }

bool IsDigit(const std::string& S) {
  // Blank or empty text is rejected first. After that, every byte must be a digit, so " 1" gives
  // false.
  if (!StrExists(S)) return false;
  for (char c : S)
    if (c < '0' || c > '9') return false;
  return true;
}

bool SSOS(const std::string& Short, const std::string& Long, bool BCase) {
  if (Short.empty() || Long.empty() || Short.size() > Long.size()) return false;
  if (BCase) return Long.compare(0, Short.size(), Short) == 0;
  // Compared character by character: upper-casing may change the byte
  // length (sharp s becomes SS), so byte prefixes would not line up.
  const QString shortW = QString::fromStdString(Short);
  // Only the start of Long is read: a character takes at most four bytes,
  // and a large text is not converted whole for a look at its head.
  const QString longW = QString::fromStdString(Long.substr(0, 4 * Short.size()));
  // The head of Long may hold fewer characters than Short, and then it cannot start with it.
  if (shortW.size() > longW.size()) return false;
  return longW.left(shortW.size()).toUpper() == shortW.toUpper();
}

bool SEOS(const std::string& Short, const std::string& Long, bool BCase) {
  // Long must be strictly longer than Short: SEOS("abc", "abc", true) is false.
  if (Short.empty() || Long.empty() || Long.size() <= Short.size()) return false;
  const size_t start = Long.size() - Short.size();
  return matchesAt(Long, start, Short, BCase);
}

// Non-overlapping replacement from left to right. count is set to the number of replacements. For
// example, X "aa", Y "b" and S "aaa" give "ba" with count 1.
std::string ReplaceCounting(const std::string& X, const std::string& Y, const std::string& S, bool Case,
                            int64_t& count) {
  count = 0;
  if (X.empty() || S.size() < X.size()) return S;
  std::string out;
  size_t done = 0;  // everything before `done` is already in out
  if (Case) {
    // Each search starts after the previous match, so a replacement never matches against its own
    // Y.
    for (size_t p = S.find(X); p != std::string::npos; p = S.find(X, done)) {
      // Memory is reserved only once there is a first match, so a text without X costs no
      // allocation.
      if (count == 0) out.reserve(S.size());
      out.append(S, done, p - done);
      out += Y;
      done = p + X.size();
      ++count;
    }
  } else {
    // This cannot underflow, because S is at least as long as X, which was checked above.
    const size_t last = S.size() - X.size();
    for (size_t i = 0; i <= last;) {
      if (matchesAt(S, i, X, false)) {
        out.append(S, done, i - done);
        out += Y;
        i += X.size();
        done = i;
        ++count;
      } else {
        ++i;
      }
    }
  }
  // Without a match, S is returned as it was and out is discarded.
  if (count == 0) return S;
  out.append(S, done, std::string::npos);
  return out;
}

std::string R_(const std::string& X, const std::string& Y, const std::string& S) { return R_(X, Y, S, true); }

std::string R_(const std::string& X, const std::string& Y, const std::string& S, bool Case) {
  int64_t count = 0;
  return ReplaceCounting(X, Y, S, Case, count);
}

// For example, In "a,b,c" with Delim "," returns "a" and, with Del, leaves In as "b,c". Without a
// match the whole text is returned, and Del empties In.
std::string StringBefore(std::string& In, const std::string& Delim, bool Del) {
  const size_t p = Delim.empty() ? std::string::npos : In.find(Delim);
  if (p == std::string::npos) {
    std::string all = In;
    if (Del) In.clear();
    return all;
  }
  std::string before = In.substr(0, p);
  if (Del) In.erase(0, p + Delim.size());
  return before;
}

std::string ExtractStrBetween(const std::string& WS, const std::string& SFirst, const std::string& SLast,
                              bool BInclude) {
  if (SFirst.empty() || SLast.empty()) return {};
  const size_t p1 = WS.find(SFirst);
  if (p1 == std::string::npos) return {};
  // SLast is searched for only after the end of SFirst. For example, "x[a]y" with "[" and "]"
  // gives "a", or "[a]" with BInclude.
  const size_t p2 = WS.find(SLast, p1 + SFirst.size());
  if (p2 == std::string::npos) return {};
  if (BInclude) return WS.substr(p1, p2 + SLast.size() - p1);
  return WS.substr(p1 + SFirst.size(), p2 - p1 - SFirst.size());
}

// Pos counts from 1. For example, S "(ab)cd" with '(' and ')' at Pos 3 walks left to the '(' at 1
// and right to the ')' at 4, giving "ab".
std::string ExtractStringBetween(const std::string& S, char Left, char Right, int Pos) {
  const int n = static_cast<int>(S.size());
  if (Pos < 1 || Pos > n) return {};
  int from = Pos;  // 1-based; walk left while the byte is not Left and above position 1
  while (from > 1 && S[from - 1] != Left) --from;
  const int leftStart = (S[from - 1] == Left || from == 1) ? from + 1 : from;
  int to = Pos + 1;
  while (to < n && S[to - 1] != Right) ++to;
  const int rightEnd = to - 1;  // the byte at `to` (Right or the last byte) is excluded
  if (rightEnd < leftStart) return {};
  return S.substr(leftStart - 1, rightEnd - leftStart + 1);
}

// The result is a 1-based position, searched from Offset down to 2, so a match at position 1 is
// never reported. It is -1 when nothing is found. For example, LeftPos('/', "a/b/c", 5) gives 4.
int LeftPos(char C, const std::string& S, int Offset) {
  const int top = std::min<int>(Offset, static_cast<int>(S.size()));
  for (int p = top; p >= 2; --p)
    if (S[p - 1] == C) return p;
  return -1;
}

// The result is the 1-based position of the last match, and 0 when there is none, unlike LeftPos's
// -1.
int RightPos(char C, const std::string& S) {
  const size_t p = S.rfind(C);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int RightPos(const std::string& Sub, const std::string& S) {
  if (Sub.empty()) return 0;
  const size_t p = S.rfind(Sub);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// The part after the last '/', or S whole when it has none.
std::string ReturnAfterLast(const std::string& S, const std::string&) {
  const size_t p = S.rfind('/');
  return p == std::string::npos ? S : S.substr(p + 1);
}

// Filler is always added at least once, then until the length exceeds TargetLength. For example,
// "ab" with "." and 4 gives "ab..." of length 5.
std::string FillRight(const std::string& In, const std::string& Filler, int TargetLength) {
  if (Filler.empty()) return In;
  std::string out = In + Filler;
  while (static_cast<int>(out.size()) <= TargetLength) out += Filler;
  return out;
}

QString ExtTrim(const QString& S, const QString& AddElendumChars) {
  // Only the given characters are stripped from both ends; blanks stay unless they are among them.
  if (S.isEmpty() || AddElendumChars.isEmpty()) return S;
  int from = 0, to = S.size();
  while (from < to && AddElendumChars.contains(S[from])) ++from;
  while (to > from && AddElendumChars.contains(S[to - 1])) --to;
  return S.mid(from, to - from);
}

// Both compare a block at a time: long texts that differ in one place are
// the rule (a command's rewrite against the pages).
size_t gs::CommonPrefixLength(std::string_view A, std::string_view B) {
  // For example, with two 10000-byte texts that first differ at byte 5000, the first 4096-byte
  // block matches, the second does not, and the byte loop stops at 5000.
  constexpr size_t kBlock = 4096;
  const size_t shorter = std::min(A.size(), B.size());
  size_t i = 0;
  while (i + kBlock <= shorter && std::memcmp(A.data() + i, B.data() + i, kBlock) == 0) i += kBlock;
  while (i < shorter && A[i] == B[i]) ++i;
  return i;
}

size_t gs::CommonSuffixLength(std::string_view A, std::string_view B, size_t Limit) {
  constexpr size_t kBlock = 4096;
  // The result never exceeds Limit or either length.
  const size_t most = std::min({A.size(), B.size(), Limit});
  size_t n = 0;
  while (n + kBlock <= most &&
         std::memcmp(A.data() + A.size() - n - kBlock, B.data() + B.size() - n - kBlock, kBlock) == 0)
    n += kBlock;
  while (n < most && A[A.size() - 1 - n] == B[B.size() - 1 - n]) ++n;
  return n;
}

std::string_view gs::TrimmedView(std::string_view S) {
  size_t from = 0, to = S.size();
  while (from < to && static_cast<unsigned char>(S[from]) <= 32) ++from;
  while (to > from && static_cast<unsigned char>(S[to - 1]) <= 32) --to;
  return S.substr(from, to - from);
}

std::string gs::TrimBlanks(std::string_view S) { return std::string(TrimmedView(S)); }

QString gs::TrimBlanks(const QString& S) {
  qsizetype from = 0, to = S.size();
  while (from < to && S[from].unicode() <= 32) ++from;
  while (to > from && S[to - 1].unicode() <= 32) --to;
  return S.mid(from, to - from);
}

namespace {

// A UTF-8 character by its first byte: its length in bytes and in UTF-16
// code units.
struct Utf8Char {
  size_t bytes;
  int units;
};
// A four-byte lead names a character outside the BMP, which takes a surrogate pair. Continuation
// bytes and bytes of 0xF8 and above count as one one-unit character.
Utf8Char utf8CharAt(unsigned char lead) {
  if (lead < 0x80) return {1, 1};
  if ((lead & 0xE0) == 0xC0) return {2, 1};
  if ((lead & 0xF0) == 0xE0) return {3, 1};
  if ((lead & 0xF8) == 0xF0) return {4, 2};
  return {1, 1};  // a stray byte counts as one character
}

}  // namespace

// For example, "a", U+00E9 and U+1F600 take 1 + 2 + 4 bytes and give 1 + 1 + 2 = 4 units.
int gs::Utf16Length(std::string_view S) {
  int units = 0;
  for (size_t i = 0; i < S.size();) {
    const Utf8Char c = utf8CharAt(static_cast<unsigned char>(S[i]));
    units += c.units;
    i += c.bytes;
  }
  return units;
}

size_t gs::Utf8OffsetOfUtf16(std::string_view S, int Units) {
  int units = 0;
  size_t i = 0;
  while (i < S.size()) {
    const Utf8Char c = utf8CharAt(static_cast<unsigned char>(S[i]));
    // A character that would pass Units is not entered, so an offset inside a surrogate pair stops
    // before the pair. For the text above and Units 3, the result is byte 3.
    if (units + c.units > Units) break;
    units += c.units;
    i += c.bytes;
  }
  // A lead byte near the end can claim more bytes than remain and push i past the size.
  return std::min(i, S.size());
}

std::string gs::LowerAscii(std::string S) {
  for (char& c : S)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return S;
}

// Trims code units at or below 32, then upper-cases with Qt's full Unicode mapping.
QString UCTrim(const QString& WS) { return gs::TrimBlanks(WS).toUpper(); }

bool UCTrimComp(const QString& WS, const QString& CompStr) { return UCTrim(WS) == UCTrim(CompStr); }

bool UCTrimComp(const std::string& WS, const std::string& CompStr) {
  return UCTrimComp(QString::fromStdString(WS), QString::fromStdString(CompStr));
}

// Uses full Unicode upper casing, unlike the ASCII-only helpers above.
std::string UC_(const std::string& WS) { return QString::fromStdString(WS).toUpper().toStdString(); }

QString UC_(const QString& WS) { return WS.toUpper(); }

std::string InitialLowerCase(const std::string& S) {
  std::string out = S;
  // Only an ASCII first byte is lowered.
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] + 32);
  return out;
}

std::string DelBlanks(const std::string& S) {
  // Only ' ' is removed; tabs and line breaks stay. Text without any byte above 32 comes back
  // unchanged.
  if (!StrExists(S)) return S;
  std::string out;
  out.reserve(S.size());
  for (char c : S)
    if (c != ' ') out += c;
  return out;
}

std::string Remove1310DoubleBlanks(const std::string& S) {
  std::string t = S;
  for (char& c : t)
    if (c == '\r' || c == '\n') c = ' ';
  // R_ makes one pass, which halves a run: four blanks become two.
  return R_("  ", " ", t);
}

std::string Remove13109DoubleBlanks(const std::string& S) {
  std::string t;
  t.reserve(S.size());
  for (char c : S)
    if (c != '\t' && c != '\n' && c != '\r') t += c;
  // Each pass halves a run, rounding up, so runs of up to 16 blanks end as one: 16, 8, 4, 2, 1.
  for (int i = 0; i < 4; ++i) t = R_("  ", " ", t);
  // Blanks left between a tag's end and the next tag's start are removed.
  t = R_(">  <", "><", t);
  return R_("> <", "><", t);
}

std::string Int2Str(int64_t I) { return std::to_string(I); }

std::string EIntToStr(int64_t I) {
  std::string digits = std::to_string(I);
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  // Groups of three are separated by '.', counted from the right. For example, -1234567 gives
  // "-1.234.567"; numbers under four digits stay as they are.
  if (digits.size() >= 4) {
    std::string grouped;
    int count = 0;
    for (int p = static_cast<int>(digits.size()) - 1; p >= 0; --p) {
      grouped.insert(grouped.begin(), digits[p]);
      if (++count == 3 && p > 0) {
        grouped.insert(grouped.begin(), '.');
        count = 0;
      }
    }
    digits = grouped;
  }
  return negative ? "-" + digits : digits;
}

// IAct is given as a percentage of I100. For example, I100 200 and IAct 50 give a hundredth of 2
// and a value of 25, passed to RTS with 2 decimals. A zero or negative I100 gives a value of 0.
std::string SPercent_(int64_t I100, int64_t IAct) {
  if (IAct == 0) return "0%";
  const double hundredth = static_cast<double>(I100) / 100.0;
  const double value = hundredth > 0 ? static_cast<double>(IAct) / hundredth : 0.0;
  return RTS(value, 2) + "%";
}

void MessBox(const QString& S) { gs::dialogs().message(S); }
void MessBox(const std::string& S) { MessBox(QString::fromStdString(S)); }
void MessBox(const char* S) { MessBox(QString::fromUtf8(S)); }

bool YesNoDlg(const QString& Message) { return gs::dialogs().yesNo(Message); }
bool YesNoDlg(const std::string& Message) { return YesNoDlg(QString::fromStdString(Message)); }
bool YesNoDlg(const char* Message) { return YesNoDlg(QString::fromUtf8(Message)); }

TModalResult YesNoAbortDlg(const QString& Message) { return gs::dialogs().yesNoAbort(Message); }
TModalResult YesNoAbortDlg(const std::string& Message) { return YesNoAbortDlg(QString::fromStdString(Message)); }
TModalResult YesNoAbortDlg(const char* Message) { return YesNoAbortDlg(QString::fromUtf8(Message)); }

namespace {
// The number of PaintScope objects alive. While it is above 0, SetText does not force labels to
// repaint.
int paintDepth = 0;
}  // namespace

// Constructing and destroying a PaintScope raise and lower the depth, so nested scopes hold until
// the outermost one ends.
gs::PaintScope::PaintScope() { ++paintDepth; }
gs::PaintScope::~PaintScope() { --paintDepth; }

namespace {

// The kinds of control whose text SetText sets, by class name so that this
// library stays free of widgets.
bool takesSetText(const QObject* Ob) {
  // Controls are matched by class name through inherits(), which also accepts subclasses.
  for (const char* kind :
       {"QLabel", "QStatusBar", "QLineEdit", "QPlainTextEdit", "QTextEdit", "QsciScintilla", "QPushButton"})
    if (Ob->inherits(kind)) return true;
  return false;
}

}  // namespace

void SetText(QObject* Ob, const QString& S) {
  if (!Ob || !takesSetText(Ob)) return;
  const QMetaObject* meta = Ob->metaObject();
  if (meta->indexOfProperty("text") >= 0) {
    // An unchanged text returns early, which saves the property write and the forced repaint.
    if (Ob->property("text").toString() == S) return;
    Ob->setProperty("text", S);
    // Labels show progress inside long loops: paint at once.
    if (Ob->inherits("QLabel") && paintDepth == 0) QMetaObject::invokeMethod(Ob, "repaint");
  } else if (meta->indexOfProperty("plainText") >= 0) {
    // Controls without a text property take plainText, set without a comparison.
    Ob->setProperty("plainText", S);
  }
}

void SetText(QObject* Ob, int64_t I) { SetText(Ob, QString::number(I)); }

void SetText(QObject* Ob, int64_t I1, int64_t I2) {
  // Shows "I1:I2 (p%)", where p is I1 as a percentage of I2. For example, 50 and 200 give a
  // percentage of 25.
  SetText(Ob, QString::fromStdString(Int2Str(I1) + ":" + Int2Str(I2) + " (" + SPercent_(I2, I1) + ")"));
}

bool Do__(QObject* Ob, int64_t I, int64_t ILen, int64_t Threshhold, bool BPM) {
  // A threshold below 1 becomes 1, so every call updates. The return value tells whether this call
  // updated. With BPM, pending events run, so other code may run inside the caller's loop.
  if (Threshhold < 1) Threshhold = 1;
  if (I % Threshhold != 0) return false;
  SetText(Ob, I, ILen);
  if (BPM) QCoreApplication::processEvents();
  return true;
}

namespace {

TStringList* listOrNull(TStringList* list) {
  // DestroyStringList sets the local pointer to nullptr, so an empty list is freed and nullptr is
  // returned.
  if (list->Count() == 0) DestroyStringList(list);
  return list;
}

// Calls f(line) for every line of s; CR LF, LF and CR end a line, and a
// break at the very end adds no empty line.
template <typename F>
void forEachLine(std::string_view s, F&& f) {
  size_t start = 0;
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    if (s[i] != '\r' && s[i] != '\n') continue;
    f(s.substr(start, i - start));
    // CR LF counts as one break: "a\r\n\r\nb" gives "a", "" and "b".
    if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) f(s.substr(start));
}

std::string withCrLfLines(std::string_view s) {
  std::string out;
  // The extra room is for CRs added to LF-only lines. Every line, the last included, ends in CR
  // LF, and empty input gives empty output.
  out.reserve(s.size() + s.size() / 32 + 2);
  forEachLine(s, [&](std::string_view line) {
    out.append(line);
    out += "\r\n";
  });
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  // Standard UTF-8 encoding. The caller passes only code points that referencedCodePoint accepted.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code point written by the digits of a numeric reference, or 0 when
// they are no number or name no character (surrogates, beyond U+10FFFF).
char32_t referencedCodePoint(const std::string& digits, int base) {
  if (digits.empty()) return 0;
  char32_t value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return 0;
    value = value * base + d;
    // The check after each digit keeps the value within range before the next multiplication, so
    // it cannot wrap. A reference to 0 also gives 0 and so counts as invalid.
    if (value > 0x10FFFF) return 0;
  }
  if (value >= 0xD800 && value <= 0xDFFF) return 0;
  return value;
}

// Length in bytes of the UTF-8 character that starts at s[i] (1 for a byte
// that starts no valid sequence).
size_t utf8Length(const std::string& s, size_t i) {
  const unsigned char c = s[i];
  // Leads C0, C1 and F5 and above start no valid sequence. A truncated sequence or a bad
  // continuation byte also gives length 1.
  const size_t len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
  if (len == 1 || i + len > s.size()) return 1;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return len;
}

}  // namespace

TStringList* S2SL(const std::string& S, const std::string& Sep) {
  TStringList* list = CreateStringList();
  size_t start = 0;
  // The loop runs to S.size() so that the last piece is closed there. Blank-only pieces are
  // dropped: "a,,b" with "," gives "a" and "b".
  for (size_t i = 0; i <= S.size(); ++i) {
    if (i < S.size() && Sep.find(S[i]) == std::string::npos) continue;
    const std::string piece = S.substr(start, i - start);
    if (StrExists(piece)) list->Add(piece);
    start = i + 1;
  }
  return listOrNull(list);
}

// Empty pieces between separators are kept, but a trailing separator adds no empty last piece:
// "a,,b," gives "a", "", "b".
TStringList* S2SL_(const std::string& S, const std::string& Sep) {
  TStringList* list = CreateStringList();
  size_t start = 0;
  for (size_t i = 0; i < S.size(); ++i) {
    if (Sep.find(S[i]) == std::string::npos) continue;
    list->Add(S.substr(start, i - start));
    start = i + 1;
  }
  if (start < S.size()) list->Add(S.substr(start));
  return listOrNull(list);
}

// Each piece runs through the end of the separator text that closes it, trimmed. For example, "Hi.
// Yo" with separator "." gives "Hi." and "Yo".
TStringList* S2SL__(const std::string& S, const TStringList* Seps) {
  TStringList* list = CreateStringList();
  auto addPiece = [&](size_t from, size_t to) {
    if (to <= from) return;
    const std::string piece = gs::TrimBlanks(std::string_view(S).substr(from, to - from));
    if (StrExists(piece)) list->Add(piece);
  };
  const size_t n = S.size();
  if (!Seps || Seps->Count() == 0) {
    addPiece(0, n);
    return listOrNull(list);
  }
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    bool restTaken = false;
    for (int j = 0; j < Seps->Count(); ++j) {
      const std::string& sep = (*Seps)[j];
      if (!sep.empty() && gs::TrimBlanks(std::string_view(S).substr(i, sep.size())) == sep) {
        addPiece(start, i + sep.size());
        start = std::max(start, i + sep.size());
        break;
      }
      // At the last byte, once the first separator has failed to match there, the rest after the
      // last cut is added as the final piece.
      if (j == 0 && i == n - 1) {
        addPiece(start, n);
        restTaken = true;
        break;
      }
    }
    if (restTaken) break;
  }
  return listOrNull(list);
}

// Each piece runs from Start through the next End, without nesting. For example, "<a><b>" with "<"
// and ">" gives "<a>" and "<b>". Unlike the S2SL functions, an empty list is returned rather than
// nullptr.
TStringList* S2SL_Brackets(const std::string& S, const std::string& Start, const std::string& End) {
  TStringList* list = CreateStringList();
  if (Start.empty() || End.empty()) return list;
  size_t p = 0;
  for (;;) {
    const size_t a = S.find(Start, p);
    if (a == std::string::npos) break;
    const size_t b = S.find(End, a + Start.size());
    if (b == std::string::npos) break;
    const std::string piece = S.substr(a, b - a + End.size());
    if (!StrExists(piece)) break;
    list->Add(piece);
    p = b + 1;
  }
  return list;
}

// Cuts S into words, items "## " plus the character for each member of Punctuations, single
// line-break items, and whole tags. Blanks are not separators unless Punctuations holds one, so "a
// b" stays one item; a blank-only word is dropped.
TStringList* Tokenise_(const QString& S, const QString& Punctuations) {
  TStringList* list = CreateStringList();
  QString word;
  auto closeWord = [&](bool evenEmpty) {
    if (evenEmpty || StrExists(word)) list->Add(word.toStdString());
    word.clear();
  };
  const qsizetype n = S.size();
  for (qsizetype i = 0; i < n;) {
    // Whole characters: a surrogate pair is one character.
    const qsizetype len = S[i].isHighSurrogate() && i + 1 < n && S[i + 1].isLowSurrogate() ? 2 : 1;
    const QString c = S.mid(i, len);
    i += len;
    // This is a substring test, so a surrogate pair matches when Punctuations contains that pair.
    if (Punctuations.contains(c)) {
      closeWord(false);
      list->Add("## " + c.toStdString());
    } else if (c == u"\n" || c == u"\r") {
      // The word is added even when empty, so each line break follows an item: "a\n\nb" gives "a",
      // "\n", "", "\n", "b".
      closeWord(true);
      list->Add(c.toStdString());
    } else if (c == u"<") {
      closeWord(false);
      const qsizetype close = S.indexOf(u'>', i);
      // A '<' without a closing '>' takes the rest of the text, and a '>' is appended anyway.
      const qsizetype end = close < 0 ? n : close;
      list->Add((c + S.mid(i, end - i) + u'>').toStdString());
      i = close < 0 ? n : close + 1;
    } else if (c == u">") {
      list->Add((word + c).toStdString());
      word.clear();
    } else {
      word += c;
    }
  }
  closeWord(false);
  return list;
}

std::string TokenFromStrPos_(const QString& S, const QString& AddDel, int IPos) {
  const int n = static_cast<int>(S.size());
  if (IPos < 1 || IPos > n) return {};
  // Token boundaries: position 1, every blank strictly between the first
  // and the last position, and n + 1.
  int start = 1;
  for (int i = IPos; i > 1; --i)
    if (i < n && S[i - 1] == u' ') {
      start = i;
      break;
    }
  int end = n + 1;
  for (int i = IPos + 1; i < n; ++i)
    if (S[i - 1] == u' ') {
      end = i;
      break;
    }
  std::string token = S.mid(start - 1, end - start).toStdString();
  for (qsizetype i = 0; i < AddDel.size();) {
    const qsizetype len = AddDel[i].isHighSurrogate() && i + 1 < AddDel.size() ? 2 : 1;
    token = R_(AddDel.mid(i, len).toStdString(), "", token);
    i += len;
  }
  return token;
}

std::string RXYWS(const std::string& X, const std::string& Y, const std::string& WS) { return R_(X, Y, WS); }

// ICnt is increased, not reset, so counts add up over calls.
std::string RXYWS(const std::string& X, const std::string& Y, const std::string& S, int& ICnt, bool Case) {
  int64_t count = 0;
  std::string out = ReplaceCounting(X, Y, S, Case, count);
  ICnt += static_cast<int>(count);
  return out;
}

// Replaces the first occurrence and searches again from the start until none is left. For example,
// RXYS("aa", "a", "aaaa") gives "a" with 3 replacements, where R_ gives "aa".
std::string RXYS(const std::string& X, const std::string& Y, const std::string& S, int& ICnt, bool Case) {
  if (X.empty() || S.size() < X.size()) return S;
  // A Y that contains X would be found again after every replacement, so one non-overlapping pass
  // is made instead.
  if (StrHasStr(Y, X, Case)) return RXYWS(X, Y, S, ICnt, Case);
  // Replacing the first occurrence and searching again from the start, done
  // in one sweep: `out` is the part already searched and never holds X; a
  // replacement puts Y back in front of the unsearched rest, so an
  // occurrence that the replacement forms with the text before it is found
  // next, as a search from the start would find it.
  std::string out;
  out.reserve(S.size());
  // The unsearched rest is kept reversed, so its next character is at the back and taking it costs
  // nothing.
  std::string pending(S.rbegin(), S.rend());
  const std::string yReversed(Y.rbegin(), Y.rend());
  // A Y at least as long as X may keep the loop going for ever (ab -> bbaa).
  const bool mayNotEnd = Y.size() >= X.size();
  // For example, a 1000-byte S may grow to 64000 bytes plus 1 MiB before the loop gives up.
  const size_t maxSize = 64 * S.size() + (size_t{1} << 20);
  constexpr int64_t maxSteps = 50'000'000;
  int64_t count = 0;
  while (!pending.empty()) {
    out += pending.back();
    pending.pop_back();
    if (out.size() < X.size() || !matchesAt(out, out.size() - X.size(), X, Case)) continue;
    out.resize(out.size() - X.size());
    pending += yReversed;
    ++count;
    if (mayNotEnd && (count > maxSteps || out.size() + pending.size() > maxSize))
      throw gs::Error("Replacing \"" + X + "\" by \"" + Y + "\" does not come to an end.");
  }
  ICnt += static_cast<int>(count);
  return out;
}

std::string RXYS(const std::string& X, const std::string& Y, const std::string& S) {
  int count = 0;
  return RXYS(X, Y, S, count, true);
}

std::string Escaped2ASCII(const std::string& S) {
  // Escaped backslashes are replaced first, so that "\\n" (an escaped backslash followed by n) is
  // not read as a line break. The markers for backslash and quote stay in the result, and "\b"
  // becomes a blank.
  std::string s = R_("\\\\", "##bslash##", S);
  s = R_("\\\"", "##quote##", s);
  s = R_("\\r", "\r", s);
  s = R_("\\n", "\n", s);
  s = R_("\\t", "\t", s);
  return R_("\\b", " ", s);
}

std::string RemoveEscapedLines(const std::string& S) {
  std::string out;
  out.reserve(S.size() + 2);
  // A line whose trimmed text starts with "//" is emptied, but its break is kept, so the number of
  // lines does not change. Every line ends in CR LF.
  forEachLine(S, [&](std::string_view line) {
    const std::string trimmed = gs::TrimBlanks(line);
    if (trimmed.compare(0, 2, "//") != 0) out.append(line);
    out += "\r\n";
  });
  return out;
}

std::string SaveCharBetween(const std::string& In, const std::string& ReplString, char Char, char Betw) {
  std::string out;
  out.reserve(In.size());
  bool inside = false;
  // Each Betw toggles between inside and outside. For example, In a "b,c" d,e with ',', '"' and
  // ";" gives a "b;c" d,e.
  for (char c : In) {
    if (c == Betw) {
      inside = !inside;
      out += c;
    } else if (c == Char && inside) {
      out += ReplString;
    } else {
      out += c;
    }
  }
  return out;
}

bool SCSS__(const std::string& S, const std::vector<std::string>& SubStr) {
  // True when any non-empty substring occurs. Empty substrings never match.
  for (const std::string& sub : SubStr)
    if (StrHasStr(S, sub)) return true;
  return false;
}

// Decodes numeric character references to UTF-8 and drops named ones. A broken reference is
// replaced by "<error/>". For example, "A&#x42;&amp;" gives "AB".
std::string CR2WS(const std::string& S, QObject* Ob) {
  const std::string error = "<error/>";
  std::string out;
  out.reserve(S.size());
  const size_t n = S.size();
  for (size_t p = 0; p < n;) {
    // Progress every thousand bytes: a label repainted per byte would make
    // long texts crawl.
    if (Ob) Do__(Ob, static_cast<int64_t>(p) + 1, static_cast<int64_t>(n), 1000, true);
    if (S[p] != '&') {
      out += S[p++];
      continue;
    }
    // A named reference has at most 8 characters; a numeric one up to 10,
    // enough for "&#x10FFFF;" and "&#1114111;".
    auto maxLength = [](const std::string& t) -> size_t { return t.size() > 1 && t[1] == '#' ? 10 : 8; };
    std::string t = "&";
    bool cutOff = false;
    for (size_t q = p + 1;; ++q) {
      if (q >= n) {
        cutOff = true;
        break;
      }
      t += S[q];
      if (S[q] == ';' || t.size() > maxLength(t)) break;
    }
    const size_t start = p;
    p += t.size();
    // A text of fewer than 3 bytes is "&;" or a lone "&" at the end. A text over the limit is "&"
    // followed by too many characters without ';'.
    if (cutOff || t.size() > maxLength(t) || t.size() < 3 || t.back() != ';') {
      out += error;
      // A broken reference ends at a character's start, so that a character
      // it runs into comes out whole instead of as a torn UTF-8 sequence.
      while (p < n && p > start + 1 && (static_cast<unsigned char>(S[p]) & 0xC0) == 0x80) --p;
      continue;
    }
    if (t[1] != '#') continue;  // a named entity gives nothing
    const bool hex = t[2] == 'x';
    // For "&#x42;" the digits are the 2 bytes after "&#x", up to the ';', read in base 16.
    const char32_t cp = referencedCodePoint(t.substr(hex ? 3 : 2, t.size() - (hex ? 4 : 3)), hex ? 16 : 10);
    if (cp == 0)
      out += error;
    else
      appendUtf8(out, cp);
  }
  // The final call shows the full count, so the control ends at 100 percent.
  if (Ob && n > 0) SetText(Ob, static_cast<int64_t>(n), static_cast<int64_t>(n));
  return out;
}

std::string StripToDigits_(const std::string& S) {
  std::string digits;
  // References are decoded first, so "&#53;" counts as the digit 5.
  for (char c : CR2WS(S, nullptr))
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

int32_t StripToDigits(const std::string& S) {
  const std::string digits = StripToDigits_(S);
  if (digits.empty()) return -1;
  const int64_t value = STI(digits);
  // -1 stands for no digits or a value beyond the int32 range.
  return value < 0 || value > INT32_MAX ? -1 : static_cast<int32_t>(value);
}

int CountCharInString(char C, const std::string& S) { return static_cast<int>(std::count(S.begin(), S.end(), C)); }

int CountStrInStr(const std::string& Sub, const std::string& Str) {
  if (Sub.empty()) return 0;
  int count = 0;
  // Each search starts one byte after the last match, so matches may overlap: "aa" occurs twice in
  // "aaa".
  for (size_t p = Str.find(Sub); p != std::string::npos; p = Str.find(Sub, p + 1)) ++count;
  return count;
}

std::string CreateAcronym(const std::string& S) {
  TStringList* pieces = S2SL(S, " -");
  if (!pieces) return {};
  std::string acronym;
  for (int i = 0; i < pieces->Count(); ++i) {
    const std::string& piece = (*pieces)[i];
    // Takes the first whole UTF-8 character of each piece cut at blanks and hyphens. ASCII is
    // upper-cased directly, other characters through Qt: "hello big-world" gives "HBW".
    const std::string first = piece.substr(0, utf8Length(piece, 0));
    acronym += first.size() == 1 ? std::string(1, static_cast<char>(upperAscii(first[0])))
                                 : QString::fromStdString(first).toUpper().toStdString();
  }
  DestroyStringList(pieces);
  return acronym;
}

std::string CreateBlankString(int N) { return N > 0 ? std::string(N, ' ') : std::string(); }

std::string LoadTextFile(const std::string& FN) {
  std::string bytes;
  QString error;
  if (!gs::ReadFileBytes(QString::fromStdString(FN), bytes, &error))
    throw gs::Error("Cannot read " + FN + ": " + error.toStdString());
  // Line ends become CR LF, and the last line gets one too.
  return withCrLfLines(bytes);
}

// Always returns an empty string. Failure is reported only by the exception.
std::string SaveTextFile(const std::string& Txt, const std::string& FN) {
  QString error;
  if (!gs::WriteFileAtomically(QString::fromStdString(FN), withCrLfLines(Txt), &error))
    throw gs::Error("Cannot write " + FN + ": " + error.toStdString());
  return {};
}
