// The control window's life cycle: creation, first showing, activation,
// the close query over the editor registry and the writes at destruction.
#include "unitmain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "lz_dialogs.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_time.h"
#include "lz_widgets_conf.h"
#include "unitbrowser.h"
#include "uniteditor.h"
#include "unitexercises.h"
#include "unitmacros.h"
#include "unitpreview.h"
#include "unitprot.h"
#include "unitquery.h"
#include "unitseceditor.h"
#include "unitsplash.h"
#include "unitstructure.h"
#include "unitsuggest.h"
#include "unitunicode.h"

TForm1* Form1 = nullptr;
int TForm1::SplashPauseMs = 5000;

namespace {
const char* const KVersion = "1.1.12";
}

TForm1::TForm1() : TForm("Form1", "Control Form") {
  BuildDesign();
  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
  // List 1 reports its rows going while the child controls are freed, when
  // this window's own part is gone already.
  lbFileList->model()->disconnect(this);
  lbFileList->disconnect(this);
}

void TForm1::FormCreate() {
  SlTranslationKeys = CreateStringList();
  SlLangs = CreateStringList();
  SlFeatureStructures = CreateStringList(KSorted, KNoDuplicates);
  SlGlobFiles = CreateStringList();
  XsdTei = gs::XmlDocument();

  LoadGlobalConf(smProfile);
  LoadConfPanes();
  try {
    LoadStopPoints();
  } catch (const std::exception&) {
  }

  // Whatever goes wrong while restoring, the window still comes up.
  try {
    ReadConfVals();
  } catch (const std::exception&) {
  }

  SmTranslationKeysChanged = false;
  for (auto& slot : EditorForms) slot = nullptr;

  HideDeveloperControls();
  for (int n = 1; n <= KMaxEditors; ++n) SlotButtons[n]->hide();

  Label5->setText(QString("Version: %1\r\nCompiled on %2").arg(KVersion, QString::fromStdString(NormalizedToday_ISO())));

  FirstShow = true;
  btGlobalStop->hide();

  // The panel ends just above the style box: the box shows only while the
  // preview is switched on.
  Panel7->setFixedHeight(cbPreviewStyle->y() - 2);

  SReplaceName.clear();
  LastEditorForm = nullptr;
  LastSynEdit = nullptr;

  const QString font = cbFonts->currentText();
  cbFonts->clear();
  cbFonts->addItems(QFontDatabase::families());
  cbFonts->setCurrentText(font);

  PageControl1->setTabVisible(PageControl1->indexOf(tsDebug), false);
  PageControl1->setTabVisible(PageControl1->indexOf(tsProfile), false);

  LoadIsoList(cbSourceLanguage, cbSourceLanguageSelector);
  LoadIsoList(cbTargetLanguage, cbTargetLanguageSelector);

  InitFuncs();
}

void TForm1::AdjustFormSizes() {
  struct Bounds {
    QWidget* window;
    int left, top, width, height;
  };
  const Bounds table[] = {
      {frStructure, 100, 100, 500, 600}, {frSecEditor, 100, 100, 300, 500}, {Form1, 100, 100, 700, 600},
      {frExer, 100, 100, 400, 500},      {frSuggest, 100, 100, 400, 500},   {frMacros, 10, 10, 800, 700},
      {frQuery1, 100, 100, 300, 400},    {frPreview, 100, 100, 300, 500},   {frProt, 10, 10, 800, 700},
      {frUnicode, 100, 100, 500, 600},   {frBrowser, 100, 100, 500, 600},
  };
  // A window that cannot be restored leaves the start-up going.
  try {
    for (const Bounds& b : table) {
      if (!b.window) continue;
      ReadFormVals(b.window, b.left, b.top, b.width, b.height);
      if (b.window == frStructure) {
        if (b.window->width() < 100) b.window->resize(500, b.window->height());
        if (b.window->height() < 100) b.window->resize(b.window->width(), 600);
      } else if (b.window == frSecEditor || b.window == frPreview) {
        b.window->move(b.window->x() < 0 ? 100 : b.window->x(), b.window->y() < 0 ? 100 : b.window->y());
      }
    }
  } catch (const std::exception&) {
  }
}

void TForm1::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  FormShow();
}

void TForm1::FormShow() {
  if (!FirstShow) return;
  if (frSplash) {
    SetText(frSplash->Label2, "Experimental\r\n   Free-of-charge\r\n      Easy-to-use\r\n         And lots of fun\r\n" +
                                  QString(104, '_'));
    SetText(frSplash->Label1, QString(KVersion) + "\r\n" + QString::fromStdString(NormalizedToday_ISO()));
    frSplash->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    frSplash->repaint();
  }
  Edit1->hide();
  if (frSplash) {
    // Nothing else runs meanwhile, as on every start of this program.
    QThread::msleep(SplashPauseMs);
    frSplash->hide();
  }
  FirstShow = false;
}

