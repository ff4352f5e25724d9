// Stand-off annotations as text, without widgets: the block's lines in a
// document, the feature structures of a text, the stand-off file, the links
// from tokens (ana="#anid_N") to feature structures, "Create annotations"
// over a whole text, and the rule lines that set ana on runs of tokens.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gs::annot {

// One annotation entry: what the list shows, the feature structure's XML
// and its identifier.
struct FsEntry {
  std::string display, xml, id;
};

// The two forms of the block in a document.
enum class BlockForm { StandOff, Div };

// The feature structures XPath selects in Text (tei prefix bound), with
// their identifiers and their display texts (the first node DisplayXPath
// selects under each, or the identifier when that is empty). Parsed keeps
// whitespace, so each XML is the structure as written. False in Parsed
// when Text does not parse.
std::vector<FsEntry> ReadFeatureStructures(const std::string& Text, const std::string& XPath,
                                           const std::string& DisplayXPath, bool& Parsed);
// The display text of one feature structure: the first node DisplayXPath
// selects in it (wrapped so that the tei prefix is bound), empty when none
// or the text does not parse.
std::string DisplayTextOf(const std::string& FsXml, const std::string& DisplayXPath);

// The entries' text: CR LF before each entry's XML.
std::string EntriesText(const std::vector<std::string>& Xmls);
// The stand-off file: Source with every "</TEI>" replaced by the block.
std::string StandOffFileText(const std::string& Source, const std::vector<std::string>& Xmls);
// The clipboard form: "<standOff>", the XMLs, "</standOff>", a line each.
std::string ClipboardBlock(const std::vector<std::string>& Xmls);
// Text with the block of that form put back: a standOff block before the
// last line holding "</TEI>", the older form before the last "</body>".
// False, Text unchanged, when there is no such place.
bool InsertBlock(std::string& Text, BlockForm Form, const std::vector<std::string>& Xmls);

// The number of an identifier: its digits (character references decoded),
// -1 when it has none.
long long IdNumber(const std::string& Id);
// The largest number of the "#anid_N" pointers in the ana values of Text,
// -1 when there is none.
long long LargestAnaNumber(std::string_view Text);
// "anid_" followed by the next number after Largest.
std::string NextAnnotationID(long long Largest);

// A feature structure from the template: "{id}" and "{trans}" replaced;
// with AddNamespace the TEI namespace declared on each "<fs" that lacks it.
std::string FeatureStructure(const std::string& Template, const std::string& Id, const std::string& Trans,
                             bool AddNamespace);
// S with its character references (&#x200C;, &#1575;) written as the
// characters; for Display also the predefined entities (&amp; ...). Not for
// Display (text that goes into XML), a reference to "&", "<" or ">" stays.
// Other entity references stay as they are.
std::string WithCharacters(std::string_view S, bool Display);
// A token's text as the annotation list shows it and as it goes into a
// feature structure: the line's tags removed, trimmed, its references
// written as characters (a word written with "&#x200C;" and the same word
// written with the character are one text).
struct TokenKey {
  std::string display, xml;
};
TokenKey TokenKeyOf(std::string_view Text);
// A w, pc or phr start in the line gets ana="#Id" written after its name.
std::string LinkLine(const std::string& Line, const std::string& Id);
// True when the trimmed line opens a word or phrase element.
bool IsTokenOrPhraseLine(const std::string& Line);
// The identifier of the first ana value on the line (its "#" removed, a
// prefix up to ":" cut off); empty when there is none.
std::string AnaIdentifier(const std::string& Line);
// FileName with ".xml" turned into "_tok.xml" in its file-name part; the
// same name when it already names a tokenised file ("_tok.xml" or
// "_toks.xml" in any case).
std::string TokFileName(const std::string& FileName, bool& Changed);

// "Create annotations" over the lines of a text: every w and pc line gets
// the identifier of its text's feature structure (one per text, compared
// without regard to case, numbered anid_1, anid_2 ... in order of first
// occurrence). Entries come in alphabetical order of their texts.
struct CreatedAnnotations {
  std::string text;
  std::vector<FsEntry> entries;
};
CreatedAnnotations CreateAnnotations(std::string_view Text, const std::string& Template,
                                     const std::function<std::string(const std::string&)>& Transliterate);
// The block "Create annotations" writes into the document: any old block
// goes, the new one stands after the last "</text>" (standOff form) or
// before the last "</body>" (older form). False, Text unchanged, when there
// is no such place.
bool WriteCreatedBlock(std::string& Text, BlockForm Form, const std::vector<std::string>& Xmls);

// A rule line: token texts before "˃" (comma-separated, "\b" a blank),
// ana values after it.
struct Rule {
  std::vector<std::string> patterns, values;
};
Rule ParseRule(const std::string& Line);
// The document with the rule applied, as the XML layer's serialiser writes
// it (line breaks aside): every run of consecutive w, pc and seg elements
// whose texts equal the patterns gets the values as ana. Whitespace,
// processing instructions and the declaration are kept. The text itself
// when nothing matched. Error holds the parser's reason with line and
// column when Text does not parse, or "No tei:w elements found" when there
// are no tokens to look at (then the result is empty). Progress is called
// with the window's start and the token count.
std::string ApplyRule(const std::string& Text, const Rule& R, std::string& Error,
                      const std::function<void(int, int)>& Progress = {});
// The same always through a document tree that is serialised; ApplyRule
// takes this road for texts not in the serialiser's form.
std::string ApplyRuleThroughTree(const std::string& Text, const Rule& R, std::string& Error);

// The token lines around line Caret (20 before and after) for the token
// display: the caret's token marked with class="high", end tags of u and
// p removed, wrapped in a TEI p element.
std::string TokenDisplayFragment(const std::vector<std::string>& Lines, int Caret);

}  // namespace gs::annot
