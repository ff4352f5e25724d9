/*
 * Builds and rewrites corpus markup in strings; each function takes a selection or a whole text
 * and returns its replacement. Tokenising, sentence chunking, paragraphs and renumbering work on
 * text and line scans. Detokenising and merging wrap the selection in an <r> root so that several
 * sibling tokens parse as one document, keep whitespace, and read the token elements back from the
 * XML layer. KeepDeclaration puts back the declaration of a document after the XML layer has
 * rewritten it.
 */
#include "ling_markup.h"

#include <QString>
#include <string_view>

#include "lz_doctext.h"
#include "lz_globals.h"
#include "lz_ling_tokenise.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace gs::ling {

namespace {

// ChunkSelection deletes this text, leading blank included, from the selection before it reads the
// element's tags and contents.
constexpr std::string_view KTeiDefaultNamespace = " xmlns=\"http://www.tei-c.org/ns/1.0\"";

// Selected split around its trimmed text: what stands before and after it.
struct Trimmed {
  std::string before, core, after;
};

// Because core begins with a non-blank, its first occurrence ends the leading blanks: "  ab \r\n"
// gives before "  ", core "ab", after " \r\n". A blank S goes wholly into before, so before + core
// + after always gives S back.
Trimmed splitTrimmed(const std::string& S) {
  const std::string core = TrimBlanks(S);
  if (core.empty()) return {S, {}, {}};
  const size_t at = S.find(core);
  return {S.substr(0, at), core, S.substr(at + core.size())};
}

// The text of a node's descendants as the document holds it, blanks kept.
void appendRawText(const XmlNode& Node, std::string& Out) {
  // Recurses into child elements so that text nested at any depth is kept in document order;
  // comments and other node kinds add nothing.
  for (XmlNode child = Node.firstChild(); child; child = child.nextSibling()) {
    const XmlNodeType type = child.nodeType();
    if (type == XmlNodeType::Text || type == XmlNodeType::CData)
      Out += child.nodeValue();
    else if (type == XmlNodeType::Element)
      appendRawText(child, Out);
  }
}

// The value of the first xml:id attribute of a line: its offset and length
// (npos when the line has none).
std::pair<size_t, size_t> idValueIn(std::string_view Line) {
  // Only the first match on the line counts, and a value without its closing quote counts as none.
  static constexpr std::string_view KId = "xml:id=\"";
  const size_t at = Line.find(KId);
  if (at == std::string_view::npos) return {std::string_view::npos, 0};
  const size_t start = at + KId.size();
  const size_t end = Line.find('"', start);
  if (end == std::string_view::npos) return {std::string_view::npos, 0};
  return {start, end - start};
}

}  // namespace

std::string TokeniseSelection(const std::string& Selected, const TokenNames& Names, const std::string& Punctuations,
                              bool Preserve) {
  const Trimmed parts = splitTrimmed(Selected);
  if (parts.core.empty()) return Selected;
  // Existing token tags are stripped by name, so the tokenizer sees plain text and never nests new
  // tokens inside old ones.
  const std::string plain = DelTags(parts.core, Names.word + "," + Names.punctuation + "," + Names.whitespace);
  const std::string tokens =
      TokenizeTeiString(plain, Names.word, Names.whitespace, Names.punctuation, Punctuations, Preserve);
  return parts.before + tokens + parts.after;
}

std::string ChunkSelection(const std::string& Selected, const std::string& SentenceName) {
  const std::string text = TrimBlanks(R_(std::string(KTeiDefaultNamespace), "", Selected));
  std::string startTag, endTag;
  const std::string content = GetEleContents(text, startTag, endTag);
  // pieces is returned as a pointer and released by DestroyStringList below; an early return
  // between the two would leave it unreleased.
  TStringList* pieces =
      String2StringList(QString::fromStdString(content), QString::fromUtf8(KSelectionSeparators), true);
  std::string sentences;
  for (int i = 0; i < pieces->Count(); ++i) {
    const std::string piece = TrimBlanks(RestoreContents((*pieces)[i]));
    if (piece.empty()) continue;
    // Each sentence is preceded by CR LF; the TrimBlanks in the return removes the first one, so
    // the first sentence sits right after the start tag.
    sentences += "\r\n<" + SentenceName + ">" + piece + "</" + SentenceName + ">";
  }
  DestroyStringList(pieces);
  return startTag + TrimBlanks(sentences) + endTag;
}

std::string DetokeniseSelection(const std::string& Selected) {
  XmlDocument doc = XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  // A blank that ends a seg is written as a character reference, so a whitespace element's blank
  // is carried as a reference; the replacement on each token's output turns it back into a blank.
  if (!doc.loadXML("<r>" + R_(" </seg>", "&#32;</seg>", Selected) + "</r>")) return {};
  std::string plain;
  for (const XmlNode& token : doc.selectNodes("//w | //pc | //seg"))
    plain += R_("&#32;", " ", DelTags(token.xml(), "pc,w,seg"));
  return StrExists(plain) ? plain : std::string();
}

