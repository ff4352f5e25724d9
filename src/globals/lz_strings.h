// Everyday string routines on byte text (UTF-8, byte positions from 1) and
// wide text (QString, UTF-16 code units), messages, questions and progress.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lz_types.h"

class QObject;
class TStringList;

// Emptiness and containment
bool StrExists(const std::string& S);
bool NotStrExists(const std::string& S);
bool StrExists(const QString& S);
bool NotStrExists(const QString& S);
bool StrHasStr(const std::string& S, const std::string& SubStr);
// With Case false, the ASCII letters are compared without regard to case.
bool StrHasStr(const std::string& S, const std::string& SubStr, bool Case);
bool NStrHasStr(const std::string& S, const std::string& SubStr);
bool NStrHasStr(const std::string& S, const std::string& SubStr, bool Case);
bool CIS_(char C, const std::string& S);
bool IsDigit(const std::string& S);
bool SSOS(const std::string& Short, const std::string& Long, bool BCase);
bool SEOS(const std::string& Short, const std::string& Long, bool BCase);

// Replacing: one left-to-right pass; inserted text is never searched again.
std::string R_(const std::string& X, const std::string& Y, const std::string& S);
std::string R_(const std::string& X, const std::string& Y, const std::string& S, bool Case);
// The same pass, counting the replacements into count.
std::string ReplaceCounting(const std::string& X, const std::string& Y, const std::string& S, bool Case,
                            int64_t& count);

// Cutting and searching
std::string StringBefore(std::string& In, const std::string& Delim, bool Del);
std::string ExtractStrBetween(const std::string& WS, const std::string& SFirst, const std::string& SLast,
                              bool BInclude);
std::string ExtractStringBetween(const std::string& S, char Left, char Right, int Pos);
int LeftPos(char C, const std::string& S, int Offset);
int RightPos(char C, const std::string& S);
int RightPos(const std::string& Sub, const std::string& S);
std::string ReturnAfterLast(const std::string& S, const std::string& Last);
std::string FillRight(const std::string& In, const std::string& Filler, int TargetLength);

// Trimming, blanks and case
namespace gs {
// S without its leading and trailing characters of code 32 or below
// (blanks, line breaks and the other control characters): the blanks that
// StrExists passes over.
std::string TrimBlanks(std::string_view S);
// The same as a view into S.
std::string_view TrimmedView(std::string_view S);
QString TrimBlanks(const QString& S);

// UTF-8 text measured as the text panes and QString count it, in UTF-16
// code units: a character beyond the Basic Multilingual Plane counts two,
// a byte that starts no character one.
int Utf16Length(std::string_view S);
// The byte offset in S after its first Units code units; a count that ends
// inside a surrogate pair stops before the pair, one past the end gives
// S.size().
size_t Utf8OffsetOfUtf16(std::string_view S, int Units);
// S with the letters A to Z lowered; every other byte as it is.
std::string LowerAscii(std::string S);
// The length of the common start of A and B, in bytes.
size_t CommonPrefixLength(std::string_view A, std::string_view B);
// The length of the common end of A and B, in bytes, at most Limit.
size_t CommonSuffixLength(std::string_view A, std::string_view B, size_t Limit);
}  // namespace gs
QString ExtTrim(const QString& S, const QString& AddElendumChars);
QString UCTrim(const QString& WS);
bool UCTrimComp(const QString& WS, const QString& CompStr);
bool UCTrimComp(const std::string& WS, const std::string& CompStr);
std::string UC_(const std::string& WS);
QString UC_(const QString& WS);
std::string InitialLowerCase(const std::string& S);
std::string DelBlanks(const std::string& S);
std::string Remove1310DoubleBlanks(const std::string& S);
std::string Remove13109DoubleBlanks(const std::string& S);

// Numbers
std::string Int2Str(int64_t I);
std::string EIntToStr(int64_t I);
std::string SPercent_(int64_t I100, int64_t IAct);

// Messages and questions, through the dialog port
void MessBox(const QString& S);
void MessBox(const std::string& S);
void MessBox(const char* S);
bool YesNoDlg(const QString& Message);
bool YesNoDlg(const std::string& Message);
bool YesNoDlg(const char* Message);
// mrYes, mrNo or mrAbort.
TModalResult YesNoAbortDlg(const QString& Message);
TModalResult YesNoAbortDlg(const std::string& Message);
TModalResult YesNoAbortDlg(const char* Message);

// Progress texts. Ob is a label (a status panel is one), a status bar, an
// edit field, a memo or text pane, or a push button; check boxes, radio
// buttons, other objects and nullptr are left alone, so their captions stay.
// A label is painted at once, except while a widget
// is being painted (handlers of text panes run inside their painting, and
// a nested paint would break the painter at work): it is then painted with
// the next update.
void SetText(QObject* Ob, const QString& S);
namespace gs {
// Marks the handling of one paint event (the application object opens one
// around each).
class PaintScope {
 public:
  PaintScope();
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
};
}  // namespace gs
void SetText(QObject* Ob, int64_t I);
void SetText(QObject* Ob, int64_t I1, int64_t I2);
// When I is a multiple of Threshhold: shows I:ILen and, with BPM, lets the
// event loop run once; true then. A threshold below 1 counts as 1.
bool Do__(QObject* Ob, int64_t I, int64_t ILen, int64_t Threshhold, bool BPM);