void TForm1::changeEvent(QEvent* event) {
  TForm::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || ActivationPending) return;
  // The toolkit is still in its activation code, holding this window's
  // native window. The first bookmark page makes a browser view, which
  // gives the window a new native window, and the event pump would let
  // anything else happen meanwhile: both wait until the activation is done.
  ActivationPending = true;
  QTimer::singleShot(0, this, [this] {
    ActivationPending = false;
    if (isActiveWindow()) FormActivate();
  });
}

void TForm1::FormActivate() {
  // The first bookmark page gives this window a new native window, which
  // the window system does not take for the active one: it is asked again.
  const QPointer<QWindow> native = windowHandle();
  CreateBookmarks();
  if (!native) activateWindow();
  btLoadLastFile->setFocus();
  QCoreApplication::processEvents();
  STV_ScrollToMiddle(ShellTreeView1);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
  WriteFormVals(this, KWrite);
  TForm::mousePressEvent(event);
}

QPushButton* TForm1::SlotButton(int N) const { return N >= 1 && N <= KMaxEditors ? SlotButtons[N] : nullptr; }

void TForm1::HideEditorButton(int N) {
  if (QPushButton* button = SlotButton(N)) button->hide();
}

bool TForm1::CloseEditorSlot(int N) {
  QPointer<TForm> editor = EditorForms[N];
  if (!editor) return true;
  // A window in the middle of a keyboard command cannot go now: it counts
  // as refusing.
  if (const TfrEditor* busy = EditorForm(N); busy && busy->CommandRunning()) return false;
  // An editor window answers the close query in its close event.
  if (!editor->close()) return false;
  delete editor.data();
  EditorForms[N] = nullptr;
  HideEditorButton(N);
  return true;
}

QString TForm1::RunningWork() const {
  if (BatchRunning()) return BatchRunName;
  if (frMacros && frMacros->Engine().Running()) return "a macro";
  for (int n = 1; n <= KMaxEditors; ++n)
    if (const TfrEditor* editor = EditorForm(n); editor && editor->CommandRunning())
      return "a command of " + editor->windowTitle();
  return {};
}

void TForm1::FormCloseQuery(bool& CanClose) {
  // Work under way uses the windows until it ends: closing now would pull
  // them from under it, so the close is refused and the user told why.
  if (const QString work = RunningWork(); !work.isEmpty()) {
    CanClose = false;
    if (BatchRunning()) ShowBatchBusy();
    // Shown without waiting for its OK: the work goes on meanwhile.
    gs::dialogs().notice("Not now: " + work + " is running. Close again when it has ended.");
    return;
  }
  CanClose = true;
  // Every editor is asked, also after one has refused.
  for (int n = 1; n <= KMaxEditors; ++n) {
    if (!CloseEditorSlot(n)) CanClose = false;
  }
  if (CanClose && SmTranslationKeysChanged) {
    switch (YesNoAbortDlg("Do you want to save translation keys?")) {
      case mrYes:
        // Keys that could not be saved keep the program open, so the
        // edits are not lost.
        if (!SaveTranslationKeys()) CanClose = false;
        break;
      case mrAbort:
        CanClose = false;
        break;
      default:
        break;
    }
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  EndProgram();
}

void TForm1::BitBtn1Click() {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (canClose) EndProgram();
}

void TForm1::EndProgram() {
  // exit() rather than quit(): quit() would first offer every other window
  // a close of its own, and one that declined would keep the program
  // running. The window set destroys every window after the loop ends.
  QCoreApplication::exit(0);
}

void TForm1::FormDestroy() {
  WriteConfVals();
  EnsureDirectories(MakeApplicationPath({"conf", "featureStructureTempl.txt"}));
  WritePaneFiles();
  // Text that is not well-formed is refused and the file keeps its content.
  SaveStopPoints(KDontShowMessage);

  DestroyStringList(SlTranslationKeys);
  DestroyStringList(SlLangs);
  DestroyStringList(SlFeatureStructures);
  DestroyStringList(SlGlobFiles);

  WriteFormVals(this, KDontWrite);
  try {
    SaveGlobalConf(smProfile, cbSaveGlobalsWithTimeStamp->isChecked());
  } catch (const std::exception& e) {
    MessBox(e.what());
  }
  DestroyGlobalConf();
  XsdTei = gs::XmlDocument();
}
