// Undo over the pages of an editor window. Each page keeps its own undo
// history; a command that changes several pages at once (a whole-document
// rewrite, an element deleted across a page end) is recorded as one step
// over the pages it changed, and Ctrl+Z or Ctrl+Y takes that step back or
// does it again on all of them, so no page is left old while another is
// new. A page is known by the hash of its text before and after the step.
#include <algorithm>
#include <functional>

#include "lz_synedit.h"
#include "uniteditor.h"

size_t TfrEditor::PageHash(int Page) const { return std::hash<std::string_view>{}(smEditor[Page]->TextView()); }

void TfrEditor::RecordDocumentStep(std::vector<PageChange> Pages) {
  if (Pages.empty()) return;
  undoSteps_.push_back({std::move(Pages), editsOutsideSteps_, nullptr, nullptr, nullptr});
  redoSteps_.clear();
  SetChangedStatus(true);
}

void TfrEditor::ForgetDocumentSteps() {
  undoSteps_.clear();
  redoSteps_.clear();
}

void TfrEditor::WriteBackPages(const std::vector<std::optional<std::string>>& Texts) {
  std::vector<PageChange> changes;
  applyingStep_ = true;
  for (int p = 0; p < MaxEditors && p < static_cast<int>(Texts.size()); ++p) {
    const std::optional<std::string>& text = Texts[static_cast<size_t>(p)];
    if (!text) continue;
    TSynEdit* page = smEditor[p];
    const size_t before = PageHash(p);
    if (page->ReplaceWholeText(*text)) changes.push_back({p, before, PageHash(p)});
  }
  applyingStep_ = false;
  RecordDocumentStep(std::move(changes));
}

void TfrEditor::RunDocumentStep(const std::vector<int>& Pages, const std::function<void()>& Edit) {
  std::vector<PageChange> changes;
  for (const int p : Pages)
    if (GetEditor(p) && std::none_of(changes.begin(), changes.end(), [p](const PageChange& c) { return c.page == p; }))
      changes.push_back({p, PageHash(p), 0});
  applyingStep_ = true;
  Edit();
  applyingStep_ = false;
  for (PageChange& change : changes) change.after = PageHash(change.page);
  changes.erase(std::remove_if(changes.begin(), changes.end(),
                               [](const PageChange& c) { return c.before == c.after; }),
                changes.end());
  RecordDocumentStep(std::move(changes));
}

void TfrEditor::InsertAtDocumentLines(std::vector<gs::LineInsertion> Insertions) {
  std::vector<std::vector<gs::LineInsertion>> byPage(static_cast<size_t>(KPageCount));
  std::vector<int> pages;
  int page = 0;
  int64_t firstLine = 0;
  for (gs::LineInsertion& insertion : Insertions) {
    while (page < MaxEditors && insertion.line >= firstLine + smEditor[page]->Lines().Count())
      firstLine += smEditor[page++]->Lines().Count();
    if (page == MaxEditors) break;
    insertion.line -= firstLine;
    if (pages.empty() || pages.back() != page) pages.push_back(page);
    byPage[static_cast<size_t>(page)].push_back(std::move(insertion));
  }
  RunDocumentStep(pages, [&] {
    for (const int p : pages) smEditor[p]->InsertAtLines(byPage[static_cast<size_t>(p)]);
  });
}

bool TfrEditor::TakeDocumentStep(TSynEdit* Page, bool Undo) {
  std::vector<DocumentStep>& from = Undo ? undoSteps_ : redoSteps_;
  std::vector<DocumentStep>& to = Undo ? redoSteps_ : undoSteps_;
  const auto found = std::find(smEditor.begin(), smEditor.end(), Page);
  if (found == smEditor.end() || from.empty()) return false;
  const int index = static_cast<int>(found - smEditor.begin());
  const auto shown = [Undo](const PageChange& c) { return Undo ? c.after : c.before; };
  const auto wanted = [Undo](const PageChange& c) { return Undo ? c.before : c.after; };
  const auto holdsPage = [index](const DocumentStep& step) {
    return std::any_of(step.pages.begin(), step.pages.end(), [index](const PageChange& c) { return c.page == index; });
  };

  // Right after a step, nothing edited since, any page takes it; later the
  // page's own latest step, while the page still shows what it left.
  auto step = from.end() - 1;
  if (step->editsAtRecord != editsOutsideSteps_) {
    // A step of the annotation list alone, made after the page's latest
    // step, comes first once the page shows what that step left.
    const bool listStepOnTop = step->pages.empty();
    const auto latest = std::find_if(from.rbegin(), from.rend(), holdsPage);
    if (latest == from.rend()) {
      if (!listStepOnTop || (Undo ? Page->isUndoAvailable() : Page->isRedoAvailable())) return false;
    } else {
      const auto own = std::prev(latest.base());
      const bool pageAsLeft = std::all_of(own->pages.begin(), own->pages.end(), [&](const PageChange& c) {
        return c.page != index || PageHash(index) == shown(c);
      });
      if (!listStepOnTop || !pageAsLeft) step = own;
    }
  }
  for (const PageChange& change : step->pages)
    if (change.page == index && PageHash(index) != shown(change)) return false;
  for (const PageChange& change : step->pages) {
    const bool canTake = Undo ? smEditor[change.page]->isUndoAvailable() : smEditor[change.page]->isRedoAvailable();
    if (PageHash(change.page) == shown(change) && canTake) continue;
    SbMessage(QString("Page %1 was edited after the command that changed several pages: %2 that edit first.")
                  .arg(change.page + 1)
                  .arg(Undo ? "undo" : "redo"));
    return true;
  }

  applyingStep_ = true;
  for (const PageChange& change : step->pages) {
    TSynEdit* page = smEditor[change.page];
    // Edits that brought the page back to the step's text lie on top of
    // it in the page's history; they go too.
    for (int guard = 0; guard < 100000 && PageHash(change.page) != wanted(change); ++guard) {
      if (Undo ? !page->isUndoAvailable() : !page->isRedoAvailable()) break;
      Undo ? page->undo() : page->redo();
    }
  }
  applyingStep_ = false;
  if (const auto& annotations = Undo ? step->annotationsBefore : step->annotationsAfter) RestoreAnnotationState(*annotations);

  DocumentStep taken = std::move(*step);
  from.erase(step);
  taken.editsAtRecord = editsOutsideSteps_;
  to.push_back(std::move(taken));
  SetChangedStatus(true);
  return true;
}

bool TfrEditor::UndoDocumentStep(TSynEdit* Page) { return TakeDocumentStep(Page, true); }
bool TfrEditor::RedoDocumentStep(TSynEdit* Page) { return TakeDocumentStep(Page, false); }
