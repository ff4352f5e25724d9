#include "lz_ling_tokenise.h"

#include <libxml/tree.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "lz_doctext.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace {

const std::string KWhitespaceToken = "##  ";
const std::string KJoinRight = " join=\"right\"";

bool IsNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':' || c >= 0x80;
}

// Length of the entity or character reference at s[at] ("&name;", "&#123;",
// "&#x7B;"), 0 when none starts there.
size_t ReferenceLength(const std::string& s, size_t at) {
  if (s[at] != '&') return 0;
  size_t p = at + 1;
  if (p < s.size() && s[p] == '#') {
    ++p;
    const bool hex = p < s.size() && (s[p] == 'x' || s[p] == 'X');
    if (hex) ++p;
    const size_t digits = p;
    auto isDigit = [hex](char c) {
      return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : std::isdigit(static_cast<unsigned char>(c)) != 0;
    };
    while (p < s.size() && isDigit(s[p])) ++p;
    if (p == digits) return 0;
  } else {
    const size_t name = p;
    while (p < s.size() && IsNameByte(static_cast<unsigned char>(s[p]))) ++p;
    if (p == name) return 0;
  }
  return p < s.size() && s[p] == ';' ? p + 1 - at : 0;
}

// While a text is tokenised or split, each reference in it is replaced by
// one stand-in character, and each comment, processing instruction and
// CDATA section by a stand-in tag ("<", another stand-in, ">"), both from
// the private-use area and occurring neither in the text nor in the
// punctuation or separators. So the "&", "#" and ";" of a reference are not
// taken for punctuation, nor the "?" and "!" of "<?" and "<!--" for sentence
// ends; a stand-in tag is a token of its own, as any tag is. Restore gives
// them back in the order they were taken; callers hand it the pieces in
// text order.
class ReferenceGuard {
 public:
  std::string Protect(const std::string& s, const std::string& avoid) {
    if (s.find('&') == std::string::npos && s.find("<!") == std::string::npos && s.find("<?") == std::string::npos)
      return s;
    const std::string both = s + avoid;
    char16_t next = 0xE000;
    const auto freeStandIn = [&]() {
      for (; next <= 0xF8FF; ++next) {
        std::string candidate = QString(QChar(next)).toStdString();
        if (both.find(candidate) == std::string::npos) {
          ++next;
          return candidate;
        }
      }
      return std::string();
    };
    references_.standIn = freeStandIn();
    units_.standIn = "<" + freeStandIn() + ">";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
      if (const size_t len = ReferenceLength(s, i)) {
        references_.taken.push_back(s.substr(i, len));
        out += references_.standIn;
        i += len;
      } else if (const size_t unit = MarkupUnitLength(s, i)) {
        units_.taken.push_back(s.substr(i, unit));
        out += units_.standIn;
        i += unit;
      } else {
        out += s[i++];
      }
    }
    return out;
  }

  std::string Restore(const std::string& s) {
    if (references_.taken.empty() && units_.taken.empty()) return s;
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    while (true) {
      const size_t ref = references_.Find(s, from), unit = units_.Find(s, from);
      if (ref == std::string::npos && unit == std::string::npos) break;
      Taken& which = ref < unit ? references_ : units_;
      const size_t at = std::min(ref, unit);
      out.append(s, from, at - from);
      out += which.next < which.taken.size() ? which.taken[which.next++] : which.standIn;
      from = at + which.standIn.size();
    }
    out.append(s, from, std::string::npos);
    return out;
  }

 private:
  struct Taken {
    std::string standIn;
    std::vector<std::string> taken;
    size_t next = 0;
    size_t Find(const std::string& s, size_t from) const {
      return taken.empty() ? std::string::npos : s.find(standIn, from);
    }
  };

  // The length of the comment, processing instruction or CDATA section at
  // s[at], 0 when none starts there or it never ends.
  static size_t MarkupUnitLength(const std::string& s, size_t at) {
    if (s[at] != '<') return 0;
    for (const auto& [open, close] : {std::pair<const char*, const char*>{"<!--", "-->"}, {"<?", "?>"},
                                      {"<![CDATA[", "]]>"}}) {
      const size_t openSize = std::char_traits<char>::length(open);
      if (s.compare(at, openSize, open) != 0) continue;
      const size_t end = s.find(close, at + openSize);
      return end == std::string::npos ? 0 : end + std::char_traits<char>::length(close) - at;
    }
    return 0;
  }

  Taken references_, units_;
};

