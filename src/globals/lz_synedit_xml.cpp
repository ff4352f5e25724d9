/*
 * Loads files into text panes and writes pane text back in the format the file was read in. A load
 * reads text and a gs::DocumentFormat through gs::ReadDocumentText and keeps the format in
 * Pane->FileFormat, where the pane's save finds it again. A save first turns the text into bytes
 * in DocumentFileBytes, with a well-formedness check for XML and then gs::EncodeDocumentText. It
 * then writes them in two steps of a gs::StagedFileWrite: Stage places the new bytes, and Commit
 * replaces the file and calls back to make the backup. A text that cannot be encoded comes back as
 * false with a refusal text; a write that fails comes back as the system's reason, or is thrown as
 * gs::Error by notWritten.
 */
#include "lz_synedit_xml.h"

#include <unistd.h>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"

std::string NotWellFormedMessage(const std::string& Prefix, const gs::XmlParseError& Error) {
  return Prefix + "\r\n" + Error.reason + ": " + std::to_string(Error.line) + " " + std::to_string(Error.linepos);
}

gs::DocumentFormat FormatOfFile(const std::string& FilePath, bool Xml) {
  // The text is read only to learn the format and is then dropped. A missing file, and one that
  // exists but cannot be read, both give the default-constructed format.
  gs::DocumentFormat format;
  std::string text, error;
  if (FileExists_(FilePath) && !gs::ReadDocumentText(FilePath, Xml, text, format, error))
    format = gs::DocumentFormat();
  return format;
}

bool LoadPaneFile(TSynEdit* Pane, const std::string& FilePath, bool Xml) {
  std::string text, error;
  gs::DocumentFormat format;
  if (!gs::ReadDocumentText(FilePath, Xml, text, format, error)) {
    // A failed read skips the well-formedness check below, so its text is shown with no parser
    // message.
    MessBox(error);
    // Bytes that do not decode are still shown as they are.
    if (text.empty()) return false;
  } else if (Xml) {
    const gs::XmlParseError parseError = gs::CheckWellFormedText(text);
    // Ill-formed XML is reported but still loaded; only the return value of LoadWellFormedPaneFile
    // depends on the check.
    if (parseError.errorCode != 0) MessBox(NotWellFormedMessage("Not wellformed. ", parseError));
  }
  Pane->SetText(text);
  // Kept so that SavePaneFile and SaveXmlPane encode the text back the way it was read.
  Pane->FileFormat = format;
  return true;
}

bool LoadPlainText(TSynEdit* Pane, const std::string& FilePath) { return LoadPaneFile(Pane, FilePath, false); }

bool LoadWellFormedPaneFile(TSynEdit* Pane, const std::string& FilePath) {
  std::string text, error;
  gs::DocumentFormat format;
  // Each step runs only if the one before passed, and the pane is touched only after all three
  // pass.
  if (!FileExists_(FilePath) || !gs::ReadDocumentText(FilePath, true, text, format, error) ||
      gs::CheckWellFormedText(text).errorCode != 0)
    return false;
  Pane->SetText(text);
  Pane->FileFormat = format;
  return true;
}

bool SaveDocumentFile(const std::string& Text, const gs::DocumentFormat& Format, bool Xml,
                      const std::string& FilePath, const std::optional<std::string>& BackupFolder) {
  std::string refusal;
  // Only refusals are shown here; a write that fails throws from WriteDocumentBytes and passes
  // through to the caller.
  if (SaveDocumentFile(Text, Format, Xml, FilePath, BackupFolder, refusal)) return true;
  MessBox(refusal);
  return false;
}

bool SaveDocumentFile(const std::string& Text, const gs::DocumentFormat& Format, bool Xml,
                      const std::string& FilePath, const std::optional<std::string>& BackupFolder,
                      std::string& Refusal) {
  std::string bytes;
  // All the bytes are built before anything touches the disk, so a refusal leaves both the file
  // and its backup folder unchanged.
  if (!DocumentFileBytes(Text, Format, Xml, bytes, Refusal)) return false;
  WriteDocumentBytes(bytes, FilePath, BackupFolder);
  return true;
}

bool DocumentFileBytes(const std::string& Text, const gs::DocumentFormat& Format, bool Xml, std::string& Bytes,
                       std::string& Refusal) {
  if (Xml) {
    const gs::XmlParseError parseError = gs::CheckWellFormedText(Text);
    if (parseError.errorCode != 0) {
      Refusal = NotWellFormedMessage("Not wellformed. ", parseError);
      return false;
    }
  }
  return gs::EncodeDocumentText(Text, Format, Xml, Bytes, Refusal);
}

