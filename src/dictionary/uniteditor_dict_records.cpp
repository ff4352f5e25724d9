// Writing the edited record back: into the local dictionary document or
// to the remote service, with the release status's change record, the
// identifier checks and the results line kept in step.
//
// A record is written back when the user leaves it (a move in the list, a
// query, a new record, closing) and on Save. A write-back that fails or is
// refused leaves the record marked changed, so that nothing of it is lost.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "dict_merge.h"
#include "dict_records.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_time.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"
#include "unitdictfuncs.h"
#include "unitprot.h"

using gs::dict::ItemOf;
using gs::dict::PanelText;
using gs::dict::SetPanel;
using gs::dict::TextOf;

namespace {

// Reports the parser's message and its line and position through the out-parameters.
bool wellFormed(const std::string& text, std::string& msg, int32_t& line, int32_t& pos) {
  return X_IsWellFormed(text, msg, line, pos);
}

// Formats a parse error as "message (line,pos)", for example "Unexpected token (3,14)".
std::string parsePlace(const std::string& msg, int32_t line, int32_t pos) {
  return gs::TrimBlanks(msg) + " (" + std::to_string(line) + "," + std::to_string(pos) + ")";
}

// Nothing is logged while there is no log window.
void logLine(const std::string& line) {
  if (frProt) frProt->AddItem(line);
}

}  // namespace

// Without AddStatus_ the text is not stamped and an empty change record is returned. Otherwise the
// record text gets the user, today's ISO date and the status. USER is used, then LOGNAME.
std::string TfrEditor::AddStatus(bool AddStatus_, const std::string& Status) {
  if (!AddStatus_) return {};
  // A local window hides the user field: the login name stands in for an
  // empty one, so that a change record says who made it.
  std::string who = gs::TrimBlanks(TextOf(edUser));
  if (who.empty()) who = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")).toStdString();
  const gs::dict::StatusStamp stamp =
      gs::dict::AddStatusToRecord(smEditor[0]->Text(), who, NormalizedToday_ISO(), Status);
  // The editor's text is replaced only when the stamp actually changed it.
  if (stamp.text != smEditor[0]->Text()) smEditor[0]->ReplaceWholeText(stamp.text);
  return stamp.changeRecord;
}

// Does nothing until FindDictRecord has built the index. Every element at or below Node that
// carries an xml:id is added or removed.
void TfrEditor::IndexDictIds(const gs::XmlNode& Node, bool Add) {
  if (!DictIdIndexBuilt || Node.isNull()) return;
  for (const gs::XmlNode& element : Node.selectNodes("descendant-or-self::*[@xml:id]")) {
    const std::string id = element.getAttribute("xml:id");
    if (Add)
      DictIdIndex.emplace(id, element);
    else if (const auto found = DictIdIndex.find(id); found != DictIdIndex.end() && found->second == element)
      DictIdIndex.erase(found);
  }
}

// The edit record belongs to the window that holds the document. The result is null when no window
// holds it.
gs::dict::DictEdits* TfrEditor::HeldDictEdits() {
  TfrEditor* holder = SelectDictEditor_Standalone();
  return holder ? &holder->DictEditsSinceRead : nullptr;
}

void TfrEditor::NoteDictEdit(const gs::XmlNode& Node) {
  // The raw node goes into childrenChanged. A null node, or no holding window, records nothing.
  if (gs::dict::DictEdits* edits = HeldDictEdits(); edits && !Node.isNull()) edits->childrenChanged.insert(Node.raw());
}

// Without a holding window, the edits go into a local set that is discarded on return.
gs::XmlNode TfrEditor::PutRecordInPlace(const gs::XmlNode& Old, const gs::XmlNode& Record) {
  gs::dict::DictEdits unheld;
  gs::dict::DictEdits& edits = HeldDictEdits() ? *HeldDictEdits() : unheld;
  // Only what changed changes: the save then writes the rest as read.
  if (gs::dict::MergeRecord(Old, Record, edits)) return Old;
  // Otherwise the new record is laid out with the old node's indentation, its parent is marked
  // changed, and the new record takes the old node's place.
  gs::dict::LayOut(Record, gs::dict::LayoutOf(Old, "   "), gs::dict::LineIndentOf(Old));
  edits.childrenChanged.insert(Old.parentNode().raw());
  X_ReplaceNode(Old, Record);
  return Record;
}

