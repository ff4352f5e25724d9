/*
 * Replaces text in the files of the folder view in two passes. stageReplacement reads each file by
 * its kind, replaces the text with line breaks unified to LF, and stages the new bytes beside the
 * file. Only then does commitReplacement put each staged file in place, with its backup. The
 * outcome is filled in by reference, so a file stays Unchanged when nothing matched and becomes
 * Refused, with a reason, when any step fails.
 */
#include "query_replace.h"

#include "lz_strings.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_xml.h"
#include "lz_types.h"

namespace gs {

// The innermost call runs first, so "\r" becomes CR before "\n" and "\t" are handled; a typed
// "a\nb" gives a, LF, b.
std::string PrepareReplaceText(const std::string& Typed) {
  return R_("\\t", "\t", R_("\\n", "\n", R_("\\r", "\r", Typed)));
}

namespace {

// Reads Path and replaces; a file with occurrences gets its new bytes
// staged beside it (true). Nothing is replaced yet.
bool stageReplacement(const std::string& Path, QueryFileKind Kind, const std::string& Search,
                      const std::string& Replacement, FileReplaceOutcome& Outcome, StagedFileWrite& Write) {
  std::string text;
  DocumentFormat format;
  if (!ReadQueryFile(Path, Kind, text, format, Outcome.reason)) {
    Outcome.result = FileReplaceResult::Refused;
    return false;
  }
  // Inside, every line ends with LF; the write gives the file its own
  // breaks back.
  const std::string replaced = ReplaceCounting(WithLineBreaks(Search, "\n"), WithLineBreaks(Replacement, "\n"),
                                               WithLineBreaks(text, "\n"), KCase, Outcome.count);
  // With no occurrence the result stays at its Unchanged default, and nothing is staged for this
  // file.
  if (Outcome.count == 0) return false;
  std::string bytes;
  if (!DocumentFileBytes(replaced, format, Kind == QueryFileKind::Xml, bytes, Outcome.reason)) {
    Outcome.result = FileReplaceResult::Refused;
    return false;
  }
  // A staging failure only marks this file; the loop in ReplaceInFiles goes on with the others.
  try {
    Write = StageDocumentBytes(bytes, Path);
  } catch (const Error& e) {
    Outcome.result = FileReplaceResult::Refused;
    Outcome.reason = e.what();
    return false;
  }
  return true;
}

void commitReplacement(const std::string& Path, StagedFileWrite& Write, const std::string& BackupFolder,
                       FileReplaceOutcome& Outcome) {
  try {
    CommitDocumentBytes(Write, Path, BackupFolder);
    Outcome.result = FileReplaceResult::Written;
  } catch (const Error& e) {
    Outcome.result = FileReplaceResult::Refused;
    Outcome.reason = e.what();
  }
}

}  // namespace

std::vector<FileReplaceOutcome> ReplaceInFiles(const std::vector<std::string>& Paths, const std::string& Search,
                                               const std::string& Replacement, const std::string& BackupFolder) {
  std::vector<FileReplaceOutcome> outcomes(Paths.size());
  std::vector<StagedFileWrite> writes(Paths.size());
  std::vector<bool> staged(Paths.size(), false);
  // Every path is read, encoded and staged before any file is committed, so no file is replaced
  // while a later one can still fail those steps. A path of kind None keeps its Unchanged outcome.
  for (size_t i = 0; i < Paths.size(); ++i) {
    const QueryFileKind kind = QueryFileKindOf(Paths[i]);
    if (kind != QueryFileKind::None)
      staged[i] = stageReplacement(Paths[i], kind, Search, Replacement, outcomes[i], writes[i]);
  }
  for (size_t i = 0; i < Paths.size(); ++i)
    if (staged[i]) commitReplacement(Paths[i], writes[i], BackupFolder, outcomes[i]);
  return outcomes;
}

}  // namespace gs