namespace {

// Replaces the file with the staged bytes, its backup made once they are on
// disk; the system's reason when it cannot (empty when done).
std::string committed(gs::StagedFileWrite& Write, const std::string& FilePath,
                      const std::optional<std::string>& BackupFolder, std::string* Backup) {
  QString reason;
  // The backup is made only once the new bytes are on disk beside the file:
  // a save that is refused (read-only file, full disk) leaves no backup.
  std::string made;
  bool linked = false;
  const auto backup = [&] {
    // made and linked are filled by reference from inside Commit, so after Commit they tell what
    // the backup did.
    if (BackupFolder) made = Syn_BackupBeforeReplace(*BackupFolder, FilePath, linked);
  };
  if (!Write.Commit(&reason, backup)) {
    // The file was not replaced: a backup that is a second name of it
    // would change with it, and none is needed.
    if (linked) ::unlink(made.c_str());
    return reason.toStdString();
  }
  // The backup's path is given back only when the replace succeeded; on failure *Backup is left as
  // it was.
  if (Backup) *Backup = made;
  return std::string();
}

[[noreturn]] void notWritten(const std::string& FilePath, const std::string& Reason) {
  throw gs::Error("Could not write " + FilePath + ": " + Reason);
}

}  // namespace

void WriteDocumentBytes(const std::string& Bytes, const std::string& FilePath,
                        const std::optional<std::string>& BackupFolder) {
  const std::string reason = ReplaceDocumentBytes(Bytes, FilePath, BackupFolder);
  if (!reason.empty()) notWritten(FilePath, reason);
}

std::string ReplaceDocumentBytes(const std::string& Bytes, const std::string& FilePath,
                                 const std::optional<std::string>& BackupFolder, std::string* Backup) {
  // The folder must exist before Stage can place the new bytes. A Stage that fails returns before
  // committed, so no backup is made.
  EnsureDirectories(FilePath);
  gs::StagedFileWrite write;
  QString reason;
  if (!write.Stage(QString::fromStdString(FilePath), Bytes, &reason)) return reason.toStdString();
  return committed(write, FilePath, BackupFolder, Backup);
}

gs::StagedFileWrite StageDocumentBytes(const std::string& Bytes, const std::string& FilePath) {
  EnsureDirectories(FilePath);
  gs::StagedFileWrite write;
  QString reason;
  // The staged write is returned still uncommitted; the file changes only when the caller passes
  // it to CommitDocumentBytes.
  if (!write.Stage(QString::fromStdString(FilePath), Bytes, &reason)) notWritten(FilePath, reason.toStdString());
  return write;
}

void CommitDocumentBytes(gs::StagedFileWrite& Write, const std::string& FilePath,
                         const std::optional<std::string>& BackupFolder) {
  const std::string reason = committed(Write, FilePath, BackupFolder, nullptr);
  if (!reason.empty()) notWritten(FilePath, reason);
}

bool SavePaneFile(const TSynEdit* Pane, const std::string& FilePath, bool Xml,
                  const std::optional<std::string>& BackupFolder) {
  if (!SaveDocumentFile(Pane->Lines().Text(), Pane->FileFormat, Xml, FilePath, BackupFolder)) return false;
  // The message follows only a finished write; a refusal has already been shown, and a throw skips
  // it.
  MessBox("Saved to " + FilePath);
  return true;
}

bool SaveXmlPane(const TSynEdit* Pane, const std::string& FilePath, bool ShowMessage) {
  const std::string text = Pane->Lines().Text();
  // This check comes first so that the refusal reads "Input is not wellformed." rather than the
  // parser's reason. No backup folder is passed, so no backup is made.
  if (gs::CheckWellFormedText(text).errorCode != 0) {
    MessBox("Input is not wellformed.");
    return false;
  }
  if (!SaveDocumentFile(text, Pane->FileFormat, true, FilePath)) return false;
  if (ShowMessage) MessBox("Saved to " + FilePath);
  return true;
}

bool SaveXmlText(const std::string& Text, const std::string& FilePath, bool ShowMessage) {
  if (gs::CheckWellFormedText(Text).errorCode != 0) {
    MessBox("Input is not wellformed.");
    return false;
  }
  // The file's current format is read before it is overwritten, so an existing file keeps its
  // encoding and line ends.
  if (!SaveDocumentFile(Text, FormatOfFile(FilePath, true), true, FilePath)) return false;
  if (ShowMessage) MessBox("Saved to " + FilePath);
  return true;
}

bool Syn_SaveXML(const TStringList& Lines, const std::string& FilePath) {
  return SaveXmlText(Lines.Text(), FilePath, true);
}

bool Syn_SaveXML(const TSynEditLines& Lines, const std::string& FilePath) {
  return SaveXmlText(Lines.Text(), FilePath, true);
}
