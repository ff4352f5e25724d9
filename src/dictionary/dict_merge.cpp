#include "dict_merge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace gs::dict {

namespace {

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool isBlankText(const XmlNode& node) { return node.nodeType() == XmlNodeType::Text && isBlank(node.nodeValue()); }

// Text of its own (not only whitespace between elements) makes an
// element's content mixed: its whitespace is content then.
bool hasOwnText(const XmlNode& element) {
  for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
    const XmlNodeType type = child.nodeType();
    if ((type == XmlNodeType::Text && !isBlank(child.nodeValue())) || type == XmlNodeType::CData) return true;
  }
  return false;
}

bool keepsSpace(const XmlNode& element) {
  for (XmlNode up = element; !up.isNull() && up.nodeType() == XmlNodeType::Element; up = up.parentNode()) {
    const std::string space = up.getAttribute("xml:space");
    if (!space.empty()) return space == "preserve";
  }
  return false;
}

bool mixedContent(const XmlNode& element) { return hasOwnText(element) || keepsSpace(element); }

// The children that are content: all of them in mixed content, else all
// but the whitespace that lays the elements out.
std::vector<XmlNode> contentChildren(const XmlNode& element, bool mixed) {
  std::vector<XmlNode> items;
  for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
    if (mixed || !isBlankText(child)) items.push_back(child);
  return items;
}

// The blanks that begin Node's line when it begins a line of its own;
// nothing when it stands after other text on its line.
std::optional<std::string> ownLineIndent(const XmlNode& node) {
  const XmlNode before = node.previousSibling();
  if (before.isNull() || !isBlankText(before)) return std::nullopt;
  const std::string blanks = before.nodeValue();
  const size_t lineBreak = blanks.rfind('\n');
  if (lineBreak == std::string::npos) return std::nullopt;
  return blanks.substr(lineBreak + 1);
}

// Text with the blanks around its line breaks taken out: the entry editor
// indents the lines of a text anew, which is no change of the text.
std::string withoutLineIndents(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      c = '\n';
    }
    if (c == '\n') {
      while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
      out += '\n';
      while (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\t')) ++i;
      continue;
    }
    out += c;
  }
  return out;
}

std::string expandedName(const XmlNode& element) { return element.namespaceURI() + '|' + element.baseName(); }

std::map<std::string, std::string> attributesOf(const XmlNode& element) {
  std::map<std::string, std::string> attributes;
  for (const XmlNode& attribute : element.attributes()) attributes[attribute.nodeName()] = attribute.nodeValue();
  return attributes;
}

// What a node holds, laying-out whitespace left aside: two nodes with the
// same key are the same content.
std::string contentKey(const XmlNode& node) {
  switch (node.nodeType()) {
    case XmlNodeType::Element: {
      std::string key = "<" + expandedName(node);
      for (const auto& [name, value] : attributesOf(node)) key += ' ' + name + '=' + value + '\x1f';
      key += '>';
      for (const XmlNode& child : contentChildren(node, mixedContent(node))) key += contentKey(child);
      return key + "</>";
    }
    case XmlNodeType::Text: return "T" + withoutLineIndents(node.nodeValue()) + '\x1e';
    case XmlNodeType::CData: return "D" + node.nodeValue() + '\x1e';
    case XmlNodeType::Comment: return "C" + node.nodeValue() + '\x1e';
    case XmlNodeType::ProcessingInstruction: return "P" + node.nodeName() + '?' + node.nodeValue() + '\x1e';
    default: return "?" + node.nodeName() + '\x1e';
  }
}

// Two children that may be merged one into the other.
bool sameKind(const XmlNode& a, const XmlNode& b) {
  if (a.nodeType() != b.nodeType()) return false;
  if (a.nodeType() == XmlNodeType::Element) return expandedName(a) == expandedName(b);
  if (a.nodeType() == XmlNodeType::ProcessingInstruction) return a.nodeName() == b.nodeName();
  return true;
}

enum class Step { Keep, Merge, Remove, Insert };
struct Edit {
  Step step;
  size_t from = 0, to = 0;  // index among the old and the new children
};