// The tokens of S as the tokenisers see them: trimmed, line breaks and
// double blanks reduced, cut at the punctuation characters.
std::vector<std::string> TokensOf(const std::string& S, const std::string& Punctuations) {
  ReferenceGuard guard;
  const std::string prepared = guard.Protect(Remove1310DoubleBlanks(gs::TrimBlanks(S)), Punctuations);
  TStringList* list = Tokenise_(QString::fromStdString(prepared), QString::fromStdString(Punctuations));
  std::vector<std::string> tokens;
  if (list) {
    tokens.reserve(list->Count());
    for (int i = 0; i < list->Count(); ++i) tokens.push_back(guard.Restore(list->Strings(i)));
    DestroyStringList(list);
  }
  return tokens;
}

bool IsPunctuationToken(const std::string& token) { return token.compare(0, 2, "##") == 0; }

std::string WordElement(const std::string& name, const std::string& word, bool joinRight) {
  return "<" + name + " xml:id=\"{wid}\"" + (joinRight ? KJoinRight : "") + ">" + word + "</" + name + ">";
}

std::string PunctuationElement(const std::string& name, const std::string& token, bool joinRight) {
  const size_t blank = token.find(' ');
  const std::string character = blank == std::string::npos ? std::string() : token.substr(blank + 1);
  return "<" + name + " type=\"ws\" xml:id=\"{pcid}\"" + (joinRight ? KJoinRight : "") + ">" + character + "</" +
         name + ">";
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += L1;
    out += line;
  }
  return gs::TrimBlanks(out);
}

// Shows done of total on panel and lets the window repaint, once per
// hundredth of the run and at its end: a document of many short sentences
// would otherwise spend more time repainting than tokenising.
void ShowProgress(QObject* panel, int done, int total) {
  if (panel == nullptr) return;
  const int step = std::max(1, total / 100);
  if (done != total && done % step != 0) return;
  SetText(panel, done, total);
  QCoreApplication::processEvents();
}

// The element text of a selected node, split into start tag, end tag and
// content (markup protected); the TEI default namespace declaration goes,
// as the new content is parsed on its own.
std::string ContentOf(const gs::XmlNode& node, std::string& startTag, std::string& endTag) {
  const std::string xml = R_(" xmlns=\"" + TEI_NAMESPACE + "\"", "", node.xml());
  return GetEleContents(xml, startTag, endTag);
}

// Puts each selected node's new element in its place, in document order.
// The element texts are parsed in batches, one document for many elements
// rather than one each; a batch that does not parse element for element
// falls back to one parse per element, so an element whose new form is not
// well-formed stays as it was without holding up the others. Whitespace-only
// text in the new elements is kept.
class ElementReplacer {
 public:
  explicit ElementReplacer(WholeDocumentReport& Report) : report_(Report) {}
  ElementReplacer(const ElementReplacer&) = delete;
  ElementReplacer& operator=(const ElementReplacer&) = delete;

  void Add(const gs::XmlNode& node, std::string elementText) {
    pending_.push_back({node, std::move(elementText)});
    if (pending_.size() >= KBatchSize) Flush();
  }

  void Flush() {
    if (!pending_.empty() && !ReplaceBatch())
      for (const Pending& p : pending_) {
        const gs::XmlNode element = Parse("", p.text, "");
        if (element.isNull())
          report_.left.push_back({static_cast<int>(xmlGetLineNo(p.node.raw())),
                                  gs::TrimBlanks(gs::CheckWellFormedText(p.text).reason)});
        Replace(p.node, element);
      }
    pending_.clear();
  }

 private:
  static constexpr size_t KBatchSize = 256;
  struct Pending {
    gs::XmlNode node;
    std::string text;
  };

  // The document element of prefix + text + suffix, or a null node.
  gs::XmlNode Parse(const std::string& prefix, const std::string& text, const std::string& suffix) const {
    const gs::XmlDocument doc = X_CreateDoc();
    doc.setPreserveWhiteSpace(true);
    return doc.loadXML(prefix + text + suffix) ? doc.documentElement() : gs::XmlNode();
  }

