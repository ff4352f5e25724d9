// Linguistic markup for running text inside TEI elements: sentence
// chunking, and tokenising into word, punctuation and whitespace elements.
//
// Token markup, one element a line (names are parameters; the editor's
// defaults are w, pc and seg):
//   <w xml:id="{wid}">word</w>
//   <pc type="ws" xml:id="{pcid}">,</pc>
//   <seg type="ws" xml:id="{segid}" xml:space="preserve"> </seg>
// In join mode whitespace gives no element, and a word or punctuation token
// not followed by whitespace gets join="right" after its other attributes.
// The placeholders {wid}, {pcid} and {segid} are written literally; the
// editor fills in identifiers afterwards. Tags inside the text stay as they
// are, each on a line of its own. An entity or character reference
// (&amp;, &#x627;) is one unit: it is never split by punctuation or
// sentence separators.
#pragma once

#include <string>
#include <vector>

class QObject;
class TStringList;

// The tokens of S as token elements, lines joined by CR LF, trimmed. S is
// trimmed and its line breaks and double blanks reduced first; each
// character of Punctuations is a token of its own (a blank in it makes
// whitespace tokens). Preserve is accepted and changes nothing.
std::string TokenizeTeiString(const std::string& S, const std::string& TokenName, const std::string& WhitespaceName,
                              const std::string& PcName, const std::string& Punctuations, bool Preserve);
// The same in join mode.
std::string TokenizeTeiString_Join(const std::string& S, const std::string& TokenName, const std::string& PcName,
                                   const std::string& Punctuations, bool Preserve);

// Both whole-document runs keep the document's layout outside the elements
// they change (whitespace-only text, line ends); markup they add takes the
// document's line ends, or CR LF in a document without any.

// What a whole-document run did with the elements its XPath selected: how
// many there were, the local name they share (empty when they differ), and
// the ones it left as they were because their new form was not
// well-formed, each with the line of its start tag (from 1) in Txt and the
// parser's reason. Every other selected element was put anew, or held
// nothing to change.
struct LeftAsItWas {
  int line = 0;
  std::string reason;
};
struct WholeDocumentReport {
  int selected = 0;
  std::string elementName;
  std::vector<LeftAsItWas> left;
};

// Txt (parsed with the tei prefix bound) with the content of every element
// XPath selects tokenised; EleName names the word elements. Comments,
// processing instructions, CDATA sections and references stay in their
// places as units of their own. An element whose tokenised form is not
// well-formed (in the document, with its declared entities and namespace
// prefixes) stays as it was. Empty when Txt does not parse; an XPath error
// throws gs::Error. CntPanel, when given, shows the progress, and the event
// loop runs after each element. Report, when given, gets what was done.
std::string TokeniseSentences(const std::string& Txt, const std::string& XPath, const std::string& EleName,
                              const std::string& WhitespaceEle, const std::string& PcEleName,
                              const std::string& Punctuations, bool Join, bool XmlSpacePreserve, QObject* CntPanel,
                              WholeDocumentReport* Report = nullptr);

// Txt with the content of every element XPath selects cut after each
// separator text of Seps into elements EleName (no whitespace kept between
// them). No separator is looked for inside a comment, a processing
// instruction, a CDATA section or a reference. An element whose split form
// is not well-formed (a separator inside an inner element) stays as it
// was. When Txt does not parse, the result is empty and Msg says "Document
// might not be wellformed"; Msg is empty otherwise. CntPan and Report as
// for TokeniseSentences.
std::string ChunkSentences(const std::string& Txt, const std::string& XPath, const std::string& EleName,
                           std::string& Msg, const TStringList* Seps, QObject* CntPan,
                           WholeDocumentReport* Report = nullptr);
