#include "unitstructure.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <functional>

#include "lz_background.h"
#include "lz_browser.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_text.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_design.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "unitmain.h"

TfrStructure* frStructure = nullptr;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kGoto = "goto:";

void missingStylesheet(const std::string& path) { MessBox("Could not find: \r\n   " + path); }

}  // namespace

TfrStructure::TfrStructure() : TForm("frStructure", "Structure") {
  BuildDesign();
  FormCreate();
}

TfrStructure::~TfrStructure() { FormDestroy(); }

std::string TfrStructure::DefaultStylesheet() { return MakeApplicationPath({"xsl", "extract_heads.xsl"}); }

TSynEdit* TfrStructure::AddPane(QWidget* Page, const char* Name) {
  auto* pane = new TSynEdit(nullptr, Name);
  pane->SetHighlighter(TSynHighlighter::Xml);
  pane->SetFontNameSize("Courier New", 10);
  Page->layout()->addWidget(pane);
  pane->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) { PaneKeyDown(sender, key, shift); };
  return pane;
}

void TfrStructure::BuildDesign() {
  PageControl1 = gs::named(new QTabWidget, "PageControl1");
  tsBrowser = gs::addPage(PageControl1, "tsBrowser", "Browser");
  new QVBoxLayout(tsBrowser);
  tsXML = gs::addPage(PageControl1, "tsXML", "XML");
  new QVBoxLayout(tsXML);
  smXML = AddPane(tsXML, "smXML");

  tsXSL = gs::addPage(PageControl1, "tsXSL", "XSL");
  auto* xslColumn = new QVBoxLayout(tsXSL);
  auto* fileRow = new QFormLayout;
  edXSLStructFN = gs::addEdit(fileRow, "edXSLStructFN", "FN ");
  edXSLStructFN->setToolTip("F2: the default outline; double-click: choose a file");
  xslColumn->addLayout(fileRow);
  smXSL = AddPane(tsXSL, "smXSL");

  tsHTML = gs::addPage(PageControl1, "tsHTML", "HTML");
  auto* htmlColumn = new QVBoxLayout(tsHTML);
  auto* buttonRow = new QHBoxLayout;
  Button1 = gs::addButton(buttonRow, "Button1", "HTML --> Browser");
  buttonRow->addStretch();
  htmlColumn->addLayout(buttonRow);
  smHTML = AddPane(tsHTML, "smHTML");
  setCentralWidget(PageControl1);

  edXSLStructFN->installEventFilter(this);
  // Typing a path loads the stylesheet once the file exists; only Enter,
  // the dialog and the start say when it does not.
  connect(edXSLStructFN, &QLineEdit::textChanged, this, [this] { LoadXSLT(false); });
  connect(Button1, &QPushButton::clicked, this, [this] { HTML2Browser(std::string()); });
}

void TfrStructure::FormCreate() {
  GetConfKey_(this, edXSLStructFN);
  const std::string stored = edXSLStructFN->text().toStdString();
  if (FileExists_(stored)) return;
  if (StrExists(stored)) missingStylesheet(stored);
  if (FileExists_(DefaultStylesheet())) edXSLStructFN->setText(q(DefaultStylesheet()));
}

void TfrStructure::FormDestroy() {
  SetConfKey_(this, edXSLStructFN, false);
  WriteFormVals(this, false);
}

QWebEngineView* TfrStructure::Browser() {
  // The engine starts with its first view: made when an outline is shown.
  if (!Chromium1) {
    Chromium1 = gs::named(new QWebEngineView(tsBrowser), "Chromium1");
    auto* page = new gs::BrowserPage(Chromium1);
    page->OnNavigation = [this](const QString& address, bool) -> gs::NavigationDecision {
      if (!Chromium1BeforeBrowse(address)) return {};
      return {false, [form = QPointer<TfrStructure>(this), address] {
                if (form) form->GotoLink(address);
              }};
    };
    Chromium1->setPage(page);
    tsBrowser->layout()->addWidget(Chromium1);
  }
  return Chromium1;
}

void TfrStructure::LoadXSLT(bool Report) {
  const std::string path = edXSLStructFN->text().toStdString();
  if (FileExists_(path))
    Syn_LoadXML(smXSL, path, true);
  else if (Report)
    missingStylesheet(path);
}

namespace {

// Large texts go into the panes a megabyte at a time, the window handling
// its events in between.
constexpr size_t KPaneSliceBytes = 1 << 20;

}  // namespace

