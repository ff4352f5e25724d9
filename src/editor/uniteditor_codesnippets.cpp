// Snippets and text templates of the editor window: the code-snippet list
// and its popup menu, snippets found by key and inserted at the caret or
// appended by XPath, the snippet and attribute-value file fields, the
// whole-text replacement and macro files run from the window.
#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>

#include "control_hooks.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_synedit_xml.h"
#include "lz_tso.h"
#include "lz_widgets_design.h"
#include "snippet_text.h"
#include "uniteditor.h"
#include "uniteditor_design_parts.h"
#include "unitmacros.h"

namespace {

// The item object of the selected row of a snippet list; nullptr when none.
const tListItem* selectedSnippet(const QListWidget* LB) {
  const QListWidgetItem* item = LB->currentItem();
  if (!item || !item->isSelected()) return nullptr;
  return dynamic_cast<const tListItem*>(LB_Object(LB, LB->row(item)));
}

// A labelled file field in front of a page's first control.
QLineEdit* fileFieldOn(QWidget* page, const char* name, const QString& label) {
  auto* box = qobject_cast<QBoxLayout*>(page->layout());
  auto* row = new QFormLayout;
  QLineEdit* edit = gs::named(new QLineEdit, name);
  row->addRow(label, edit);
  box->insertLayout(0, row);
  return edit;
}

}  // namespace

void TfrEditor::BuildSnippetControls() {
  lbCodeSnippets = gs::named(new QListWidget, "lbCodeSnippets");
  tsXMLSnippets->layout()->addWidget(lbCodeSnippets);
  lbTEIItems = gs::named(new QListWidget, "lbTEIItems");
  lbTEIItems->setMaximumHeight(lbCodeSnippets->sizeHint().height() / 2);
  tsXMLSnippets->layout()->addWidget(lbTEIItems);
  pmCodeSnippets = gs::named(new QMenu(this), "pmCodeSnippets");
  MenuItem10 = gs::addItem(pmCodeSnippets, "MenuItem10", "Insert Snippet (F5)");
  MenuItem6 = gs::addItem(pmCodeSnippets, "MenuItem6", "Extract shortcuts");
  smCodeSnippets->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(smCodeSnippets, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmCodeSnippets->popup(smCodeSnippets->mapToGlobal(at)); });

  edAttributeValuesFN = fileFieldOn(tsAttributeAssignments, "edAttributeValuesFN", "File ");
  edAnnotationPath = fileFieldOn(tsSource, "edAnnotationPath", "Path ");
}

void TfrEditor::ConnectSnippetControls() {
  connect(lbCodeSnippets, &QListWidget::itemClicked, this, [this] { FindSnippetHash(lbCodeSnippets, smCodeSnippets); });
  connect(lbCodeSnippets, &QListWidget::itemActivated, this,
          [this] { InsertSnippetWithHash(lbCodeSnippets, smCodeSnippets, "text"); });
  connect(lbDictSnippets, &QListWidget::itemClicked, this, [this] { FindSnippetHash(lbDictSnippets, smDictSnippets); });
  connect(lbDictSnippets, &QListWidget::itemActivated, this,
          [this] { InsertSnippetWithHash(lbDictSnippets, smDictSnippets, "dict"); });
  connect(MenuItem10, &QAction::triggered, this, [this] {
    const std::string block = ExtractSnippet(smCodeSnippets->CaretY() - 1, smCodeSnippets);
    InsertTextTemplate(PrepareCodeSnippet(std::string(), block));
  });
  connect(MenuItem6, &QAction::triggered, this, [this] { ExtractSnippetIdentifiers(smCodeSnippets, lbCodeSnippets); });
  connect(smCodeSnippets, &QsciScintilla::textChanged, this,
          [this] { ExtractSnippetIdentifiers(smCodeSnippets, lbCodeSnippets); });
  connect(miGoToXMLSnippets, &QAction::triggered, this, [this] { GotoSnippets(); });
  connect(MenuItem9, &QAction::triggered, this, [this] { GotoSnippets(); });
  // The stylesheet pane is a target of text templates when used last.
  connect(smXSL, &QsciScintillaBase::SCN_FOCUSIN, this, [this] { LastEditor = smXSL; });

  connect(edSnippetsFN, &QLineEdit::textChanged, this, [this] {
    if (FileExists_(edSnippetsFN->text())) LoadTextSnippets();
  });
  connect(edCSSSnippetsFN, &QLineEdit::textChanged, this, [this] {
    if (FileExists_(edCSSSnippetsFN->text()))
      LoadSnippetPane(smCSSSnippets, edCSSSnippetsFN->text().toStdString(), smCSSSnippetsChanged);
  });
  connect(edAttributeValuesFN, &QLineEdit::textChanged, this, [this] { edAttributeValuesFNChange(false); });
  // A missing file is named once the name is entered, not while typed.
  connect(edAttributeValuesFN, &QLineEdit::returnPressed, this, [this] { edAttributeValuesFNChange(true); });
  connect(edAttributeValuesFN, &QLineEdit::editingFinished, this, [this] {
    if (edAttributeValuesFN->isModified()) edAttributeValuesFNChange(true);
  });
  gs::OnDoubleClick(edSnippetsFN, [this] { OpenDialog2Edit("conf", "*.*", edSnippetsFN); });
  gs::OnDoubleClick(edCSSSnippetsFN, [this] { OpenDialog2Edit("conf", "*.*", edCSSSnippetsFN); });
  gs::OnDoubleClick(edAttributeValuesFN, [this] { OpenDialog2Edit("conf", "*.*", edAttributeValuesFN); });
}

