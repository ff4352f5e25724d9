// NoSketchEngine vertical text from the output of the export stylesheet,
// without a window (the editor's export: uniteditor_noske.cpp).
#pragma once

#include <string>

namespace gs::noske {

// The export stylesheet under the program folder.
std::string StylesheetPath();

// The non-empty lines of Transformed, each trimmed of blanks (its tabs, the
// column separators, kept) and ended by CR LF; when
// the first of them holds the doc structure's start tag, its empty url
// attribute goes and the tag gets id="OutputName".
std::string VerticalText(const std::string& Transformed, const std::string& OutputName);

// The export file proposed for a document: its path with the corpus
// folder "103_tei_w" replaced by "302_annot_ske" (either separator).
std::string ExportPathForDocument(const std::string& Document);

// Why writing the export to Output must not happen (empty when it may): no
// name given, or the name of the document itself.
std::string RefusedOutput(const std::string& Output, const std::string& Document);

}  // namespace gs::noske
