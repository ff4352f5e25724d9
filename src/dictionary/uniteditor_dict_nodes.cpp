// Node operations on the record edited through the entry form (moving,
// deleting and inserting nodes by the form's focus report), the record's
// layout, the example pointer, the release toggle, the check of example
// pointers and the dictionary's own entries of the entry editor's popup.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTabWidget>
#include <map>
#include <unordered_set>

#include "dict_nodes.h"
#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"
#include "unitpreview.h"

namespace {

void traceToInspector(const std::string& trace) {
  if (!frPreview) return;
  if (TSynEdit* pane = frPreview->Register(1)) pane->SetText(trace);
}

}  // namespace

void TfrEditor::ApplyNodeEdit(const gs::dict::NodeEdit& Edit) {
  if (!Edit.trace.empty()) traceToInspector(Edit.trace);
  if (!Edit.message.empty()) MessBox(Edit.message);
  if (!Edit.changed) return;
  CreateHTMLEditor(Edit.text);
  SetChangedStatus(true);
}

void TfrEditor::SwapWithDictNode(const std::string& Type) {
  const std::string id = sLastGlobalID;
  sLastGlobalID.clear();
  const int n = gs::dict::FocusNodeNumber(id);
  if (n < 0) {
    MessBox("No template string");
    return;
  }
  ApplyNodeEdit(gs::dict::SwapNodes(smEditor[0]->Text(), n, Type == "next"));
}

void TfrEditor::DeleteDictNode() {
  if (sLastGlobalID.empty() || !YesNoDlg("Do you really want to delete this record?")) return;
  const int n = gs::dict::FocusNodeNumber(sLastGlobalID);
  sLastGlobalID.clear();
  if (n < 0) return;
  gs::dict::NodeEdit edit = gs::dict::DeleteNode(smEditor[0]->Text(), n);
  ApplyNodeEdit(edit);
  if (edit.changed) traceToInspector(edit.trace + "sm: " + smEditor[0]->Text() + "\r\n\r\n\r\n");
}

void TfrEditor::InsertDictNode(const std::string& Template, int N) {
  ApplyNodeEdit(gs::dict::InsertNodeTemplate(smEditor[0]->Text(), Template, N));
}

void TfrEditor::FormatDictEntry_() {
  TSynEdit* entry = smEditor[0];
  const QPoint caret = entry->CaretXY();
  const std::string whole = GetFullText(false);
  if (NotStrExists(whole)) {
    MessBox("The entry is probably not well-formed.");
    return;
  }
  const std::string formatted = FormatDictEntry(whole);
  if (formatted.empty()) return;
  SetFullText(formatted, std::string(), false);
  DoIndents_OverEditors(pb1);
  entry->SetCaretXY(caret);
}

void TfrEditor::CreateExamplePointer() {
  const std::string id = X_SelectNode(smEditor[0]->Text(), "//@xml:id", KTxt);
  gs::setClipboardText(QString::fromStdString("<ref type=\"example\" target=\"#" + id + "\"/>"));
}

void TfrEditor::ToggleReleased() {
  if (DocType < 0 || DocType > 2) return;
  cbDictStatus->setCurrentText(cbDictStatus->currentText() == "released" ? "(no status)" : "released");
}

void TfrEditor::GotoDictEntryTemplates() {
  PageControl2->setCurrentWidget(tsDict);
  pcDict->setTabVisible(pcDict->indexOf(tsDictEntryTemplates), true);
  pcDict->setCurrentWidget(tsDictEntryTemplates);
  lbEntryTemplNames->setFocus();
  if (lbEntryTemplNames->count() > 0) lbEntryTemplNames->setCurrentRow(0);
}

void TfrEditor::miCheckExamplePointersClick() {
  const gs::XmlDocument dom = SelectDictDOM();
  if (dom.isNull()) {
    MessBox("No DOM assigned");
    return;
  }
  // A hash set: the look-ups cost the same per pointer whatever the size
  // of the dictionary. "/descendant::" walks the tree once, where "//x[...]"
  // gathers every node of the document first and then their children.
  const gs::XmlNodeList ids = dom.selectNodes("/descendant::tei:cit[@type=\"example\"]/@xml:id");
  std::unordered_set<std::string> known;
  known.reserve(static_cast<size_t>(ids.length()));
  for (const gs::XmlNode& id : ids) known.insert(R_("#", "", id.text()));
  const gs::XmlNodeList targets = dom.selectNodes("/descendant::tei:ref[@type=\"example\"]/@target");
  std::string problems;
  int count = 0;
  QLabel* progress = sbMainEditor->Panel(3);
  QLabel* found = sbMainEditor->Panel(4);
  // Progress at most every 100 ms: each showing repaints the status bar,
  // so a count of pointers between showings would make a large dictionary
  // pay for more repaints than the look-ups themselves.
  QElapsedTimer sinceShown;
  for (int i = 0; i < targets.length(); ++i) {
    const std::string target = R_("#", "", targets.item(i).text());
    if (!target.empty() && !known.contains(target)) {
      problems += target + "\r\n";
      ++count;
    }
    if (!sinceShown.isValid() || sinceShown.elapsed() >= 100 || i + 1 == targets.length()) {
      SetText(progress, i, targets.length() - 1);
      SetText(found, QString::number(count));
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      sinceShown.start();
    }
  }
  if (count > 0) {
    gs::setClipboardText(QString::fromStdString(problems));
    MessBox(std::to_string(count) + " problems detected. Results are in clipboard.");
  } else {
    MessBox("No problems. Everything is fine.");
  }
  SetText(progress, QString());
  SetText(found, QString());
}

void TfrEditor::miCheckDuplicateAttributes2Click() {
  std::map<std::string, int> counts;
  for (const gs::XmlNode& id : X_SelectNodes(smEditor[0]->Text(), "//@xml:id")) ++counts[id.text()];
  std::string repeated;
  for (const auto& [id, count] : counts)
    if (count > 1) repeated += "\r\n" + id + " (" + std::to_string(count) + ")";
  MessBox(repeated.empty() ? std::string("No duplicate IDs.") : "Duplicate IDs:" + repeated);
}

void TfrEditor::MenuItem85Click() {
  gs::XmlDocument dom;
  if (DocType == 1)
    dom = frMainDictEditor ? frMainDictEditor->dcDict : gs::XmlDocument();
  else if (IsFirstStandaloneDict())
    dom = dcDict;
  if (!dom.isNull()) gs::setClipboardText(QString::fromStdString(dom.xml()));
}
