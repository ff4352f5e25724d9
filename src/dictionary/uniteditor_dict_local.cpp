// A local dictionary on disk: saving the dictionary document to its file
// after a dated backup, and deleting records locally or on the remote
// service.
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <functional>

#include "dict_profile.h"
#include "dict_records.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_xml.h"
#include "lz_time.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"
#include "unitdictfuncs.h"
#include "unitmain.h"
#include "unitprot.h"

using gs::dict::PanelText;
using gs::dict::SetPanel;
using gs::dict::TextOf;

namespace {

// A backup path that no earlier backup holds.
std::string freeBackupPath(const std::string& file) {
  const std::string stamp = NormalizedNow();
  std::string path = gs::dict::DictBackupPath(file, stamp);
  for (int n = 1; FileExists_(path); ++n) path = gs::dict::DictBackupPath(file, stamp + "_" + std::to_string(n));
  return path;
}

}  // namespace

std::string TfrEditor::DictFilePath() const {
  return gs::dict::DictFileOfProfile(TextOf(edDictProfileFN), TextOf(edDictFN));
}

bool TfrEditor::WriteDictionaryFile(const std::string& File) {
  // What did not change keeps its bytes as read.
  std::string text = gs::dict::SplicedDictText(dcDict, DictFileText, DictEditsSinceRead);
  if (text.empty()) {
    // The exception: a changed record that cannot be placed in the file as
    // read makes the whole document be written anew.
    if (frProt)
      frProt->AddItem("Saving " + File + ": a changed record could not be placed in the file as read; the whole "
                      "dictionary is written anew.");
    text = WholeDictText();
  }
  std::string bytes, error;
  if (!gs::EncodeDocumentText(text, DictFileFormat, true, bytes, error)) {
    MessBox(error);
    return false;
  }
  // Changes another window or program saved since the read are not
  // written over unasked.
  if (!gs::MayWriteOver(File, DictFileStamp)) return false;
  if (FileExists_(File)) CopyFile(File, freeBackupPath(File));
  QString why;
  if (!gs::WriteFileAtomically(QString::fromStdString(File), bytes, &why)) {
    MessBox("Can not save to " + File + ": " + why.toStdString());
    return false;
  }
  DictFileStamp = gs::StampOfBytes(File, bytes, gs::FileModifiedNs(File));
  return true;
}

std::string TfrEditor::WholeDictText() const {
  std::string text = dcDict.xml();
  // The file keeps its own declaration, encoding and line ends.
  if (text.rfind("<?xml", 0) == 0) text.erase(0, text.find("?>") + 2);
  if (!DictFileDeclaration.empty()) text = DictFileDeclaration + (text.rfind("\r\n", 0) == 0 ? "" : "\r\n") + text;
  while (text.rfind("\r\n", 0) == 0) text.erase(0, 2);
  return text;
}

std::string TfrEditor::BackUpDictFile() {
  TfrEditor* holder = SelectDictEditor_Standalone();
  const std::string file = holder ? holder->DictFilePath() : std::string();
  if (!FileExists_(file)) {
    MessBox("Can not find the dictionary file " + file);
    return {};
  }
  const std::string backup = freeBackupPath(file);
  bool copied = false;
  try {
    copied = CopyFile(file, backup);
  } catch (const gs::Error& e) {
    MessBox(std::string(e.what()));
  }
  if (!copied) {
    MessBox("Could not make the backup " + backup);
    return {};
  }
  return backup;
}

bool TfrEditor::SaveStandaloneDict() {
  // A record that cannot be written back keeps its mark and its text.
  ReturnDictEntry(true);
  TSynEdit* entry = smEditor[0];
  const QColor background = entry->paper();
  entry->SetColor(QColor(0xFE, 0xD3, 0xEF));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  bool saved = false;
  TfrEditor* holder = SelectDictEditor_Standalone();
  if (!holder || holder->dcDict.isNull()) {
    MessBox("There is no dictionary");
  } else {
    std::string file = holder->DictFilePath();
    bool target = FileExists_(file);
    if (!target) {
      // The file has gone: the changes go where the user says.
      gs::FileDialogRequest request{"Save dictionary", QString::fromStdString(ExtractFileDirectory_(file)),
                                    QString::fromStdString(file), "XML files (*.xml);;All files (*)"};
      const std::string chosen = gs::dialogs().saveFileName(request).toStdString();
      target = !chosen.empty();
      if (target) {
        file = chosen;
        holder->edDictFN->setText(QString::fromStdString(file));
      } else {
        MessBox("Can not save to " + file);
      }
    }
    try {
      if (target) saved = holder->WriteDictionaryFile(file);
    } catch (const gs::Error& e) {
      MessBox(std::string(e.what()));
    }
    if (saved) {
      MessBox("Saved dictionary to \r\n    " + file);
      holder->DictChanged = false;
      if (Form1) Form1->SetDictChanged(holder, false);
    }
  }
  entry->SetColor(background);
  return saved;
}

