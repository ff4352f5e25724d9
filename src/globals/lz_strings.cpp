#include "lz_strings.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <cstdio>
#include <cstring>

#include "lz_dialogs.h"
#include "lz_globals.h"

namespace {

inline unsigned char upperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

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
  return !SubStr.empty() && S.find(SubStr) != std::string::npos;
}

bool StrHasStr(const std::string& S, const std::string& SubStr, bool Case) {
  if (Case) return StrHasStr(S, SubStr);
  return StrHasStr(upperAsciiText(S), upperAsciiText(SubStr));
}

bool NStrHasStr(const std::string& S, const std::string& SubStr) { return !StrHasStr(S, SubStr); }

bool NStrHasStr(const std::string& S, const std::string& SubStr, bool Case) { return !StrHasStr(S, SubStr, Case); }

bool CIS_(char C, const std::string& S) { return S.find(C) != std::string::npos; }

bool IsDigit(const std::string& S) {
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
  const QString longW = QString::fromStdString(Long);
  if (shortW.size() > longW.size()) return false;
  return longW.left(shortW.size()).toUpper() == shortW.toUpper();
}

bool SEOS(const std::string& Short, const std::string& Long, bool BCase) {
  if (Short.empty() || Long.empty() || Long.size() <= Short.size()) return false;
  const size_t start = Long.size() - Short.size();
  return matchesAt(Long, start, Short, BCase);
}

std::string ReplaceCounting(const std::string& X, const std::string& Y, const std::string& S, bool Case,
                            int64_t& count) {
  count = 0;
  if (X.empty() || S.size() < X.size()) return S;
  std::string out;
  size_t done = 0;  // everything before `done` is already in out
  if (Case) {
    for (size_t p = S.find(X); p != std::string::npos; p = S.find(X, done)) {
      if (count == 0) out.reserve(S.size());
      out.append(S, done, p - done);
      out += Y;
      done = p + X.size();
      ++count;
    }
  } else {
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
  if (count == 0) return S;
  out.append(S, done, std::string::npos);
  return out;
}

std::string R_(const std::string& X, const std::string& Y, const std::string& S) { return R_(X, Y, S, true); }

std::string R_(const std::string& X, const std::string& Y, const std::string& S, bool Case) {
  int64_t count = 0;
  return ReplaceCounting(X, Y, S, Case, count);
}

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
  const size_t p2 = WS.find(SLast, p1 + SFirst.size());
  if (p2 == std::string::npos) return {};
  if (BInclude) return WS.substr(p1, p2 + SLast.size() - p1);
  return WS.substr(p1 + SFirst.size(), p2 - p1 - SFirst.size());
}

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

int LeftPos(char C, const std::string& S, int Offset) {
  const int top = std::min<int>(Offset, static_cast<int>(S.size()));
  for (int p = top; p >= 2; --p)
    if (S[p - 1] == C) return p;
  return -1;
}

int RightPos(char C, const std::string& S) {
  const size_t p = S.rfind(C);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int RightPos(const std::string& Sub, const std::string& S) {
  if (Sub.empty()) return 0;
  const size_t p = S.rfind(Sub);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string ReturnAfterLast(const std::string& S, const std::string&) {
  const size_t p = S.rfind('/');
  return p == std::string::npos ? S : S.substr(p + 1);
}

std::string FillRight(const std::string& In, const std::string& Filler, int TargetLength) {
  if (Filler.empty()) return In;
  std::string out = In + Filler;
  while (static_cast<int>(out.size()) <= TargetLength) out += Filler;
  return out;
}

QString ExtTrim(const QString& S, const QString& AddElendumChars) {
  if (S.isEmpty() || AddElendumChars.isEmpty()) return S;
  int from = 0, to = S.size();
  while (from < to && AddElendumChars.contains(S[from])) ++from;
  while (to > from && AddElendumChars.contains(S[to - 1])) --to;
  return S.mid(from, to - from);
}

QString UCTrim(const QString& WS) {
  int from = 0, to = WS.size();
  while (from < to && WS[from].unicode() <= 32) ++from;
  while (to > from && WS[to - 1].unicode() <= 32) --to;
  return WS.mid(from, to - from).toUpper();
}

bool UCTrimComp(const QString& WS, const QString& CompStr) { return UCTrim(WS) == UCTrim(CompStr); }

bool UCTrimComp(const std::string& WS, const std::string& CompStr) {
  return UCTrimComp(QString::fromStdString(WS), QString::fromStdString(CompStr));
}

std::string UC_(const std::string& WS) { return QString::fromStdString(WS).toUpper().toStdString(); }

QString UC_(const QString& WS) { return WS.toUpper(); }

std::string InitialLowerCase(const std::string& S) {
  std::string out = S;
  if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] + 32);
  return out;
}

std::string DelBlanks(const std::string& S) {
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
  return R_("  ", " ", t);
}

std::string Remove13109DoubleBlanks(const std::string& S) {
  std::string t;
  t.reserve(S.size());
  for (char c : S)
    if (c != '\t' && c != '\n' && c != '\r') t += c;
  for (int i = 0; i < 4; ++i) t = R_("  ", " ", t);
  t = R_(">  <", "><", t);
  return R_("> <", "><", t);
}

std::string Int2Str(int64_t I) { return std::to_string(I); }

std::string EIntToStr(int64_t I) {
  std::string digits = std::to_string(I);
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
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

void SetText(QObject* Ob, const QString& S) {
  if (!Ob) return;
  const QMetaObject* meta = Ob->metaObject();
  if (meta->indexOfProperty("text") >= 0) {
    if (Ob->property("text").toString() == S) return;
    Ob->setProperty("text", S);
    // Labels show progress inside long loops: paint at once.
    if (Ob->inherits("QLabel")) QMetaObject::invokeMethod(Ob, "repaint");
  } else if (meta->indexOfProperty("plainText") >= 0) {
    Ob->setProperty("plainText", S);
  }
}

void SetText(QObject* Ob, int64_t I) { SetText(Ob, QString::number(I)); }

void SetText(QObject* Ob, int64_t I1, int64_t I2) {
  SetText(Ob, QString::fromStdString(Int2Str(I1) + ":" + Int2Str(I2) + " (" + SPercent_(I2, I1) + ")"));
}

bool Do__(QObject* Ob, int64_t I, int64_t ILen, int64_t Threshhold, bool BPM) {
  if (Threshhold < 1) Threshhold = 1;
  if (I % Threshhold != 0) return false;
  SetText(Ob, I, ILen);
  if (BPM) QCoreApplication::processEvents();
  return true;
}
