#include "uniteditor_annot_text.h"

#include <libxml/tree.h>

#include <QString>
#include <cctype>
#include <algorithm>
#include <deque>
#include <vector>

#include "annot_held_blocks.h"
#include "annot_plain_tokens.h"
#include "lz_doctext.h"
#include "lz_strings.h"
#include "lz_types.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace {

const std::string KCrLf = "\r\n";
const std::string KTeiDefaultNamespace = "xmlns=\"" + TEI_NAMESPACE + "\"";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Comparison key for texts compared without regard to case.
std::string caseKey(const std::string& s) {
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return gs::LowerAscii(s);
  return QString::fromStdString(s).toLower().toStdString();
}

// The position of the blank before the first " ana=\"" of the line, the
// attribute name compared without regard to case.
size_t findAnaNoCase(std::string_view line) {
  for (size_t i = 0; i + 6 <= line.size(); ++i)
    if (line[i] == ' ' && (line[i + 1] | 0x20) == 'a' && (line[i + 2] | 0x20) == 'n' && (line[i + 3] | 0x20) == 'a' &&
        line[i + 4] == '=' && line[i + 5] == '"')
      return i;
  return std::string_view::npos;
}

// The structures made so far by their case keys: one flat table with open
// addressing that grows by doubling, so a token line already met is found
// without an allocation, touching one slot of 8 bytes and the one key whose
// hash matches. Keys holds the case keys in the order they were added.
class CaseKeyIndex {
 public:
  explicit CaseKeyIndex(const std::vector<std::string>& Keys) : keys_(Keys), slots_(1024) {}

  // The index of Key in Keys, or the index it gets when added (Added true):
  // the caller then appends it to Keys.
  size_t Find(std::string_view Key, bool& Added) {
    const uint32_t hash = hashOf(Key);
    Slot& slot = slots_[find(Key, hash)];
    Added = slot.index == 0;
    if (Added) {
      slot = {hash, static_cast<uint32_t>(keys_.size() + 1)};
      if (++used_ * 2 > slots_.size()) grow();
      return keys_.size();
    }
    return slot.index - 1;
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t index = 0;  // the key's index + 1; 0: empty
  };

  static uint32_t hashOf(std::string_view Key) {
    const size_t hash = std::hash<std::string_view>{}(Key);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
  }

  // The slot that holds Key, or the empty slot where it would go. A key
  // being added has its slot but not yet its place in Keys.
  size_t find(std::string_view Key, uint32_t Hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = Hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.index == 0 || (slot.hash == Hash && slot.index <= keys_.size() && keys_[slot.index - 1] == Key))
        return at;
    }
  }

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.index == 0) continue;
      size_t at = slot.hash & mask;
      while (slots_[at].index != 0) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  const std::vector<std::string>& keys_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

// Where a block goes in front of the last Marker: at the start of its line
// when only blanks stand before it there, else right before it.
bool insertBefore(std::string& text, const std::string& marker, const std::string& block) {
  const size_t at = text.rfind(marker);
  if (at == std::string::npos) return false;
  const size_t brk = at == 0 ? std::string::npos : text.find_last_of("\r\n", at - 1);
  const size_t lineStart = brk == std::string::npos ? 0 : brk + 1;
  const std::string_view before = std::string_view(text).substr(lineStart, at - lineStart);
  if (gs::TrimBlanks(before).empty())
    text.insert(lineStart, block + KCrLf);
  else
    text.insert(at, KCrLf + block + KCrLf);
  return true;
}

