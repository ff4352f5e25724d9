// Moves between the editor window's pages and panes.
#include <QTabWidget>

#include "lz_synedit.h"
#include "uniteditor.h"

void TfrEditor::GotoDictSnippets() {
  PageControl2->setCurrentWidget(tsDict);
  pcDict->setTabVisible(pcDict->indexOf(tsDictSnippets), true);
  pcDict->setCurrentWidget(tsDictSnippets);
  smDictSnippets->setFocus();
}

void TfrEditor::GoToDictTemplates() { GotoDictSnippets(); }

void TfrEditor::GoToDictText() {
  if (DocType < 0 || DocType > 2) return;
  PageControl2->setCurrentWidget(tsDict);
  pcDict->setCurrentWidget(tsTextImport);
  smImportText->setFocus();
}
