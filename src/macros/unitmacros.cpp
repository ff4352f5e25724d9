/*
 * Builds the macro window's widgets in code, restores its script file and templates page, and
 * turns keys in the script pane into runs of the engine it owns. The constructor creates the host,
 * then the engine over that host, and binds globVar, lastEditorCaption and globalStop to the
 * engine's own state, so other windows that use them work on the engine's values. BuildDesign has
 * to come before FormCreate, which fills the controls it creates; the destructor calls FormDestroy
 * to write the settings and the templates file back. Every run goes through ExecMacros,
 * RunStatementAtCaret or RunOverFileList, each of which forwards to the engine. Every run key
 * except F5 without a selection shows the Stop button, and btStopClick hides it again.
 */
#include "unitmacros.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "control_hooks.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_xml.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "macro_io.h"
#include "unitmacros_funcs.h"
#include "unitmacros_host.h"
#include "unitmain.h"

TfrMacros* frMacros = nullptr;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// FormDestroy puts this on the templates page before saving it when NotStrExists holds for the
// page text.
const char* const kTemplatesFrame = "<templates>\r\n\r\n</templates>";
// Marker number 0: the margin mask 1 << kRunMarker (that is, 1) lets only this marker show in
// margin 1, and the host places the run indicator with the same number.
constexpr int kRunMarker = 0;
// Function keys as virtual-key codes.
constexpr uint16_t kF4 = vk::F1 + 3, kF5 = vk::F5, kF6 = vk::F1 + 5, kF7 = vk::F1 + 6, kF8 = vk::F1 + 7;

// The templates page is kept as conf/macroTemplates.txt under the application folder. It is read
// at creation and written at exit.
std::string templatesPath() { return MakeApplicationPath({"conf", "macroTemplates.txt"}); }

}  // namespace

// Members are built in declaration order: host_ (given this window), then engine_ over the host,
// then the three references into the engine's state, which need engine_ to exist already.
TfrMacros::TfrMacros()
    : TForm("frMacros", "Macros"),
      host_(std::make_unique<gs::QtMacroHost>(*this)),
      engine_(std::make_unique<gs::MacroEngine>(*host_)),
      globVar(engine_->State().globVar),
      lastEditorCaption(engine_->State().lastEditorCaption),
      globalStop(engine_->State().globalStop) {
  BuildDesign();
  FormCreate();
}

// Settings and the templates page are written here, while the controls still exist.
TfrMacros::~TfrMacros() { FormDestroy(); }

