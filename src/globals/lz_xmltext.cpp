/*
 * Helpers in the unnamed namespace scan tag text in place, over string views and 1-based
 * positions, and the exported functions wrap or combine them. TagTypeOf, ElementNameOf, TagAround
 * and ReadTagAt are the building blocks shared by the caret routines, the path builder and the
 * deleting routines. The caret routines turn a UTF-16 column into a byte position with
 * BytePosOfUnit and then scan back for the nearest "<" or ">". GetXPath_ walks from the caret back
 * to the start of the text line by line, handing the same stacks of open and closed elements to
 * WalkLineBack for each line, and reads the path off the open stack at the end.
 */
#include "lz_xmltext.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_types.h"

namespace {

// Caret positions count UTF-16 code units; the text is UTF-8. The byte
// index (from 0) of the character that holds unit X (from 1); the length of
// the text when X lies past its end.
size_t ByteOfUnit(std::string_view s, int x) { return gs::Utf8OffsetOfUtf16(s, x - 1); }

// The UTF-16 position (from 1) of the character that starts at byte index b.
int UnitOfByte(std::string_view s, size_t b) { return gs::Utf16Length(s.substr(0, b)) + 1; }

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The pieces of S between the separator bytes, blank pieces left out.
std::vector<std::string> SplitNonBlank(std::string_view S, char Sep) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // The "<=" also reads the piece after the last separator. Example: "a,,b," split on ',' gives
  // "a" and "b".
  while (start <= S.size()) {
    size_t end = S.find(Sep, start);
    if (end == std::string_view::npos) end = S.size();
    std::string piece(S.substr(start, end - start));
    if (StrExists(piece)) pieces.push_back(std::move(piece));
    start = end + 1;
  }
  return pieces;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

int16_t TagTypeOf(std::string_view Tag) {
  // The kind is read from the first two and the last two non-blank
  // characters, which is what removing the blanks first would give.
  char first = 0, second = 0, last = 0, beforeLast = 0;
  int seen = 0;
  for (char c : Tag) {
    // Only the space is skipped: a tab or line break counts as a character, so "<br/\n>" has "\n"
    // before its last ">" and is a start tag.
    if (c == ' ') continue;
    if (seen == 0) first = c;
    else if (seen == 1) second = c;
    beforeLast = last;
    last = c;
    ++seen;
  }
  // The tests run in this order, so "<!...>" and "<?...>" are comments even when they end in "/>",
  // and "</a/>" is an empty tag. Example: "< /p >" gives '<', '/', 'p', '>' and so KEndTag.
  if (seen < 2 || first != '<' || last != '>') return KNoTag;
  if (second == '!' || second == '?') return KCommentTag;
  if (beforeLast == '/') return KEmptyTag;
  if (second != '/') return KStartTag;
  return KEndTag;
}

std::string ElementNameOf(std::string_view S) {
  if (S.size() < 2 || S.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
  // The name ends at the first blank or ">" after the "<"; with neither, the last character is
  // left out, and any '/' or '?' before the end is dropped. Example: "</p>" gives "p", "<br/>"
  // gives "br", "<?xml version" gives "xml".
  size_t end = S.find_first_of(" >\r\n\t", 1);
  if (end == std::string_view::npos || end > S.size() - 1) end = S.size() - 1;
  std::string name;
  for (size_t i = 1; i < end; ++i)
    if (S[i] != '/' && S[i] != '?') name += S[i];
  return name;
}

// TagFromPos over a view (J 1-based).
std::string_view TagAround(std::string_view S, int J) {
  const int n = static_cast<int>(S.size());
  // A J on the last character leaves no room for a ">" after it and gives empty.
  if (J < 1 || J >= n) return {};
  int i = J;
  while (i > 1 && S[i - 1] != '<' && S[i - 1] != '>') --i;
  int k = J + 1;
  while (k < n && S[k - 1] != '>') ++k;
  // Example: S = "a<b>c", J = 3: i stops at 2 (the "<"), k at 4 (the ">"), giving "<b>".
  if (S[i - 1] == '<' && S[k - 1] == '>') return S.substr(i - 1, k - i + 1);
  return {};
}

// The tag that begins at J (1-based), as GetTagFromInitialPos gives it. The
// text read from S spans Length(result) characters, so a caller that walks
// on continues at J + Length(result).
std::string ReadTagAt(std::string_view S, int J) {
  const int n = static_cast<int>(S.size());
  std::string result;
  int taken = 0, opens = 0;
  bool commentDone = false;
  // Position n, the last character, is never read; the closing ">" is not copied here but added at
  // the end.
  while (J >= 1 && J < n && S[J - 1] != '>' && !commentDone) {
    if (S[J - 1] == '<' && ++opens > 1) return {};
    result += S[J - 1];
    ++taken;
    // A comment is read whole, any ">" inside it included: the inner loop copies up to the first
    // "-" of "-->", adds a second "-", and the ">" added below completes it. Example: "<!---->"
    // becomes "<!---", then "<!----", then "<!---->".
    if (taken == 4 && result == "<!--") {
      while (true) {
        ++J;
        result += S[J - 1];
        if (S.substr(J - 1, 3) == "-->") {
          result += '-';
          break;
        }
        // An unclosed comment stops one short of the end of S and gets the same added ">".
        if (J >= n - 1) break;
      }
      commentDone = true;
    } else {
      ++J;
    }
  }
  if (StrExists(result)) result += '>';
  return result;
}

// The predicate of a start tag: each attribute as @name="value", joined by
// " and ". A quoted value keeps its blanks.
std::string AttributeTests(std::string_view tag) {
  size_t p = 1;
  while (p < tag.size() && !IsXmlBlank(tag[p]) && tag[p] != '>') ++p;
  std::string tests;
  while (p < tag.size()) {
    while (p < tag.size() && IsXmlBlank(tag[p])) ++p;
    // A "/" ends the list, which leaves out the "/>" of an empty tag.
    if (p >= tag.size() || tag[p] == '>' || tag[p] == '/') break;
    const size_t nameStart = p;
    while (p < tag.size() && !IsXmlBlank(tag[p]) && tag[p] != '=' && tag[p] != '>') ++p;
    std::string test = "@" + std::string(tag.substr(nameStart, p - nameStart));
    while (p < tag.size() && IsXmlBlank(tag[p])) ++p;
    if (p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && IsXmlBlank(tag[p])) ++p;
      const size_t valueStart = p;
      // A quoted value runs to its matching quote, quotes kept; with no match the rest of the tag
      // becomes the value. Example: <p n="2" rend='a b'> gives @n="2" and @rend='a b'.
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const size_t close = tag.find(tag[p], p + 1);
        p = close == std::string_view::npos ? tag.size() : close + 1;
      } else {
        while (p < tag.size() && !IsXmlBlank(tag[p]) && tag[p] != '>') ++p;
      }
      test += "=" + std::string(tag.substr(valueStart, p - valueStart));
    }
    if (!tests.empty()) tests += " and ";
    tests += test;
  }
  return tests;
}