// The edits that turn the old children into the new ones: the longest
// common run of equal content is kept; in each gap between kept children,
// old and new children of the same kind are paired in order (merged), the
// rest removed or inserted.
std::vector<Edit> childEdits(const std::vector<std::string>& from, const std::vector<std::string>& to,
                             const std::vector<XmlNode>& oldNodes, const std::vector<XmlNode>& newNodes) {
  const size_t m = from.size(), n = to.size();
  // Common start and end first; the table covers the middle only.
  size_t head = 0;
  while (head < m && head < n && from[head] == to[head]) ++head;
  size_t tail = 0;
  while (tail < m - head && tail < n - head && from[m - 1 - tail] == to[n - 1 - tail]) ++tail;
  const size_t rows = m - head - tail, cols = n - head - tail;
  std::vector<std::pair<size_t, size_t>> kept;
  for (size_t i = 0; i < head; ++i) kept.emplace_back(i, i);
  if (rows > 0 && cols > 0 && rows * cols <= size_t{4} << 20) {
    std::vector<uint32_t> table((rows + 1) * (cols + 1), 0);
    const auto at = [&](size_t i, size_t j) -> uint32_t& { return table[i * (cols + 1) + j]; };
    for (size_t i = rows; i-- > 0;)
      for (size_t j = cols; j-- > 0;)
        at(i, j) = from[head + i] == to[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    for (size_t i = 0, j = 0; i < rows && j < cols;) {
      if (from[head + i] == to[head + j]) {
        kept.emplace_back(head + i++, head + j++);
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  for (size_t k = 0; k < tail; ++k) kept.emplace_back(m - tail + k, n - tail + k);

  std::vector<Edit> edits;
  size_t i = 0, j = 0;
  const auto gap = [&](size_t oldEnd, size_t newEnd) {
    for (; j < newEnd; ++j) {
      size_t pair = i;
      while (pair < oldEnd && !sameKind(oldNodes[pair], newNodes[j])) ++pair;
      if (pair == oldEnd) {
        edits.push_back({Step::Insert, 0, j});
        continue;
      }
      for (; i < pair; ++i) edits.push_back({Step::Remove, i, 0});
      edits.push_back({Step::Merge, i++, j});
    }
    for (; i < oldEnd; ++i) edits.push_back({Step::Remove, i, 0});
  };
  for (const auto& [oldAt, newAt] : kept) {
    gap(oldAt, newAt);
    edits.push_back({Step::Keep, i++, j++});
  }
  gap(m, n);
  return edits;
}

// Puts Node into Parent before Ref (at the end when Ref is null), without
// the default-namespace declaration a node parsed apart brings along.
XmlNode put(const XmlNode& parent, const XmlNode& node, const XmlNode& ref) {
  const XmlNode placed = parent.insertBefore(node, ref);
  if (placed.nodeType() == XmlNodeType::Element) X_DropRepeatedDefaultNamespace(placed);
  return placed;
}

void removeBlankChildren(const XmlNode& element) {
  for (XmlNode child = element.firstChild(); !child.isNull();) {
    const XmlNode next = child.nextSibling();
    if (isBlankText(child)) element.removeChild(child);
    child = next;
  }
}

void layOut(const XmlNode& element, const RecordLayout& layout, const std::string& indent) {
  if (element.nodeType() != XmlNodeType::Element || mixedContent(element)) return;
  removeBlankChildren(element);
  std::vector<XmlNode> children;
  for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) children.push_back(child);
  if (children.empty()) return;
  const XmlDocument doc = element.ownerDocument();
  const std::string inner = indent + layout.step;
  for (const XmlNode& child : children) {
    if (!layout.oneLine) element.insertBefore(doc.createTextNode("\n" + inner), child);
    layOut(child, layout, inner);
  }
  if (!layout.oneLine) element.appendChild(doc.createTextNode("\n" + indent));
}

// Lays Node out to stand after the whitespace Before (laid out on one line
// when Before breaks no line).
void layOutAfter(const XmlNode& node, const std::string& before, const RecordLayout& layout) {
  const size_t lineBreak = before.rfind('\n');
  if (lineBreak == std::string::npos) {
    layOut(node, RecordLayout{true, layout.step}, std::string());
    return;
  }
  layOut(node, RecordLayout{false, layout.step}, before.substr(lineBreak + 1));
}

class Merger {
 public:
  Merger(DictEdits& edits, RecordLayout layout) : edits_(edits), layout_(std::move(layout)) {}

  void element(const XmlNode& old, const XmlNode& edited) {
    mergeAttributes(old, edited);
    const bool mixed = mixedContent(old) || mixedContent(edited);
    const std::vector<XmlNode> oldNodes = contentChildren(old, mixed), newNodes = contentChildren(edited, mixed);
    std::vector<std::string> from, to;
    for (const XmlNode& node : oldNodes) from.push_back(contentKey(node));
    for (const XmlNode& node : newNodes) to.push_back(contentKey(node));
    if (from == to) return;
    bool changed = false;
    XmlNode last;  // the child the next new one follows (null: the first)
    for (const Edit& edit : childEdits(from, to, oldNodes, newNodes)) {
      switch (edit.step) {
        case Step::Keep: last = oldNodes[edit.from]; break;
        case Step::Merge: {
          const XmlNode& node = oldNodes[edit.from];
          if (node.nodeType() == XmlNodeType::Element) {
            element(node, newNodes[edit.to]);
          } else {
            node.setNodeValue(newNodes[edit.to].nodeValue());
            changed = true;
          }
          last = node;
          break;
        }
        case Step::Remove:
          remove(old, oldNodes[edit.from], mixed);
          changed = true;
          break;
        case Step::Insert:
          last = insert(old, newNodes[edit.to], last, mixed);
          changed = true;
          break;
      }
    }
    if (!mixed && contentChildren(old, false).empty()) removeBlankChildren(old);
    if (changed) edits_.childrenChanged.insert(old.raw());
  }

 private:
  void mergeAttributes(const XmlNode& old, const XmlNode& edited) {
    const std::map<std::string, std::string> before = attributesOf(old), after = attributesOf(edited);
    std::set<std::string> names;
    for (const auto& [name, value] : after) {
      const auto found = before.find(name);
      if (found != before.end() && found->second == value) continue;
      old.setAttribute(name, value);
      names.insert(name);
    }
    for (const auto& [name, value] : before) {
      if (after.count(name)) continue;
      old.removeAttribute(name);
      names.insert(name);
    }
    if (!names.empty()) edits_.attributesChanged[old.raw()].insert(names.begin(), names.end());
  }

  // A child goes with the whitespace that put it on its line.
  static void remove(const XmlNode& parent, const XmlNode& node, bool mixed) {
    const XmlNode before = node.previousSibling();
    if (!mixed && !before.isNull() && isBlankText(before)) parent.removeChild(before);
    parent.removeChild(node);
  }

  // Puts the new child after Last (first when Last is null), on a line of
  // its own as its neighbours stand; gives the node placed.
  XmlNode insert(const XmlNode& parent, const XmlNode& node, const XmlNode& last, bool mixed) {
    const XmlDocument doc = parent.ownerDocument();
    if (mixed) {
      const XmlNode ref = last.isNull() ? parent.firstChild() : last.nextSibling();
      return put(parent, node, ref);
    }
    const std::vector<XmlNode> present = contentChildren(parent, false);
    if (present.empty()) {
      // An empty element opens lines of its own when its record is laid
      // out over lines and it begins a line itself.
      const std::optional<std::string> indent = ownLineIndent(parent);
      removeBlankChildren(parent);
      if (layout_.oneLine || !indent) {
        layOut(node, RecordLayout{true, layout_.step}, std::string());
        return put(parent, node, XmlNode());
      }
      const std::string inner = "\n" + *indent + layout_.step;
      parent.appendChild(doc.createTextNode(inner));
      layOutAfter(node, inner, layout_);
      const XmlNode placed = put(parent, node, XmlNode());
      parent.appendChild(doc.createTextNode("\n" + *indent));
      return placed;
    }
    // The whitespace before the neighbour is the new child's too.
    const XmlNode neighbour = last.isNull() ? present.front() : last;
    const XmlNode blank = neighbour.previousSibling();
    const std::string before = !blank.isNull() && isBlankText(blank) ? blank.nodeValue() : std::string();
    layOutAfter(node, before, layout_);
    if (last.isNull()) {
      const XmlNode placed = put(parent, node, neighbour);
      if (!before.empty()) parent.insertBefore(doc.createTextNode(before), neighbour);
      return placed;
    }
    const XmlNode ref = last.nextSibling();
    if (!before.empty()) parent.insertBefore(doc.createTextNode(before), ref);
    return put(parent, node, ref);
  }

  DictEdits& edits_;
  const RecordLayout layout_;
};

}  // namespace

RecordLayout LayoutOf(const XmlNode& Record, const std::string& FallbackStep) {
  RecordLayout layout;
  layout.step = FallbackStep;
  bool elements = false, lineBreaks = false;
  for (const XmlNode& node : Record.selectNodes(".//node()")) {
    if (node.nodeType() == XmlNodeType::Element) elements = true;
    if (isBlankText(node) && node.nodeValue().find('\n') != std::string::npos &&
        !mixedContent(node.parentNode()))
      lineBreaks = true;
  }
  layout.oneLine = elements && !lineBreaks;
  // The step: a child's line against its parent's, or the record's own
  // line against its parent's.
  const std::optional<std::string> own = ownLineIndent(Record);
  for (XmlNode child = Record.firstChild(); own && !child.isNull(); child = child.nextSibling()) {
    if (child.nodeType() != XmlNodeType::Element) continue;
    const std::optional<std::string> inner = ownLineIndent(child);
    if (inner && inner->size() > own->size() && inner->compare(0, own->size(), *own) == 0) {
      layout.step = inner->substr(own->size());
      return layout;
    }
  }
  const XmlNode parent = Record.parentNode();
  const std::optional<std::string> outer =
      parent.isNull() || parent.nodeType() != XmlNodeType::Element ? std::nullopt : ownLineIndent(parent);
  if (own && outer && own->size() > outer->size() && own->compare(0, outer->size(), *outer) == 0)
    layout.step = own->substr(outer->size());
  return layout;
}

void LayOut(const XmlNode& Node, const RecordLayout& Layout, const std::string& Indent) {
  layOut(Node, Layout, Indent);
}

bool MergeRecord(const XmlNode& Old, const XmlNode& Edited, DictEdits& Edits) {
  if (Old.isNull() || Edited.isNull() || Old.nodeType() != XmlNodeType::Element ||
      Edited.nodeType() != XmlNodeType::Element || expandedName(Old) != expandedName(Edited))
    return false;
  Merger(Edits, LayoutOf(Old, "   ")).element(Old, Edited);
  return true;
}

void AppendRecordLikeSiblings(const XmlNode& Parent, const XmlNode& Record, DictEdits& Edits) {
  XmlNode last = Parent.lastChild();
  while (!last.isNull() && last.nodeType() != XmlNodeType::Element) last = last.previousSibling();
  const RecordLayout layout = LayoutOf(last.isNull() ? Parent : last, "   ");
  Edits.childrenChanged.insert(Parent.raw());
  if (last.isNull()) {
    // Into an empty parent, a step deeper than its line.
    const std::optional<std::string> indent = ownLineIndent(Parent);
    removeBlankChildren(Parent);
    const XmlDocument doc = Parent.ownerDocument();
    if (!indent) {
      layOut(Record, RecordLayout{true, layout.step}, std::string());
      put(Parent, Record, XmlNode());
      return;
    }
    const std::string inner = "\n" + *indent + layout.step;
    Parent.appendChild(doc.createTextNode(inner));
    layOutAfter(Record, inner, layout);
    put(Parent, Record, XmlNode());
    Parent.appendChild(doc.createTextNode("\n" + *indent));
    return;
  }
  PlaceRecordAfter(last, Record, Edits);
}

void PlaceRecordAfter(const XmlNode& Sibling, const XmlNode& Record, DictEdits& Edits) {
  const XmlNode parent = Sibling.parentNode();
  const XmlNode blank = Sibling.previousSibling();
  const std::string before = !blank.isNull() && isBlankText(blank) ? blank.nodeValue() : std::string();
  const RecordLayout layout = LayoutOf(Sibling, "   ");
  if (layout.oneLine || before.find('\n') == std::string::npos)
    layOut(Record, RecordLayout{true, layout.step}, std::string());
  else
    layOutAfter(Record, before, layout);
  const XmlNode ref = Sibling.nextSibling();
  if (!before.empty()) parent.insertBefore(parent.ownerDocument().createTextNode(before), ref);
  put(parent, Record, ref);
  Edits.childrenChanged.insert(parent.raw());
}

}  // namespace gs::dict