std::vector<std::string> splitAt(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

namespace gs::annot {

std::string DisplayTextOf(const std::string& FsXml, const std::string& DisplayXPath) {
  // A structure shown without its namespace declaration still stands in a
  // TEI document: the wrapper gives it the TEI namespace.
  return X_SelectSingleNode("<r " + KTeiDefaultNamespace + ">" + FsXml + "</r>", DisplayXPath, KTxt);
}

std::vector<FsEntry> ReadFeatureStructures(const std::string& Text, const std::string& XPath,
                                           const std::string& DisplayXPath, bool& Parsed) {
  std::vector<FsEntry> entries;
  const gs::XmlDocument doc = gs::XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  Parsed = doc.loadXML(Text);
  if (!Parsed) return entries;
  for (const gs::XmlNode& node : doc.selectNodes(XPath)) {
    FsEntry entry;
    // As the document writes it: a structure that inherits the TEI
    // namespace gets no declaration of its own, so the block written back
    // holds what the file held.
    entry.xml = node.xmlInPlace();
    entry.id = ExtractStrBetween(entry.xml, "xml:id=\"", "\"", false);
    entry.display = X_SelectSingleNode(node, DisplayXPath, KTxt);
    if (entry.display.empty()) entry.display = entry.id;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string EntriesText(const std::vector<std::string>& Xmls) {
  std::string text;
  for (const std::string& xml : Xmls) text += KCrLf + xml;
  return text;
}

std::string StandOffFileText(const std::string& Source, const std::vector<std::string>& Xmls) {
  const std::string block = KCrLf + "<standOff>" + KCrLf + EntriesText(Xmls) + KCrLf + "</standOff>" + KCrLf + "</TEI>";
  return R_("</TEI>", block, Source);
}

std::string ClipboardBlock(const std::vector<std::string>& Xmls) {
  std::string text = "<standOff>" + KCrLf;
  for (const std::string& xml : Xmls) text += xml + KCrLf;
  return text + "</standOff>" + KCrLf;
}

bool InsertBlock(std::string& Text, BlockForm Form, const std::vector<std::string>& Xmls) {
  if (Form == BlockForm::Div)
    return insertBefore(Text, "</body>",
                        "<div type=\"annotations\">" + EntriesText(Xmls) + KCrLf + "</div>");
  return insertBefore(Text, "</TEI>", "<standOff>" + KCrLf + EntriesText(Xmls) + KCrLf + "</standOff>");
}

long long IdNumber(const std::string& Id) { return StripToDigits(Id); }

long long LargestAnaNumber(std::string_view Text) {
  long long largest = -1;
  const std::string_view attr = "ana=\"";
  for (size_t at = Text.find(attr); at != std::string_view::npos; at = Text.find(attr, at + 1)) {
    const size_t start = at + attr.size();
    const size_t end = Text.find('"', start);
    if (end == std::string_view::npos) break;
    const std::string_view value = Text.substr(start, end - start);
    for (size_t p = value.find("anid_"); p != std::string_view::npos; p = value.find("anid_", p + 1)) {
      size_t d = p + 5;
      long long n = 0;
      bool digits = false;
      while (d < value.size() && value[d] >= '0' && value[d] <= '9' && n < 1000000000000LL) {
        n = n * 10 + (value[d++] - '0');
        digits = true;
      }
      if (digits) largest = std::max(largest, n);
    }
  }
  return largest;
}

std::string NextAnnotationID(long long Largest) { return "anid_" + std::to_string(Largest + 1); }

std::string FeatureStructure(const std::string& Template, const std::string& Id, const std::string& Trans,
                             bool AddNamespace) {
  std::string fs = R_("{trans}", Trans, R_("{id}", Id, Template));
  if (AddNamespace && !contains(fs, KTeiDefaultNamespace)) fs = R_("<fs", "<fs " + KTeiDefaultNamespace, fs);
  return fs;
}

std::string WithCharacters(std::string_view S, bool Display) {
  if (S.find('&') == std::string_view::npos) return std::string(S);
  static const std::pair<std::string_view, char> predefined[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  out.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    const size_t semicolon = S[i] == '&' ? S.find(';', i) : std::string_view::npos;
    if (semicolon == std::string_view::npos || semicolon - i > 12) {
      out += S[i++];
      continue;
    }
    const std::string_view name = S.substr(i + 1, semicolon - i - 1);
    char32_t code = 0;
    bool decoded = false;
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      decoded = !digits.empty();
      for (const char c : digits) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : hex && std::isxdigit(static_cast<unsigned char>(c)) ? (std::tolower(c) - 'a' + 10)
                                                                             : -1;
        if (d < 0) decoded = false;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(std::max(d, 0));
      }
      decoded = decoded && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) &&
                (Display || (code != '&' && code != '<' && code != '>'));
    } else if (Display) {
      for (const auto& [entity, character] : predefined)
        if (name == entity) {
          code = static_cast<char32_t>(character);
          decoded = true;
        }
    }
    if (!decoded) {
      out.append(S.substr(i, semicolon + 1 - i));
    } else {
      out += QString::fromUcs4(&code, 1).toStdString();
    }
    i = semicolon + 1;
  }
  return out;
}

TokenKey TokenKeyOf(std::string_view Text) {
  std::string plain;
  AppendWithoutTags(Text, plain);
  const std::string_view trimmed = gs::TrimmedView(plain);
  return {WithCharacters(trimmed, true), WithCharacters(trimmed, false)};
}

std::string LinkLine(const std::string& Line, const std::string& Id) {
  const std::string ana = "ana=\"#" + Id + "\" ";
  std::string line = R_("<w ", "<w " + ana, Line);
  line = R_("<pc ", "<pc " + ana, line);
  return R_("<phr ", "<phr " + ana, line);
}

bool IsTokenOrPhraseLine(const std::string& Line) {
  const std::string line = gs::TrimBlanks(Line);
  if (!startsWith(line, "<")) return false;
  const std::string tag = GetTagFromInitialPos(line, 1);
  if (TagType(tag) != KStartTag) return false;
  const std::string name = ElementName(tag);
  return name == "w" || name == "phr";
}

std::string AnaIdentifier(const std::string& Line) {
  std::string id = ExtractStrBetween(Line, "ana=\"", "\"", false);
  if (gs::TrimBlanks(id).empty()) return {};
  id.erase(std::remove(id.begin(), id.end(), '#'), id.end());
  const size_t colon = id.find(':');
  if (colon != std::string::npos) id.erase(0, colon + 1);
  return id;
}

std::string TokFileName(const std::string& FileName, bool& Changed) {
  Changed = false;
  if (StrHasStr(FileName, "_toks.xml", KNoCase) || StrHasStr(FileName, "_tok.xml", KNoCase)) return FileName;
  const size_t slash = FileName.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string name = FileName.substr(nameStart);
  const std::string renamed = R_(".xml", "_tok.xml", name);
  Changed = renamed != name;
  return FileName.substr(0, nameStart) + renamed;
}

CreatedAnnotations CreateAnnotations(std::string_view Text, const std::string& Template,
                                     const std::function<std::string(const std::string&)>& Transliterate) {
  // The structures in the order they are made; caseKeys[i] is structure i's.
  std::vector<FsEntry> structures;
  std::vector<std::string> caseKeys;
  CaseKeyIndex index(caseKeys);
  CreatedAnnotations result;
  // Room for a link on most lines: the text is never copied to grow.
  result.text.reserve(Text.size() + Text.size() / 2);
  std::string key;
  size_t start = 0;
  while (start < Text.size()) {
    // One line, its break CR LF, LF or CR.
    size_t end = start;
    while (end < Text.size() && Text[end] != '\r' && Text[end] != '\n') ++end;
    const std::string_view line = Text.substr(start, end - start);
    start = end + (end + 1 < Text.size() && Text[end] == '\r' && Text[end + 1] == '\n' ? 2 : 1);

    const size_t first = line.find_first_not_of(" \t");
    const std::string_view head = first == std::string_view::npos ? std::string_view() : line.substr(first, 4);
    const bool token = (head.size() >= 3 && head[0] == '<' && (head[1] | 0x20) == 'w' && head[2] == ' ') ||
                       (head.size() >= 4 && head[0] == '<' && (head[1] | 0x20) == 'p' && (head[2] | 0x20) == 'c' &&
                        head[3] == ' ');
    if (!token) {
      result.text.append(line);
      result.text += KCrLf;
      continue;
    }
    key.clear();
    AppendWithoutTags(line, key);
    const std::string_view trimmed = gs::TrimmedView(key);
    key.erase(static_cast<size_t>(trimmed.data() - key.data()) + trimmed.size());
    key.erase(0, static_cast<size_t>(trimmed.data() - key.data()));
    // A reference and its character are one text; the list shows the
    // character.
    std::string trans;
    if (key.find('&') != std::string::npos) {
      trans = WithCharacters(key, false);
      key = WithCharacters(key, true);
    }
    if (Transliterate) {
      key = Transliterate(key);
      trans.clear();
    }
    std::string folded = caseKey(key);
    bool added = false;
    const size_t n = index.Find(folded, added);
    if (added) {
      caseKeys.push_back(std::move(folded));
      const std::string id = "anid_" + std::to_string(n + 1);
      structures.push_back({key, FeatureStructure(Template, id, trans.empty() ? MakeXmlSafe(key) : trans, false), id});
    }
    const std::string& id = structures[n].id;
    const auto appendLink = [&] { ((result.text += "ana=\"#") += id) += '"'; };
    const size_t ana = findAnaNoCase(line);
    const size_t valueEnd = ana == std::string_view::npos ? ana : line.find('"', ana + 6);
    if (ana != std::string_view::npos && valueEnd != std::string_view::npos) {
      result.text.append(line.substr(0, ana + 1));
      appendLink();
      result.text.append(line.substr(valueEnd + 1));
    } else if (ana != std::string_view::npos) {
      result.text.append(line);
    } else {
      // The link goes before every xml:id of the line.
      size_t done = 0;
      for (size_t at = line.find("xml:id"); at != std::string_view::npos; at = line.find("xml:id", at + 6)) {
        result.text.append(line.substr(done, at - done));
        appendLink();
        result.text += ' ';
        done = at;
      }
      result.text.append(line.substr(done));
    }
    result.text += KCrLf;
  }
  // Alphabetical without regard to case.
  std::vector<size_t> order(structures.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return caseKeys[a] < caseKeys[b]; });
  result.entries.reserve(structures.size());
  for (size_t i : order) result.entries.push_back(std::move(structures[i]));
  return result;
}

