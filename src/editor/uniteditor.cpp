// The editor window's shell: creation and destruction, fonts and the
// changed mark, the close query, the save by document kind, the moves to
// other windows and the key hints of the page popup menu.
#include "uniteditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_graphics.h"
#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_widgets_conf.h"
#include "uniteditor_layout.h"
#include "uniteditor_placement.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitpreview.h"
#include "unitprot.h"
#include "unitquery.h"
#include "unitsuggest.h"
#include "unitunicode.h"

namespace {

// The separators a sentence may end with: . : ? ! … ‥ ؟ ۔
const char* const KSeparatorsDefault = ".:?!\u2026\u2025\u061F\u06D4";
// « » blank , . ; ! ? : " \ ´ ` ، ؛ ؟ ۔
const char* const KPunctuationsDefault = "\u00AB\u00BB ,.;!?:\"\\\u00B4`\u060C\u061B\u061F\u06D4";

// A width of zero or less only hides the panel and keeps its earlier fixed width; a positive width
// shows it and fixes it, so Panel24 set to 0 vanishes and set to 300 is shown 300 wide.
void setPanelWidth(QWidget* panel, int width) {
  panel->setVisible(width > 0);
  if (width > 0) panel->setFixedWidth(width);
}

// The tab is found by its page and hidden, not removed, so cbTsHTMLVisible can show the same page
// again at the same place.
void setTabVisible(QTabWidget* tabs, QWidget* page, bool visible) { tabs->setTabVisible(tabs->indexOf(page), visible); }

// Shows the control window with one of its pages in front.
void showControlWindowPage(QWidget* TForm1::*page) {
  // The page is a pointer to a member of the control window, so one helper serves the bookmark,
  // file, recent-file and open-form pages; without a control window nothing happens.
  if (!Form1) return;
  Form1->PageControl1->setCurrentWidget(Form1->*page);
  Form1->show();
  Form1->raise();
}

void showWindow(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
}

// The control window's shortcut table, one "<key>=<commands>" a line.
TStringList shortcutLines() {
  TStringList lines;
  // Without a control window the list stays empty, and the popup then leaves every caption as it
  // is.
  if (Form1) lines.SetText(Form1->smShortCuts->Lines().Text());
  return lines;
}

}  // namespace

