#include "query_search.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>

#include "lz_files.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_types.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace gs {
namespace {

std::string_view trimmed(std::string_view s) {
  size_t from = 0, to = s.size();
  while (from < to && static_cast<unsigned char>(s[from]) <= ' ') ++from;
  while (to > from && static_cast<unsigned char>(s[to - 1]) <= ' ') --to;
  return s.substr(from, to - from);
}

bool isAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isTokenElement(const std::string& name) { return name == "pc" || name == "w" || name == "seg" || name == "phr"; }

// ---- case folding for case-insensitive search
//
// Unicode simple case folding, with "ß" and "ẞ" as "ss" (as full folding
// has them), and the i letters as both Turkish and other languages read
// them: dotted i and İ are one letter, dotless ı (with its capital) is
// another, and the plain capital I, the capital of i in most languages but
// of ı in Turkish, matches either. So "ingiliz" finds "İngiliz", "ILIK"
// finds "ılık", and "ılık" does not find "ilik".

// What a plain capital I folds to: a noncharacter, never in a text.
constexpr char16_t kEitherI = 0xFDD0;

QString searchFolded(QStringView s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c == u'I') {
      out += QChar(kEitherI);
    } else if (c == u'\u0130') {
      out += QChar(u'i');
    } else if (c == u'\u00DF' || c == u'\u1E9E') {
      out += QStringLiteral("ss");
    } else if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, s[i + 1].unicode()));
      out += QChar(QChar::highSurrogate(folded));
      out += QChar(QChar::lowSurrogate(folded));
      ++i;
    } else {
      out += QChar(static_cast<char16_t>(QChar::toCaseFolded(char32_t(c))));
    }
  }
  return out;
}

bool isILetter(QChar c) { return c == u'i' || c == u'\u0131' || c == kEitherI; }

bool sameFolded(QChar a, QChar b) {
  return a == b || (a == kEitherI && isILetter(b)) || (b == kEitherI && isILetter(a));
}

// The first place at or after From where Text holds Query, both folded.
qsizetype indexOfFolded(QStringView Text, QStringView Query, qsizetype From = 0) {
  const bool plain = std::none_of(Query.begin(), Query.end(), isILetter);
  if (plain) return Text.indexOf(Query, From);
  for (qsizetype at = From; at + Query.size() <= Text.size(); ++at) {
    qsizetype n = 0;
    while (n < Query.size() && sameFolded(Query[n], Text[at + n])) ++n;
    if (n == Query.size()) return at;
  }
  return -1;
}

// One atom as a test of a trimmed, non-blank line.
class AtomTest {
 public:
  AtomTest(const std::string& atom, const BlockQueryOptions& options) : atom_(atom), options_(options) {
    if (options.inTokensOnly) {
      pattern_ = std::make_unique<QRegularExpression>(QString::fromStdString(atom));
      if (!pattern_->isValid())
        throw Error("\"" + atom + "\" is not a valid regular expression: " + pattern_->errorString().toStdString());
      pattern_->optimize();
    } else if (options.caseInsensitive) {
      folded_ = searchFolded(QString::fromStdString(atom));
      asciiAtom_ = isAscii(atom);
      if (asciiAtom_) atom_ = LowerAscii(atom);
    }
  }

  bool Holds(std::string_view line) const {
    if (options_.inTokensOnly) {
      const std::string text(line);
      const std::string tag = GetTagFromInitialPos(text, 1);
      if (TagType(tag) != KStartTag || !isTokenElement(ElementName(tag))) return false;
      const std::string subject = DelAllTags(text);
      return StrExists(subject) && pattern_->match(QString::fromStdString(subject)).hasMatch();
    }
    if (!options_.caseInsensitive) return line.find(atom_) != std::string_view::npos;
    // ASCII on both sides needs no Unicode folding (I and i are one).
    if (asciiAtom_ && isAscii(line)) return LowerAscii(std::string(line)).find(atom_) != std::string::npos;
    const QString folded = searchFolded(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    return indexOfFolded(folded, folded_) >= 0;
  }

 private:
  std::string atom_;
  const BlockQueryOptions& options_;
  std::unique_ptr<QRegularExpression> pattern_;
  QString folded_;
  bool asciiAtom_ = false;
};

// How a block shows one of its lines.
std::string blockLineText(std::string_view line, const BlockQueryOptions& options) {
  if (options.inTokensOnly && options.hideTags) return DelAllTags(std::string(line));
  return std::string(line);
}

}  // namespace