  bool ReplaceBatch() const {
    std::string batch;
    for (const Pending& p : pending_) batch += p.text;
    const gs::XmlNode wrapper = Parse("<r>", batch, "</r>");
    if (wrapper.isNull()) return false;
    const gs::XmlNodeList elements = wrapper.childNodes();
    if (elements.length() != static_cast<int>(pending_.size())) return false;
    for (const gs::XmlNode& e : elements)
      if (e.nodeType() != gs::XmlNodeType::Element) return false;
    for (size_t i = 0; i < pending_.size(); ++i) Replace(pending_[i].node, elements.item(static_cast<int>(i)));
    return true;
  }

  static void Replace(const gs::XmlNode& node, const gs::XmlNode& element) {
    const gs::XmlNode parent = node.parentNode();
    if (!element.isNull() && !parent.isNull()) parent.replaceChild(element, node);
  }

  std::vector<Pending> pending_;
  WholeDocumentReport& report_;
};

// Txt parsed with the tei prefix bound and its whitespace-only text kept,
// so that the document comes back with its own layout around the elements
// a run changes.
gs::XmlDocument DocumentKeepingLayout(const std::string& Txt) {
  const gs::XmlDocument doc = X_CreateDoc();
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  doc.setPreserveWhiteSpace(true);
  doc.loadXML(Txt);
  return doc;
}

// The parser turns every line end into LF and the new markup brings CR LF;
// a document with line ends of its own gets them throughout again. A
// document without any keeps the markup's own.
std::string WithLineEndsOf(const std::string& Txt, std::string result) {
  const std::string lineBreak = gs::MostUsedLineBreak(Txt);
  return lineBreak.empty() ? result : gs::WithLineBreaks(result, lineBreak);
}

std::string WithoutEmptyDefaultNamespace(const std::string& xml) { return R_(" xmlns=\"\"", "", xml); }

// The document text finished in one pass, as the document is large: empty
// default namespace declarations go, and every token element directly
// after a ">" starts a line of its own (">" + CR LF + "<name ").
std::string FinishTokenisedText(const std::string& xml, const std::vector<std::string>& names) {
  static const std::string emptyNamespace = " xmlns=\"\"";
  const size_t n = xml.size();
  auto startsTokenElement = [&](size_t at) {
    for (const std::string& name : names) {
      if (name.empty() || xml.compare(at, name.size(), name) != 0) continue;
      size_t after = at + name.size();
      while (xml.compare(after, emptyNamespace.size(), emptyNamespace) == 0) after += emptyNamespace.size();
      if (after < n && xml[after] == ' ') return true;
    }
    return false;
  };
  std::string out;
  out.reserve(n + n / 16);
  size_t done = 0;
  for (size_t i = xml.find_first_of(" >"); i != std::string::npos; i = xml.find_first_of(" >", i + 1)) {
    if (xml[i] == ' ' && xml.compare(i, emptyNamespace.size(), emptyNamespace) == 0) {
      out.append(xml, done, i - done);
      done = i + emptyNamespace.size();
      i = done - 1;
    } else if (xml[i] == '>' && i + 1 < n && xml[i + 1] == '<' && startsTokenElement(i + 2)) {
      out.append(xml, done, i + 1 - done);
      out += L1;
      done = i + 1;
    }
  }
  out.append(xml, done, std::string::npos);
  return out;
}

// Where an element stands in the text: its start tag, content and end tag.
struct ElementSpan {
  size_t begin = 0, contentBegin = 0, contentEnd = 0, end = 0;
};

// The elements of a well-formed text in the order of their start tags;
// empty when the text cannot be read that way.
std::vector<ElementSpan> ElementSpans(const std::string& text) {
  // Every element starts with a "<": their count is room enough for all.
  std::vector<ElementSpan> spans;
  spans.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '<')));
  std::vector<size_t> open;
  for (size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i)) {
    const auto skip = [&](const char* close) {
      const size_t end = text.find(close, i);
      return end == std::string::npos ? end : end + std::char_traits<char>::length(close);
    };
    if (text.compare(i, 4, "<!--") == 0) {
      i = skip("-->");
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      i = skip("]]>");
    } else if (text.compare(i, 2, "<?") == 0) {
      i = skip("?>");
    } else {
      const size_t end = MarkupEnd(text, i);
      if (end == std::string::npos) return {};
      if (text[i + 1] == '/') {
        if (open.empty()) return {};
        ElementSpan& span = spans[open.back()];
        open.pop_back();
        span.contentEnd = i;
        span.end = end + 1;
      } else if (text[i + 1] != '!') {
        ElementSpan span;
        span.begin = i;
        span.contentBegin = span.contentEnd = span.end = end + 1;
        if (text[end - 1] != '/') open.push_back(spans.size());
        spans.push_back(span);
      }
      i = end + 1;
    }
    if (i == std::string::npos) return {};
  }
  if (!open.empty()) return {};
  return spans;
}

