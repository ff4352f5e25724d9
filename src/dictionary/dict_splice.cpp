#include "dict_splice.h"

#include <libxml/tree.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "lz_xmltext.h"

namespace gs::dict {

namespace {

bool nameEndsAt(const std::string& text, size_t at) {
  if (at >= text.size()) return false;
  const char c = text[at];
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// The start tag Tag of Node with the attributes Names written as Node has
// them now (set anew, added after the last attribute, or taken out); every
// other byte of the tag as it stands. Empty when the tag does not read.
std::string editedStartTag(const std::string& tag, const XmlNode& node, const std::set<std::string>& names) {
  struct Span {
    size_t blanks, name, end;  // where its leading blanks, its name and its end are
    std::string qname;
  };
  const auto blank = [&tag](size_t at) {
    return at < tag.size() && (tag[at] == ' ' || tag[at] == '\t' || tag[at] == '\r' || tag[at] == '\n');
  };
  std::vector<Span> spans;
  size_t at = 1;
  while (at < tag.size() && !blank(at) && tag[at] != '>' && tag[at] != '/') ++at;
  size_t afterLast = at;
  while (true) {
    const size_t blanks = at;
    while (blank(at)) ++at;
    if (at >= tag.size() || tag[at] == '>' || tag[at] == '/') break;
    const size_t name = at;
    while (at < tag.size() && tag[at] != '=' && !blank(at)) ++at;
    const std::string qname = tag.substr(name, at - name);
    while (blank(at)) ++at;
    if (at >= tag.size() || tag[at] != '=') return {};
    ++at;
    while (blank(at)) ++at;
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return {};
    const size_t close = tag.find(tag[at], at + 1);
    if (close == std::string::npos) return {};
    at = close + 1;
    spans.push_back({blanks, name, at, qname});
    afterLast = at;
  }
  const auto written = [&node](const std::string& qname) {
    std::string attribute = qname + "=\"";
    AppendXmlAttributeValue(attribute, node.getAttribute(qname));
    return attribute + '"';
  };
  std::string out;
  size_t copied = 0;
  std::set<std::string> placed;
  for (const Span& span : spans) {
    if (!names.count(span.qname)) continue;
    placed.insert(span.qname);
    if (node.getAttributeNode(span.qname).isNull()) {
      out.append(tag, copied, span.blanks - copied);
    } else {
      out.append(tag, copied, span.name - copied);
      out += written(span.qname);
    }
    copied = span.end;
  }
  out.append(tag, copied, afterLast - copied);
  for (const std::string& qname : names)
    if (!placed.count(qname) && !node.getAttributeNode(qname).isNull()) out += " " + written(qname);
  out.append(tag, afterLast, std::string::npos);
  return out;
}

// Where each element of Text begins, by where it ends (just past the ">"
// of its end tag or of "<a/>"), in the order of the ends: start and end
// tags are paired as they nest; comments, CDATA sections, processing
// instructions and the document type declaration hold no tags.
std::vector<std::pair<size_t, size_t>> elementStartsByEnd(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> starts;
  std::vector<size_t> open;
  const auto skipTo = [&text](size_t from, const char* end) {
    const size_t at = text.find(end, from);
    return at == std::string::npos ? text.size() : at + std::char_traits<char>::length(end);
  };
  for (size_t at = text.find('<'); at != std::string::npos && at < text.size(); at = text.find('<', at)) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = skipTo(at + 4, "-->");
    } else if (text.compare(at, 9, "<![CDATA[") == 0) {
      at = skipTo(at + 9, "]]>");
    } else if (text.compare(at, 2, "<?") == 0) {
      at = skipTo(at + 2, "?>");
    } else {
      const size_t close = MarkupEnd(text, at);
      if (close == std::string::npos) break;
      if (text.compare(at, 2, "</") == 0) {
        if (open.empty()) break;
        starts.emplace_back(close + 1, open.back());
        open.pop_back();
      } else if (text.compare(at, 2, "<!") != 0) {
        if (text[close - 1] == '/')
          starts.emplace_back(close + 1, at);
        else
          open.push_back(at);
      }
      at = close + 1;
    }
  }
  return starts;
}

class Splicer {
 public:
  Splicer(const XmlDocument& dict, const std::string& original, const DictEdits& edits)
      : original_(original), edits_(edits) {
    for (const auto& [node, end] : dict.elementEndsInText()) ends_.emplace(node, end);
    starts_ = elementStartsByEnd(original);
    const auto onPath = [this](const void* node) {
      for (auto* up = static_cast<const xmlNode*>(node); up; up = up->parent) onPath_.insert(up);
    };
    for (const void* node : edits.childrenChanged) onPath(node);
    for (const auto& [node, names] : edits.attributesChanged) onPath(node);
  }

