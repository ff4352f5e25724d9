// The shared key handler of the text panes and the commands behind its
// keys: dated backups, saving by extension, re-indenting, closing the open
// element and selecting the element or attribute value at the caret.
#pragma once

#include <cstdint>
#include <string>

#include "lz_keys.h"

class TSynEdit;
class QLineEdit;
class QProgressBar;
class QWidget;

// The keys every text pane shares; a pane's key-down handler calls it
// first and, when it returns true (handled), consumes the key (sets it to
// 0) instead of running its own commands. Key itself is not changed here.
//   Ctrl+V, Shift+Insert  paste; into xml, xsl, xslt and xcss files with
//                         bare "&" written "&amp;"; sets Changed; handled
//   Ctrl+C                copies the selection; not handled
//   Ctrl+L                reloads the pane from FileNameField's file; handled
//   Ctrl+Q                checks well-formedness (a non-XML file after
//                         asking, inside <doc>...</doc>); not handled
//   Ctrl+S                with FileNameField and AllowSave: a dated backup,
//                         then saves by extension (XML only when well-
//                         formed) and clears Changed; handled for XML kinds
//   F3                    re-indents (any modifiers); handled
//   Ctrl+F5               inserts the open element's end tag; handled
//   F9 / Ctrl+F9          selects the element or attribute value at the
//                         caret (Ctrl+F9: the content only); handled
// IgnoreFuncs lists keys the caller handles itself: "{F3}", "{CTRL+Q}",
// "{CTRL+L}". FileNameField holds the full path of the pane's file (none: no
// save, reload or escaping); ProgressBar shows re-indentation; Query is the
// caller's query window, which none of these keys needs.
bool Syn_StandardFuncs(TSynEdit* Pane, uint16_t& Key, TShiftState Shift, QLineEdit* FileNameField,
                       QProgressBar* ProgressBar, QWidget* Query, bool AllowSave, const std::string& IgnoreFuncs,
                       const std::string& BackupFolder, bool& Changed);
// The paste text as it goes into an XML pane: a bare "&" becomes "&amp;"
// and "&amp;" stays single.
std::string EscapeAmpersandsForXml(const std::string& Text);

// Copies FilePath before it is overwritten: into an existing BackupFolder
// as name + "_" + time stamp + extension (a name without extension gets
// the time stamp appended); otherwise, when the file exists, into the
// folder "backup" beside it, with "_" + time stamp put before the name's
// last "." (before the whole name when it has none). A name that is taken
// gets "_2", "_3", ... after the stamp: no backup overwrites another, nor
// the file itself. Folders are made as needed. Gives the backup's path
// (empty when there was no file to copy). A failed copy throws gs::Error.
std::string Syn_Backup(const std::string& BackupFolder, const std::string& FilePath);
// The same backup for a file about to be replaced by a new file under its
// name (never written in place): the old file itself takes the backup's
// name as a second link, nothing copied, its bytes already on disk. A file
// that has other names, or a backup folder on another file system, gets a
// copy. Linked says which was made.
std::string Syn_BackupBeforeReplace(const std::string& BackupFolder, const std::string& FilePath, bool& Linked);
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