// The elements of the document in the order of their start tags.
std::unordered_map<const xmlNode*, size_t> ElementOrder(const gs::XmlDocument& doc) {
  std::unordered_map<const xmlNode*, size_t> order;
  const std::function<void(const xmlNode*)> walk = [&](const xmlNode* node) {
    for (; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      order.emplace(node, order.size());
      walk(node->children);
    }
  };
  walk(doc.documentElement().raw());
  return order;
}

// Where the new elements are checked for well-formedness: inside an
// element that declares the namespace prefixes in scope where they go,
// after the document's own type declaration, so that the references to
// entities it declares are references to known entities.
struct CheckContext {
  std::string before, after = "</r>";
};

// The document type declaration of Txt as it writes it, empty when none.
std::string DocumentTypeDeclaration(const std::string& Txt) {
  for (size_t at = Txt.find('<'); at != std::string::npos; at = Txt.find('<', at + 1)) {
    if (Txt.compare(at, 4, "<!--") == 0) {
      at = Txt.find("-->", at);
    } else if (Txt.compare(at, 2, "<?") == 0) {
      at = Txt.find("?>", at);
    } else if (Txt.compare(at, 9, "<!DOCTYPE") == 0) {
      const size_t end = MarkupEnd(Txt, at);
      return end == std::string::npos ? std::string() : Txt.substr(at, end + 1 - at);
    } else {
      return {};  // the root element: no declaration before it
    }
    if (at == std::string::npos) return {};
  }
  return {};
}

CheckContext ContextOf(const std::string& Txt, const gs::XmlDocument& doc) {
  CheckContext context;
  context.before = DocumentTypeDeclaration(Txt) + "<r";
  // The prefixes the root declares (where documents declare them).
  if (const xmlNode* root = doc.documentElement().raw())
    for (const xmlNs* ns = root->nsDef; ns; ns = ns->next)
      if (ns->prefix && ns->href)
        (((context.before += " xmlns:") += reinterpret_cast<const char*>(ns->prefix)) += "=\"") +=
            std::string(reinterpret_cast<const char*>(ns->href)) + "\"";
  context.before += ">";
  return context;
}

// Empty when Text is well-formed where the context puts it; else the
// parser's reason, without the lines it names in the checked text (which
// are no lines of the document).
std::string NotWellFormedReason(const CheckContext& context, const std::string& text) {
  const gs::XmlParseError error = gs::CheckWellFormedText(context.before + text + context.after);
  if (error.errorCode == 0) return {};
  static const QRegularExpression lineNumber(" line \\d+");
  return gs::TrimBlanks(QString::fromStdString(error.reason).remove(lineNumber).toStdString());
}

// The 1-based line of each offset of Txt, the offsets asked for in order.
class LineCounter {
 public:
  explicit LineCounter(const std::string& Txt) : txt_(Txt) {}
  int LineOf(size_t offset) {
    for (; pos_ < offset && pos_ < txt_.size(); ++pos_)
      if (txt_[pos_] == '\n' || (txt_[pos_] == '\r' && (pos_ + 1 >= txt_.size() || txt_[pos_ + 1] != '\n'))) ++line_;
    return line_;
  }

 private:
  const std::string& txt_;
  size_t pos_ = 0;
  int line_ = 1;
};

// The local name the selected elements share, empty when they differ.
std::string SharedName(const gs::XmlNodeList& nodes) {
  std::string name;
  for (int i = 0; i < nodes.length(); ++i) {
    const xmlNode* node = nodes.item(i).raw();
    const std::string own = node && node->name ? reinterpret_cast<const char*>(node->name) : "";
    if (i > 0 && own != name) return {};
    name = own;
  }
  return name;
}

