// Node operations on the record edited through the entry form (moving,
// deleting and inserting nodes by the form's focus report), the record's
// layout, the example pointer, the release toggle, the check of example
// pointers and the dictionary's own entries of the entry editor's popup.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTabWidget>
#include <libxml/tree.h>

#include <cstring>
#include <map>
#include <unordered_set>
#include <vector>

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

// An attribute's value; most are one text node, read in place.
std::string attributeValue(const xmlAttr* attribute) {
  const xmlNode* text = attribute->children;
  if (text && text->type == XML_TEXT_NODE && !text->next && text->content)
    return reinterpret_cast<const char*>(text->content);
  xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute));
  std::string copy = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return copy;
}

bool named(const xmlAttr* attribute, const char* name, const xmlChar* space) {
  if (strcmp(reinterpret_cast<const char*>(attribute->name), name) != 0) return false;
  if (!space) return attribute->ns == nullptr;
  return attribute->ns && xmlStrEqual(attribute->ns->href, space);
}

// The example pointers of a dictionary (the targets of TEI ref elements
// of type "example", in document order) and the xml:ids of its examples
// (TEI cit elements of type "example"), found in one walk of the tree:
// on a large dictionary the tree is far larger than the processor's
// caches, so each further pass over it costs as much again.
struct ExamplePointers {
  std::vector<std::string> targets;
  std::vector<std::string> ids;
};

ExamplePointers FindExamplePointers(const xmlDoc* doc) {
  ExamplePointers found;
  const auto tei = reinterpret_cast<const xmlChar*>(TEI_NAMESPACE.c_str());
  const auto example = [](const xmlNode* element) {
    for (const xmlAttr* a = element->properties; a; a = a->next)
      if (named(a, "type", nullptr)) return attributeValue(a) == "example";
    return false;
  };
  const auto collect = [](const xmlNode* element, const char* name, const xmlChar* space, std::vector<std::string>& into) {
    for (const xmlAttr* a = element->properties; a; a = a->next)
      if (named(a, name, space)) into.push_back(attributeValue(a));
  };
  const xmlNode* root = xmlDocGetRootElement(doc);
  for (const xmlNode* node = root; node;) {
    if (node->type == XML_ELEMENT_NODE) {
      if (node->ns && xmlStrEqual(node->ns->href, tei)) {
        const char* name = reinterpret_cast<const char*>(node->name);
        if (strcmp(name, "ref") == 0 && example(node)) collect(node, "target", nullptr, found.targets);
        if (strcmp(name, "cit") == 0 && example(node)) collect(node, "id", XML_XML_NAMESPACE, found.ids);
      }
      if (node->children) {
        node = node->children;
        continue;
      }
    }
    while (node != root && !node->next) node = node->parent;
    node = node == root ? nullptr : node->next;
  }
  return found;
}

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
  // of the dictionary.
  const ExamplePointers pointers = FindExamplePointers(dom.rawDoc());
  std::unordered_set<std::string> known;
  known.reserve(pointers.ids.size());
  for (const std::string& id : pointers.ids) known.insert(R_("#", "", id));
  const std::vector<std::string>& targets = pointers.targets;
  const int pointerCount = static_cast<int>(targets.size());
  std::string problems;
  int count = 0;
  QLabel* progress = sbMainEditor->Panel(3);
  QLabel* found = sbMainEditor->Panel(4);
  // Progress at most every 100 ms: each showing repaints the status bar,
  // so a count of pointers between showings would make a large dictionary
  // pay for more repaints than the look-ups themselves.
  QElapsedTimer sinceShown;
  for (int i = 0; i < pointerCount; ++i) {
    const std::string target = R_("#", "", targets[static_cast<size_t>(i)]);
    if (!target.empty() && !known.contains(target)) {
      problems += target + "\r\n";
      ++count;
    }
    if (!sinceShown.isValid() || sinceShown.elapsed() >= 100 || i + 1 == pointerCount) {
      SetText(progress, i, pointerCount - 1);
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