// An element still open at the caret; precedingSiblings counts the completed elements of its name
// met on its level while it was the innermost open one.
struct OpenStep {
  std::string name;
  std::string tests;
  int precedingSiblings = 0;
};

// One line of the caret walk: the "<" at the columns from `from` down to 1
// (columns at or past the line's end are never read).
void WalkLineBack(std::string_view line, int from, bool withAttributes, std::vector<OpenStep>& open,
                  std::vector<std::string>& closed) {
  const int len = static_cast<int>(line.size());
  // A "<" in a line's last column could not start a tag that closes on that line; an empty line
  // gives from = -1 and no scan.
  if (from > len - 1) from = len - 1;
  for (int col = from; col >= 1; --col) {
    if (line[col - 1] != '<') continue;
    // TagAround stays within the line, so a tag broken over two lines yields nothing here and is
    // passed over.
    std::string_view tag = TagAround(line, col);
    const int16_t kind = TagTypeOf(tag);
    // Walking backwards, an end tag comes before its start tag and waits on `closed` for it;
    // comments and empty tags change neither stack.
    if (kind == KEndTag) {
      closed.push_back(ElementNameOf(tag));
    } else if (kind == KStartTag) {
      std::string name = ElementNameOf(tag);
      if (Contains(closed, name)) {
        // Example: "<div><p>a</p><p>b" with the caret after "b": <p> opens p, </p> waits, the
        // first <p> consumes it and counts one sibling for p, <div> opens div, giving div[1]/p[2].
        if (closed.back() == name) {
          closed.pop_back();
          // A completed element of the same name on the level of the
          // innermost open element is one of its preceding siblings.
          if (closed.empty() && !open.empty() && open.back().name == name) ++open.back().precedingSiblings;
        }
      } else {
        // `open` fills innermost first.
        open.push_back({std::move(name), withAttributes ? AttributeTests(tag) : std::string(), 0});
      }
    }
  }
}

