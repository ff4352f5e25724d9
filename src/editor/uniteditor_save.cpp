// Saving the document of an editor window by the extension of its file,
// and the well-formedness check on demand.
//
// The old file is copied to a dated backup first; the new text goes to a
// temporary file in the same folder that then replaces the old one, so a
// failed write leaves the old file as it was. "Saved to" and the cleared
// changed mark come only after a real save.
#include <QLineEdit>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_xml.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "unitmain.h"

void TfrEditor::WriteDocumentFile(const std::string& Text, const std::string& FN) {
  QString error;
  if (!gs::WriteFileAtomically(QString::fromStdString(FN), Text, &error))
    throw gs::Error("Could not write " + FN + ": " + error.toStdString());
}

void TfrEditor::UpdateFileList(const std::string& NewName) {
  if (NewName == LastFileName) return;
  LastFileName = NewName;
  if (Form1) Form1->ShellListViewUpdate_();
}

void TfrEditor::saveDocument(const std::string& Opts) {
  SbMessage("Saving ...");
  std::string text = UnifiedText();
  const std::string FN = edXMLFN->text().toStdString();
  const std::string backupPath = Form1 ? Form1->edBackupPath->text().toStdString() : std::string();
  try {
    if (HasExt(FN, {"html"})) {
      Syn_Backup(backupPath, FN);
      EnsureDirectories(FN);
      WriteDocumentFile(text, FN);
      UpdateFileList(FN);
      MessBox("Saved to " + FN);
      SetChangedStatus(false);
    } else if (HasExt(FN, {"txt", "css", "js", "script", "xfst"})) {
      Syn_Backup(backupPath, FN);
      EnsureDirectories(FN);
      if (StrHasStr(Opts, "rOnly")) text = R_("\r\n", "\r", text);
      WriteDocumentFile(text, FN);
      UpdateFileList(FN);
      SetChangedStatus(false);
    } else if (HasExt(FN, {"xml", "tei", "xsl", "xslt", "xcss", "exb"})) {
      // One parse tells whether the text is well-formed and gives the
      // document to write. It keeps whitespace-only text: dropping it would
      // flatten the layout the user sees in the pages and glue
      // "<hi>a</hi> <hi>b</hi>" into "ab".
      const gs::XmlDocument doc = gs::XmlDocument::create();
      doc.setPreserveWhiteSpace(true);
      if (doc.loadXML(text)) {
        SbMessage("Saving: backup");
        Syn_Backup(backupPath, FN);
        SbMessage("Saving: writing");
        SaveXmlDocument(doc, FN);
        UpdateFileList(FN);
        SetChangedStatus(false);
      } else {
        MessBox(NotWellFormedMessage("Not wellformed. ", doc.parseError()));
      }
    } else {
      MessBox("No matching extension");
    }
  } catch (const std::exception& e) {
    MessBox("Could not save " + FN + ". The file was not changed.\r\n" + e.what());
  }
  SbMessage("Saving done");
  SetCaption(QString::fromStdString("EDITOR: " + ExtractFileName_(FN)));
}

void TfrEditor::CheckWellformedness() {
  const std::string text = UnifiedText();
  std::string message;
  int32_t line = 0, position = 0;
  if (X_IsWellFormed(text, message, line, position)) {
    MessBox("Wellformed");
    return;
  }
  MessBox(QString::fromStdString(message).trimmed() + QString(" (line=%1  pos=%2)").arg(line - 1).arg(position));
  GotoAbsoluteLine(line);
}