void TfrEditor::LoadSnippetPane(TSynEdit* Pane, const std::string& FileName, bool& Changed) {
  // Unsaved edits of the pane are not thrown away without asking.
  if (Changed && !YesNoDlg("The snippets have unsaved changes. Replace them by " + FileName + " all the same?"))
    return;
  // A collection of several snippets side by side is no document; it is
  // shown as the file holds it all the same, so that a save keeps it.
  if (!LoadWellFormedPaneFile(Pane, FileName)) LoadPlainText(Pane, FileName);
  Changed = false;
}

void TfrEditor::edAttributeValuesFNChange(bool Report) {
  const std::string name = edAttributeValuesFN->text().toStdString();
  edAttributeValuesFN->setModified(false);
  if (FileExists_(name)) {
    bool changed = false;
    LoadSnippetPane(smAttributeValues, name, changed);
  } else if (Report) {
    MessBox("File does not exist: " + name);
  }
}

// ------------------------------------------------------------- look-ups

std::string TfrEditor::TemplateFromID(const std::string& XML, const std::string& ID) {
  return gs::SnippetTemplate(XML, ID);
}

int TfrEditor::FindSnippetLineFromID(TSynEdit* SM, const std::string& SN, const std::string& Name, bool Show) {
  if (!SM) return -1;
  const int index = gs::SnippetLineIndex(std::string(SM->TextView()), SN, Name);
  if (index < 0) return -1;
  if (Show) {
    SM->SetCaretXY(1, index + 1);
    Syn_ScrollToMiddle(SM);
  }
  return index + 1;
}

void TfrEditor::FindSnippetHash(QListWidget* LB, TSynEdit* SM) {
  const tListItem* item = selectedSnippet(LB);
  if (!item) return;
  FindSnippetLineFromID(SM, item->S2, gs::TrimBlanks(R_("(##)", "", item->S3)), true);
}

void TfrEditor::InsertSnippetWithHash(QListWidget* LB, TSynEdit* SM, const std::string& Type) {
  const tListItem* item = selectedSnippet(LB);
  if (!item) return;
  const std::string snippet = TemplateFromID(SM->Text(), item->S2);
  if (Type == "dict")
    InsertDictTemplate(snippet, std::string());
  else if (Type == "text")
    InsertTextTemplate(snippet);
}

// ------------------------------------------------------------ insertion

void TfrEditor::InsertTextTemplate(const std::string& Templ) {
  const bool toStylesheet = LastEditor && LastEditor == smXSL;
  TSynEdit* target = toStylesheet ? smXSL : GetEditor(FindActiveEditorNumber());
  if (!target) return;
  InsertTextSnippet(target, std::string(), Templ);
  PageControl1->setCurrentWidget(toStylesheet ? tsXSL : tsXML);
  target->setFocus();
}

std::string TfrEditor::PrepareCodeSnippet(const std::string& Label, const std::string& S) {
  return gs::PrepareSnippet(Label, S, [this](const std::string& id) { return CreateID_(id); });
}

void TfrEditor::InsertCodeSnippet(const std::string& HashLabel, const std::string& InsertElement,
                                  const std::string& IDTempl, const std::string& MinLen, const std::string& Options) {
  std::string snippet = TemplateFromID(smCodeSnippets->Text(), HashLabel);
  if (StrHasStr(Options, "createID")) {
    const std::string id = CreateXMLID__(IDTempl, MinLen);
    snippet = R_("xml:id=\"\"", "xml:id=\"" + id + "\"", snippet);
    snippet = R_("{caret}", "", R_("{insert}", "", snippet));
    if (frMacros) frMacros->globVar = id;
  }
  if (StrHasStr(Options, "IDfromGlobvar") && frMacros) snippet = R_("{id}", frMacros->globVar, snippet);
  if (NotStrExists(snippet)) {
    MessBox("Template not found: " + HashLabel);
    return;
  }
  SynEd = GetEditor(FindActiveEditorNumber());
  if (!SynEd) return;
  if (NotStrExists(InsertElement)) {
    SynEd->SetSelText(snippet);
    return;
  }
  const gs::SnippetAppend outcome =
      gs::AppendSnippet(GetFullText(false), InsertElement, snippet, StrHasStr(Options, "doIndents"));
  if (!outcome.message.empty()) MessBox(outcome.message);
  // The write-back keeps the caret where it was.
  if (outcome.text) SetFullText(*outcome.text, std::string(), false);
}

void TfrEditor::ReplaceString(const std::string& X, const std::string& Y) {
  if (X.empty()) return;
  SetFullText(gs::ReplaceLiterally(GetFullText(false), X, Escaped2ASCII(Y)), std::string(), false);
}

void TfrEditor::ExecMacro(const std::string& FN) {
  std::string path = FN;
  if (!FileExists_(path)) path = MakeApplicationPath({"macros", FN});
  if (!FileExists_(path) || !frMacros) return;
  // The script pane's own unsaved edits are not lost without asking.
  if (frMacros->smMacros->Modified() && !YesNoDlg("The script has unsaved changes. Replace it all the same?")) return;
  frMacros->lastEditorCaption = Caption().toStdString();
  if (!LoadPlainText(frMacros->smMacros, path)) return;
  frMacros->smMacros->SetModified(false);
  // A run over a file list ends by setting the stop flag; the run starts
  // with it cleared.
  frMacros->ExecMacros(frMacros->smMacros->Text(), 0);
}

void TfrEditor::GotoSnippets() {
  PageControl1->setCurrentWidget(tsXMLSnippets);
  lbCodeSnippets->setFocus();
}