std::vector<std::string> QueryAtoms(const std::string& Query) {
  TStringList* pieces = S2SL(Query, "+");
  if (!pieces) return {};
  std::vector<std::string> atoms = pieces->ToVector();
  DestroyStringList(pieces);
  return atoms;
}

std::vector<BlockHit> FindLineBlocks(const std::vector<std::string_view>& Lines,
                                     const std::vector<std::string>& Atoms, const BlockQueryOptions& Options) {
  std::vector<BlockHit> hits;
  const size_t k = Atoms.size();
  if (k == 0 || Lines.size() < k) return hits;
  std::vector<AtomTest> tests;
  tests.reserve(k);
  for (const std::string& atom : Atoms) tests.emplace_back(atom, Options);

  // Atom a is tested on line j at most once: -1 not yet, 0 no, 1 yes.
  std::vector<std::vector<int8_t>> holds(k, std::vector<int8_t>(Lines.size(), -1));
  const auto holdsAt = [&](size_t a, size_t j) {
    int8_t& known = holds[a][j];
    if (known < 0) {
      const std::string_view line = trimmed(Lines[j]);
      known = !line.empty() && tests[a].Holds(line) ? 1 : 0;
    }
    return known == 1;
  };
  for (size_t start = 0; start + k <= Lines.size(); ++start) {
    size_t a = 0;
    while (a < k && holdsAt(a, start + a)) ++a;
    if (a < k) continue;
    BlockHit hit;
    for (size_t j = start; j < start + k; ++j) {
      hit.contents += ' ';
      hit.contents += blockLineText(trimmed(Lines[j]), Options);
    }
    hit.lastLine = start + k - 1;
    hits.push_back(std::move(hit));
  }
  return hits;
}

namespace {

// The text folded for an ASCII query: ASCII letters lowered, and the
// letters that fold into ASCII written as they fold (the Kelvin sign as k,
// long s as s, ß and ẞ as ss, İ as i); other bytes stay, never matching
// the query. Nothing when the text holds ı and the query an i or I (a
// capital I matches ı, a small i does not: that needs the full folding).
std::optional<std::string> asciiFoldedText(std::string_view Text, bool QueryHasI) {
  static constexpr std::pair<std::string_view, std::string_view> kIntoAscii[] = {
      {"\u212A", "k"}, {"\u017F", "s"}, {"\u00DF", "ss"}, {"\u1E9E", "ss"}, {"\u0130", "i"}};
  std::string folded;
  folded.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (static_cast<unsigned char>(c) < 0xC3) {
      folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
      continue;
    }
    const std::string_view rest = Text.substr(i);
    if (QueryHasI && rest.starts_with("\u0131")) return std::nullopt;
    const auto* into = std::find_if(std::begin(kIntoAscii), std::end(kIntoAscii),
                                    [&](const auto& letter) { return rest.starts_with(letter.first); });
    if (into == std::end(kIntoAscii)) {
      folded += c;
    } else {
      folded += into->second;
      i += into->first.size() - 1;
    }
  }
  return folded;
}

// The lines of Text holding Query at the places Find gives, one hit per line.
template <typename String, typename Find>
std::vector<size_t> linesOfHits(const String& Text, Find IndexFrom) {
  std::vector<size_t> found;
  const auto size = static_cast<long long>(Text.size());
  const auto isBreakAt = [&](long long i) { return Text[i] == u'\r' || Text[i] == u'\n'; };
  size_t line = 0;
  long long counted = 0;  // breaks before this position are counted in line
  long long at = IndexFrom(0);
  while (at >= 0) {
    for (; counted < at; ++counted) {
      if (!isBreakAt(counted)) continue;
      if (Text[counted] == u'\r' && counted + 1 < size && Text[counted + 1] == u'\n') {
        // A hit that begins on the LF of a CR LF begins in this line's
        // break: it belongs to this line, as it would after a lone LF.
        if (counted + 1 == at) break;
        ++counted;
      }
      ++line;
    }
    found.push_back(line);
    // One hit per line: go on after this line's end.
    long long next = at;
    while (next < size && !isBreakAt(next)) ++next;
    if (next >= size) break;
    // Past the break: a query that begins with one would otherwise be found
    // at the same place for ever.
    at = IndexFrom(next + 1);
  }
  return found;
}

}  // namespace

