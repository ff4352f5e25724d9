// The searches of the query window, without widgets: a query's atoms,
// blocks of consecutive document lines that hold one atom each, lines that
// hold the whole query, the text of a file by its kind and the nodes an
// XPath selects in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lz_doctext.h"

namespace gs {

// The pieces of Query between "+" signs that are not blank, as typed.
std::vector<std::string> QueryAtoms(const std::string& Query);

struct BlockQueryOptions {
  bool caseInsensitive = false;
  // Each atom is a regular expression tested on the tag-free text of a
  // token line (one that begins with a w, pc, seg or phr start tag).
  bool inTokensOnly = false;
  bool hideTags = false;
};

// A block of K consecutive lines, line k holding atom k.
struct BlockHit {
  // A blank and then each line of the block, trimmed (in token mode with
  // hidden tags, its text without tags).
  std::string contents;
  // Index of the block's last line.
  size_t lastLine = 0;
};

// Every block of Lines.size() - K + 1 possible starts whose lines hold the
// atoms in order: case-sensitive containment, containment after case
// folding with caseInsensitive (I, ı, İ and i as a Turkish reader sees
// them, see query_search.cpp), or a regular-expression match on token
// lines. A blank
// line holds no atom. No atoms: no hits. In token mode an atom that is no
// valid regular expression throws gs::Error naming it and the reason.
std::vector<BlockHit> FindLineBlocks(const std::vector<std::string_view>& Lines,
                                     const std::vector<std::string>& Atoms, const BlockQueryOptions& Options);

// Indexes of the lines of Text (as TextLines counts them) that contain
// Query, both case-folded as above. An empty Query finds nothing.
std::vector<size_t> LinesHoldingQuery(std::string_view Text, const std::string& Query);

// The text of a hit's row: the line trimmed and, with HideTags, without
// its tags (trimmed again).
std::string HitRowText(std::string_view Line, bool HideTags);

// How a file of the folder view is searched and replaced in: "html" and
// "txtl" files as lines of plain text, "xml", "xhtml", "xsl" and "tei"
// files as XML documents; any other file not at all.
enum class QueryFileKind { None, PlainLines, Xml };
QueryFileKind QueryFileKindOf(const std::string& Path);

// The file's text as it holds it, decoded to UTF-8, with its format. An
// XML file must be well-formed. False, with the reason, when the file
// cannot be read, is not valid in its encoding, is not well-formed or is
// of no searchable kind (the reason names the file only where the system
// does).
bool ReadQueryFile(const std::string& Path, QueryFileKind Kind, std::string& Text, DocumentFormat& Format,
                   std::string& Error);

// The XML of each node XPath selects in Text (the tei prefix bound,
// whitespace kept), in document order, each on one line: a run of blanks
// that holds a line break reads as one blank. Nothing when Text does not
// parse. A rejected XPath throws gs::Error.
std::vector<std::string> XPathHitTexts(const std::string& Text, const std::string& XPath);
// Why XPath is rejected (the tei prefix bound); empty when it is accepted.
std::string XPathProblem(const std::string& XPath);

}  // namespace gs