void TfrMacros::BuildDesign() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(2, 2, 2, 2);

  PageControl1 = new QTabWidget(central);
  PageControl1->setObjectName("PageControl1");
  column->addWidget(PageControl1, 1);

  tsmacros = new QWidget;
  tsmacros->setObjectName("tsmacros");
  auto* macrosColumn = new QVBoxLayout(tsmacros);
  auto* head = new QHBoxLayout;
  auto* fileLabel = new QLabel("File ", tsmacros);
  edMacrosFN = new QLineEdit(tsmacros);
  edMacrosFN->setObjectName("edMacrosFN");
  fileLabel->setBuddy(edMacrosFN);
  Label1 = new QLabel(
      "Exec. till curr. line = F4\nExec. curr. line = F5\nGo to templates = F6\n"
      "Exec. all lines with filelist = F7\nExec. all lines = F8",
      tsmacros);
  Label1->setObjectName("Label1");
  btStop = new QPushButton("Stop", tsmacros);
  btStop->setObjectName("btStop");
  auto* fileColumn = new QVBoxLayout;
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(edMacrosFN, 1);
  fileColumn->addLayout(fileRow);
  fileColumn->addWidget(btStop, 0, Qt::AlignLeft);
  fileColumn->addStretch();
  head->addLayout(fileColumn, 1);
  head->addWidget(Label1);
  macrosColumn->addLayout(head);

  smMacros = new TSynEdit(tsmacros, "smMacros");
  smMacros->SetHighlighter(TSynHighlighter::CLike);
  smMacros->SetFontNameSize("Courier New", 10);
  // The run indicator: a marker margin beside the script.
  smMacros->setMarginType(1, QsciScintilla::SymbolMargin);
  smMacros->setMarginWidth(1, 14);
  smMacros->setMarginMarkerMask(1, 1 << kRunMarker);
  smMacros->markerDefine(QsciScintilla::RightArrow, kRunMarker);
  smMacros->setMarkerBackgroundColor(QColor(0x2e, 0x7d, 0x32), kRunMarker);
  macrosColumn->addWidget(smMacros, 1);
  PageControl1->addTab(tsmacros, "Macros");

  pmMacros = new QMenu(this);
  pmMacros->setObjectName("pmMacros");
  MenuItem1 = pmMacros->addAction("Check functions");
  MenuItem1->setObjectName("MenuItem1");
  // The pane's own context menu is replaced by pmMacros, shown at the click point mapped to screen
  // coordinates.
  smMacros->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(smMacros, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmMacros->popup(smMacros->mapToGlobal(at)); });
  connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });

  tsCompList = new QWidget;
  tsCompList->setObjectName("tsCompList");
  auto* compColumn = new QVBoxLayout(tsCompList);
  smItemList = new TSynEdit(tsCompList, "smItemList");
  smItemList->SetText("Egypt\r\nCairo");
  compColumn->addWidget(smItemList);
  PageControl1->addTab(tsCompList, "Comp. list");
  // The comp. list page is built with sample lines, but its tab stays hidden.
  PageControl1->setTabVisible(PageControl1->indexOf(tsCompList), false);

  tsTemplates = new QWidget;
  tsTemplates->setObjectName("tsTemplates");
  auto* templatesColumn = new QVBoxLayout(tsTemplates);
  smTemplates = new TSynEdit(tsTemplates, "smTemplates");
  smTemplates->SetFontNameSize("Courier New", 10);
  templatesColumn->addWidget(smTemplates);
  PageControl1->addTab(tsTemplates, "Templates");

  // One panel; the host writes run progress into panel 0.
  sb1 = new TStatusBar(this, "sb1", 1);
  setStatusBar(sb1);

  connect(btStop, &QPushButton::clicked, this, [this] { btStopClick(); });
  connect(edMacrosFN, &QLineEdit::textChanged, this, [this] { edMacrosFNChange(); });
  gs::OnDoubleClick(edMacrosFN, [this] { edMacrosFNDblClick(); });
  gs::OnKeyDown(edMacrosFN, [this](QKeyEvent* key) { edMacrosFNKeyDown(key); });
  // Key is passed by reference; the handlers set it to 0 for the keys they have used.
  smMacros->OnKeyDown = [this](TSynEdit*, uint16_t& Key, TShiftState Shift) { smMacrosKeyDown(Key, Shift); };
  smTemplates->OnKeyDown = [this](TSynEdit*, uint16_t& Key, TShiftState Shift) { smTemplatesKeyDown(Key, Shift); };
}

void TfrMacros::FormCreate() {
  {
    // Restoring the field must not ask about the empty pane.
    const QSignalBlocker quiet(edMacrosFN);
    GetConfKey_(this, edMacrosFN);
  }
  const std::string path = edMacrosFN->text().toStdString();
  // The pane is marked unchanged only when the remembered file exists and loads, so the
  // unsaved-edits question does not come up for a freshly loaded script.
  if (FileExists_(path) && LoadPlainText(smMacros, path)) smMacros->SetModified(false);
  btStop->hide();
  // A missing templates file leaves the page empty.
  if (FileExists_(templatesPath())) LoadPlainText(smTemplates, templatesPath());
}

void TfrMacros::FormDestroy() {
  SetConfKey_(this, edMacrosFN, false);
  WriteFormVals(this, false);
  // When NotStrExists holds for the page text, the page gets the empty templates frame before it
  // is saved.
  if (NotStrExists(smTemplates->Text())) smTemplates->SetText(kTemplatesFrame);
  // The page is saved as it stands; a failed write must not stop the exit.
  try {
    SaveDocumentFile(smTemplates->Lines().Text(), smTemplates->FileFormat, false, templatesPath());
  } catch (const gs::Error&) {
  }
}

