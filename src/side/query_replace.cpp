#include "query_replace.h"

#include "lz_strings.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_xml.h"
#include "lz_types.h"

namespace gs {

std::string PrepareReplaceText(const std::string& Typed) {
  return R_("\\t", "\t", R_("\\n", "\n", R_("\\r", "\r", Typed)));
}

FileReplaceOutcome ReplaceInFile(const std::string& Path, QueryFileKind Kind, const std::string& Search,
                                 const std::string& Replacement, const std::string& BackupFolder) {
  FileReplaceOutcome outcome;
  std::string text;
  DocumentFormat format;
  if (!ReadQueryFile(Path, Kind, text, format, outcome.reason)) {
    outcome.result = FileReplaceResult::Refused;
    return outcome;
  }
  // Inside, every line ends with LF; the write gives the file its own
  // breaks back.
  const std::string replaced = ReplaceCounting(WithLineBreaks(Search, "\n"), WithLineBreaks(Replacement, "\n"),
                                               WithLineBreaks(text, "\n"), KCase, outcome.count);
  if (outcome.count == 0) return outcome;
  std::string bytes;
  if (!DocumentFileBytes(replaced, format, Kind == QueryFileKind::Xml, bytes, outcome.reason)) {
    outcome.result = FileReplaceResult::Refused;
    return outcome;
  }
  try {
    WriteDocumentBytes(bytes, Path, BackupFolder);
  } catch (const Error& e) {
    outcome.result = FileReplaceResult::Refused;
    outcome.reason = e.what();
    return outcome;
  }
  outcome.result = FileReplaceResult::Written;
  return outcome;
}

}  // namespace gs
