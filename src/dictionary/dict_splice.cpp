#include "dict_splice.h"

#include <libxml/tree.h>

#include <algorithm>
#include <unordered_map>

#include "lz_xmltext.h"

namespace gs::dict {

namespace {

bool nameEndsAt(const std::string& text, size_t at) {
  if (at >= text.size()) return false;
  const char c = text[at];
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

class Splicer {
 public:
  Splicer(const XmlDocument& dict, const std::string& original, const DictEdits& edits)
      : original_(original), edits_(edits) {
    for (const auto& [node, end] : dict.elementEndsInText()) ends_.emplace(node, end);
    for (const auto* set : {&edits.childrenChanged, &edits.rewritten})
      for (const void* node : *set)
        for (auto* up = static_cast<const xmlNode*>(node); up; up = up->parent) onPath_.insert(up);
  }

  // False when an element cannot be found in the original text.
  bool element(const XmlNode& node, size_t& cursor, std::string& out) {
    const void* raw = node.raw();
    const auto end = ends_.find(raw);
    if (end == ends_.end()) {
      out += node.xmlInPlace();
      return true;
    }
    if (edits_.rewritten.count(raw)) {
      out += node.xmlInPlace();
      cursor = std::max(cursor, end->second);
      return true;
    }
    const std::string open = "<" + node.nodeName();
    size_t start = original_.find(open, cursor);
    while (start != std::string::npos && !nameEndsAt(original_, start + open.size()))
      start = original_.find(open, start + 1);
    if (start == std::string::npos || start > end->second) return false;
    if (!onPath_.count(raw)) {
      out.append(original_, start, end->second - start);
      cursor = end->second;
      return true;
    }
    // Its children changed: its own tags as read, its children one by one.
    const size_t close = MarkupEnd(original_, start);
    if (close == std::string::npos || close + 1 > end->second) return false;
    const size_t tagEnd = close + 1;
    if (original_.compare(tagEnd - 2, 2, "/>") == 0) {
      out += node.xmlInPlace();
      cursor = end->second;
      return true;
    }
    out.append(original_, start, tagEnd - start);
    cursor = tagEnd;
    for (XmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
      if (child.nodeType() == XmlNodeType::Element) {
        if (!element(child, cursor, out)) return false;
      } else {
        out += child.xmlInPlace();
      }
    }
    const size_t closing = original_.rfind("</", end->second);
    if (closing == std::string::npos || closing < cursor) return false;
    out.append(original_, closing, end->second - closing);
    cursor = end->second;
    return true;
  }

 private:
  const std::string& original_;
  const DictEdits& edits_;
  std::unordered_map<const void*, size_t> ends_;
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
  const std::string open = "<" + root.nodeName();
  size_t start = Original.find(open);
  while (start != std::string::npos && !nameEndsAt(Original, start + open.size())) start = Original.find(open, start + 1);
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
