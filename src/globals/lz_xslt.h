// XSLT 1.0 over files and texts, XML-schema validation of TEI text,
// re-indenting XML text by its tag nesting, and laying out a dictionary
// entry through the stylesheet xsl/format_dict_entry.xsl.
#pragma once

#include <string>

// S re-indented line by line: each non-blank line trimmed and preceded by
// three blanks for each element open before it (one level less for a line
// that begins with an end tag); blank lines become empty. Every line ends
// with CR LF.
std::string IndentXML(const std::string& S);
