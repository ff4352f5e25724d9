// The commands of an editor window that act on its document as a whole:
// save under another name, reload, close, the whole text to the clipboard,
// the duplicate check, and the keys and double-click of the file-name
// field; the buttons and menu items that run them. Controls whose commands
// the window does not have yet stay unconnected until they arrive.
#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>

#include "control_hooks.h"
#include "lz_clipboard.h"
#include "lz_dialogs.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "repeated_values.h"
#include "uniteditor.h"
#include "uniteditor_design_parts.h"
#include "unitbrowser.h"
#include "unitmain.h"

namespace {

void showWindow(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
}

// The control window's page with the attribute XPath in front.
void showAttributeSettings() {
  if (!Form1) return;
  Form1->PageControl1->setCurrentWidget(Form1->tsConfig);
  Form1->pcConfig->setCurrentWidget(Form1->tsVaria);
  showWindow(Form1);
}

// The nodes whose repeated values the duplicate check reports; a null list
// when the text does not parse. An XPath the engine rejects throws.
gs::XmlNodeList xmlIdsOf(const gs::XmlDocument& document) {
  if (document.isNull() || document.documentElement().isNull()) return {};
  return document.selectNodes("//@xml:id");
}

// The row of Layout (or of its rows) that holds Control.
QBoxLayout* layoutHolding(QLayout* layout, QWidget* control) {
  if (!layout) return nullptr;
  if (layout->indexOf(control) >= 0) return qobject_cast<QBoxLayout*>(layout);
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* row = layoutHolding(layout->itemAt(i)->layout(), control)) return row;
  return nullptr;
}

}  // namespace

void TfrEditor::BuildDocumentCommandControls() {
  // Buttons right of the document's file name (the button panel above it
  // is as wide as a small screen already).
  BitBtn1 = gs::named(new QPushButton("CLOSE Document"), "BitBtn1");
  btBrowser = gs::named(new QPushButton("Browser"), "btBrowser");
  bbHelp = gs::named(new QPushButton("HELP"), "bbHelp");
  if (QBoxLayout* fileRow = layoutHolding(centralWidget()->layout(), edXMLFN))
    for (QPushButton* button : {BitBtn1, btBrowser, bbHelp}) fileRow->addWidget(button);

  gs::addSeparator(pmSMTextEditor, "N20");
  MenuItem37 = gs::addItem(pmSMTextEditor, "MenuItem37", "Save Document as ...");
  MenuItem48 = gs::addItem(pmSMTextEditor, "MenuItem48", "Whole document to clipboard");
  MenuItem28 = gs::addItem(pmSMTextEditor, "MenuItem28", "Check for duplicate attributes");
  gs::addSeparator(pmSMTextEditor, "N21");
  MenuItem1 = gs::addItem(pmSMTextEditor, "MenuItem1", "Create New Doc. from Templ.");
  MenuItem36 =
      gs::addItem(pmSMTextEditor, "MenuItem36", "Create New Environment + New Doc. from Templ. (Trad. structure)");
  MenuItem3 =
      gs::addItem(pmSMTextEditor, "MenuItem3", "Create New Environment + New Doc. from Templ. (QORVEN structure)");

  if (auto* config = qobject_cast<QFormLayout*>(tsDictConfig->layout()))
    edDictSchemaPath = gs::addEdit(config, "edDictSchemaPath", "Schema path ");
}