// An empty ID or a missing document gives a null node. An ID that the index lacks gives null
// without a rebuild, so the routines that change the document must keep the index current.
gs::XmlNode TfrEditor::FindDictRecord(const std::string& ID) {
  TfrEditor* holder = SelectDictEditor_Standalone();
  if (!holder || holder->dcDict.isNull() || ID.empty()) return {};
  // One pass over the document builds the index; the routines that change
  // the document keep it in step, and a node that has left the tree makes
  // it be built again.
  for (int pass = 0; pass < 2; ++pass) {
    if (!holder->DictIdIndexBuilt) {
      holder->DictIdIndex.clear();
      for (const gs::XmlNode& element : holder->dcDict.selectNodes("/descendant::*[@xml:id]"))
        holder->DictIdIndex.emplace(element.getAttribute("xml:id"), element);
      holder->DictIdIndexBuilt = true;
    }
    const auto found = holder->DictIdIndex.find(ID);
    if (found == holder->DictIdIndex.end()) return {};
    // A stale hit, either a node that left the tree or one whose xml:id has changed, drops the
    // index. The second pass then rebuilds it and looks once more.
    if (gs::dict::InTree(found->second) && found->second.getAttribute("xml:id") == ID) return found->second;
    holder->DictIdIndexBuilt = false;
  }
  return {};
}

gs::XmlNode gs::dict::RecordWithId(TfrEditor& Editor, const std::string& ID, const gs::XmlNode& Likely) {
  // The likely node is used when it still carries the ID and is still in the tree, which saves the
  // index lookup.
  if (!ID.empty() && !Likely.isNull() && Likely.getAttribute("xml:id") == ID && InTree(Likely)) return Likely;
  return Editor.FindDictRecord(ID);
}

bool TfrEditor::ReplaceEntryText_Standalone(const std::string& ID, const std::string& XML) {
  if (DocType != 0 && DocType != 1) {
    MessBox("There is no dictionary");
    return false;
  }
  // The new record is read before the dictionary is touched.
  if (gs::dict::ParseTeiRecord(XML).isNull()) return !ReplaceDictRecord(gs::XmlNode(), XML).isNull();
  const gs::XmlNode old = FindDictRecord(ID);
  if (old.isNull()) {
    MessBox("Could not find ID.");
    return false;
  }
  return !ReplaceDictRecord(old, XML).isNull();
}

// The steps run in order: parse, check that Old is in the tree, unindex Old's IDs, place, index
// the placed IDs, and mark the dictionary changed. After a merge, placed is Old itself, so its
// merged IDs are indexed again.
gs::XmlNode TfrEditor::ReplaceDictRecord(const gs::XmlNode& Old, const std::string& XML) {
  const gs::XmlNode record = gs::dict::ParseTeiRecord(XML);
  if (record.isNull()) {
    std::string msg;
    int32_t line = 0, pos = 0;
    X_IsWellFormed(XML, msg, line, pos);
    MessBox("Entry is not wellformed. " + parsePlace(msg, line, pos));
    return {};
  }
  if (Old.isNull() || !gs::dict::InTree(Old)) {
    MessBox("Could not find the record in the dictionary.");
    return {};
  }
  TfrEditor* holder = SelectDictEditor_Standalone();
  if (holder) holder->IndexDictIds(Old, false);
  const gs::XmlNode placed = PutRecordInPlace(Old, record);
  if (holder) {
    holder->IndexDictIds(placed, true);
    holder->DictChanged = true;
  }
  // Lines and the entry editor that named the old node name the new one.
  for (gs::XmlNode& line : DictLineRecords)
    if (line == Old) line = placed;
  if (DictLoadedRecord == Old) DictLoadedRecord = placed;
  return placed;
}

// For a remote dictionary only Taken counts as existing. An ID that cannot be verified counts as
// free here. Other DocTypes give false.
bool TfrEditor::IDExists(const std::string& ID) {
  if (DocType == 0 || DocType == 1) return !FindDictRecord(ID).isNull();
  if (DocType == 2) return IsExistingBaseXID(TextOf(edBasexRest), ID, TextOf(edTablename)) == gs::dict::IdCheck::Taken;
  return false;
}

gs::dict::IdCheck TfrEditor::IsExistingBaseXID(const std::string& URL, const std::string& ID,
                                               const std::string& Dict) {
  // The check uses its own HTTP client, apart from record loading and deletion.
  return CheckKVRID(*IdHTTP_checkID, URL, ID, Dict);
}

// The line is found by OldID. An empty display text or NewID keeps the line's old value, while
// DictType is always written.
void TfrEditor::AssignDictLBValues(const std::string& DisplayString, const std::string& OldID,
                                   const std::string& NewID, const std::string& DictType) {
  const int n = FindLBPos(OldID);
  if (n < 0) return;
  if (StrExists(DisplayString)) lbDictResults->item(n)->setText(QString::fromStdString(DisplayString));
  if (tListItem* item = ItemOf(lbDictResults, n)) {
    if (StrExists(NewID)) item->S1 = NewID;
    item->S4 = DictType;
  }
}

