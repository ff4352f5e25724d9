// Automatic phrase annotation: runs of token lines whose joined texts are an
// annotation entry's display text become phr elements pointing to that
// entry. The reduced lines the runs were compared by stay in the parallel
// pane.
#include "ling_annotate.h"
#include "lz_synedit.h"
#include "uniteditor.h"

void TfrEditor::MenuItem56Click() {
  std::vector<std::string> lines = gs::ling::SplitLines(GetFullText(false));
  std::vector<std::string> reduced;
  gs::ling::AnnotatePhrases(lines, AnnotationEntries(), reduced,
                            [this](int64_t at, int64_t total) { ShowLineProgress(at, total); });
  smParallelEditor->ReplaceWholeText(gs::ling::JoinLines(reduced));
  SetFullText(gs::ling::JoinLines(lines), std::string(), false);
  ShowLineProgress(0, 0);
}