bool WriteCreatedBlock(std::string& Text, BlockForm Form, const std::vector<std::string>& Xmls) {
  std::string text = WithoutHeldBlocks(Text);
  if (Form == BlockForm::Div) {
    if (!insertBefore(text, "</body>", "<div type=\"annotations\">" + EntriesText(Xmls) + KCrLf + "</div>"))
      return false;
  } else {
    const size_t at = text.rfind("</text>");
    if (at == std::string::npos) return false;
    text.insert(at + 7, KCrLf + "<standOff>" + EntriesText(Xmls) + KCrLf + "</standOff>");
  }
  Text = std::move(text);
  return true;
}

Rule ParseRule(const std::string& Line) {
  Rule rule;
  const std::string arrow = "\xCB\x83";  // U+02C3
  const size_t at = Line.find(arrow);
  const std::string patterns = at == std::string::npos ? Line : Line.substr(0, at);
  for (const std::string& p : splitAt(patterns, ',')) rule.patterns.push_back(R_("\\b", " ", p));
  if (at != std::string::npos) {
    for (const std::string& v : splitAt(gs::TrimBlanks(Line.substr(at + arrow.size())), ','))
      if (!gs::TrimBlanks(v).empty()) rule.values.push_back(v);
  }
  return rule;
}

namespace {

// The value each token ends with when the rule is applied to tokens of
// these texts (null: untouched). Windows overlap; a later match overwrites
// an earlier value.
std::vector<const std::string*> ruleValues(const std::vector<std::string_view>& texts, const Rule& R,
                                           const std::function<void(int, int)>& Progress) {
  const int count = static_cast<int>(texts.size());
  const int n = static_cast<int>(R.patterns.size());
  std::vector<const std::string*> values(texts.size(), nullptr);
  for (int i = 0; i + n <= count; ++i) {
    bool match = true;
    for (int k = 0; k < n && match; ++k) match = texts[static_cast<size_t>(i + k)] == R.patterns[static_cast<size_t>(k)];
    if (match)
      for (size_t k = 0; k < R.values.size() && i + static_cast<int>(k) < count; ++k)
        values[static_cast<size_t>(i) + k] = &R.values[k];
    if (Progress) Progress(i, count);
  }
  return values;
}

bool anyValue(const std::vector<const std::string*>& values) {
  return std::any_of(values.begin(), values.end(), [](const std::string* v) { return v != nullptr; });
}

// The rule applied through a document tree that keeps whitespace: for any
// well-formed text, and for the parser's error on any other.
std::string applyRuleToTree(const std::string& Text, const Rule& R, std::string& Error,
                            const std::function<void(int, int)>& Progress) {
  const gs::XmlDocument doc = gs::XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  if (!doc.loadXML(Text)) {
    const gs::XmlParseError e = doc.parseError();
    Error = e.reason + KCrLf + "Line: " + std::to_string(e.line) + KCrLf + "Linepos: " + std::to_string(e.linepos);
    return {};
  }
  // The w, pc and seg elements of the TEI namespace in document order, as
  // "//tei:w | //tei:pc | //tei:seg" selects them, found in one walk.
  std::vector<xmlNode*> tokens;
  for (xmlNode* n = xmlDocGetRootElement(doc.rawDoc()); n;) {
    if (n->type == XML_ELEMENT_NODE && n->ns && TEI_NAMESPACE == reinterpret_cast<const char*>(n->ns->href)) {
      const std::string_view name = reinterpret_cast<const char*>(n->name);
      if (name == "w" || name == "pc" || name == "seg") tokens.push_back(n);
    }
    if (n->children && n->type == XML_ELEMENT_NODE) {
      n = n->children;
      continue;
    }
    while (n && !n->next) n = n->parent && n->parent->type == XML_ELEMENT_NODE ? n->parent : nullptr;
    if (n) n = n->next;
  }
  if (tokens.empty()) {
    Error = "No tei:w elements found";
    return {};
  }
  // A token holding one text node is read in place; only the others (inner
  // elements, entities) have their text gathered into a string of their own
  // (a deque: the strings stay where they are as it grows).
  std::vector<std::string_view> texts;
  std::deque<std::string> gathered;
  texts.reserve(tokens.size());
  for (xmlNode* t : tokens) {
    const xmlNode* only = t->children;
    if (only == nullptr) {
      texts.emplace_back();
    } else if (only->next == nullptr && only->type == XML_TEXT_NODE && only->content != nullptr) {
      texts.emplace_back(reinterpret_cast<const char*>(only->content));
    } else {
      xmlChar* content = xmlNodeGetContent(t);
      texts.emplace_back(gathered.emplace_back(content ? reinterpret_cast<const char*>(content) : ""));
      xmlFree(content);
    }
  }
  const std::vector<const std::string*> values = ruleValues(texts, R, Progress);
  if (!anyValue(values)) return Text;
  for (size_t k = 0; k < tokens.size(); ++k)
    if (values[k])
      xmlSetProp(tokens[k], reinterpret_cast<const xmlChar*>("ana"), reinterpret_cast<const xmlChar*>(values[k]->c_str()));
  std::string xml = doc.xml();
  // The document keeps its own declaration (its encoding named as before).
  if (startsWith(Text, "<?xml") && startsWith(xml, "<?xml")) {
    const size_t ownEnd = Text.find("?>"), newEnd = xml.find("?>");
    if (ownEnd != std::string::npos && newEnd != std::string::npos) xml.replace(0, newEnd + 2, Text.substr(0, ownEnd + 2));
  }
  return xml;
}

}  // namespace

