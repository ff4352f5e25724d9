// Moves between the editor window's pages and panes.
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "lz_strings.h"
#include "lz_synedit.h"
#include "uniteditor.h"
#include "unitmain.h"

// A negative active editor number falls back to the first page (0), so the XML tab always ends on
// some editor.
void TfrEditor::GoToXMLEditor() {
  PageControl1->setCurrentWidget(tsXML);
  SwichToEditor(std::max(0, FindActiveEditorNumber()), KMakeActive);
}

void TfrEditor::GoToAnnotations() {
  PageControl2->setCurrentWidget(tsAnnots);
  // Without a remembered annotation field, focus goes to the first feature-structure field.
  QLineEdit* edit = edLastAnnotationEdit ? edLastAnnotationEdit.data() : edFeatSruct[0];
  edit->setFocus();
}

void TfrEditor::GoToParallelEditor() {
  TSynEdit* first = GetEditor(0);
  // SynEd is set to the first page, and that page's caret line is the one the parallel pane jumps
  // to when the box is checked.
  SynEd = first;
  PageControl2->setCurrentWidget(tsParallel);
  if (cbJumpOnSameLine->isChecked()) smParallelEditor->SetCaretXY(1, first->CaretY());
  smParallelEditor->setFocus();
  LastEditor = smParallelEditor;
}

void TfrEditor::GoToDictQuery() {
  // If this window shows its own dictionary tab, only focus moves. Otherwise another window is
  // looked up by the caption "EDITOR: " plus the configured name.
  if (PageControl2->isTabVisible(PageControl2->indexOf(tsDict))) {
    smDictQuery->setFocus();
    return;
  }
  const QString name = edDictname->text();
  // A blank or all-whitespace name stops here, before any window search.
  if (name.trimmed().isEmpty()) {
    MessBox("No dict. name found. Go to config.");
    return;
  }
  TfrEditor* dictWindow = Form1 ? Form1->FindFormFromCaption("EDITOR: " + name) : nullptr;
  if (!dictWindow) {
    MessBox("No caption matching \"EDITOR: " + name + "\"");
    return;
  }
  dictWindow->show();
  dictWindow->raise();
  dictWindow->activateWindow();
  // The other window is switched to its dictionary page, but its focus is left as it was.
  dictWindow->PageControl2->setCurrentWidget(dictWindow->tsDict);
}

void TfrEditor::GotoDictSnippets() {
  PageControl2->setCurrentWidget(tsDict);
  // The snippets tab is made visible before it is selected, since it may be hidden.
  pcDict->setTabVisible(pcDict->indexOf(tsDictSnippets), true);
  pcDict->setCurrentWidget(tsDictSnippets);
  smDictSnippets->setFocus();
}

void TfrEditor::GoToDictTemplates() { GotoDictSnippets(); }

void TfrEditor::GoToDictText() {
  // Only DocType 0, 1 or 2 opens the text import page; any other value leaves the window
  // unchanged.
  if (DocType < 0 || DocType > 2) return;
  PageControl2->setCurrentWidget(tsDict);
  pcDict->setCurrentWidget(tsTextImport);
  smImportText->setFocus();
}
