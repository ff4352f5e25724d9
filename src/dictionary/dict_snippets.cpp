/*
 * Lists the snippets of a pane by parsing its text under one wrapper root and picking every node
 * with pn or pname. A caption is built for each, and keys repeated within the pane are reported.
 */
#include "dict_snippets.h"

#include <set>

#include "lz_strings.h"
#include "lz_xml.h"

namespace gs::dict {

SnippetListing ListSnippets(const std::string& PaneText) {
  SnippetListing listing;
  // The wrapper root lets a pane holding several top-level elements parse as one document.
  const XmlDocument doc = X_CreateDoc_TX("<_>" + gs::TrimBlanks(PaneText) + "</_>", true);
  if (!X_IsLoaded(doc)) return listing;
  std::set<std::string> keys;
  for (const XmlNode& node : doc.selectNodes("//node()[@pn or @pname]")) {
    SnippetLine line;
    line.pn = node.getAttribute("pn");
    line.pname = node.getAttribute("pname");
    line.xml = node.xml();
    line.caption = line.pname.empty() ? "#" + line.pn + "#" : line.pname + "  (#" + line.pn + "#)";
    const std::string key = "#" + line.pn + "#";
    // Keys are compared by pn alone. The first occurrence passes, each later one is reported, and
    // every line is still listed.
    if (!keys.insert(key).second)
      listing.report += "\r\n" + key + " already exists (" + line.pname + ", " + node.nodeName() + ")";
    listing.lines.push_back(std::move(line));
  }
  return listing;
}

}  // namespace gs::dict
