// Entry templates and snippets as text, without a window: the record a
// named template gives, the clipboard imports into it, the snippet around
// a line of a snippet pane, the key at a line and one-line node templates.
#pragma once

#include <string>
#include <vector>

namespace gs::dict {

// What a template that is not a TEI record gives.
inline const char* const KTeiNamespaceNeeded = "<ERROR>TEI namespace needed</ERROR>";

// The kind of a record text: its root element's name, "header" for a
// teiHeader and "example" for a cit.
std::string RecordType(const std::string& S);

// The template whose name attribute equals Name exactly (the first of
// them) with its first empty xml:id set to ID and its name attribute
// taken out; KTeiNamespaceNeeded when there is none or it does not
// declare the TEI namespace as its default namespace.
std::string EntryTemplateText(const std::string& Templates, const std::string& Name, const std::string& ID);

// The clipboard's lines (CR LF or LF).
std::vector<std::string> ClipboardLines(const std::string& Clipboard);

// Noun and verb templates: a clipboard that begins with type="vesk gives
// the page (n of its first line), the pronunciation (its second line) and
// a note made of the clipboard's entries; Citation goes before the page.
std::string ImportNounVerbClipboard(const std::string& Record, const std::string& Clipboard,
                                    const std::string& Citation);
// Example templates: the line after the last "Ausgangstext" line fills
// {clipboard}, the line after the last "Übersetzungsergebnisse" line
// {clipboard2} (empty when absent or the last line).
std::string ImportExampleClipboard(const std::string& Record, const std::string& Clipboard);

// The snippet block around the 0-based line Line of a pane's lines: the
// lines between the nearest blank lines (the pane's first and last lines
// count as such), at most 30 either way, joined by CR LF, without its pn
// and pname attributes.
std::string SnippetAround(const std::vector<std::string>& Lines, int Line);
// The first pn value on or above the 0-based line Line; empty when none.
std::string SnippetKeyAt(const std::vector<std::string>& Lines, int Line);
// The node template of the last line whose trimmed text begins with SID
// (any case): its trimmed text after its first blank.
std::string NodeTemplateLine(const std::vector<std::string>& Lines, const std::string& SID);

}  // namespace gs::dict
