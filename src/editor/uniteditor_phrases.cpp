// Automatic phrase annotation: runs of token lines whose joined texts are an
// annotation entry's display text become phr elements pointing to that
// entry. The reduced lines the runs were compared by stay in the parallel
// pane.
#include <QScopedValueRollback>

#include "ling_annotate.h"
#include "lz_synedit.h"
#include "uniteditor.h"

void TfrEditor::MenuItem56Click() {
  // The walk lets the window repaint; no command may change the pages
  // meanwhile, so the text fetched again afterwards is the text walked.
  const QScopedValueRollback<bool> busy(commandRunning_, true);
  std::string reduced;
  const std::vector<gs::ling::PhraseRun> runs =
      gs::ling::FindPhraseRuns(GetFullText(false), AnnotationEntries(), reduced,
                               [this](int64_t at, int64_t total) { ShowLineProgress(at, total); });
  smParallelEditor->ReplaceWholeText(reduced);
  // Only the wrapping lines go in: the pages keep the rest as it stands.
  InsertAtDocumentLines(gs::ling::PhraseMarks(runs));
  ShowLineProgress(0, 0);
}
