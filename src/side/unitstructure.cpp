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
#include <atomic>
#include <functional>
#include <memory>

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
  btStop = gs::named(new QPushButton("Stop"), "btStop");
  statusBar()->addPermanentWidget(btStop);
  btStop->hide();
  connect(btStop, &QPushButton::clicked, this, [this] { stopRequested_ = true; });

  edXSLStructFN->installEventFilter(this);
  // Typing a path loads the stylesheet once the file exists; only Enter,
  // the dialog and the start say when it does not.
  connect(edXSLStructFN, &QLineEdit::textChanged, this, [this] { LoadXSLT(false); });
  connect(Button1, &QPushButton::clicked, this, [this] { HTML2Browser(std::string()); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { FillXmlPane(); });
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

// Frees a large text beside the window: giving back the memory of a
// document of megabytes takes a while.
void freeBeside(std::string& Text) {
  std::string gone;
  gone.swap(Text);
  if (gone.capacity() > std::string().capacity()) gs::RunBesideEvents([&gone] { std::string().swap(gone); });
}

// Lets go of a shared text; when this was the last hold, it is freed
// beside the window.
void releaseBeside(std::shared_ptr<const std::string>& Text) {
  std::shared_ptr<const std::string> gone = std::move(Text);
  if (gone) gs::RunBesideEvents([&gone] { gone.reset(); });
}

}  // namespace

void TfrStructure::FillXmlPane() {
  if (!xmlToShow_ || fillingXml_ || PageControl1->currentWidget() != tsXML) return;
  const std::string* text = xmlToShow_;
  xmlToShow_ = nullptr;
  {
    const QScopedValueRollback<bool> filling(fillingXml_, true);
    // The window's events between every two slices.
    smXML->SetTextInSlices(*text, KPaneSliceBytes, [] { QCoreApplication::processEvents(); });
  }
  if (text == pendingXml_.get()) releaseBeside(pendingXml_);
}

void TfrStructure::ShowStructure(const std::string& XML) {
  show();
  raise();
  // An outline is being made or a text goes into a pane: the call that
  // asked for it shows it.
  if (working_ || fillingXml_) return;
  const QScopedValueRollback<bool> working(working_, true);
  // The new document's text replaces one still waiting for its pane.
  xmlToShow_ = nullptr;
  releaseBeside(pendingXml_);
  const std::string xsl = smXSL->Text();
  if (NotStrExists(xsl)) {
    smXML->SetText(XML);
    MessBox("I need an XSLT path");
    return;
  }
  // A large dictionary takes seconds: the stylesheet runs beside the
  // window, which answers meanwhile and says what it waits for; Stop or a
  // close ends the wait at once, the work running out alone on its own
  // copy of the text. The document text goes into its pane when that tab
  // is open; else the window keeps that copy (shared with the work) for
  // when it is opened.
  struct Outline {
    std::shared_ptr<const std::string> xml;
    std::string out, failure;
    std::atomic<bool> copied{false};
  };
  auto outline = std::make_shared<Outline>();
  // The outline shown so far is another document's, or this one's before
  // its changes: the browser no longer shows it (the HTML pane, which the
  // user may have edited, keeps its text).
  if (Chromium1) Chromium1->setHtml(QString());
  xmlToShow_ = &XML;
  stopRequested_ = false;
  statusBar()->showMessage("Making the outline ...");
  btStop->show();
  setCursor(Qt::BusyCursor);
  const std::function<void()> pumpEvents = gs::EventPump();
  // XML is read by reference only until it is copied: the wait lasts at
  // least that long.
  const bool finished = gs::RunBesidePumpUntil(
      [outline, &XML, xsl] {
        // Whatever stops the work (also running out of memory on a huge
        // document) is said in a message: the window's pane must not be
        // left waiting for the caller's text.
        try {
          const auto copy = std::make_shared<const std::string>(XML);
          outline->xml = copy;
          outline->copied = true;
          outline->out = X_Transform_Text(*copy, xsl);
        } catch (const std::exception& e) {
          outline->failure = e.what();
        }
        outline->copied = true;
      },
      [&] {
        FillXmlPane();
        pumpEvents();
      },
      [&] { return stopRequested_ && outline->copied; });
  btStop->hide();
  unsetCursor();
  // The work's copy stands for the caller's text, which is gone once this
  // returns.
  if (xmlToShow_ == &XML) {
    pendingXml_ = outline->xml;
    xmlToShow_ = pendingXml_.get();
  }
  if (!finished) {
    statusBar()->showMessage("The outline was stopped.");
    return;
  }
  releaseBeside(outline->xml);
  std::string out = std::move(outline->out);
  const std::string failure = outline->failure;
  statusBar()->clearMessage();
  if (!failure.empty()) {
    MessBox(failure);
  } else if (SSOS("<html", out, false)) {
    HTML2Browser(out);
  } else if (SSOS("<?xml", out, false)) {
    xmlToShow_ = nullptr;
    releaseBeside(pendingXml_);
    const QScopedValueRollback<bool> filling(fillingXml_, true);
    smXML->SetTextInSlices(out, KPaneSliceBytes, pumpEvents);
  } else {
    MessBox("Did'nt recognize the text type");
  }
  freeBeside(out);
  FillXmlPane();
}

void TfrStructure::HTML2Browser(const std::string& S) {
  // A large outline is megabytes: the window handles its events between
  // filling the pane, reading it back and handing it to the browser.
  const std::function<void()> pumpEvents = gs::EventPump();
  if (StrExists(S)) smHTML->SetTextInSlices(S, KPaneSliceBytes, pumpEvents);
  show();
  PageControl1->setCurrentWidget(tsBrowser);
  auto* page = static_cast<gs::BrowserPage*>(Browser()->page());
  pumpEvents();
  const QString html = smHTML->WideText();
  pumpEvents();
  page->LoadHtml(html, QUrl(QString(gs::BrowserPage::KSourceScheme) + "://html"));
}

void TfrStructure::closeEvent(QCloseEvent* event) {
  if (working_) stopRequested_ = true;
  TForm::closeEvent(event);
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