// Txt with each selected element put anew in its place by NewElement
// (given its start tag, its content with markup protected, and its end
// tag, as Txt writes them), every byte outside those elements as it was.
// A new element that is not well-formed leaves the old one, and Report
// names it; an element inside one already put anew is passed over. False,
// nothing done, when the selected nodes cannot be found in the text (then
// the caller takes the road through the document tree).
using NewElementFn = std::function<std::optional<std::string>(const std::string&, const std::string&, const std::string&)>;
bool SpliceElements(const std::string& Txt, const gs::XmlDocument& doc, const gs::XmlNodeList& nodes,
                    const NewElementFn& NewElement, QObject* CntPanel, std::string& out, WholeDocumentReport& Report) {
  const std::vector<ElementSpan> spans = ElementSpans(Txt);
  const std::unordered_map<const xmlNode*, size_t> order = ElementOrder(doc);
  if (spans.empty() || spans.size() != order.size()) return false;
  const std::string lineBreak = gs::MostUsedLineBreak(Txt);
  std::vector<std::pair<const ElementSpan*, std::string>> changes;
  for (int i = 0; i < nodes.length(); ++i) {
    const auto found = order.find(nodes.item(i).raw());
    if (found == order.end()) return false;
    const ElementSpan& span = spans[found->second];
    ShowProgress(CntPanel, i + 1, nodes.length());
    if (!changes.empty() && span.begin < changes.back().first->end) continue;
    if (span.contentBegin == span.end) continue;  // an empty element has nothing to split
    const std::string startTag = Txt.substr(span.begin, span.contentBegin - span.begin);
    const std::string endTag = Txt.substr(span.contentEnd, span.end - span.contentEnd);
    std::optional<std::string> element =
        NewElement(startTag, MakeReplaceSafe(Txt.substr(span.contentBegin, span.contentEnd - span.contentBegin)), endTag);
    if (!element) continue;
    if (!lineBreak.empty()) *element = gs::WithLineBreaks(*element, lineBreak);
    changes.emplace_back(&span, std::move(*element));
  }
  // One parse tells for all new elements; only when it fails is each looked at.
  const CheckContext context = ContextOf(Txt, doc);
  std::string batch;
  size_t grown = 0;
  for (const auto& [span, element] : changes) {
    batch += element;
    grown += element.size() - (span->end - span->begin);
  }
  const bool allParse = NotWellFormedReason(context, batch).empty();
  batch = std::string();
  // The whole result at once: a corpus grows several times over, and
  // growing it step by step would copy it each time.
  out.clear();
  out.reserve(Txt.size() + grown);
  LineCounter lines(Txt);
  size_t done = 0;
  for (const auto& [span, element] : changes) {
    if (!allParse) {
      const std::string reason = NotWellFormedReason(context, element);
      if (!reason.empty()) {
        Report.left.push_back({lines.LineOf(span->begin), reason});
        continue;
      }
    }
    out.append(Txt, done, span->begin - done);
    out += element;
    done = span->end;
  }
  out.append(Txt, done, std::string::npos);
  return true;
}

}  // namespace

std::string TokenizeTeiString(const std::string& S, const std::string& TokenName, const std::string& WhitespaceName,
                              const std::string& PcName, const std::string& Punctuations, bool /*Preserve*/) {
  std::vector<std::string> lines;
  for (const std::string& token : TokensOf(S, Punctuations)) {
    if (token.empty()) continue;
    if (token == KWhitespaceToken)
      lines.push_back("<" + WhitespaceName + " type=\"ws\" xml:id=\"{segid}\" xml:space=\"preserve\"> </" +
                      WhitespaceName + ">");
    else if (IsPunctuationToken(token))
      lines.push_back(PunctuationElement(PcName, token, false));
    else if (token[0] == '<')
      lines.push_back(token);
    else
      lines.push_back(WordElement(TokenName, token, false));
  }
  return JoinLines(lines);
}

std::string TokenizeTeiString_Join(const std::string& S, const std::string& TokenName, const std::string& PcName,
                                   const std::string& Punctuations, bool /*Preserve*/) {
  const std::vector<std::string> tokens = TokensOf(S, Punctuations);
  std::vector<std::string> lines;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    if (token.empty() || token == KWhitespaceToken) continue;
    // The very next token decides, so a word before a tag and a blank joins.
    const bool joinRight = i + 1 >= tokens.size() || tokens[i + 1] != KWhitespaceToken;
    if (IsPunctuationToken(token))
      lines.push_back(PunctuationElement(PcName, token, joinRight));
    else if (token[0] == '<')
      lines.push_back(token);
    else
      lines.push_back(WordElement(TokenName, token, joinRight));
  }
  return JoinLines(lines);
}