// ---------------------------------------------------------------- runs

bool TfrMacros::ExecMacros(const std::string& Macros, int StartLine) { return engine_->RunScript(Macros, StartLine); }

void TfrMacros::DoWFStatistics(const std::string& Src, const std::string& Trg, const std::string& ChunkingXPath,
                               const std::string& Punctuations, const std::string& Opts,
                               const std::string& OutputFormat, const std::string& MatchStringsPath) {
  gs::DoWFStatistics(*engine_, Src, Trg, ChunkingXPath, Punctuations, Opts, OutputFormat, MatchStringsPath);
}

void TfrMacros::btStopClick() {
  // The button is hidden as soon as the engine is asked to stop, not when the run ends.
  engine_->Stop();
  btStop->hide();
}

void TfrMacros::ShowStopButton() { btStop->show(); }

void TfrMacros::RunStatementAtCaret() {
  const std::string script = smMacros->Text();
  // The caret's byte position less one is compared with each statement's end, and the first
  // statement whose end is not before it runs. Example: in "a();b();" the statements span 0–4 and
  // 4–8; a value of 4 runs "a();", 5 runs "b();", and a value past 8 runs nothing.
  const size_t caret = static_cast<size_t>(smMacros->CaretBytePos() - 1);
  for (const gs::MacroStatement& statement : gs::SplitScript(script)) {
    if (statement.end < caret) continue;
    // Only this one statement's text goes to the engine, and the Stop button is not shown.
    engine_->RunStatement(statement.text);
    return;
  }
}

void TfrMacros::RunOverFileList() { engine_->RunScriptOverFileList(smMacros->Text()); }

void TfrMacros::smMacrosKeyDown(uint16_t& Key, TShiftState Shift) {
  const std::string backup = Form1 ? Form1->edBackupPath->text().toStdString() : std::string();
  const std::string keyString = CreateKeyString(Key, Shift);
  // The pane's changed flag is copied into both variables before the shared handler may clear
  // smMacrosChanged, so a CTRL+S that saved can be told apart from one that did not.
  const bool wasChanged = smMacrosChanged = smMacros->Modified();
  // Syn_StandardFuncs handles the keys common to the program's panes and is given the control
  // window's backup folder (empty without that window). When it reports a key as handled, nothing
  // below runs.
  if (Syn_StandardFuncs(smMacros, Key, Shift, edMacrosFN, nullptr, nullptr, K_AllowSave, "{F3},{CTRL+Q},{CTRL+L}",
                        backup, smMacrosChanged)) {
    // A save clears the changed flag.
    if (keyString == "CTRL+S" && wasChanged && !smMacrosChanged) smMacros->SetModified(false);
    Key = 0;
    return;
  }
  switch (Key) {
    case 'R':
      // The query window replaces in this script on its target "Macros".
      if (Shift == TShiftState(ssCtrl)) {
        Key = 0;
        if (Form1) Form1->ShowQuery("Macros", "replace", smMacros->WideSelText(), 0);
      }
      break;
    case kF4: {
      Key = 0;
      ShowStopButton();
      const int lastLine = smMacros->CaretY();
      std::string head;
      for (int i = 0; i < lastLine; ++i) head += smMacros->Lines().Strings(i) + "\r\n";
      ExecMacros(head, 0);
      break;
    }
    case kF5:
      Key = 0;
      if (smMacros->SelAvail()) {
        ShowStopButton();
        // The selection's row is taken as 1-based, so 1 is taken off to give the pane line the
        // text starts at: a selection from row 5 runs with StartLine 4.
        ExecMacros(smMacros->SelText(), smMacros->CharPosToRowCol(smMacros->SelStart()).y() - 1);
      } else {
        RunStatementAtCaret();
      }
      // Focus goes back to the script after either kind of F5 run.
      smMacros->setFocus();
      break;
    case kF6:
      Key = 0;
      PageControl1->setCurrentWidget(tsTemplates);
      smTemplates->setFocus();
      break;
    case kF7:
      Key = 0;
      ShowStopButton();
      RunOverFileList();
      break;
    case kF8:
      Key = 0;
      ShowStopButton();
      ExecMacros(smMacros->Text(), 0);
      break;
    default: break;
  }
}

