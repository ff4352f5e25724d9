// The XML work of the control window's batch runs that needs no window:
// result lines from a line template, the xslt instruction's path
// segments, de-duplication keys, report lines of the file checks, TEI table
// rows from tab-separated text, and writing XML text to a file the way
// batch output is written.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "lz_doctext.h"
#include "lz_xml.h"
#include "lz_xml_selector.h"

class TStringList;

namespace gs::batch {

// The XPaths of the placeholders "{XPath}" of a line template, in order:
// the template is cut at every "}", each piece keeps what follows its first
// "{" (a piece without one gives nothing), further "{" go, the rest is
// trimmed; blank results are no placeholders.
std::vector<std::string> TemplatePlaceholders(const std::string& Templ);
// The template with each placeholder "{P}" replaced by the text of the
// first node P selects from Node whose text is not blank, or by nothing.
// An XPath error arrives as gs::Error. Selector is one of Node's document,
// kept for all its nodes.
std::string FillLineTemplate(const std::string& Templ, const std::vector<std::string>& Placeholders,
                             const XmlNode& Node, XmlNodeSelector& Selector);

// The values of the xslt instruction (a line holding "<?xslt " among the
// first eleven lines; a later one overrides an earlier one). The path
// segments come only from a line that also holds "inPathSegment"; a
// missing or unclosed value is empty; a backslash in a segment is read as
// "/".
struct XsltInstruction {
  std::string inPathSegment, outPathSegment, loadOptions, saveOptions;
};
XsltInstruction ReadXsltInstruction(const TStringList& Lines);
// The first eleven lines of a text, for ReadXsltInstruction.
void FirstLines(const std::string& Text, TStringList& Lines);

// The text by which de-duplication compares an element: its markup
// removed, A to Z lowered, whitespace-only text left out as a parse that
// drops it would (so the comparison does not depend on whether the file
// was read keeping it).
std::string DeduplicationKey(const XmlNode& Node);
// The form in which keys are held: equal for texts that are equal without
// regard to case.
std::string FoldedKey(const std::string& Key);
// Removes from Doc every node XPath selects whose key is already in Seen,
// adds the others' keys; blank keys take no part. A removed element's
// indentation goes with it. Returns the number removed.
int64_t RemoveRepeats(const XmlDocument& Doc, const std::string& XPath, std::unordered_set<std::string>& Seen);

// Report lines of the file checks.
std::string ValidationReportLine(const std::string& Path, const XmlParseError& Error);
std::string WellFormednessReportLine(const std::string& Path, const XmlParseError& Error);
// The count of the document's @target attributes, a blank line, and each
// reference (the part after a value's first "#") that names no @xml:id
// (compared without regard to case), one a line.
std::string InternalTargetsReport(const XmlDocument& Doc);

// Tab-separated lines as TEI table rows, the first row's cells with
// role="tableHead"; "&", "<" and ">" escaped; lines joined with CR LF.
std::string TableRows(const std::string& Text);

// Writes XML text to Path in Format: an existing file is replaced through a
// temporary file flushed to disk, a new one written straight. Refused when
// it is not well-formed or the encoding cannot hold it; an existing file
// gets a dated backup, once the new bytes are on disk, when BackupFolder is
// given (an empty one puts it in a "backup" folder beside the file; its
// path goes to Backup when given). Empty when written; otherwise the reason.
std::string WriteXmlText(const std::string& Text, const DocumentFormat& Format, const std::string& Path,
                         const std::optional<std::string>& BackupFolder, std::string* Backup = nullptr);
// WriteXmlText for a text the caller has found well-formed already.
std::string WriteWellFormedXmlText(const std::string& Text, const DocumentFormat& Format, const std::string& Path,
                                   const std::optional<std::string>& BackupFolder, std::string* Backup = nullptr);

// True when the two paths name the same file (also through symbolic or
// hard links); false when either is missing.
bool SameFile(const std::string& A, const std::string& B);

}  // namespace gs::batch