// Works like AssignDictLBValues, but it stores the release status in I1 instead of the type. The
// repaint is needed because the delegate draws the tick from I1.
void TfrEditor::UpdateResultsListBox(const std::string& DisplayString, const std::string& OldID,
                                     const std::string& NewID, int ReleasedStatus) {
  const int n = FindLBPos(OldID);
  if (n < 0) return;
  if (StrExists(DisplayString)) lbDictResults->item(n)->setText(QString::fromStdString(DisplayString));
  if (tListItem* item = ItemOf(lbDictResults, n)) {
    if (StrExists(NewID)) item->S1 = NewID;
    item->I1 = ReleasedStatus;
  }
  lbDictResults->viewport()->update();
}

// While a write-back is under way, a second one is refused with false. An unchanged editor counts
// as written. IsMove has no effect.
bool TfrEditor::ReturnDictEntry(bool /*IsMove*/) {
  if (DocumentIsBlocked) return false;
  if (!bXMLEditorChanged) return true;
  if (DocType == 0 || DocType == 1) {
    DocumentIsBlocked = true;
    const bool written = ReturnLocalDictEntry();
    DocumentIsBlocked = false;
    // The changed mark is cleared only after a successful local write. For a remote write,
    // SaveRemoteDictRec clears it itself.
    if (written) SetChangedStatus(false);
    return written;
  }
  if (DocType == 2) return ReturnRemoteDictEntry();
  return false;
}

bool TfrEditor::ReturnLocalDictEntry() {
  const std::string oldID = PanelText(sbDictID, 2);
  std::string text = smEditor[0]->Text(), msg;
  int32_t line = 0, pos = 0;
  // Broken text is refused, and the error is shown in Label1 with its place.
  if (!wellFormed(text, msg, line, pos)) {
    Label1->setText(QString::fromStdString(parsePlace(msg, line, pos)));
    return false;
  }
  Label1->clear();
  CacheDictLinks(text);
  std::string newID = gs::dict::FirstXmlId(text);
  // The display text comes from the template; when that yields nothing, the record's headword is
  // used.
  std::string display = CreateDictLBDisplayString__(text, GetDisplayStringTemplate(), newID);
  if (NotStrExists(display)) display = gs::dict::Headword(gs::dict::ParseTeiRecord(text));
  // IDs that SSOS matches with "tmp_" are refused.
  if (SSOS("tmp_", newID, true)) {
    MessBox("Change ID. tmp_ is not allowed");
    return false;
  }
  // The line is looked up now, by the old ID in the panel, before the record changes.
  const int row = LoadedRecordLine();
  if (newID != oldID) {
    // On a clash the line still gets the new display text and release status but keeps its old ID,
    // and nothing is written.
    if (IDExists(newID)) {
      MessBox("ID of this entry exists");
      UpdateResultsListBox(display, oldID, std::string(), GetReleasedStatus(text));
      MessBox("Cannot save. ID (" + newID + ") exists.");
      return false;
    }
  }
  // A record without xml:id is the node it was loaded from.
  const gs::XmlNode old = oldID.empty() ? DictLoadedRecord : gs::dict::RecordWithId(*this, oldID, DictLoadedRecord);
  if (old.isNull()) {
    MessBox(oldID.empty() ? "There is no dictionary record to write this text back to."
                          : "Could not find ID.");
    return false;
  }
  // Stamping changes the editor text, so that text is checked again before it is written.
  AddStatus(true, cbDictStatus->currentText().toStdString());
  const std::string stamped = smEditor[0]->Text();
  if (!wellFormed(stamped, msg, line, pos)) {
    MessBox("Entry is not wellformed. " + msg + "\r\nLine: " + std::to_string(line) + "\r\nLinepos: " +
            std::to_string(pos));
    return false;
  }
  // The cleaned text replaces the old node. DictLoadedRecord then follows the placed node.
  const gs::XmlNode placed = ReplaceDictRecord(old, gs::dict::CleanRecord(stamped));
  if (placed.isNull()) return false;
  DictLoadedRecord = placed;
  // The line shows the new identifier and its release mark from the text
  // before this save's change record.
  if (row >= 0) {
    if (StrExists(display)) lbDictResults->item(row)->setText(QString::fromStdString(display));
    if (tListItem* item = ItemOf(lbDictResults, row)) {
      item->S1 = newID;
      item->S4 = "locDict";
      // A record that lost its xml:id is found again by its place.
      if (newID.empty() && gs::dict::LineRecordIndex(item->S5) < 0) {
        item->S5 = gs::dict::LineRecordKey(DictLineRecords.size());
        DictLineRecords.push_back(placed);
      }
      if (newID != oldID) item->I1 = GetReleasedStatus(text);
    }
    lbDictResults->viewport()->update();
  }
  // The panel now holds the new ID, so that FindLBPos finds this line next time.
  SetPanel(sbDictID, 2, newID);
  return true;
}

