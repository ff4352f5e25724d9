// The linguistic menu tools of the editor window: a phrase element around
// the selection, tokens merged into the first, words linked to their
// annotations, and the recording stretch of a time anchor played in the
// browser window.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

#include "ling_annotate.h"
#include "ling_markup.h"
#include "lz_files.h"
#include "lz_lbs.h"
#include "lz_ling_translit.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "unitbrowser.h"

// Pairs the text of each annotation list item with the S2 of its attached entry; items whose
// attached object is not a tListItem are left out.
gs::ling::AnnotationLookup TfrEditor::AnnotationEntries() const {
  gs::ling::AnnotationLookup entries;
  for (int i = 0; i < lbAnnotations->count(); ++i)
    if (const auto* entry = dynamic_cast<const tListItem*>(LB_Object(lbAnnotations, i)))
      entries.Add(lbAnnotations->item(i)->text().toStdString(), entry->S2);
  return entries;
}

void TfrEditor::ShowLineProgress(int64_t Position, int64_t Total) {
  // The maximum is at least 1, so a Total of 0 still gives the bar a valid range; 50 of 200 shows
  // "50:200 (25%)", and a Total of 0 clears the panel.
  pb1->setMaximum(static_cast<int>(std::max<int64_t>(Total, 1)));
  pb1->setValue(static_cast<int>(std::clamp<int64_t>(Position, 0, Total)));
  SetText(sb5->Panel(1),
          Total > 0 ? QString("%1:%2 (%3%)").arg(Position).arg(Total).arg(Position * 100 / Total) : QString());
  // Repaints the bar and the panel during a long run, while user input waits in the queue.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrEditor::InsertPHRElement() {
  TSynEdit* page = ActivePage();
  if (page) page->SetSelText(gs::ling::PhraseElement(page->SelText()));
}

void TfrEditor::TranscribeSelection() {
  TSynEdit* page = ActivePage();
  if (!page) {
    MessBox("Nothing selected");
    return;
  }
  const QString selected = page->WideSelText();
  if (selected.isEmpty()) return;
  // Only this one scheme is handled; an empty selection has already returned without a message.
  if (cbTranscriptionScheme->currentText() != "Persian DMG --> Persian") {
    MessBox("No valid transcription scheme");
    return;
  }
  page->SetSelText(Pers_Translit_2_Pers(selected));
}

void TfrEditor::MergeElementsIntoFirstElement() {
  TSynEdit* page = ActivePage();
  if (!page) return;
  const std::string merged = gs::ling::MergeTokens(page->SelText());
  // An empty merge result leaves the selection as it was.
  if (!merged.empty()) page->SetSelText(merged);
}

void TfrEditor::PlayAudioFromAnchor() {
  TSynEdit* page = ActivePage();
  if (!page || !frBrowser) return;
  // The anchor is sought before the caret's 0-based byte offset in this page, and its stretch in
  // the whole text, given the directory of the XML file.
  const std::string id = gs::ling::AudioAnchorBefore(page->Text(), static_cast<size_t>(page->CaretBytePos() - 1));
  if (id.empty()) return;
  const std::optional<gs::ling::AudioStretch> stretch = gs::ling::FindAudioStretch(
      GetFullText(false), id, ExtractFileDirectory_(edXMLFN->text().toStdString()));
  if (stretch) frBrowser->PlayAudio(stretch->file, stretch->interval);
}

void TfrEditor::MenuItem63Click() {
  std::vector<std::string> lines = gs::ling::SplitLines(GetFullText(false));
  const int count = gs::ling::AnnotateWords(lines, AnnotationEntries(),
                                            [this](int64_t at, int64_t total) { ShowLineProgress(at, total); });
  // The text is replaced only when some word was annotated; the call after it resets the bar and
  // clears the panel.
  if (count > 0) SetFullText(gs::ling::JoinLines(lines), std::string(), false);
  ShowLineProgress(0, 0);
  MessBox("Dealt with " + std::to_string(count) + " items");
}
