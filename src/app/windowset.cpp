/*
 * Creates the program's windows into their global pointers one by one and frees them in the
 * reverse order, so Form1 is made first and freed last. Each step reports "create" or "destroy"
 * with the window's object name to the observer, when one is given. DestroyWindowSet skips
 * pointers that are null and sets each freed one to null, so calling it again, or before
 * CreateWindowSet, frees nothing twice.
 */
#include "windowset.h"

#include "unitbrowser.h"
#include "unitcolor.h"
#include "unitdict.h"
#include "unitexercises.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitpreview.h"
#include "unitprot.h"
#include "unitquery.h"
#include "unitseceditor.h"
#include "unitsplash.h"
#include "unitstructure.h"
#include "unitsuggest.h"
#include "unitunicode.h"

namespace gs {
namespace {

template <typename Window>
void make(Window*& variable, const WindowSetObserver& observer) {
  variable = new Window();
  if (observer) observer("create", variable->objectName());
}

// The name is read before the delete, since the object is gone afterwards; the observer hears of
// it only once the pointer is already null.
template <typename Window>
void free(Window*& variable, const WindowSetObserver& observer) {
  if (!variable) return;
  const QString name = variable->objectName();
  delete variable;
  variable = nullptr;
  if (observer) observer("destroy", name);
}

}  // namespace

void CreateWindowSet(const WindowSetObserver& observer) {
  make(Form1, observer);
  make(frSplash, observer);
  make(frStructure, observer);
  make(frSuggest, observer);
  make(frColor, observer);
  make(frExer, observer);
  make(frQuery1, observer);
  make(frBrowser, observer);
  make(frSecEditor, observer);
  make(frPreview, observer);
  make(frMacros, observer);
  make(frProt, observer);
  make(frUnicode, observer);
  make(frDict, observer);
}

void DestroyWindowSet(const WindowSetObserver& observer) {
  free(frDict, observer);
  free(frUnicode, observer);
  free(frProt, observer);
  free(frMacros, observer);
  free(frPreview, observer);
  free(frSecEditor, observer);
  free(frBrowser, observer);
  free(frQuery1, observer);
  free(frExer, observer);
  free(frColor, observer);
  free(frSuggest, observer);
  free(frStructure, observer);
  free(frSplash, observer);
  free(Form1, observer);
}

}  // namespace gs