// Byte scans behind the caret routines (X a byte position from 1).
bool IsInTagAtByte(std::string_view S, int X) {
  // X itself is read first; X = 0 reads nothing and gives false.
  for (int i = std::min(X, static_cast<int>(S.size())); i >= 1; --i) {
    if (S[i - 1] == '<') return true;
    if (S[i - 1] == '>') return false;
  }
  return false;
}

int TagStartAtByte(std::string_view S, int X) {
  int found = -1;
  for (int i = std::min(X, static_cast<int>(S.size())); i >= 1; --i) {
    if (S[i - 1] == '>') break;
    if (S[i - 1] == '<') found = i;
  }
  return found;
}

int BytePosOfUnit(std::string_view S, int X) {
  // X below 1 gives 0, which the scans treat as nothing to read; otherwise the result is held to
  // the last byte. Example: in "é<a" (é is two bytes) unit 2 is the "<", at byte index 2 and so
  // position 3.
  return X < 1 ? 0 : static_cast<int>(std::min(ByteOfUnit(S, X), S.size() - (S.empty() ? 0 : 1))) + 1;
}

}  // namespace

int16_t TagType(const std::string& Tag) { return TagTypeOf(Tag); }

std::string TagFromPos(const std::string& S, int J) { return std::string(TagAround(S, J)); }

std::string TagFromPos(const std::string& S, int J, int16_t& Type) {
  std::string tag = TagFromPos(S, J);
  Type = TagTypeOf(tag);
  return tag;
}

std::string GetTagFromInitialPos(const std::string& S, int J) { return ReadTagAt(S, J); }

std::string ElementName(std::string_view S) { return ElementNameOf(S); }

bool IsTag(const std::string& S, int Type) {
  if (S.size() < 2 || S.front() != '<' || S.back() != '>') return false;
  // For any other Type, KCommentTag and KNoTag included, only the brackets are checked.
  if (Type == KEndTag || Type == KEmptyTag || Type == KStartTag) return TagTypeOf(S) == Type;
  return true;
}

std::string GetLastXPathElement(const std::string& XPath) {
  // "//" is masked so that splitting on "/" keeps a descendant step whole; the mask is undone on
  // the last step. Example: "TEI/text//p[@n]" gives "text//p".
  const std::vector<std::string> steps = SplitNonBlank(R_("//", "&#47;&#47;", XPath), '/');
  if (steps.empty()) return {};
  std::string last = steps.back();
  return R_("&#47;&#47;", "//", StringBefore(last, "[", false));
}

int GetActEleStartPos(const std::string& Txt, int StartX) {
  const int n = static_cast<int>(Txt.size());
  // Txt[i] is the character after the "<" at position i; a "<" in the last position has none and
  // counts.
  for (int i = std::min(StartX - 1, n); i >= 1; --i)
    if (Txt[i - 1] == '<' && (i == n || Txt[i] != '/')) return i;
  return -1;
}

int GetActEleEndPos(const std::string& Txt, int StartX) {
  const int n = static_cast<int>(Txt.size());
  for (int i = std::max(StartX + 1, 1); i <= n; ++i)
    if (Txt[i - 1] == '>') return i;
  return -1;
}

