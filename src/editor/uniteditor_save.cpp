// Saving the document of an editor window by the extension of its file,
// and the well-formedness check on demand.
//
// The document's text is written as it stands, in the encoding and with the
// line ends its file had. It is checked and encoded first, so a refused save
// writes nothing, not even a backup. Then the old file is copied to a dated
// backup and the new text goes to a temporary file in the same folder that
// replaces the old one, so a failed write leaves the old file as it was.
// "Saved to" and the cleared changed mark come only after a real save.
#include <QLineEdit>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit_xml.h"
#include "uniteditor.h"
#include "unitmain.h"

void TfrEditor::UpdateFileList(const std::string& NewName) {
  if (NewName == LastFileName) return;
  LastFileName = NewName;
  if (Form1) Form1->ShellListViewUpdate_();
}

bool TfrEditor::SaveDocumentTo(const std::string& FN, const std::string& Opts) {
  SbMessage("Saving ...");
  const std::string text = UnifiedText();
  const std::string backupPath = Form1 ? Form1->edBackupPath->text().toStdString() : std::string();
  const bool html = HasExt(FN, {"html"});
  const bool plain = HasExt(FN, {"txt", "css", "js", "script", "xfst"});
  const bool xml = HasExt(FN, {"xml", "tei", "xsl", "xslt", "xcss", "exb"});
  bool saved = false;
  try {
    if (html || plain || xml) {
      gs::DocumentFormat format = DocFormat;
      if (plain && StrHasStr(Opts, "rOnly")) format.lineBreak = "\r";
      SbMessage("Saving: writing");
      saved = SaveDocumentFile(text, format, xml, FN, backupPath);
      if (saved) {
        UpdateFileList(FN);
        if (!plain) MessBox("Saved to " + FN);
        SetChangedStatus(false);
      }
    } else {
      MessBox("No matching extension");
    }
  } catch (const std::exception& e) {
    MessBox("Could not save " + FN + ". The file was not changed.\r\n" + e.what());
  }
  SbMessage("Saving done");
  return saved;
}

void TfrEditor::saveDocument(const std::string& Opts) {
  const std::string FN = edXMLFN->text().toStdString();
  // A document without a real file name yet (a new one holds a
  // placeholder) asks for one instead of being written somewhere under
  // the working folder.
  if (!IsAbsolutePath(FN)) {
    SaveDocumentAs();
    return;
  }
  SaveDocumentTo(FN, Opts);
  SetCaption(QString::fromStdString("EDITOR: " + ExtractFileName_(FN)));
}

void TfrEditor::CheckWellformedness() {
  const gs::XmlParseError error = gs::CheckWellFormedText(UnifiedText());
  if (error.errorCode == 0) {
    MessBox("Wellformed");
    return;
  }
  MessBox(QString::fromStdString(error.reason).trimmed() +
          QString(" (line=%1  pos=%2)").arg(error.line).arg(error.linepos));
  GotoAbsoluteLine(error.line);
}
