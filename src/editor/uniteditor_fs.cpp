// The feature panel of the page "Annotations": six feature edits over the
// shown feature structure, the pane with its XML (whose edits flow back
// into the annotation list), the closed value lists, the annotation query
// through the query window, and the rules file.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabWidget>
#include <map>

#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_xml.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_annot_text.h"
#include "unitmain.h"
#include "unitquery.h"

namespace {

const std::string KTeiDeclaration = " xmlns=\"" + TEI_NAMESPACE + "\"";

// A feature structure shown or edited without its namespace declaration
// still belongs to the TEI document: parsed inside a TEI element.
gs::XmlDocument parseStructure(const std::string& xml) {
  const gs::XmlDocument doc = gs::XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  if (!doc.loadXML("<r" + KTeiDeclaration + ">" + xml + "</r>")) return {};
  return doc;
}

// The wrapped structure's XML without the wrapper and without the TEI
// declaration the serialiser gives each element.
std::string structureXml(const gs::XmlDocument& doc) {
  std::string xml;
  for (const gs::XmlNode& child : doc.documentElement().childNodes())
    if (child.nodeType() == gs::XmlNodeType::Element) xml += child.xml();
  return R_(KTeiDeclaration, "", xml);
}

tListItem* entryOf(const QListWidget* list, int row) { return dynamic_cast<tListItem*>(LB_Object(list, row)); }

}  // namespace

void TfrEditor::ReadAndParseAnnotation(const std::string& S) {
  if (const gs::XmlDocument doc = parseStructure(S)) {
    const gs::XmlNodeList features = doc.selectNodes("//tei:f");
    for (int i = 0; i < 6; ++i) {
      const QSignalBlocker quiet(edFeatSruct[i]);
      if (i >= features.length()) {
        // An edit without a feature shows nothing that an edit could change.
        featLabels[i]->setText(QString("FS%1 ").arg(i + 1));
        edFeatSruct[i]->clear();
        continue;
      }
      const gs::XmlNode feature = features.item(i);
      if (feature.getAttributeNode("name")) featLabels[i]->setText(QString::fromStdString(feature.getAttribute("name") + " "));
      if (const gs::XmlNode value = feature.selectSingleNode("tei:string"))
        edFeatSruct[i]->setText(QString::fromStdString(value.text()));
    }
  }
  // Showing an entry is no edit of it.
  const bool wasShowing = showingAnnotation_;
  showingAnnotation_ = true;
  smAnnotations->SetText(IndentXML(R_(KTeiDeclaration, "", S)));
  showingAnnotation_ = wasShowing;
}

void TfrEditor::FeatureStructureChange(const std::string& Num, const std::string& S) {
  const gs::XmlDocument doc = parseStructure(smAnnotations->Text());
  if (!doc) return;
  // The Num-th feature of the structure, the one its edit shows.
  const gs::XmlNode value = doc.selectSingleNode("(//tei:f)[" + Num + "]/tei:string");
  if (!value) return;
  value.setText(S);
  smAnnotations->SetText(IndentXML(structureXml(doc)));
}

QLineEdit* TfrEditor::GetEdit(const std::string& Lbl) const {
  for (int i = 0; i < 6; ++i)
    if (featLabels[i]->text().trimmed().toStdString() == Lbl) return edFeatSruct[i];
  return nullptr;
}

void TfrEditor::FillClosedList(QListWidget* LB, const std::string& Label) {
  // Each value once, sorted without regard to case.
  std::map<QString, QString> values;
  const std::string xpath = "//tei:f[@name=\"" + Label + "\"]/tei:string";
  for (int i = 0; i < lbAnnotations->count(); ++i) {
    const tListItem* entry = entryOf(lbAnnotations, i);
    if (!entry) continue;
    std::string value;
    if (const gs::XmlDocument doc = parseStructure(entry->S1))
      if (const gs::XmlNode node = doc.selectSingleNode(xpath)) value = node.text();
    const QString text = QString::fromStdString(value);
    values.try_emplace(text.toLower(), text);
  }
  LB->clear();
  for (const auto& [key, text] : values) LB->addItem(text);
}

