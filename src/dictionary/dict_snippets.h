// Snippet panes as text, without a window: the list of snippets a pane
// holds with the report of repeated keys.
//
// A snippet is an element with the attribute pn (its key) and optionally
// pname (its label); the pane's text is a sequence of such elements
// separated by blank lines.
#pragma once

#include <string>
#include <vector>

namespace gs::dict {

struct SnippetLine {
  // pname + "  (#" + pn + "#)", or "#" + pn + "#" without a label.
  std::string caption;
  std::string xml;
  std::string pn;
  std::string pname;
};

struct SnippetListing {
  std::vector<SnippetLine> lines;
  // One line per repeated key: CR LF + "#pn# already exists (pname,
  // element name)"; empty when every key occurs once.
  std::string report;
};

// The snippets of a pane's text in document order; a text that does not
// parse lists nothing.
SnippetListing ListSnippets(const std::string& PaneText);

}  // namespace gs::dict