// The Build steps make the controls before the Connect steps wire them, and FormCreate comes last,
// when every control it reads or hides exists.
TfrEditor::TfrEditor(QWidget* owner) : TForm("frEditor", "EDITOR", owner) {
  BuildDesign();
  BuildDocumentCommandControls();
  BuildDictWorkbench();
  BuildSnippetControls();
  BuildAnnotationControls();
  BuildXsltControls();
  BuildLingControls();
  ConnectDictKeyTable();
  ConnectCommandControls();
  ConnectDictWorkbench();
  ConnectSnippetControls();
  ConnectAnnotationControls();
  ConnectXsltControls();
  ConnectSidePanes();
  ConnectListTab();
  BuildCssPanes();
  BuildBrowserEditing();
  ConnectNavigation();
  ConnectLingControls();

  // Each side text marks its edits, which the close query asks about.
  const std::pair<TSynEdit*, bool TfrEditor::*> sideTexts[] = {
      {smXSL, &TfrEditor::smXSLChanged},
      {smCodeSnippets, &TfrEditor::smSnippetsChanged},
      {smCSSSnippets, &TfrEditor::smCSSSnippetsChanged},
      {smHTML, &TfrEditor::smHTMLChanged},
      {smCSS, &TfrEditor::smCSSChanged},
      {smJS, &TfrEditor::smJSChanged},
  };
  // The member pointer is copied into each lambda because the array is local to the constructor
  // and would be gone when a text later changes.
  for (const auto& [text, changed] : sideTexts)
    connect(text, &QsciScintilla::textChanged, this, [this, changed = changed] { this->*changed = true; });

  connect(edXMLFN, &QLineEdit::textChanged, this, [this] { ApplyFileNameToButton(); });
  connect(Button1, &QPushButton::clicked, this, [] { showWindow(Form1); });
  connect(Button5, &QPushButton::clicked, this, [] { showControlWindowPage(&TForm1::tsBookmarks); });
  connect(Button6, &QPushButton::clicked, this, [] { showControlWindowPage(&TForm1::tsFiles); });
  connect(btSave, &QPushButton::clicked, this, [this] { genericSave(); });
  connect(btWellformedness, &QPushButton::clicked, this, [this] { CheckWellformedness(); });
  connect(btGoToMacros, &QPushButton::clicked, this, [this] { GotoMacros(); });
  // Each button hands over its own caption, which GotoForm strips of "EDITOR:" to find the window.
  for (QPushButton* button : OtherFormButtons)
    connect(button, &QPushButton::clicked, this, [this, button] { GotoForm(button->text()); });
  connect(cbTsHTMLVisible, &QCheckBox::toggled, this,
          [this](bool checked) { setTabVisible(PageControl1, tsHTML, checked); });
  // The application-path option belongs to Saxon only, so it is enabled exactly while rbSaxon is
  // checked.
  connect(rbSaxon, &QRadioButton::toggled, this, [this] { cbUseApplicationPath->setEnabled(rbSaxon->isChecked()); });
  // The user's own click makes the processor the user's choice.
  for (QRadioButton* processor : {rbSaxon, rbMSXML})
    connect(processor, &QRadioButton::clicked, this, [this] { saxonFromDocument_ = false; });
  connect(PageControl2, &QTabWidget::currentChanged, this, [this] { PageControl2Change(); });
  connect(pmSMTextEditor, &QMenu::aboutToShow, this, [this] { pmSMTextEditorPopup(); });
  connect(miSaveDocument, &QAction::triggered, this, [this] { genericSave(); });
  connect(miCheckWellformednessText, &QAction::triggered, this, [this] { CheckWellformedness(); });
  connect(miDoIndents, &QAction::triggered, this, [this] { GenDoIndents(); });

  // The actions are found by object name; a name with no such action is skipped by the loop below,
  // so a missing item gets no handler and raises no error.
  const std::pair<const char*, std::function<void()>> formsMenu[] = {
      {"MenuItem26", [] { showWindow(Form1); }},
      {"MenuItem69", [] { showControlWindowPage(&TForm1::tsBookmarks); }},
      {"MenuItem68", [] { showControlWindowPage(&TForm1::tsRecentFiles); }},
      {"MenuItem35", [] { showControlWindowPage(&TForm1::tsOpenForms); }},
      {"MenuItem70", [this] { GotoMacros(); }},
      {"MenuItem71", [] { showWindow(frQuery1); }},
      {"MenuItem72", [] { showWindow(frProt); }},
      {"MenuItem74", [] { showWindow(frUnicode); }},
      {"MenuItem75", [] { showWindow(frPreview); }},
      {"MenuItem8",
       [] {
         // The suggestion window is put at a fixed place before it is shown, and is left alone
         // when it does not exist.
         if (!frSuggest) return;
         frSuggest->move(100, 100);
         showWindow(frSuggest);
       }},
  };
  for (const auto& [name, handler] : formsMenu)
    if (auto* item = findChild<QAction*>(name)) connect(item, &QAction::triggered, this, handler);

  FormCreate();
}

TfrEditor::~TfrEditor() { FormDestroy(); }

void TfrEditor::FormCreate() {
  InitTextForm();
  setPanelWidth(pnSuggest, 0);
  Button4->show();
  Button23->hide();
  Button33->hide();
  setTabVisible(PageControl1, tsDebug, false);
  bLoadXSLT = false;
  SplitPos = "4000";
  // An empty caption hides each of the buttons to other windows until SetOtherFormButton gives one
  // a caption.
  for (int i = 0; i < KPageCount; ++i) SetOtherFormButton(i, QString());
  // Without the control window the sentence separators start as a bare list; FormDestroy frees
  // either kind.
  SlSentSeps = Form1 ? Form1->CreateSeparatorSL(std::string()) : CreateStringList();
  setPanelWidth(Panel24, 0);
  btReloadDictEntry->hide();
  cbDictStatus->hide();
  DictChanged = false;
  setTabVisible(PageControl1, tsXSLErrors, false);
  Button30->hide();
  SlIDs = nullptr;
  frMainDictEditor = nullptr;
  DocumentIsBlocked = false;
  sTokenDisplayXSL.clear();
  // -1 makes the window a text window, so the save and close query treat it as a document until a
  // dictionary load sets another kind.
  DocType = -1;
}