std::string RenumberTokenIds(const std::string& Text, const TokenNames& Names) {
  int64_t words = 0, punctuation = 0, whitespace = 0, phrases = 0;
  std::string out;
  out.reserve(Text.size() + Text.size() / 8);
  const std::string_view text(Text);
  size_t start = 0;
  while (start < text.size()) {
    // end includes the newline, so each line is copied with its own ending; the last line may have
    // none.
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(start, end - start);
    start = end;
    const size_t first = line.find_first_not_of(" \t\r\n");
    // A line whose first non-blank character is not "<" is copied unchanged.
    if (first == std::string_view::npos || line[first] != '<') {
      out += line;
      continue;
    }
    const std::string name = ElementName(std::string(line.substr(first)));
    std::string id;
    if (name == "phr")
      id = "id_phr_" + FormattedIntToStr_(phrases++, 5, '0');
    else if (name == Names.word)
      id = "id_" + name + "_" + FormattedIntToStr_(words++, 5, '0');
    else if (name == Names.punctuation)
      id = "id_" + name + "_" + FormattedIntToStr_(punctuation++, 5, '0');
    else if (name == Names.whitespace)
      id = "id_" + name + "_" + FormattedIntToStr_(whitespace++, 5, '0');
    // Example: the third word line, xml:id="x", becomes xml:id="id_w_00002", since each counter
    // starts at zero and counts even lines left unchanged.
    const auto [valueAt, valueLength] = idValueIn(line);
    if (id.empty() || valueAt == std::string_view::npos) {
      out += line;
      continue;
    }
    out += line.substr(0, valueAt);
    out += id;
    out += line.substr(valueAt + valueLength);
  }
  return out;
}

std::string MarkupParagraphs(const std::string& Selected) {
  if (NotStrExists(Selected)) return {};
  std::string out;
  for (const std::string_view view : TextLines(Selected)) {
    const std::string line(view);
    out += (StrExists(line) ? "<p>" + line + "</p>" : line) + "\r\n";
  }
  return out;
}

std::string SortedDistinctLines(const std::string& Selected) {
  // A sorted list that ignores duplicates, so the list's own comparison decides both the order and
  // which lines count as equal.
  TStringList sorted(true, TDuplicates::dupIgnore);
  for (const std::string_view line : TextLines(Selected)) sorted.Add(std::string(line));
  std::string out;
  for (int i = 0; i < sorted.Count(); ++i) out += sorted[i] + "\r\n";
  return out;
}

std::string PhraseElement(const std::string& Selected) {
  return "<phr xml:id=\"{id}\">\r\n" + Selected + "\r\n</phr>\r\n";
}

std::string MergeTokens(const std::string& Selected) {
  const size_t firstTag = Selected.find('<');
  // The text before the first tag, blanks included, is kept here because the parse below trims the
  // selection.
  const std::string lead = Selected.substr(0, firstTag == std::string::npos ? Selected.size() : firstTag);
  XmlDocument doc = XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  if (!doc.loadXML("<r>" + TrimBlanks(Selected) + "</r>")) return {};
  // Binding tei lets one query match token elements in the TEI namespace and unprefixed ones in
  // none.
  doc.setProperty("SelectionNamespaces", "xmlns:tei=\"http://www.tei-c.org/ns/1.0\"");
  const XmlNodeList tokens = doc.selectNodes("//tei:w | //tei:seg | //tei:pc | //w | //seg | //pc");
  if (tokens.length() == 0) return {};
  std::string joined;
  for (const XmlNode& token : tokens) {
    // A whitespace element's blank is its whole text.
    if (token.baseName() == "seg")
      appendRawText(token, joined);
    else
      joined += token.text();
  }
  const XmlNode first = tokens.item(0);
  // setText replaces the first token's children with the joined text, so any inner markup of that
  // token is dropped too.
  first.setText(joined);
  return lead + first.xml() + "\r\n";
}

std::string KeepDeclaration(const std::string& Original, const std::string& Serialised) {
  // The declaration a text begins with, through "?>"; empty when none.
  const auto declaration = [](const std::string& Text) -> std::string {
    if (Text.rfind("<?xml ", 0) != 0) return {};
    const size_t end = Text.find("?>");
    return end == std::string::npos ? std::string() : Text.substr(0, end + 2);
  };
  const std::string own = declaration(Original), written = declaration(Serialised);
  // Serialised has no declaration: Original's, if any, goes in front on its own line.
  if (written.empty()) return own.empty() ? Serialised : own + "\r\n" + Serialised;
  // Both have one: Original's replaces the written one.
  if (!own.empty()) return own + Serialised.substr(written.size());
  // Only Serialised has one: it is dropped together with the line breaks after it; a text holding
  // nothing but the declaration gives an empty result.
  const size_t body = Serialised.find_first_not_of("\r\n", written.size());
  return body == std::string::npos ? std::string() : Serialised.substr(body);
}

}  // namespace gs::ling
