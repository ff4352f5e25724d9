// Corpus markup over a selection or a whole text, without a window: token
// markup of a selection and back, sentence and paragraph markup, token
// identifiers, merging tokens, phrase elements and sorted lines. The editor
// window's linguistic commands gather their inputs, call these and put the
// result back (uniteditor_tokenise.cpp, uniteditor_lingtools.cpp).
#pragma once

#include <string>

namespace gs::ling {

// The element names of word, whitespace and punctuation tokens.
struct TokenNames {
  std::string word = "w";
  std::string whitespace = "seg";
  std::string punctuation = "pc";
};

// The sentence separators of a selection's sentence markup: . : ? ! … ‥ and
// the Arabic-script question mark and full stop ؟ ۔
inline constexpr const char* KSelectionSeparators = ".:?!\u2026\u2025\u061F\u06D4";
// The punctuation characters F2 puts into the punctuation field:
// blank , . ; ! ? : ' " \ ´ ` and the Arabic-script ، ؛ ؟ ۔
inline constexpr const char* KDefaultPunctuations = " ,.;!?:'\"\\\u00B4`\u060C\u061B\u061F\u06D4";

// Selected with its trimmed text replaced by that text's tokens (token tags
// already there removed first, so tokenised text is tokenised afresh); the
// blanks and line breaks around it stay. Selected itself when it is blank.
std::string TokeniseSelection(const std::string& Selected, const TokenNames& Names, const std::string& Punctuations,
                              bool Preserve);

// The selection's sentences, each in an element SentenceName: an enclosing
// element (the text begins with "<") keeps its tags around them, the first
// sentence right after the start tag, each further one on a line of its
// own, the end tag right after the last. A TEI default namespace
// declaration is dropped first.
std::string ChunkSelection(const std::string& Selected, const std::string& SentenceName);

// The plain text of the token elements (w, pc, seg, in no namespace) of the
// selection, joined in document order; a whitespace element keeps its
// blank. Empty when the selection does not parse or holds no token.
std::string DetokeniseSelection(const std::string& Selected);

// Text (lines ended by CR LF) with the xml:id of every token and phrase
// line renumbered: "id_" + element name + "_" + a running number of at
// least five digits, one counter per kind (word, punctuation, whitespace,
// phr). Only the attribute's value changes; a line of that kind without
// xml:id keeps its text but takes its number.
std::string RenumberTokenIds(const std::string& Text, const TokenNames& Names);

// Every line of the selection that is not blank as "<p>" + line + "</p>",
// blank lines as they are, each followed by CR LF; empty when the
// selection is blank.
std::string MarkupParagraphs(const std::string& Selected);

// The selection's lines sorted without regard to case, each once (lines
// that differ only in case count as one), each followed by CR LF.
std::string SortedDistinctLines(const std::string& Selected);

// The selection wrapped in a phrase element with an identifier placeholder
// that "Create IDs on tokens" fills in.
std::string PhraseElement(const std::string& Selected);

// The first token element (w, seg or pc, in the TEI namespace or in none)
// of the selection with the texts of all of them as its text; the text
// before the selection's first "<" goes in front, a line break after.
// Everything else of the selection is dropped. Empty when the selection
// does not parse or holds no token.
std::string MergeTokens(const std::string& Selected);

// Serialised (a document's text as the XML layer writes it) with the XML
// declaration that Original begins with, or with none when Original has
// none: a rewrite of the whole document keeps its declaration.
std::string KeepDeclaration(const std::string& Original, const std::string& Serialised);

}  // namespace gs::ling