std::vector<size_t> LinesHoldingQuery(std::string_view Text, const std::string& Query) {
  if (Query.empty()) return {};
  if (isAscii(Query)) {
    const bool queryHasI = Query.find_first_of("iI") != std::string::npos;
    if (const std::optional<std::string> text = asciiFoldedText(Text, queryHasI)) {
      const std::string query = LowerAscii(Query);
      return linesOfHits(*text, [&](long long from) {
        const size_t at = text->find(query, static_cast<size_t>(from));
        return at == std::string::npos ? -1LL : static_cast<long long>(at);
      });
    }
  }
  const QString query = searchFolded(QString::fromStdString(Query));
  if (query.isEmpty()) return {};
  // Folding may change a text's length (ß gives ss) but never its line
  // breaks, so lines are counted in the folded text itself.
  const QString text = searchFolded(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
  return linesOfHits(text, [&](long long from) { return static_cast<long long>(indexOfFolded(text, query, from)); });
}

std::string HitRowText(std::string_view Line, bool HideTags) {
  const std::string_view line = trimmed(Line);
  if (!HideTags) return std::string(line);
  return std::string(trimmed(DelAllTags(std::string(line))));
}

QueryFileKind QueryFileKindOf(const std::string& Path) {
  if (HasExt(Path, {"html", "txtl"})) return QueryFileKind::PlainLines;
  if (HasExt(Path, {"xml", "xhtml", "xsl", "tei"})) return QueryFileKind::Xml;
  return QueryFileKind::None;
}

bool ReadQueryFile(const std::string& Path, QueryFileKind Kind, std::string& Text, DocumentFormat& Format,
                   std::string& Error) {
  Text.clear();
  if (Kind == QueryFileKind::None) {
    Error = "of no searchable kind";
    return false;
  }
  const bool xml = Kind == QueryFileKind::Xml;
  if (!ReadDocumentText(Path, xml, Text, Format, Error)) {
    Text.clear();
    return false;
  }
  if (!xml) return true;
  const XmlParseError problem = CheckWellFormedText(Text);
  if (problem.errorCode == 0) return true;
  Error = "not wellformed: " + problem.reason + ": " + std::to_string(problem.line) + " " +
          std::to_string(problem.linepos);
  Text.clear();
  return false;
}

std::vector<std::string> XPathHitTexts(const std::string& Text, const std::string& XPath) {
  const XmlDocument doc = X_CreateDoc();
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  if (!doc.loadXML(Text)) return {};
  std::vector<std::string> texts;
  for (const XmlNode& node : doc.selectNodes(XPath)) {
    const std::string xml = node.xml();
    std::string row;
    row.reserve(xml.size());
    for (size_t i = 0; i < xml.size();) {
      if (static_cast<unsigned char>(xml[i]) > ' ') {
        row += xml[i++];
        continue;
      }
      const size_t from = i;
      bool lineBreak = false;
      for (; i < xml.size() && static_cast<unsigned char>(xml[i]) <= ' '; ++i)
        lineBreak = lineBreak || xml[i] == '\r' || xml[i] == '\n';
      if (lineBreak)
        row += ' ';
      else
        row.append(xml, from, i - from);
    }
    texts.push_back(std::string(trimmed(row)));
  }
  return texts;
}

std::string XPathProblem(const std::string& XPath) {
  const XmlDocument doc = X_CreateDoc_TX("<r/>", K_WithTeiNamespace);
  try {
    doc.selectNodes(XPath);
  } catch (const Error& e) {
    return e.what();
  }
  return {};
}

}  // namespace gs