void TfrEditor::FeatureEditKeyDown(QLineEdit* Edit, QKeyEvent* Key) {
  const std::string keyString = CreateKeyString(Key);
  bool handled = false;
  if (!keyString.empty() && Form1) {
    std::unique_ptr<TStringList> commands(Form1->GetFunctions_SL(keyString));
    for (int i = 0; commands && i < commands->Count(); ++i) {
      std::array<std::string, 8> args;
      switch (FunctionID(commands->Strings(i), args)) {
        case 67: GoToXMLEditor(); handled = true; break;
        // The feature panel saves the stand-off file, not the document.
        case 74: SaveAnnotations(edAnnotationPath->text().toStdString()); handled = true; break;
        case 84: Form1->ShowQuery(Caption(), "query", QString(), 0); handled = true; break;
        default: break;
      }
    }
  }
  if (handled) {
    Key->accept();
    return;
  }
  if (Key->key() == Qt::Key_Tab && (Key->modifiers() & Qt::ControlModifier)) {
    Form1->ActivateNextEditorForm(objectName(), 0);
  } else if (Key->key() == Qt::Key_Up) {
    FindPrevToken(Edit);
  } else if (Key->key() == Qt::Key_Down) {
    FindNextToken(Edit);
  }
}

void TfrEditor::AnnotationQuery() {
  if (!frQuery1) return;
  frQuery1->FillTargetForms(Caption());
  frQuery1->TargetForm = this;
  frQuery1->edQuery->setText(edQuery->text());
  frQuery1->ExecQuery(false);
  lbQueryResults->clear();
  for (int i = 0; i < frQuery1->lbRes->count(); ++i) lbQueryResults->addItem(frQuery1->lbRes->item(i)->text());
}

void TfrEditor::LoadRulesFile(const std::string& FileName) {
  // The file as it is written; one that does not parse comes as plain
  // text after the parser's message, so Ctrl+S never writes an empty file.
  LoadPaneFile(smRules, FileName, true);
}

void TfrEditor::smAnnotationsChange() {
  if (showingAnnotation_) return;
  // A hand edit is an undo step of the document's annotations.
  if (PageControl8->currentWidget() == tsTokens) {
    const int row = lbAnnotations->currentRow();
    RunHandEdit(entryOf(lbAnnotations, row), [&] { ChangeAnnotation(row); });
    return;
  }
  const int row = lbTokenQueries->currentRow();
  const tListItem* hit = entryOf(lbTokenQueries, row);
  if (!hit || hit->I1 < 0 || hit->I1 >= lbAnnotations->count()) return;
  RunHandEdit(entryOf(lbAnnotations, hit->I1), [&] { ChangeAnnotation(hit->I1); });
  UpdateAnnotationListBox(lbTokenQueries, row);
}

void TfrEditor::ChangeAnnotation(int Idx) {
  if (Idx < 0 || Idx >= lbAnnotations->count()) return;
  lbAnnotations->setSortingEnabled(false);
  UpdateAnnotationListBox(lbAnnotations, Idx);
}

void TfrEditor::UpdateAnnotationListBox(QListWidget* LB, int Idx) {
  tListItem* entry = entryOf(LB, Idx);
  if (!entry) return;
  const std::string text = gs::TrimBlanks(smAnnotations->Text());
  entry->S1 = text;
  std::string label;
  const gs::XmlParseError error = gs::CheckWellFormedText("<r" + KTeiDeclaration + ">" + text + "</r>");
  if (error.errorCode == 0) {
    label = gs::annot::DisplayTextOf(text, Form1->edAnnotDisplayXPath->text().toStdString());
    SetText(sb5->Panel(0), QString());
  } else {
    SetText(sb5->Panel(0), QString::fromStdString("Not well-formed: " + error.reason));
  }
  if (gs::TrimBlanks(label).empty()) label = entry->S2;
  LB->item(Idx)->setText(QString::fromStdString(label));
}
