// XPaths evaluated again and again from nodes of one document.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lz_xml.h"

struct _xmlXPathContext;
struct _xmlXPathCompExpr;

namespace gs {

// Evaluates each XPath as XmlNode::selectNodes and selectSingleNode do (the document's
// SelectionNamespaces, the same results and errors) without making an
// evaluation context and compiling the expression anew every time: one
// context for all, each expression compiled at its first use.
class XmlNodeSelector {
 public:
  explicit XmlNodeSelector(const XmlDocument& doc);
  ~XmlNodeSelector();
  XmlNodeSelector(const XmlNodeSelector&) = delete;
  XmlNodeSelector& operator=(const XmlNodeSelector&) = delete;

  // Node is a node of the document.
  XmlNode selectSingleNode(const XmlNode& node, const std::string& xpath);
  XmlNodeList selectNodes(const XmlNode& node, const std::string& xpath);

 private:
  std::shared_ptr<detail::DocGroup> group_;
  _xmlXPathContext* context_ = nullptr;
  std::string message_;
  std::vector<std::pair<std::string, _xmlXPathCompExpr*>> compiled_;
};

}  // namespace gs
