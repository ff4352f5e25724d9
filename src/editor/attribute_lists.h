// Attribute-value lists as text, without a window: which rules of an
// attribute-assignment document (TEI feature structures fs type="attribute")
// apply to the attribute value at the caret, and what each asks the
// suggestion window to show.
#pragma once

#include <string>
#include <vector>

namespace gs {

// What one matching rule hands to the suggestion window.
struct AttributeListCall {
  std::string file;         // filePath, "{basePath}" resolved; "{self}" the document itself
  std::string displayList;  // elementPath
  std::string value;        // selectPath
  std::string alternate;    // altPath
  std::string explanation;  // explanationPath
  std::string prefix;
  std::string ensureHash;   // "true" or "false"
};

// The calls of every rule for attribute AttrName (with value AttrValue) in
// Tag, the tag of element Ele, in rule order. A rule matches when its
// matchString equals AttrValue, or, read as an XPath, selects from the tag
// alone (its content the sentinel text "abc") a node whose text is "abc".
// A matchString that is no valid XPath skips its rule; rules that do not
// parse give no call. BasePath stands for "{basePath}" in file paths.
std::vector<AttributeListCall> MatchingAttributeLists(const std::string& Rules, const std::string& Tag,
                                                      const std::string& Ele, const std::string& AttrName,
                                                      const std::string& AttrValue, const std::string& BasePath);

}  // namespace gs