// The line gets the new display text and release status before the save and keeps them even when
// the save fails. After a successful save it takes the new ID and the status of the stamped text.
bool TfrEditor::ReturnRemoteDictEntry() {
  const std::string oldID = PanelText(sbDictID, 2);
  const std::string text = smEditor[0]->Text();
  std::string newID = gs::dict::FirstXmlId(text);
  const std::string display = CreateDictLBDisplayString__(text, GetDisplayStringTemplate(), newID);
  UpdateResultsListBox(display, oldID, std::string(), GetReleasedStatus(text));
  if (!SaveRemoteDictRec()) return false;
  UpdateResultsListBox(std::string(), oldID, newID, GetReleasedStatus(smEditor[0]->Text()));
  return true;
}

bool TfrEditor::SaveRemoteDictRec() {
  // The status is stamped first, so a failed check leaves the stamp in the editor.
  AddStatus(true, cbDictStatus->currentText().toStdString());
  const std::string text = smEditor[0]->Text();
  std::string msg;
  int32_t line = 0, pos = 0;
  if (!wellFormed(text, msg, line, pos)) {
    Label1->setText(QString::fromStdString(parsePlace(msg, line, pos)));
    return false;
  }
  Label1->clear();
  const std::string newID = gs::dict::FirstXmlId(text);
  const std::string record = gs::dict::CleanRecord(text);
  const std::string oldID = PanelText(sbDictID, 2), type = PanelText(sbDictID, 1);
  const std::string base = TextOf(edBasexRest), table = TextOf(edTablename), user = TextOf(edUser);
  const std::string hash = SHA256Encrypt(TextOf(edPW));

  bool saved = false;
  // An unchanged ID updates the record. Only an ok answer with an empty body counts as saved; a
  // non-empty body is shown to the user and counts as a failure.
  if (newID == oldID) {
    logLine("update: " + oldID);
    const gs::HttpResult answer = UpdateKVRRecord(*IdHTTP1, base, "kvr", table, type, oldID, record, user, hash);
    logLine("updateKVR:" + PanelText(sbDictID, 2) + ":" + answer.body);
    if (answer.ok && StrExists(answer.body)) MessBox("Saving:update:" + answer.body);
    saved = answer.ok && NotStrExists(answer.body);
  } else {
    // A changed ID is saved only when the service reports it Free. Taken, CannotVerify and
    // Cancelled all stop the save.
    switch (IsExistingBaseXID(base, newID, table)) {
      case gs::dict::IdCheck::Taken: MessBox("ID of this entry exists"); return false;
      case gs::dict::IdCheck::CannotVerify:
        MessBox("The service could not confirm that the ID " + newID + " is free: nothing was saved.");
        return false;
      case gs::dict::IdCheck::Cancelled: return false;
      case gs::dict::IdCheck::Free: saved = SaveRemoteUnderNewID(oldID, newID, type, record); break;
    }
  }
  // After a save the entry is browsed if that box is checked, the changed mark is cleared, and the
  // links tab is shown when the entry has links.
  if (!saved) return false;
  if (cbBrowseDictEntry->isChecked()) {
    CacheDictLinks(text);
    BrowseDictEntry(text);
  }
  SetChangedStatus(false);
  if (lbDictEntryLinks->count() > 0) pcDictResults->setCurrentWidget(tsDictEntryLinks);
  return true;
}

bool TfrEditor::SaveRemoteUnderNewID(const std::string& OldID, const std::string& NewID, const std::string& Type,
                                     const std::string& Record) {
  const std::string base = TextOf(edBasexRest), table = TextOf(edTablename), user = TextOf(edUser);
  const std::string hash = SHA256Encrypt(TextOf(edPW));
  // The new record is stored first; the old one goes only once it is.
  logLine("delCreate:cre " + NewID);
  // When creation fails, false is returned and the old record is left untouched.
  const gs::HttpResult created = CreateKVRRecord(*IdHTTP1, base, "kvr", table, Type, Record, user, hash);
  logLine("createKVR:" + PanelText(sbDictID, 2) + ":" + created.body);
  if (!created.ok) return false;
  // The line and the ID panel move to NewID as soon as the new record exists.
  UpdateResultsListBox(std::string(), OldID, NewID, GetReleasedStatus(Record));
  SetPanel(sbDictID, 2, NewID);
  // An empty OldID means a new record, so there is nothing to delete.
  if (OldID.empty()) return true;
  logLine("delCreate:del " + OldID);
  // Deletion uses its own HTTP client. A failed delete still returns true, because the record is
  // saved; the message says that both records are now on the service.
  const gs::HttpResult deleted = DeleteKVRRecord(*IdHTTP_delete, base, "kvr", table, Type, OldID, user, hash);
  logLine("deleteKVR:" + OldID + ":" + deleted.body);
  if (!deleted.ok)
    MessBox("The record is saved as " + NewID + "; the record " + OldID + " is still on the service.");
  return true;
}