std::string ApplyRule(const std::string& Text, const Rule& R, std::string& Error,
                      const std::function<void(int, int)>& Progress) {
  Error.clear();
  // A text already in the serialiser's form gets its ana values in place:
  // the same document, without building, writing and freeing a tree.
  PlainTokens plain;
  if (!ReadPlainTokens(Text, plain) || gs::CheckWellFormedText(Text).errorCode != 0)
    return applyRuleToTree(Text, R, Error, Progress);
  if (plain.tokens.empty()) {
    Error = "No tei:w elements found";
    return {};
  }
  std::vector<std::string_view> texts;
  texts.reserve(plain.tokens.size());
  for (const PlainToken& token : plain.tokens) texts.push_back(token.text);
  const std::vector<const std::string*> values = ruleValues(texts, R, Progress);
  return anyValue(values) ? WithAnaValues(Text, plain.tokens, values) : Text;
}

std::string ApplyRuleThroughTree(const std::string& Text, const Rule& R, std::string& Error) {
  Error.clear();
  return applyRuleToTree(Text, R, Error, {});
}

std::string TokenDisplayFragment(const std::vector<std::string>& Lines, int Caret) {
  const int last = static_cast<int>(Lines.size()) - 1;
  const int first = std::max(0, Caret - 20), end = std::min(last, Caret + 20);
  std::string collected;
  for (int i = first; i <= end; ++i) {
    std::string line = gs::TrimBlanks(Lines[static_cast<size_t>(i)]);
    if (!startsWith(line, "<w ") && !startsWith(line, "<seg ") && !startsWith(line, "<pc ")) continue;
    if (i == Caret) {
      for (const char* name : {"<w ", "<seg ", "<pc "})
        line = R_(name, std::string(name) + "class=\"high\" ", line);
    }
    collected += line + KCrLf;
  }
  collected = R_("</p>", "", R_("</u>", "", collected));
  return "<p " + KTeiDefaultNamespace + ">" + collected + "</p>";
}

}  // namespace gs::annot
