// Values that occur more than once among the nodes an XPath selected, as the
// duplicate check of an editor window reports them.
#pragma once

#include <string>
#include <vector>

#include "lz_xml.h"

namespace gs {

// Each node's XML (an attribute as name="value"), compared exactly as XML
// compares identifiers: "a1" and "A1" are different values. Every value
// that occurs twice or more, once, in byte order.
std::vector<std::string> RepeatedValues(const XmlNodeList& Nodes);

}  // namespace gs
