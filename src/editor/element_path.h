// The simplest XPaths, matched while a text streams past: an absolute path
// of element steps only, each a child ("/") or descendant ("//") step with
// a name test ("body", "tei:body", "tei:*", "*"), such as "//tei:body" or
// "/tei:TEI/tei:text". Such a path selects an element exactly when the
// names of the element and its ancestors fit it, so the first element in
// document order it selects is the first start tag that fits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gs {

class ElementPath {
 public:
  // The path of XPath, prefixes bound by Namespaces (prefix, uri); nothing
  // when XPath is anything more (predicates, other axes or node tests,
  // functions, unions, blanks, a prefix not bound, more than 63 steps).
  static std::optional<ElementPath> Parse(std::string_view XPath,
                                          const std::vector<std::pair<std::string, std::string>>& Namespaces);

  // Where a match stands below an element: the steps matched at the
  // element and those whose following descendant step may match anywhere
  // below it, one bit per number of steps matched. Start() is the
  // document's own.
  struct State {
    uint64_t matched = 0;
    uint64_t below = 0;
  };
  State Start() const;
  // The state of an element named Uri/LocalName (empty Uri: none) whose
  // parent has the state Parent.
  State Enter(const State& Parent, std::string_view Uri, std::string_view LocalName) const;
  // Whether the element of that state is selected.
  bool Selects(const State& Element) const { return (Element.matched >> steps_.size()) & 1; }

 private:
  struct Step {
    bool descendant = false;
    bool anyNamespace = true;  // "*" alone
    std::string uri;           // "" for no namespace
    std::string localName;     // "*": any
  };
  bool Fits(const Step& step, std::string_view uri, std::string_view localName) const;

  std::vector<Step> steps_;
};

}  // namespace gs