QList<QWidget*> TfrEditor::StoredOptionControls() const {
  return {cbContentNodes,
          cbInsertCSSOnSave,
          edCSSSnippetsFN,
          edListNode,
          edPanelWidth,
          cbShowInDetachedBrowser,
          edSnippetsFN,
          edMatchStrings,
          edStatFormat,
          edStatOpts,
          edStatisticsXPath,
          edLemmaListwidth,
          edRulesPath,
          edChunkingXPath,
          edSentEleName,
          edSeparators,
          edTokenisationXPath1,
          edTokenEleName,
          edWhiteSpaceEleName,
          edPCEleName,
          edPunctuations,
          edListSource,
          edFilterNode,
          edFilterListItems,
          cbRemovePreserveFromXML,
          cbRemovePreserveFromXSL,
          rbSaxon,
          cbUseApplicationPath,
          edDictname,
          edNoskeExportPath};
}

// The order matters: the query window and the history go first, the list objects are freed next,
// and only a registry window writes its options to the store.
void TfrEditor::FormDestroy() {
  // However the window closes (its title bar, "CLOSE Document", the
  // control window), the query window forgets it as a target.
  if (frQuery1) frQuery1->ForgetTarget(this, Caption());
  // The design-time window is never one of the registry's.
  const bool designWindow = objectName() == "frEditor";
  // The query history is written from its list before the lists go.
  if (!designWindow) IODictQueryHistory(2);
  // The annotation list and the other lists own their rows' objects.
  ClearListBoxes(this);
  // The design-time window returns here, so its options never reach the store under its design
  // name.
  if (designWindow) return;
  // The window keeps the user's processor, not the last document's.
  EndDocumentsProcessorChoice();
  // Only cbContentNodes stores its item list as well (KWithItems); every other control stores just
  // its value.
  for (QWidget* control : StoredOptionControls())
    SetConfKey_(this, control, KDontWrite, control == cbContentNodes ? KWithItems : KNoItems);
  // The conf folder is made when it is missing, before the form values are written.
  EnsureDirectories(MakeApplicationPath({"conf", "keys.txt"}));
  WriteFormVals(this, KDontWrite);
  // The window owns both lists, so they are freed after everything that might still read them.
  DestroyStringList(SlSentSeps);
  DestroyStringList(SlIDs);
}

void TfrEditor::InitTextForm() {
  MaxEditors = KPageCount;
  ReadFormVals(this, 10, 10, 1400, 700);
  // Runs after ReadFormVals so the stored bounds are the ones fitted into the screen.
  PlaceOnScreen();

  GetConfKey_(this, cbContentNodes);
  // A store that gave no items leaves two display templates to pick from.
  if (cbContentNodes->count() == 0) cbContentNodes->addItems({"{@corresp} {@xml:id}", "{@xml:id} {@corresp}"});
  for (QWidget* control :
       std::initializer_list<QWidget*>{cbInsertCSSOnSave, cbShowInDetachedBrowser, edListNode, edPanelWidth}) {
    GetConfKey_(this, control);
  }
  GetConfKey_(this, edRulesPath);
  // A rules path that points to no file falls back to the default path, and smRules gets an empty
  // rules element.
  if (!FileExists_(edRulesPath->text())) {
    edRulesPath->setText(QString::fromStdString(MakeApplicationPath({"data", "rules", "rules_001.xml"})));
    smRules->SetText("<rules>\r\n</rules>");
    // The default rules file is made once, empty.
    if (!FileExists_(edRulesPath->text())) X_SaveDoc(smRules->Text(), edRulesPath->text().toStdString(), false);
  }
  GetConfKey_(this, edMatchStrings);
  GetConfKey_(this, edStatFormat);
  GetConfKey_(this, edStatOpts, "byNumber,xml");
  GetConfKey_(this, edStatisticsXPath, "//tei:p");
  GetConfKey_(this, edLemmaListwidth, "250");
  for (QWidget* control : std::initializer_list<QWidget*>{rbSaxon, cbUseApplicationPath, cbRemovePreserveFromXML,
                                                          cbRemovePreserveFromXSL}) {
    GetConfKey_(this, control);
  }
  // rbMSXML is not among the stored controls; it is set here as the opposite of the restored
  // rbSaxon.
  rbMSXML->setChecked(!rbSaxon->isChecked());
  GetConfKey_(this, edSnippetsFN);
  // A stored snippet file that no longer exists is replaced by the program's conf copy; the CSS
  // snippets below are handled the same way.
  if (!FileExists_(edSnippetsFN->text()))
    edSnippetsFN->setText(QString::fromStdString(MakeApplicationPath({"conf", "snippets_001.xml"})));
  GetConfKey_(this, edCSSSnippetsFN);
  if (!FileExists_(edCSSSnippetsFN->text()))
    edCSSSnippetsFN->setText(QString::fromStdString(MakeApplicationPath({"conf", "css_snippets_001.xml"})));
  GetConfKey_(this, edChunkingXPath, "//tei:p");
  GetConfKey_(this, edSentEleName, "s");
  GetConfKey_(this, edSeparators, QString::fromUtf8(KSeparatorsDefault));
  GetConfKey_(this, edTokenisationXPath1, "//tei:s | //tei:head");
  GetConfKey_(this, edTokenEleName, "w");
  GetConfKey_(this, edWhiteSpaceEleName, "seg");
  GetConfKey_(this, edPCEleName, "pc");
  GetConfKey_(this, edPunctuations, QString::fromUtf8(KPunctuationsDefault));
  for (QWidget* control :
       std::initializer_list<QWidget*>{edListSource, edFilterNode, edFilterListItems, edDictname, edNoskeExportPath})
    GetConfKey_(this, control);

  smHTMLChanged = smSnippetsChanged = smXSLChanged = false;
  // Besides clearing the flag this colours Panel3 as saved.
  SetChangedStatus(false);
  btCreateSecDictEditor->hide();
  cbDictStatus->hide();
  edXMLFN->show();
  LastEditor = nullptr;
  RefButton = nullptr;
  LastFileName.clear();
  ShowTextLayout();
  AdjustFonts();
  // Runs after the controls are restored so the captions show the keys of the current table.
  AssignTextShortcutsToControls();
}

