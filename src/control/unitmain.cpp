#include "unitmain.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_widgets_conf.h"
#include "unitexercises.h"
#include "unitmacros.h"
#include "unitprot.h"
#include "unitquery.h"
#include "unitbrowser.h"
#include "unitpreview.h"
#include "unitseceditor.h"
#include "unitstructure.h"
#include "unitsuggest.h"
#include "unitunicode.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm("Form1", "Control Form") { FormCreate(); }

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() { LoadGlobalConf(); }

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
}

void TForm1::FormCloseQuery(bool& CanClose) { CanClose = true; }

void TForm1::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  // Closing the control window ends the program even while other windows
  // are visible; the window set then destroys every window in turn.
  QCoreApplication::quit();
}

void TForm1::FormDestroy() {
  WriteFormVals(this, false);
  try {
    SaveGlobalConf();
  } catch (const gs::Error& e) {
    MessBox(e.what());
  }
  DestroyGlobalConf();
}