void TfrEditor::ConnectCommandControls() {
  // Validation goes to the first error, from the button as from the key.
  const auto validate = [this] { ValidateDocument(GetEditor(FindActiveEditorNumber())); };
  connect(btValidate, &QPushButton::clicked, this, validate);
  connect(miValidateText, &QAction::triggered, this, validate);
  connect(miValidate, &QAction::triggered, this, validate);

  connect(miReloadDocument, &QAction::triggered, this, [this] { ReloadDocumentFromMenu(); });
  connect(miSwitchKeyTable, &QAction::triggered, this,
          [this] { SwitchKeyTable(GetEditor(FindActiveEditorNumber())); });

  connect(miSaveDictionary, &QAction::triggered, this, [this] { genericSave(); });
  connect(miXmlIndents, &QAction::triggered, this, [this] { GenDoIndents(); });
  connect(miCheckWellformedness, &QAction::triggered, this, [this] { CheckWellformedness(); });
  connect(btCreateSecDictEditor, &QPushButton::clicked, this, [this] {
    if (Form1) Form1->OpenEmptyEditor(std::string(), this);
  });

  // The outline of a large document is made beside the window: the window
  // counts as busy meanwhile, so it is not closed under the call.
  const auto structure = [this] {
    const QScopedValueRollback<bool> busy(commandRunning_, true);
    ShowDocumentStructure(this, GetFullText(true));
  };
  connect(btStructure, &QPushButton::clicked, this, structure);
  connect(miShowStructure, &QAction::triggered, this, structure);
  connect(miUseSecEditor, &QAction::triggered, this, [this] { UseSecEditor(); });

  connect(btQuery, &QPushButton::clicked, this,
          [this] { ShowQueryDialog(GetEditor(FindActiveEditorNumber()), QString()); });

  // The browser window: the link to its page, coordinates and the map.
  connect(miInsertBrowserLink, &QAction::triggered, this,
          [this] { InsertBrowserLink(GetEditor(FindActiveEditorNumber())); });
  connect(miShowCoordinatesOnMap, &QAction::triggered, this, [this] { ShowCoordsOnMap(); });
  if (auto* geonames = findChild<QAction*>("MenuItem73"))
    connect(geonames, &QAction::triggered, this, [this] {
      if (frBrowser) frBrowser->ShowGeoBrowser(GetEditor(FindActiveEditorNumber()), this);
    });

  connect(MenuItem27, &QAction::triggered, this, [this] {
    if (FilesPopupField) gs::setClipboardText(FilesPopupField->text());
  });

  connect(MenuItem37, &QAction::triggered, this, [this] { SaveDocumentAs(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { CloseDocument(); });
  connect(MenuItem48, &QAction::triggered, this, [this] { WholeDocumentToClipboard(); });
  connect(MenuItem28, &QAction::triggered, this, [this] { CheckDuplicateAttributes(); });
  connect(miCheckDuplicateAttributes2, &QAction::triggered, this, [this] { CheckDuplicateAttributes(); });
  connect(btBrowser, &QPushButton::clicked, this, [] { showWindow(frBrowser); });
  // The same help page as the control window's HELP.
  connect(bbHelp, &QPushButton::clicked, this, [] {
    if (Form1) Form1->bbHelpClick();
  });
  connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
  connect(MenuItem36, &QAction::triggered, this, [this] { createTRaditionalEnvironment(); });
  connect(MenuItem3, &QAction::triggered, this, [this] { createQORVENEnvironment(); });

  // The profile's field shares the document field's handlers.
  connect(edDictProfileFN, &QLineEdit::textChanged, this, [this] { ApplyFileNameToButton(); });
  for (QLineEdit* field : {edXMLFN, edDictProfileFN})
    gs::OnKeyDown(field, [this](QKeyEvent* key) { edXMLFNKeyDown(key); });
  gs::OnDoubleClick(edXMLFN, [this] { edXMLFNDblClick(); });
}

void TfrEditor::SaveDocumentAs() {
  const std::string current = edXMLFN->text().toStdString();
  gs::FileDialogRequest request;
  request.caption = "Save document as";
  if (StrExists(current)) {
    if (IsAbsolutePath(current)) request.folder = QString::fromStdString(ExtractFileDirectory_(current));
    request.fileName = QString::fromStdString(ExtractFileName_(current));
  }
  request.filter = "XML files (*.xml *.tei);;All files (*)";
  const std::string chosen = gs::dialogs().saveFileName(request).toStdString();
  if (chosen.empty()) return;
  // The window keeps its name until the document stands in the new file.
  if (!SaveDocumentTo(chosen, std::string())) return;
  edXMLFN->setText(QString::fromStdString(chosen));
  SetCaption(QString::fromStdString("EDITOR: " + ExtractFileName_(chosen)));
  LastFileName = chosen;
  if (Form1) {
    Form1->Add2RecentFiles(chosen, 1);
    Form1->ShellListViewUpdate_();
  }
}

void TfrEditor::CloseDocument() {
  // A window whose command (a request to a service, say) is under way
  // closes once it has ended: the user is told so.
  if (CommandRunning()) SbMessage("This window closes when the work under way has ended.");
  if (Form1) Form1->SetToBeClosed(this);
}

bool TfrEditor::MayDiscardChanges(const std::string& File) {
  if (!bXMLEditorChanged) return true;
  return YesNoDlg("The document has been changed. Do you want to discard the changes and load " + File + "?");
}

void TfrEditor::ReloadWithPageSize(const std::string& SplitPos) {
  const std::string file = edXMLFN->text().toStdString();
  if (!FileExists_(file)) {
    MessBox("Could not find file: " + file);
    return;
  }
  if (!MayDiscardChanges(file)) return;
  LoadFile(file, SplitPos, true);
}

void TfrEditor::ReloadDocument() { ReloadWithPageSize(SplitPos.toStdString()); }

void TfrEditor::ReloadDocumentFromMenu() {
  ReloadWithPageSize(Form1 ? Form1->edSplitPos->text().toStdString() : SplitPos.toStdString());
}

void TfrEditor::WholeDocumentToClipboard() { gs::setClipboardText(QString::fromStdString(GetFullText(false))); }

void TfrEditor::CheckDuplicateAttributes() {
  if (!Form1) return;
  const std::string xpath = Form1->edAttributesPath->text().toStdString();
  if (NotStrExists(xpath)) {
    MessBox("Missing attributes");
    showAttributeSettings();
    return;
  }
  std::vector<std::string> repeated;
  try {
    gs::XmlNodeList nodes;
    switch (DocType) {
      // A dictionary's identifiers: a second display looks into the
      // dictionary its main window holds, a remote record into itself.
      case 0: nodes = xmlIdsOf(dcDict); break;
      case 1: nodes = frMainDictEditor ? xmlIdsOf(frMainDictEditor->dcDict) : gs::XmlNodeList(); break;
      case 2: nodes = X_SelectNodes(GetFullText(false), "//@xml:id"); break;
      default: nodes = X_SelectNodes(GetFullText(true), xpath); break;
    }
    if (nodes.isNull()) {
      MessBox("Query did not retrieve plausible results");
      return;
    }
    repeated = gs::RepeatedValues(nodes);
  } catch (const std::exception& e) {
    MessBox(e.what());
    return;
  }
  if (repeated.empty()) {
    MessBox("No duplicates");
    return;
  }
  std::string list;
  for (const std::string& value : repeated) list += value + "\r\n";
  gs::setClipboardText(QString::fromStdString(list));
  MessBox("Data is in Clipboard\r\n\r\n" + list);
}

void TfrEditor::edXMLFNKeyDown(QKeyEvent* Key) {
  if (gs::IsEnter(Key)) {
    Key->accept();
    const std::string file = edXMLFN->text().toStdString();
    if (!FileExists_(file) || !Form1 || !MayDiscardChanges(file)) return;
    LoadFile(file, Form1->edSplitPos->text().toStdString(), true);
    Form1->Add2RecentFiles(file, 0);
  } else if (gs::CtrlAlone(Key) && Key->key() == Qt::Key_S) {
    Key->accept();
    saveDocument(std::string());
  }
}

void TfrEditor::edXMLFNDblClick() {
  const std::string current = edXMLFN->text().toStdString();
  gs::FileDialogRequest request;
  request.caption = "Folder of the document";
  request.folder = QString::fromStdString(ExtractFileDirectory_(current));
  const QString folder = gs::dialogs().directory(request);
  if (folder.isEmpty()) return;
  edXMLFN->setText(QString::fromStdString(MkPath({folder.toStdString(), ExtractFileName_(current)})));
}