void TfrEditor::PlaceOnScreen() {
  // The screen under the window's position is used, else the primary one; with neither the window
  // stays where it is.
  const QScreen* screen = QGuiApplication::screenAt(pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Stored bounds are known by a width key under the window's object name in the settings store.
  const bool stored = StrExists(GetConfVal(objectName().toStdString() + ".width"));
  // "editor<n>" stands in registry slot n; the design name counts as slot 1.
  const int slot = std::max(1, objectName().mid(6).toInt());
  // Positions count with the frame, sizes without, as the store keeps them.
  const QRect bounds = gs::EditorWindowBounds(QRect(pos(), size()), stored, slot, screen->availableGeometry());
  move(bounds.topLeft());
  resize(bounds.size());
}

// Only the side files, their lists and their changed flags are reset; the document pages and
// snippets are left, and the close query no longer asks about the cleared panes.
void TfrEditor::ReInitForm() {
  for (QLineEdit* edit : {edXMLFN, edXSLFN, edHTMLFN, edCSSFN, edJSFN}) edit->clear();
  for (QListWidget* list : {lbXSLTemplates, lbCSSLabels, lbJQuery}) list->clear();
  for (TSynEdit* text : {smXSL, smCSS, smHTML, smJS}) text->SetText(std::string());
  smXSLChanged = smCSSChanged = smHTMLChanged = smJSChanged = false;
}

void TfrEditor::AdjustFonts() {
  if (!Form1) return;
  // Font, active-line colour and background all come from the control window's fields and go to
  // every page in smEditor.
  const int size = static_cast<int>(STI(Form1->edFontsize->text()));
  const QString family = Form1->cbFonts->currentText();
  const TColor lineColour = RGB2TColor(Form1->edActLineColor->text().toStdString());
  const TColor background = RGB2TColor(Form1->edBackgroundcolour->text().toStdString());
  for (TSynEdit* page : smEditor) {
    page->SetFontNameSize(family, size);
    // A field that gives clNone leaves that colour of the pages as it was.
    if (lineColour != clNone) page->SetActiveLineColor(ToQColor(lineColour));
    if (background != clNone) page->SetColor(ToQColor(background));
  }
}

void TfrEditor::SetChangedStatus(bool B) {
  // The flag is set on every call, even when the colour check below returns early.
  bXMLEditorChanged = B;
  QPalette palette = Panel3->palette();
  const QColor colour = ToQColor(static_cast<TColor>(B ? CLNOTSAVED : CLSAVED));
  // A second call with the same state, such as two false calls in a row, returns here and spares
  // the repaint.
  if (palette.color(QPalette::Window) == colour) return;
  palette.setColor(QPalette::Window, colour);
  Panel3->setPalette(palette);
  // Drawn at once, without running other handlers meanwhile.
  Panel3->repaint();
}

void TfrEditor::genericSave() {
  // DocType 0 and 1 save the local dictionary file, 2 the remote record, and -1 or any other value
  // the document with empty options.
  if (DocType == 0 || DocType == 1)
    SaveStandaloneDict();
  else if (DocType == 2)
    SaveRemoteDictRec();
  else
    saveDocument(std::string());
}

void TfrEditor::AskAboutDocument(bool& CanClose) {
  // DocType 0 to 2 are dictionary windows, which this question leaves out, as it does an unchanged
  // document.
  if ((DocType >= 0 && DocType <= 2) || !bXMLEditorChanged) return;
  const std::string name = ExtractFileName_(edXMLFN->text().toStdString());
  const std::string question = name.empty() ? "The document has been changed. Do you want to save?"
                                            : "The document " + name + " has been changed. Do you want to save?";
  switch (YesNoAbortDlg(question)) {
    case mrYes:
      saveDocument(std::string());
      // A refused or failed save keeps the window, so nothing is lost.
      if (bXMLEditorChanged) CanClose = false;
      break;
    case mrAbort: CanClose = false; break;
    // No, the default answer, lets the close go on without saving.
    default: break;
  }
}

void TfrEditor::AskAboutSideText(const QString& Question, TSynEdit* Text, QLineEdit* FileName, bool& Changed,
                                 bool& CanClose) {
  if (!Changed) return;
  switch (YesNoAbortDlg(Question)) {
    case mrYes: {
      // Syn_StandardFuncs is given Ctrl+S as if typed in the pane, with K_AllowSave; it takes
      // Changed by reference, and a real save is expected to clear it.
      uint16_t key = 'S';
      const std::string backup = Form1 ? Form1->edBackupPath->text().toStdString() : std::string();
      try {
        Syn_StandardFuncs(Text, key, ssCtrl, FileName, nullptr, nullptr, K_AllowSave, std::string(), backup, Changed);
      } catch (const std::exception& e) {
        // An exception is only shown; whether the window stays then depends on Changed as the save
        // left it.
        MessBox(e.what());
      }
      // A refused or failed save keeps the window, so nothing is lost.
      if (Changed) CanClose = false;
      break;
    }
    case mrAbort: CanClose = false; break;
    default: break;
  }
}

void TfrEditor::FormCloseQuery(bool& CanClose) {
  // Each question below can only turn CanClose to false, and an Abort does not stop the later
  // questions from being asked.
  CanClose = true;
  AskAboutDictionary(CanClose);
  AskAboutDocument(CanClose);
  const QString docName = QString::fromStdString(ExtractFileName_(edXMLFN->text().toStdString()));
  // The XSL pane is asked about in text windows and remote dictionary windows, not in DocType 0 or
  // 1.
  if (!(DocType >= 0 && DocType <= 1)) {
    AskAboutSideText("Data in XSL of " + docName + " has been changed. Do you want to save?", smXSL, edXSLFN,
                     smXSLChanged, CanClose);
  }
  AskAboutSideText("Data in snippets of " + docName + " has been changed. Do you want to save?", smCodeSnippets,
                   edSnippetsFN, smSnippetsChanged, CanClose);
  AskAboutSideText("Data in snippets of " +
                       QString::fromStdString(ExtractFileName_(edCSSSnippetsFN->text().toStdString())) +
                       " has been changed. Do you want to save?",
                   smCSSSnippets, edCSSSnippetsFN, smCSSSnippetsChanged, CanClose);
  AskAboutSideText("Data in HTML editor has been changed. Do you want to save?", smHTML, edHTMLFN, smHTMLChanged,
                   CanClose);
  AskAboutSideText("Data in CSS editor has been changed. Do you want to save?", smCSS, edCSSFN, smCSSChanged,
                   CanClose);
  AskAboutSideText("Data in JS editor has been changed. Do you want to save?", smJS, edJSFN, smJSChanged, CanClose);
  // Remembered so the closeEvent that follows does not ask the same questions a second time.
  closeAgreed_ = CanClose;
  // An agreed close goes to the control window, which closes the window later.
  if (CanClose && Form1) Form1->SetToBeClosed(this);
}

void TfrEditor::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  // A window whose close query already agreed is not asked twice.
  if (!closeAgreed_) FormCloseQuery(canClose);
  // An ignored event keeps the window open with its texts intact.
  if (!canClose) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TfrEditor::FormClose() {
  if (frProt) frProt->AddItem("FormClose(frEditor): " + Caption());
  if (frQuery1) frQuery1->ForgetTarget(this, Caption());
}

void TfrEditor::showEvent(QShowEvent* event) {
  // A window shown again must pass the close query again before it may close.
  closeAgreed_ = false;
  TForm::showEvent(event);
}

void TfrEditor::changeEvent(QEvent* event) {
  TForm::changeEvent(event);
  // ActivationChange also comes when the window loses focus; isActiveWindow keeps FormActivate to
  // the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TfrEditor::FormActivate() { DisplayOtherForms(); }

void TfrEditor::GotoForm(const QString& Caption) {
  if (NotStrExists(Caption)) {
    MessBox("No return form");
    return;
  }
  if (!Form1) return;
  // "EDITOR: notes.xml" becomes "notes.xml" after the removal and trim; a caption that finds no
  // window does nothing.
  QString name = Caption;
  name.remove("EDITOR:");
  if (TfrEditor* editor = Form1->FindFormFromCaption(name.trimmed())) showWindow(editor);
}

void TfrEditor::GotoMacros() {
  if (!frMacros) return;
  // The caption is set before the macro window shows, so it knows which editor it came from.
  frMacros->lastEditorCaption = Caption().toStdString();
  showWindow(frMacros);
  frMacros->activateWindow();
  frMacros->smMacros->setFocus();
}

void TfrEditor::pmSMTextEditorPopup() {
  const TStringList table = shortcutLines();
  QList<QAction*> items;
  // Submenus are flattened one level, so their items get key hints as well.
  for (QAction* item : pmSMTextEditor->actions()) {
    if (item->menu())
      items << item->menu()->actions();
    else
      items << item;
  }
  for (QAction* item : items) {
    if (item->isSeparator()) continue;
    QString caption = item->text();
    // The label is the caption before its first "(": "Save document (Ctrl+S)" gives "Save document
    // ", and the command below becomes "Savedocument".
    const QString label = caption.left(caption.indexOf('(') < 0 ? caption.size() : caption.indexOf('('));
    QString command = label;
    command.remove(' ').remove('.');
    // An item whose caption row writes another command's key ("Reload"
    // runs reloadDocument) keeps that key too.
    const QString rowCommand = gs::TextCaptionCommand(item->objectName());
    // Every table line is looked at in turn, so when several lines bind the command the caption
    // ends with the last one's key.
    for (int i = 0; i < table.Count(); ++i) {
      const QString line = QString::fromStdString(table[i]);
      const int equals = line.indexOf('=');
      const QString key = (equals < 0 ? line : line.left(equals)).trimmed();
      // Lines without a key and "//" comment lines are skipped.
      if (key.isEmpty() || key.startsWith("//")) continue;
      const QString commands = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
      if (commands.compare(command.trimmed(), Qt::CaseInsensitive) == 0 ||
          (!rowCommand.isEmpty() && commands.compare(rowCommand, Qt::CaseInsensitive) == 0)) {
        caption = label + " (" + key + ")";
      } else if (caption.contains("(" + key + ")", Qt::CaseInsensitive)) {
        caption = caption.left(caption.indexOf('(')).trimmed();
      }
    }
    item->setText(caption);
  }
}

void TfrEditor::PageControl2Change() {
  // Dictionary windows and the dictionary tab show the lemma column; any other case hides it with
  // width 0.
  if ((DocType >= 0 && DocType <= 2) || PageControl2->currentWidget() == tsDict) {
    // A stored width below 10, such as "5", is replaced by "300", and the column opens 300 wide.
    if (STI(edLemmaListwidth->text()) < 10) edLemmaListwidth->setText("300");
    setPanelWidth(Panel24, static_cast<int>(STI(edLemmaListwidth->text())));
  } else {
    setPanelWidth(Panel24, 0);
  }
}

void TfrEditor::ApplyFileNameToButton() {
  // With no reference button nothing changes; the button shows only the file name, so a path
  // ending in a.xml gives "a.xml".
  if (!RefButton) return;
  // A dictionary window keeps its file in the profile field and empties
  // the document field.
  const QString file = edXMLFN->text().isEmpty() ? edDictProfileFN->text() : edXMLFN->text();
  RefButton->setText(QString::fromStdString(ExtractFileName_(file.toStdString())));
}