int GetEleEndPos(const std::string& Txt, const std::string& Ele, int StartX) {
  if (Ele.empty()) return -1;
  const std::string_view text(Txt);
  const std::string endTag = "</" + Ele + ">";
  const size_t n = text.size(), len = Ele.size();
  // Depth 1 stands for the element whose start tag lies before the scan.
  int depth = 1;
  // i is a 0-based index: the scan starts at the 1-based position StartX + 1.
  for (size_t i = StartX < 0 ? 0 : static_cast<size_t>(StartX); i < n; ++i) {
    if (text[i] != '<') continue;
    // A start tag cut off at the end of the text is not counted; "<Ele/>" and longer names such as
    // "<Elements" fall through to the end-tag test.
    if (text.compare(i + 1, len, Ele) == 0 && i + 1 + len < n) {
      const char after = text[i + 1 + len];
      if (after == '>') {
        ++depth;
        continue;
      }
      if (IsXmlBlank(after)) {
        // A start tag with attributes; an empty tag "<Ele .../>" opens nothing.
        size_t close = i + 1 + len;
        while (close < n && text[close] != '>' && text[close] != '<') ++close;
        if (!(close < n && text[close] == '>' && text[close - 1] == '/')) ++depth;
        continue;
      }
    }
    // Example: Txt "<a></a>", Ele "a", StartX 3: the scan starts at index 3, finds "</a>", depth
    // drops to 0, and 3 + 1 + 1 + 3 = 8 is returned, just past the ">".
    if (text.compare(i, endTag.size(), endTag) == 0 && --depth == 0) return static_cast<int>(i + 1 + len + 3);
  }
  return -1;
}

bool IsInTag(const std::string& S, int X) { return IsInTagAtByte(S, BytePosOfUnit(S, X)); }

int IsInTag_(const std::string& S, int X) {
  const int t = TagStartAtByte(S, BytePosOfUnit(S, X));
  // t - 1 is the byte index of the "<"; UnitOfByte turns it back into a UTF-16 position from 1.
  return t < 1 ? -1 : UnitOfByte(S, t - 1);
}

bool IsInAttributeValue_(const std::string& S, int X, std::string& Tag, std::string& Ele, std::string& Name,
                         std::string& Value) {
  Ele.clear();
  Name.clear();
  Value.clear();
  X = BytePosOfUnit(S, X);
  const int t = TagStartAtByte(S, X);
  // Outside a tag, Tag keeps its old value.
  if (t <= 0) return false;
  Tag = ReadTagAt(S, t);
  Ele = ElementNameOf(Tag);

  // Walk the tag from its "<" to X, keeping track of quotes, so that a value
  // holding blanks, "=" or ">" is read as one value.
  char quote = 0;
  bool afterEquals = false, isValue = false;
  int open = 0, nameStart = 0, nameEnd = 0, valueNameStart = 0, valueNameEnd = 0;
  for (int p = t + 1; p <= X; ++p) {
    const char c = S[p - 1];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    // A quote opens a value only while afterEquals still holds, that is, nothing but blanks lies
    // between "name=" and the quote.
    if (c == '"' || c == '\'') {
      quote = c;
      open = p;
      isValue = afterEquals;
      valueNameStart = nameStart;
      valueNameEnd = nameEnd;
      afterEquals = false;
    } else if (c == '=') {
      afterEquals = nameStart > 0;
    } else if (c == '<') {
      nameStart = nameEnd = 0;
      afterEquals = false;
    } else if (!IsXmlBlank(c)) {
      // A non-blank right after the last name character extends the name; after a gap, a closed
      // quote or "=", it starts a new one.
      if (nameEnd != p - 1 || afterEquals) nameStart = p;
      nameEnd = p;
      afterEquals = false;
    }
  }
  if (!quote || !isValue) return false;
  int close = X + 1;
  const int n = static_cast<int>(S.size());
  while (close <= n && S[close - 1] != quote && S[close - 1] != '<') ++close;
  if (close > n || S[close - 1] != quote) return false;
  Name = S.substr(valueNameStart - 1, valueNameEnd - valueNameStart + 1);
  // Example: in <p n="ab">, X at "a" (byte 7): the quote at 6 opens a value of "n", the close is
  // at 9, so Name is "n" and Value is S.substr(6, 2) = "ab".
  Value = S.substr(open, close - open - 1);
  return true;
}