void TfrStructure::ShowStructure(const std::string& XML) {
  show();
  raise();
  // An outline is being made: the call that asked for it shows it.
  if (working_) return;
  const std::string xsl = smXSL->Text();
  if (NotStrExists(xsl)) {
    smXML->SetText(XML);
    MessBox("I need an XSLT path");
    return;
  }
  // A large dictionary takes seconds: the stylesheet runs beside the
  // window, which answers meanwhile and says what it waits for; the
  // document text goes into its pane meanwhile, in slices.
  std::string out, failure;
  {
    const QScopedValueRollback<bool> working(working_, true);
    statusBar()->showMessage("Making the outline ...");
    setCursor(Qt::BusyCursor);
    const std::function<void()> pumpEvents = gs::EventPump();
    bool filled = false;
    gs::RunBesidePump(
        [&] {
          try {
            out = X_Transform_Text(XML, xsl);
          } catch (const gs::Error& e) {
            failure = e.what();
          }
        },
        [&] {
          if (!filled) {
            filled = true;
            smXML->SetTextInSlices(XML, KPaneSliceBytes, pumpEvents);
          }
          pumpEvents();
        });
    if (!filled) smXML->SetText(XML);
    unsetCursor();
    statusBar()->clearMessage();
  }
  if (!failure.empty())
    MessBox(failure);
  else if (SSOS("<html", out, false))
    HTML2Browser(out);
  else if (SSOS("<?xml", out, false))
    smXML->SetTextInSlices(out, KPaneSliceBytes, gs::EventPump());
  else
    MessBox("Did'nt recognize the text type");
  // The outline was made on the other thread; freed here, it would have
  // the window's thread sort that thread's whole heap first (seconds after
  // a large document).
  gs::RunBesideEvents([&out] { std::string().swap(out); });
}

void TfrStructure::HTML2Browser(const std::string& S) {
  if (StrExists(S)) smHTML->SetTextInSlices(S, KPaneSliceBytes, gs::EventPump());
  show();
  PageControl1->setCurrentWidget(tsBrowser);
  static_cast<gs::BrowserPage*>(Browser()->page())
      ->LoadHtml(smHTML->WideText(), QUrl(QString(gs::BrowserPage::KSourceScheme) + "://html"));
}

bool TfrStructure::Chromium1BeforeBrowse(const QString& Address) { return Address.contains(kGoto); }

void TfrStructure::GotoLink(const QString& Address) {
  const std::string id = Address.mid(Address.indexOf(kGoto) + QString(kGoto).size()).toStdString();
  TfrEditor* target = TargetForm;
  TSynEdit* page = target ? target->GetEditor(target->FindActiveEditorNumber()) : nullptr;
  if (!page) {
    MessBox("Target form not found");
    return;
  }
  target->NavigToID(id);
  target->show();
  target->raise();
  target->activateWindow();
  page = target->GetEditor(target->FindActiveEditorNumber());
  Syn_ScrollToMiddle(page);
  page->setFocus();
}

// ---------------------------------------------------------------- keys

void TfrStructure::PaneKeyDown(TSynEdit* Pane, uint16_t& Key, TShiftState Shift) {
  const std::string backup = Form1 ? Form1->edBackupPath->text().toStdString() : std::string();
  // Only the stylesheet pane has a file: Ctrl+S saves it there.
  QLineEdit* file = Pane == smXSL ? edXSLStructFN : nullptr;
  bool changed = Pane->Modified();
  if (Syn_StandardFuncs(Pane, Key, Shift, file, nullptr, nullptr, K_AllowSave, std::string(), backup, changed))
    Key = 0;
}

void TfrStructure::edXSLStructFNKeyDown(QKeyEvent* Key) {
  if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
    LoadXSLT(true);
  } else if (Key->key() == Qt::Key_F2) {
    edXSLStructFN->setText(q(DefaultStylesheet()));
  }
}

void TfrStructure::edXSLStructFNDblClick() { OpenDialog2Edit("xsl", "*.*", edXSLStructFN); }

bool TfrStructure::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edXSLStructFN) {
    if (event->type() == QEvent::KeyPress) edXSLStructFNKeyDown(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonDblClick) {
      edXSLStructFNDblClick();
      return true;
    }
  }
  return TForm::eventFilter(watched, event);
}
