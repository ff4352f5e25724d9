// Files of the text panes: a pane shows a file's text as the file holds it
// (decoded, its declaration, whitespace and line ends kept) and writes it
// back the same way, so that nothing but the user's edits changes the file.
#pragma once

#include <optional>
#include <string>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_xml.h"

class TSynEdit;
class TSynEditLines;
class TStringList;

// Prefix + CR LF + reason + ": " + line + " " + position.
std::string NotWellFormedMessage(const std::string& Prefix, const gs::XmlParseError& Error);

// The format of an existing file (encoding, byte-order mark, line ends);
// a missing or unreadable file gives UTF-8 with LF.
gs::DocumentFormat FormatOfFile(const std::string& FilePath, bool Xml);

// Reads the file into the pane and keeps its format for the pane's save.
// XML that is not well-formed is shown as plain text after the parser's
// message. A file that cannot be read is reported and leaves the pane.
// True when the pane holds the file's text.
bool LoadPaneFile(TSynEdit* Pane, const std::string& FilePath, bool Xml);
bool LoadPlainText(TSynEdit* Pane, const std::string& FilePath);
// Reads a well-formed XML file into the pane as LoadPaneFile does; a
// missing, unreadable or ill-formed file leaves the pane without a word.
// True when loaded.
bool LoadWellFormedPaneFile(TSynEdit* Pane, const std::string& FilePath);

// Writes Text in Format to FilePath through a temporary file, after
// making its folder and, with a BackupFolder, a dated backup of the old
// file (Syn_Backup). XML must be well-formed: otherwise "Not wellformed. "
// with the parser's message is shown. A text the format's encoding cannot
// hold is refused with a message. A refused text writes nothing, not even
// the backup, and gives false; a failed write throws gs::Error naming the
// system's reason.
bool SaveDocumentFile(const std::string& Text, const gs::DocumentFormat& Format, bool Xml,
                      const std::string& FilePath, const std::optional<std::string>& BackupFolder = std::nullopt);
// The same without a message: a refused text gives false with the message
// in Refusal, for callers that report many files at once.
bool SaveDocumentFile(const std::string& Text, const gs::DocumentFormat& Format, bool Xml,
                      const std::string& FilePath, const std::optional<std::string>& BackupFolder,
                      std::string& Refusal);
// SaveDocumentFile in its two halves. The bytes of Text in its format, or
// false with the refusal (not well-formed XML, a character the encoding
// cannot hold). Then the write, with the backup made once the new bytes
// are on disk beside the file (a write that fails makes none); it waits for
// the disk but touches no XML parser, so it may run beside the
// user-interface thread.
bool DocumentFileBytes(const std::string& Text, const gs::DocumentFormat& Format, bool Xml, std::string& Bytes,
                       std::string& Refusal);
void WriteDocumentBytes(const std::string& Bytes, const std::string& FilePath,
                        const std::optional<std::string>& BackupFolder);
// WriteDocumentBytes that gives the system's reason instead of throwing
// when the file cannot be written (empty when done) and the backup's path
// in Backup. A backup folder that cannot be made still throws.
std::string ReplaceDocumentBytes(const std::string& Bytes, const std::string& FilePath,
                                 const std::optional<std::string>& BackupFolder, std::string* Backup = nullptr);
// WriteDocumentBytes in its two steps (see gs::StagedFileWrite), for runs
// over many files whose flushes to the disk should overlap: the new bytes
// staged beside the file, then the backup made and the file replaced.
// Each throws gs::Error with the reason when it cannot.
gs::StagedFileWrite StageDocumentBytes(const std::string& Bytes, const std::string& FilePath);
void CommitDocumentBytes(gs::StagedFileWrite& Write, const std::string& FilePath,
                         const std::optional<std::string>& BackupFolder);
// SaveDocumentFile with the pane's text and format, then "Saved to " +
// FilePath.
bool SavePaneFile(const TSynEdit* Pane, const std::string& FilePath, bool Xml,
                  const std::optional<std::string>& BackupFolder = std::nullopt);

// Saves the pane's XML in its file's format; text that does not parse is
// refused with "Input is not wellformed."; with ShowMessage "Saved to " +
// FilePath follows a save. A failed write throws gs::Error. True when
// written.
bool SaveXmlPane(const TSynEdit* Pane, const std::string& FilePath, bool ShowMessage);

// Saves XML text in the format the file already has (UTF-8 with LF for a
// new file); text that does not parse is refused with "Input is not
// wellformed." and writes nothing; with ShowMessage "Saved to " + FilePath
// follows a save. A failed write throws gs::Error. True when written.
bool SaveXmlText(const std::string& Text, const std::string& FilePath, bool ShowMessage);

// Saves the lines (joined with CR LF) as XML in the format the file already
// has, then says "Saved to " + FilePath. Text that does not parse is
// refused with "Input is not wellformed." and writes nothing; a failed
// write throws gs::Error. True when the file was written.
bool Syn_SaveXML(const TStringList& Lines, const std::string& FilePath);
bool Syn_SaveXML(const TSynEditLines& Lines, const std::string& FilePath);