void TfrMacros::smTemplatesKeyDown(uint16_t& Key, TShiftState) {
  // Only F5 is handled; other keys reach the pane untouched.
  if (Key != kF5) return;
  Key = 0;
  // The selection, or the caret's line when nothing is selected, goes into the script pane through
  // SetSelText.
  const std::string text = smTemplates->SelAvail() ? smTemplates->SelText() : smTemplates->LineText();
  PageControl1->setCurrentWidget(tsmacros);
  smMacros->SetSelText(text);
  smMacros->setFocus();
}

void TfrMacros::MenuItem1Click() {
  std::string unknown;
  for (const gs::MacroStatement& statement : gs::SplitScript(smMacros->Text())) {
    // The loop marker is no operation of the table.
    if (statement.text.rfind("restartFromHere(", 0) == 0) continue;
    // FuncNameToID looks only at the text before the first "(", so a known name with bad arguments
    // passes. statement.line is 0-based and is shown plus one.
    if (FuncNameToID(statement.text) < 0)
      unknown += "\r\nline " + std::to_string(statement.line + 1) + ": " + statement.text;
  }
  MessBox(unknown.empty() ? std::string("Everything ok") : "Not found:\r\n" + unknown);
}

// ---------------------------------------------------------------- the script file

bool TfrMacros::MayReplaceScript() {
  // The user is asked only when the pane has unsaved edits; answering No keeps the pane as it is.
  return !smMacros->Modified() || YesNoDlg("The script has unsaved changes. Replace it all the same?");
}

void TfrMacros::LoadScriptFile(const std::string& Path, bool Xml) {
  // A path that names no file is ignored without a message, which matters because the field calls
  // this for each change of its text.
  if (!FileExists_(Path)) return;
  if (Xml) {
    std::string text, error;
    gs::DocumentFormat format;
    // The file is read and checked for well-formedness before the unsaved-edits question, so the
    // user is never asked about a file that will not load.
    if (!gs::ReadDocumentText(Path, true, text, format, error)) {
      MessBox(error);
      return;
    }
    const gs::XmlParseError parseError = gs::CheckWellFormedText(text);
    if (parseError.errorCode != 0) {
      MessBox(NotWellFormedMessage("The script file is not well-formed XML and was not loaded. ", parseError));
      return;
    }
    if (!MayReplaceScript()) return;
    LoadWellFormedPaneFile(smMacros, Path);
  } else {
    if (!MayReplaceScript()) return;
    LoadPlainText(smMacros, Path);
  }
  // This is reached only after a load, so the freshly loaded pane counts as unchanged.
  smMacros->SetModified(false);
}

std::string TfrMacros::ScriptPathOfField() const { return gs::ScriptPath(edMacrosFN->text().toStdString()); }

// Runs on every change of the field's text, whether typed or set by code, and always loads as
// plain text; Enter is the way to load with the XML check.
void TfrMacros::edMacrosFNChange() { LoadScriptFile(ScriptPathOfField(), false); }

void TfrMacros::edMacrosFNDblClick() { OpenDialog2Edit("macros", "*.*", edMacrosFN); }

void TfrMacros::edMacrosFNKeyDown(QKeyEvent* Key) {
  if (gs::IsEnter(Key)) {
    Key->accept();
    LoadScriptFile(ScriptPathOfField(), true);
  } else if (Key->key() == Qt::Key_F2) {
    Key->accept();
    // When the field held another name, setText emits textChanged, so edMacrosFNChange loads the
    // default script at once as plain text.
    edMacrosFN->setText(q(MakeApplicationPath({"macros", "macro_001.xml"})));
  }
}
