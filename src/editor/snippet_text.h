// Snippets, processing-instruction paths and whole-text edits as text,
// without a window: the snippet of a key in a collection, the label typed
// between two "#", a snippet block made ready for insertion, the path a
// document's instruction names, a snippet appended to the element an XPath
// selects, and a literal replacement over the whole text.
//
// A snippet collection is a sequence of elements (read wrapped in one root
// "_"); a snippet is an element with the attribute pn (its key) and
// optionally pname (its label).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace gs {

// The element of Collection whose pn equals Key with every "#" taken out
// (compared as written, so any character may stand in a key), as the XML
// layer writes it with its whitespace kept, without its own pn and pname.
// Empty when there is none or the collection does not parse wrapped.
std::string SnippetTemplate(const std::string& Collection, const std::string& Key);

// A typed label: the text of Line from its first "#" through the next one,
// when the line holds exactly two "#"; empty otherwise.
std::string SnippetLabelInLine(const std::string& Line);
// A label worth looking up: not blank, shorter than 10 characters, no
// character reference ("&#...;", "#x...;") and no markup or quote between
// the signs ("<", ">", '"', "'").
bool IsRealLabel(const std::string& Label);

// The 0-based index of the first line holding pn="Key" (every "#" of Key
// taken out) or pname="Name", letter case ignored; a blank Key or Name is
// not looked for. -1 when no line holds either.
int SnippetLineIndex(const std::string& Text, const std::string& Key, const std::string& Name);

// A snippet block made ready for insertion: every Label taken out (when
// not blank), trimmed, backslash escapes turned into characters; when it
// holds "{id}", every occurrence of its first xml:id value is replaced by
// MakeId of that value and " >" closes up to ">".
std::string PrepareSnippet(const std::string& Label, const std::string& S,
                           const std::function<std::string(const std::string&)>& MakeId);

// The file a document's instruction names: Name joined to Folder, or to
// DocFolder when Folder is blank; "{appPath}" in either stands for AppPath.
// Empty when Name is blank.
std::string InstructionPath(const std::string& Name, const std::string& Folder, const std::string& DocFolder,
                            const std::string& AppPath);

// The outcome of appending a snippet to a document.
struct SnippetAppend {
  // The new document text; empty when nothing changes.
  std::optional<std::string> text;
  // Why nothing changed, when the user must be told (an XPath the layer
  // rejects, a snippet that does not parse on its own); empty otherwise.
  std::string message;
};
// Appends Snippet as the last element child of the first node XPath
// selects in Document (tei prefix bound), on a line of its own before the
// element's closing whitespace, in the element's default namespace. Only
// the snippet's text (and the line break and indent that keep the end tag
// on its own line) is new: every byte of Document stays as written around
// it, an empty element <a/> becoming <a>...</a>. The inserted lines end
// with the line break of the place they go to. Indent re-indents the
// result. A document that does not parse or an XPath that selects no
// element of the text changes nothing silently.
SnippetAppend AppendSnippet(const std::string& Document, const std::string& XPath, const std::string& Snippet,
                            bool Indent);

// Text with every X replaced by Y (case-sensitive, one pass); an empty X
// changes nothing.
std::string ReplaceLiterally(const std::string& Text, const std::string& X, const std::string& Y);

}  // namespace gs
