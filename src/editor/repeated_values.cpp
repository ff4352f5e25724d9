/*
 * Collects the node XML values that occur more than once, listing each of them once however often
 * it repeats.
 */
#include "repeated_values.h"

#include <algorithm>
#include <unordered_set>

namespace gs {

std::vector<std::string> RepeatedValues(const XmlNodeList& Nodes) {
  std::unordered_set<std::string> seen, repeated;
  seen.reserve(static_cast<size_t>(Nodes.length()));
  for (const XmlNode& node : Nodes) {
    std::string value = node.xml();
    if (seen.count(value))
      repeated.insert(std::move(value));
    else
      seen.insert(std::move(value));
  }
  std::vector<std::string> sorted(repeated.begin(), repeated.end());
  // Unordered sets give no order, so the sort makes the result stable.
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

}  // namespace gs
