// Replacements of the query window, without widgets: the typed escapes,
// line breaks in one form, and the replacement in files of the folder
// view, each written the way it holds its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "query_search.h"

namespace gs {

// "\r", "\n" and "\t", typed as a backslash and a letter, become carriage
// return, line feed and tab.
std::string PrepareReplaceText(const std::string& Typed);

enum class FileReplaceResult {
  Unchanged,  // no occurrence: the file is not touched
  Written,    // backed up, then replaced as a whole
  Refused,    // the file or its new text was not fit to write; left as it was
};

struct FileReplaceOutcome {
  FileReplaceResult result = FileReplaceResult::Unchanged;
  int64_t count = 0;   // occurrences replaced
  std::string reason;  // why a file was refused
};

// Replaces every Search in the text of each file of Paths (case-sensitive;
// a line break in Search or Replacement stands for the file's line break,
// whatever its form), one outcome per path in its order; a path of a kind
// the query does not read is Unchanged. A file with an occurrence is
// written in its own encoding and line ends through a temporary file,
// flushed to disk, and backed up (Syn_BackupBeforeReplace with
// BackupFolder) as it is replaced. The new texts of all files are written
// first and flushed after, so that the disk takes them together. A file
// that cannot be read, an XML file that is not well-formed before or after,
// or a text its encoding cannot hold is refused and left as it was. Search
// must not be empty. Touches no widget: it may run beside the
// user-interface thread.
std::vector<FileReplaceOutcome> ReplaceInFiles(const std::vector<std::string>& Paths, const std::string& Search,
                                               const std::string& Replacement, const std::string& BackupFolder);

}  // namespace gs