std::string GetXPath_(const std::string& S, int X, int Y, bool WithAttributes) {
  if (!StrExists(S) || Y < 0) return {};
  try {
    const std::string_view text(S);
    // Find line Y; CR LF, CR and LF each end a line, and a final line break
    // opens no further line.
    size_t lineStart = 0;
    for (int line = 0; line < Y; ++line) {
      const size_t br = text.find_first_of("\r\n", lineStart);
      if (br == std::string_view::npos) return {};
      lineStart = br + ((text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n') ? 2 : 1);
    }
    // Y beyond the last line, or on the empty line after a final break, gives empty.
    if (lineStart >= text.size()) return {};
    size_t lineEnd = text.find_first_of("\r\n", lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();

    std::vector<OpenStep> open;
    std::vector<std::string> closed;
    const std::string_view caretLine = text.substr(lineStart, lineEnd - lineStart);
    // X below 1 gives column 0, and nothing on the caret line is read.
    WalkLineBack(caretLine, X < 1 ? 0 : static_cast<int>(ByteOfUnit(caretLine, X)) + 1, WithAttributes, open, closed);
    while (lineStart > 0) {
      size_t prevEnd = lineStart - 1;  // the line break before this line
      // lineStart - 1 is the break that ends the line above; for CR LF the CR is stepped over as
      // well.
      if (text[prevEnd] == '\n' && prevEnd > 0 && text[prevEnd - 1] == '\r') --prevEnd;
      size_t prevStart = prevEnd;
      while (prevStart > 0 && text[prevStart - 1] != '\n' && text[prevStart - 1] != '\r') --prevStart;
      const std::string_view line = text.substr(prevStart, prevEnd - prevStart);
      // Earlier lines are walked in full with the same stacks, so an element opened on one line
      // and closed on another is still matched.
      WalkLineBack(line, static_cast<int>(line.size()) - 1, WithAttributes, open, closed);
      lineStart = prevStart;
    }

    std::string path;
    // `open` holds the innermost element first, so it is read backwards to put the root first.
    for (auto step = open.rbegin(); step != open.rend(); ++step) {
      path += step->name;
      if (WithAttributes) {
        if (StrExists(step->tests)) path += "[" + step->tests + "]";
        path += "[" + std::to_string(step->precedingSiblings + 1) + "]";
      }
      path += "/";
    }
    if (!path.empty()) path.pop_back();
    return path;
  } catch (...) {
    return {};
  }
}

std::string GetEleContents(const std::string& Tag, std::string& StartTag, std::string& EndTag) {
  if (!StrExists(Tag)) return {};
  if (Tag.front() != '<') return MakeReplaceSafe(Tag);
  const size_t gt = Tag.find('>');
  // With no ">", the whole of Tag is StartTag and the content is empty.
  StartTag = gt == std::string::npos ? Tag : Tag.substr(0, gt + 1);
  EndTag = "</" + ElementNameOf(StartTag) + ">";
  std::string_view content = std::string_view(Tag).substr(StartTag.size());
  // Only the element's own end tag goes: an inner element of the same name
  // keeps its end tag.
  const size_t lastChar = content.find_last_not_of(" \t\r\n");
  // Example: "<p n=\"1\">a<p>b</p></p>\n" gives StartTag <p n="1">, EndTag </p> and the content
  // "a<p>b</p>".
  if (lastChar != std::string_view::npos && lastChar + 1 >= EndTag.size() &&
      content.substr(lastChar + 1 - EndTag.size(), EndTag.size()) == EndTag)
    content = content.substr(0, lastChar + 1 - EndTag.size());
  return MakeReplaceSafe(std::string(content));
}

std::string MakeReplaceSafe(const std::string& S) {
  std::string out;
  out.reserve(S.size());
  bool inTag = false;
  for (char c : S) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    // The "<" and ">" themselves are copied unchanged. Example: a.<x:y n="1.2">b. becomes
    // a.<x#2dot#y n="1#dot#2">b.; an unclosed "<" changes the rest of S.
    if (inTag && c == '.') out += "#dot#";
    else if (inTag && c == ':') out += "#2dot#";
    else out += c;
  }
  return out;
}

// "#2dot#" does not contain "#dot#", so the order of the two replacements does not change the
// result.
std::string RestoreContents(const std::string& Cont) { return R_("#2dot#", ":", R_("#dot#", ".", Cont)); }

void AppendWithoutTags(std::string_view S, std::string& Out) {
  bool inTag = false;
  for (char c : S) {
    if (inTag) {
      if (c == '>') inTag = false;
    } else if (c == '<') {
      inTag = true;
    } else {
      Out += c;
    }
  }
}

std::string DelAllTags(const std::string& S) {
  std::string out;
  out.reserve(S.size());
  AppendWithoutTags(S, out);
  return out;
}

std::string DelTags(const std::string& S, const std::string& Tags) {
  const std::vector<std::string> names = SplitNonBlank(Tags, ',');
  const std::string_view text(S);
  std::string out;
  out.reserve(S.size());
  size_t nextGt = 0;  // the first ">" at or after the current tag, found once
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      // The ">" found for one "<" is reused for every "<" before it; once none is left, nextGt
      // stays npos and no further search is made.
      if (nextGt != std::string_view::npos && nextGt <= i) nextGt = text.find('>', i + 1);
      if (nextGt != std::string_view::npos) {
        const std::string_view tag = text.substr(i, nextGt - i + 1);
        // Example: "<a<b>" at the first "<" gives the tag "<a<b>" named "a<b", which is kept as
        // text; the scan then meets "<b>" with the same ">".
        if (Contains(names, ElementNameOf(tag))) {
          i = nextGt;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

std::string DelElement(const std::string& S, const std::string& Tag) {
  std::string out;
  out.reserve(S.size());
  int depth = 0;
  const int n = static_cast<int>(S.size());
  for (int i = 1; i <= n;) {
    if (S[i - 1] != '<') {
      if (depth == 0) out += S[i - 1];
      ++i;
      continue;
    }
    const std::string tag = ReadTagAt(S, i);
    // An empty result means a second "<" came before any ">"; that "<" is kept as text.
    if (tag.empty()) {
      if (depth == 0) out += '<';
      ++i;
      continue;
    }
    if (ElementNameOf(tag) == Tag) {
      // An empty tag or a comment with this name is dropped without changing the depth.
      const int16_t kind = TagTypeOf(tag);
      if (kind == KStartTag) ++depth;
      // A stray end tag (half-typed text) leaves the depth at 0, so the
      // text after it is kept.
      else if (kind == KEndTag && depth > 0) --depth;
    } else if (depth == 0) {
      // Copied from S and not from `tag`: for "x<a", ReadTagAt gives "<>" with a ">" that is not
      // in the text, and the copy keeps "<a" as written.
      out.append(S, i - 1, std::min<size_t>(tag.size(), n - i + 1));
    }
    i += static_cast<int>(tag.size());
  }
  return out;
}

std::string DelElements(const std::string& S, const std::string& Eles) {
  std::string result = S;
  for (const std::string& name : SplitNonBlank(Eles, ',')) result = DelElement(result, name);
  return result;
}

std::string S_DelAttrs(const std::string& Name, const std::string& In) {
  const std::string lead = " " + Name + "=\"";
  std::string out;
  out.reserve(In.size());
  size_t pos = 0;
  while (true) {
    const size_t found = In.find(lead, pos);
    if (found == std::string::npos) break;
    // The blank before the name through the closing quote goes. Example: with Name "n", <p n="1"
    // xml:n="2"> becomes <p xml:n="2">.
    const size_t close = In.find('"', found + lead.size());
    // With no closing quote, the rest from this match is kept unchanged.
    if (close == std::string::npos) break;
    out.append(In, pos, found - pos);
    pos = close + 1;
  }
  out.append(In, pos, std::string::npos);
  return out;
}

size_t MarkupEnd(std::string_view Text, size_t Lt) {
  char quote = 0;
  int brackets = 0;
  for (size_t i = Lt + 1; i < Text.size(); ++i) {
    const char c = Text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']') {
      --brackets;
    } else if (c == '>' && brackets <= 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

std::string MakeXmlSafe(const std::string& S) {
  std::string out;
  // The extra room takes some escapes before the string must grow; quotes are left as they are.
  out.reserve(S.size() + S.size() / 8);
  for (char c : S) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

std::string MakeXmlAttributeSafe(const std::string& S) {
  std::string out;
  out.reserve(S.size() + S.size() / 8);
  gs::AppendXmlAttributeValue(out, S);
  return out;
}