// Splitters. Sep is a set of separator bytes. Result lists belong to the
// caller (DestroyStringList).
// The pieces between separators that are not blank, untrimmed; nullptr when
// there is none.
TStringList* S2SL(const std::string& S, const std::string& Sep);
// Every piece, empty and blank ones included (no empty piece after a final
// separator); nullptr for an empty S.
TStringList* S2SL_(const std::string& S, const std::string& Sep);
// Pieces that end with one of the separator texts of Seps (tried in list
// order at each position, the separator kept), trimmed, blank ones left
// out; the rest after the last separator is the last piece. A separator
// with leading or trailing blanks never matches. nullptr when no piece.
TStringList* S2SL__(const std::string& S, const TStringList* Seps);
// The successive parts from Start through the next End ("x[a]y[b]" with
// "[" and "]" gives "[a]" and "[b]"); always a list.
TStringList* S2SL_Brackets(const std::string& S, const std::string& Start, const std::string& End);

// Tokens of S in one left-to-right scan: a character of Punctuations gives
// the token "## " + character; CR and LF end the current word (kept even
// when empty) and are tokens themselves; "<" starts a markup token that
// runs to the next ">" (or to the end of S, then ">" is added); a ">"
// outside markup ends the word with ">" appended; other characters, blanks
// included, build the current word, which is kept when it is not blank.
TStringList* Tokenise_(const QString& S, const QString& Punctuations);
// The blank-delimited token of S around the 1-based code-unit position
// IPos (every token after the first starts with its blank), without the
// characters of AddDel; empty when IPos lies outside S.
std::string TokenFromStrPos_(const QString& S, const QString& AddDel, int IPos);

// Counting replace loops; ICnt grows by one per replacement (not reset).
// An empty X returns S unchanged.
std::string RXYWS(const std::string& X, const std::string& Y, const std::string& WS);
// One left-to-right pass, inserted text not searched again; with Case
// false ASCII letters match regardless of case.
std::string RXYWS(const std::string& X, const std::string& Y, const std::string& S, int& ICnt, bool Case);
// Replaces the first occurrence of X again and again until none is left
// (two blanks by one leaves no double blank); when X occurs in Y this would
// never end, so the one-pass replacement is used instead. A replacement
// that keeps the text from ever running out of X throws gs::Error.
std::string RXYS(const std::string& X, const std::string& Y, const std::string& S, int& ICnt, bool Case);
std::string RXYS(const std::string& X, const std::string& Y, const std::string& S);

// Backslash escapes of macro and snippet texts: \\ becomes "##bslash##",
// \" becomes "##quote##" (both markers stay for the caller), \r, \n and
// \t the control characters and \b a blank.
std::string Escaped2ASCII(const std::string& S);
// Lines whose trimmed text begins with "//" emptied; every line ends with
// CR LF.
std::string RemoveEscapedLines(const std::string& S);
// Each Betw byte toggles an inside state (and is kept); a Char byte inside
// becomes ReplString, outside it is kept.
std::string SaveCharBetween(const std::string& In, const std::string& ReplString, char Char, char Betw);
// True when one of SubStr occurs in S (case significant).
bool SCSS__(const std::string& S, const std::vector<std::string>& SubStr);

// Numeric character references ("&#66;", "&#x1F600;") decoded to UTF-8, up
// to U+10FFFF; a broken reference, a surrogate, 0 or one without digits
// gives "<error/>"; a named entity ("&amp;") is dropped; every other byte
// is kept. Ob, when given, shows the progress.
std::string CR2WS(const std::string& S, QObject* Ob);
// The digits of CR2WS(S) as a number; -1 when there is none or it does not
// fit 32 bits.
int32_t StripToDigits(const std::string& S);
// The digits of CR2WS(S) as text.
std::string StripToDigits_(const std::string& S);

// Counting, acronyms, blanks
int CountCharInString(char C, const std::string& S);
// Overlapping occurrences count ("aa" occurs twice in "aaa").
int CountStrInStr(const std::string& Sub, const std::string& Str);
// The upper-cased first character of each piece between blanks and "-"
// ("text encoding-initiative" gives "TEI").
std::string CreateAcronym(const std::string& S);
std::string CreateBlankString(int N);

// Whole text files. The text comes back with CR LF after every line (a
// UTF-8 byte-order mark is skipped); saving writes every line followed by
// CR LF, replacing the file only once the whole text is written. A file
// that cannot be read or written throws gs::Error. SaveTextFile returns the
// empty text.
std::string LoadTextFile(const std::string& FN);
std::string SaveTextFile(const std::string& Txt, const std::string& FN);
