// The shared key handler of the text panes and the commands behind its
// keys: dated backups, saving by extension, re-indenting, closing the open
// element and selecting the element or attribute value at the caret.
#pragma once

#include <string>

class TSynEdit;
class QProgressBar;

// Copies FilePath before it is overwritten: into an existing BackupFolder
// as name + "_" + time stamp + extension (a name without extension gets
// the time stamp appended); otherwise, when the file exists, into the
// folder "backup" beside it, with "__" + time stamp put before the name's
// last "." (before the whole name when it has none). Folders are made as
// needed. Never copies a file onto itself. A failed copy throws gs::Error.
void Syn_Backup(const std::string& BackupFolder, const std::string& FilePath);
// Writes the pane's lines to FilePath as plain text (making its folder),
// then says "Saved to " + FilePath. A failed write throws gs::Error.
void Syn_SaveTxt(const TSynEdit* Pane, const std::string& FilePath);
// Re-indents the lines, three blanks per open element; the lines inside a
// TEI example (egXML) keep their own layout. One undo step.
void Syn_DoIndents_(TSynEdit* Pane, QProgressBar* ProgressBar);
// Inserts the end tag of the innermost element open at the caret (after
// the selected text when there is a selection); the caret stays before it.
void Syn_Insert_End_Tag(TSynEdit* Pane);
// Selects the attribute value at the caret, or else the element around it
// (its content only, without WithRootElement). True when it selected.
bool Syn_SelectActTag(TSynEdit* Pane, bool WithRootElement);
