// Replacements of the query window, without widgets: the typed escapes,
// line breaks in one form, and the replacement in one file of the folder
// view, written the way the file holds its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Replaces every Search in the text of the file (case-sensitive; a line
// break in Search or Replacement stands for the file's line break, whatever
// its form). A file with an occurrence is backed up (Syn_Backup with
// BackupFolder) and written in its own encoding and line ends, through a
// temporary file. A file that cannot be read, an XML file that is not
// well-formed before or after, or a text its encoding cannot hold is
// refused and left as it was. Search must not be empty. Touches no
// widget: it may run beside the user-interface thread.
FileReplaceOutcome ReplaceInFile(const std::string& Path, QueryFileKind Kind, const std::string& Search,
                                 const std::string& Replacement, const std::string& BackupFolder);

}  // namespace gs