std::string TokeniseSentences(const std::string& Txt, const std::string& XPath, const std::string& EleName,
                              const std::string& WhitespaceEle, const std::string& PcEleName,
                              const std::string& Punctuations, bool Join, bool XmlSpacePreserve, QObject* CntPanel,
                              WholeDocumentReport* Report) {
  WholeDocumentReport unasked;
  WholeDocumentReport& report = Report ? *Report : unasked;
  report = {};
  std::string xml;
  {
    const gs::XmlDocument doc = DocumentKeepingLayout(Txt);
    if (!X_IsLoaded(doc)) return {};
    const gs::XmlNodeList nodes = doc.selectNodes(XPath);
    report.selected = nodes.length();
    report.elementName = SharedName(nodes);
    const std::vector<std::string> names{EleName, WhitespaceEle, PcEleName};
    // The tokens come from the content as the text writes it, so character
    // references stay references, and only the tokenised elements change.
    std::string spliced;
    const auto tokenised = [&](const std::string& startTag, const std::string& content,
                               const std::string& endTag) -> std::optional<std::string> {
      const std::string tokens =
          Join ? TokenizeTeiString_Join(content, EleName, PcEleName, Punctuations, XmlSpacePreserve)
               : TokenizeTeiString(content, EleName, WhitespaceEle, PcEleName, Punctuations, XmlSpacePreserve);
      return FinishTokenisedText(startTag + gs::TrimBlanks(RestoreContents(tokens)) + endTag, names);
    };
    if (SpliceElements(Txt, doc, nodes, tokenised, CntPanel, spliced, report)) return spliced;
    // The blank of a whitespace element and the line breaks between the
    // tokens are kept.
    ElementReplacer replacer(report);
    for (int i = 0; i < nodes.length(); ++i) {
      ShowProgress(CntPanel, i + 1, nodes.length());
      const gs::XmlNode node = nodes.item(i);
      std::string startTag, endTag;
      const std::string content = ContentOf(node, startTag, endTag);
      replacer.Add(node, *tokenised(startTag, content, endTag));
    }
    replacer.Flush();
    xml = doc.xml();
  }  // The document, the bulk of the memory, is gone before the text is finished.
  return WithLineEndsOf(Txt, FinishTokenisedText(xml, {EleName, WhitespaceEle, PcEleName}));
}

std::string ChunkSentences(const std::string& Txt, const std::string& XPath, const std::string& EleName,
                           std::string& Msg, const TStringList* Seps, QObject* CntPan, WholeDocumentReport* Report) {
  Msg.clear();
  WholeDocumentReport unasked;
  WholeDocumentReport& report = Report ? *Report : unasked;
  report = {};
  const gs::XmlDocument doc = DocumentKeepingLayout(Txt);
  if (!X_IsLoaded(doc)) {
    Msg = "Document might not be wellformed";
    return {};
  }
  std::string separators;
  for (int i = 0; Seps && i < Seps->Count(); ++i) separators += Seps->Strings(i);
  const gs::XmlNodeList nodes = doc.selectNodes(XPath);
  report.selected = nodes.length();
  report.elementName = SharedName(nodes);
  // Sentences follow each other without whitespace between them; the
  // whitespace inside a sentence (blanks between inline elements) stays.
  const auto chunked = [&](const std::string& startTag, const std::string& content,
                           const std::string& endTag) -> std::optional<std::string> {
    if (!StrExists(content)) return std::nullopt;
    ReferenceGuard guard;
    TStringList* pieces = S2SL__(guard.Protect(content, separators), Seps);
    if (pieces == nullptr) return std::nullopt;
    std::string sentences;
    for (int p = 0; p < pieces->Count(); ++p)
      sentences += "<" + EleName + ">" + gs::TrimBlanks(RestoreContents(guard.Restore(pieces->Strings(p)))) + "</" +
                   EleName + ">";
    DestroyStringList(pieces);
    return startTag + sentences + endTag;
  };
  std::string spliced;
  if (SpliceElements(Txt, doc, nodes, chunked, CntPan, spliced, report)) return spliced;
  ElementReplacer replacer(report);
  for (int i = 0; i < nodes.length(); ++i) {
    ShowProgress(CntPan, i + 1, nodes.length());
    const gs::XmlNode node = nodes.item(i);
    std::string startTag, endTag;
    const std::string content = ContentOf(node, startTag, endTag);
    if (std::optional<std::string> element = chunked(startTag, content, endTag)) replacer.Add(node, std::move(*element));
  }
  replacer.Flush();
  return WithLineEndsOf(Txt, WithoutEmptyDefaultNamespace(doc.xml()));
}
