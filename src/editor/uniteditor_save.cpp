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
  std::vector<gs::annot::BlockLines> blocks;
  const std::string text = UnifiedText(&blocks);
  const std::string backupPath = Form1 ? Form1->edBackupPath->text().toStdString() : std::string();
  const bool html = HasExt(FN, {"html"});
  const bool plain = HasExt(FN, {"txt", "css", "js", "script", "xfst"});
  const bool xml = HasExt(FN, {"xml", "tei", "xsl", "xslt", "xcss", "exb"});
  bool saved = false;
  try {
    if (html || plain || xml) {
      gs::DocumentFormat format = DocFormat;
      if (plain && StrHasStr(Opts, "rOnly")) {
        format.lineBreak = "\r";
        format.mixedBreaks = nullptr;
      }
      SbMessage("Saving: writing");
      // Changes another window or program saved since the read are not
      // written over unasked.
      std::string bytes, refusal;
      if (!DocumentFileBytes(text, format, xml, bytes, refusal)) {
        MessBox(SaveRefusal(text, xml, blocks, refusal));
      } else if (gs::MayWriteOver(FN, DocStamp)) {
        WriteDocumentBytes(bytes, FN, backupPath);
        DocStamp = gs::StampOfBytes(FN, bytes, gs::FileModifiedNs(FN));
        saved = true;
      }
      if (saved) {
        UpdateFileList(FN);
        if (!plain) MessBox("Saved to " + FN);
        SetChangedStatus(false);
        if (xml && bLoadXSLT) LoadStandardXSLT(LastFileName);
      }
    } else {
      MessBox("No matching extension");
    }
  } catch (const std::exception& e) {
    MessBox("Could not save " + FN + ". The file was not changed.\r\n" + e.what());
    // A write that failed is no save: the status line says so.
    SbMessage(QString::fromStdString("Saving failed: " + FN + " was not changed (" + e.what() + ")"));
    return false;
  }
  // A refused save or the user's No to writing over a changed file leaves
  // the file as it was: the status line must not say it was saved.
  SbMessage(saved ? QString("Saving done") : QString::fromStdString("Not saved: " + FN + " was not changed"));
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
  std::vector<gs::annot::BlockLines> blocks;
  const gs::XmlParseError error = gs::CheckWellFormedText(UnifiedText(&blocks));
  if (error.errorCode == 0) {
    MessBox("Wellformed");
    return;
  }
  int pageLine = 0;
  MessBox(WellFormednessError(error, blocks, pageLine));
  if (pageLine > 0) GotoAbsoluteLine(pageLine);
}
