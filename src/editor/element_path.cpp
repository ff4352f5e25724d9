/*
 * Compiles a plain absolute XPath into steps and matches it one element at a time as a document
 * streams past. Parse splits the path at each "/" or "//" and resolves prefixes against the given
 * bindings. Start gives the document's state. Each start tag then calls Enter with its parent's
 * state, so a caller keeps one State per open element. Selects reads the bit that means every step
 * has matched.
 */
#include "element_path.h"

#include <algorithm>

namespace gs {

namespace {

// An XML name without colon, ASCII only (other names take the general road).
bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (const char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '-') return false;
  return true;
}

}  // namespace

std::optional<ElementPath> ElementPath::Parse(std::string_view XPath,
                                              const std::vector<std::pair<std::string, std::string>>& Namespaces) {
  ElementPath path;
  size_t at = 0;
  while (at < XPath.size()) {
    Step step;
    if (XPath.compare(at, 2, "//") == 0) {
      step.descendant = true;
      at += 2;
    } else if (XPath[at] == '/') {
      at += 1;
    } else {
      return std::nullopt;
    }
    // With no further '/', the test runs to the end of the path. An empty test, as in "///" or a
    // trailing '/', then fails IsPlainName.
    const size_t next = std::min(XPath.find('/', at), XPath.size());
    const std::string_view test = XPath.substr(at, next - at);
    at = next;
    const size_t colon = test.find(':');
    if (test == "*") {
      step.localName = "*";
    } else if (colon == std::string_view::npos) {
      if (!IsPlainName(test)) return std::nullopt;
      // An unprefixed name means no namespace, so uri stays empty. Only a bare "*" keeps
      // anyNamespace.
      step.anyNamespace = false;
      step.localName = test;
    } else {
      const std::string_view prefix = test.substr(0, colon), local = test.substr(colon + 1);
      if (!IsPlainName(prefix) || (local != "*" && !IsPlainName(local))) return std::nullopt;
      const auto bound = std::find_if(Namespaces.begin(), Namespaces.end(),
                                      [prefix](const auto& ns) { return ns.first == prefix; });
      if (bound == Namespaces.end()) return std::nullopt;
      step.anyNamespace = false;
      step.uri = bound->second;
      step.localName = local;
    }
    path.steps_.push_back(std::move(step));
  }
  // Bit i+1 of a State records that i+1 steps have matched, so 63 steps is the most a 64-bit word
  // can hold.
  if (path.steps_.empty() || path.steps_.size() > 63) return std::nullopt;
  return path;
}

bool ElementPath::Fits(const Step& step, std::string_view uri, std::string_view localName) const {
  if (step.localName != "*" && step.localName != localName) return false;
  return step.anyNamespace || step.uri == uri;
}

// Bit 0 of matched means no steps matched yet, at the document itself. With a leading "//", bit 0
// of below lets step 0 match at any depth.
ElementPath::State ElementPath::Start() const { return {1, steps_[0].descendant ? uint64_t{1} : 0}; }

ElementPath::State ElementPath::Enter(const State& Parent, std::string_view Uri, std::string_view LocalName) const {
  State element;
  element.below = Parent.below;
  for (size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    // A child step needs the parent to have matched exactly i steps. A descendant step needs some
    // ancestor to have done so, which below carries down. Example "//tei:body": the document's
    // below is 1, tei:TEI inherits it, and tei:body then sets matched bit 1, which Selects reads.
    const uint64_t reached = (step.descendant ? Parent.below : Parent.matched) >> i & 1;
    if (!reached || !Fits(step, Uri, LocalName)) continue;
    element.matched |= uint64_t{1} << (i + 1);
    // Matched this far here: a descendant step next may match anywhere below.
    if (i + 1 < steps_.size() && steps_[i + 1].descendant) element.below |= uint64_t{1} << (i + 1);
  }
  return element;
}

}  // namespace gs