  // Where an element of the original text begins; npos for one that did
  // not stand there.
  size_t StartOf(const XmlNode& node) const {
    const auto end = ends_.find(node.raw());
    return end == ends_.end() ? std::string::npos : startOf(node, end->second);
  }

  // Appends the element from its start at or after Cursor: what did not
  // change as the original holds it. False when an element cannot be found
  // in the original text.
  bool element(const XmlNode& node, size_t& cursor, std::string& out) {
    const void* raw = node.raw();
    const auto end = ends_.find(raw);
    if (end == ends_.end()) {
      out += node.xmlInPlace();
      return true;
    }
    const size_t start = startOf(node, end->second);
    if (start == std::string::npos || start < cursor) return false;
    if (!onPath_.count(raw)) {
      out.append(original_, start, end->second - start);
      cursor = end->second;
      return true;
    }
    const size_t close = MarkupEnd(original_, start);
    if (close == std::string::npos || close + 1 > end->second) return false;
    std::string tag = original_.substr(start, close + 1 - start);
    if (const auto changed = edits_.attributesChanged.find(raw); changed != edits_.attributesChanged.end()) {
      tag = editedStartTag(tag, node, changed->second);
      if (tag.empty()) return false;
    }
    cursor = close + 1;
    if (tag.compare(tag.size() - 2, 2, "/>") == 0) {
      // An empty element stays empty, or is written anew with its children.
      out += node.firstChild().isNull() ? tag : node.xmlInPlace();
      cursor = end->second;
      return true;
    }
    out += tag;
    if (edits_.childrenChanged.count(raw)) {
      // Its children one by one: the elements as they stand, the text
      // between them as it is now.
      for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeType() == XmlNodeType::Element) {
          if (!element(child, cursor, out)) return false;
        } else {
          out += child.xmlInPlace();
        }
      }
      // The end tag: the last "</" before the element's end.
      const size_t closing = original_.rfind("</", end->second - 1);
      if (closing == std::string::npos || closing < cursor) return false;
      out.append(original_, closing, end->second - closing);
    } else {
      // The same children: every byte between the elements as read.
      for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeType() != XmlNodeType::Element) continue;
        const auto childEnd = ends_.find(child.raw());
        if (childEnd == ends_.end()) return false;
        const size_t childStart = startOf(child, childEnd->second);
        if (childStart == std::string::npos || childStart < cursor) return false;
        out.append(original_, cursor, childStart - cursor);
        cursor = childStart;
        if (!element(child, cursor, out)) return false;
      }
      if (cursor > end->second) return false;
      out.append(original_, cursor, end->second - cursor);
    }
    cursor = end->second;
    return true;
  }

 private:
  // Where the element that ends at End begins; npos when no start tag of
  // its name does.
  size_t startOf(const XmlNode& node, size_t end) const {
    const auto found = std::lower_bound(starts_.begin(), starts_.end(), std::make_pair(end, size_t{0}));
    if (found == starts_.end() || found->first != end) return std::string::npos;
    const std::string open = "<" + node.nodeName();
    const size_t start = found->second;
    return original_.compare(start, open.size(), open) == 0 && nameEndsAt(original_, start + open.size())
               ? start
               : std::string::npos;
  }

  const std::string& original_;
  const DictEdits& edits_;
  std::unordered_map<const void*, size_t> ends_;
  std::vector<std::pair<size_t, size_t>> starts_;
  std::unordered_set<const void*> onPath_;
};

}  // namespace

std::string SplicedDictText(const XmlDocument& Dict, const std::string& Original, const DictEdits& Edits) {
  const XmlNode root = Dict.documentElement();
  if (root.isNull() || Dict.elementEndsInText().empty()) return {};
  Splicer splicer(Dict, Original, Edits);
  std::string out;
  size_t cursor = 0;
  // Everything before the root (declaration, comments, DOCTYPE) as read.
  const size_t start = splicer.StartOf(root);
  if (start == std::string::npos) return {};
  out.append(Original, 0, start);
  cursor = start;
  if (!splicer.element(root, cursor, out)) return {};
  out.append(Original, cursor, std::string::npos);
  // The text must read back as the document: an edit nobody noted would
  // otherwise be lost.
  const XmlDocument check = XmlDocument::create();
  check.setPreserveWhiteSpace(true);
  if (!check.loadXML(out) || check.documentElement().isNull()) return {};
  return check.documentElement().xml() == root.xml() ? out : std::string();
}

}  // namespace gs::dict