void TfrEditor::DeleteDictRecord() {
  if (!YesNoDlg("Do you really want to delete this record?")) return;
  if (DocType == 0 || DocType == 1) {
    // The record is the one loaded, named in panel 2 (or, without xml:id,
    // the node it was loaded from), whatever its text says now.
    const std::string id = PanelText(sbDictID, 2);
    const gs::XmlNode record = id.empty() ? DictLoadedRecord : gs::dict::RecordWithId(*this, id, DictLoadedRecord);
    if (record.isNull() || !gs::dict::InTree(record)) return;
    TfrEditor* holder = SelectDictEditor_Standalone();
    if (holder) holder->IndexDictIds(record, false);
    const gs::XmlNode parent = record.parentNode();
    NoteDictEdit(parent);
    // The record's own line goes with it: the indentation before it.
    const gs::XmlNode indent = record.previousSibling();
    if (!indent.isNull() && indent.nodeType() == gs::XmlNodeType::Text && gs::TrimBlanks(indent.text()).empty())
      parent.removeChild(indent);
    parent.removeChild(record);
    if (holder) holder->DictChanged = true;
  } else if (DocType == 2) {
    const gs::HttpResult answer =
        DeleteKVRRecord(*IdHTTP_delete, TextOf(edBasexRest), "kvr", TextOf(edTablename), PanelText(sbDictID, 1),
                        PanelText(sbDictID, 2), TextOf(edUser), SHA256Encrypt(TextOf(edPW)));
    if (!answer.ok) return;
  } else {
    return;
  }
  const int row = LoadedRecordLine() >= 0 ? LoadedRecordLine() : lbDictResults->currentRow();
  ForgetLoadedRecord();
  LoadDictRecordText(std::string(), false);
  SetChangedStatus(false);
  if (row >= 0) {
    delete LB_Object(lbDictResults, row);
    delete lbDictResults->takeItem(row);
  }
  if (lbDictResults->count() == 0) return;
  lbDictResults->setCurrentRow(std::min(std::max(row, 0), lbDictResults->count() - 1));
  GetDictEntry(true);
}

bool TfrEditor::WriteBackBeforeClose() {
  if (ReturnDictEntry(true)) return true;
  return YesNoDlg("The record could not be written back. Do you want to close the window and lose its changes?");
}

void TfrEditor::AskAboutDictionary(bool& CanClose) {
  const auto ask = [&CanClose](const std::string& question, const std::function<bool()>& save) {
    switch (YesNoAbortDlg(question)) {
      case mrYes:
        // A refused or failed save keeps the window, so nothing is lost.
        if (!save()) CanClose = false;
        break;
      case mrAbort: CanClose = false; break;
      default: break;
    }
  };
  if (DocType == 1 && !WriteBackBeforeClose()) CanClose = false;
  if (IsFirstStandaloneDict()) {
    if (!WriteBackBeforeClose()) CanClose = false;
    if (Form1) Form1->CloseSecDictEditors(this);
    if (DictChanged) ask("Dictionary data was changed. Do you want to save", [this] { return SaveStandaloneDict(); });
  }
  if (DocType == 2 && bXMLEditorChanged)
    ask("The record has been changed. Do you want to save it?", [this] { return SaveRemoteDictRec(); });
  if ((DocType == 0 || DocType == 1) && smXSLChanged) {
    ask("Data in XSL of the dictionary has been changed. Do you want to save?", [this] {
      if (!CreateDictProfile()) {
        MessBox("Dictionary profile is not well-formed.");
        return false;
      }
      SaveDictProfile();
      // The stylesheet itself lives in its own file.
      const bool saved = Form1 && Form1->SaveDictXSL(smXSL->Text(), TextOf(edXSLFN));
      if (saved) smXSLChanged = false;
      return saved;
    });
  }
  const bool profileChanged = smDictProfileChanged || smQueryTemplatesChanged || smEntryTemplatesChanged ||
                              smDictSnippetsChanged || smDictShortCutsChanged;
  if ((DocType == 0 || DocType == 2) && profileChanged)
    ask("The dictionary profile has been changed. Do you want to save?", [this] {
      if (!CompileAndSaveDictProfile()) return false;
      smQueryTemplatesChanged = smEntryTemplatesChanged = smDictSnippetsChanged = smDictShortCutsChanged = false;
      return !smDictProfileChanged;
    });
}
