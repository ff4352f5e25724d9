// Replacements and identifiers of the query window: in one editor window
// (its selection or its whole document), in every open editor window, in
// the files of the control window's folder view; attribute values set from
// a template on the nodes an XPath selects.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <set>

#include "lz_background.h"
#include "lz_dialogs.h"
#include "lz_files.h"
#include "lz_lbs.h"
#include "lz_lbs_shell.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_tso.h"
#include "lz_xml.h"
#include "lz_widgets_statusbar.h"
#include "query_ids.h"
#include "query_replace.h"
#include "uniteditor.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitprot.h"
#include "unitquery.h"

namespace {

const QString KAllEditors = "(all editors)";
const QString KFiles = "(files)";
const QString KMacros = "Macros";

}  // namespace

void TfrQuery1::doReplace() {
  if (running_) {
    SetText(sb1->Panel(0), QString("Wait: a run goes on"));
    return;
  }
  const std::string typedSearch = edX->text().toStdString(), typedReplacement = edReplaceBy->text().toStdString();
  if (typedSearch.empty()) {
    SetText(sb1->Panel(0), QString("Nothing to replace: the search text is empty"));
    return;
  }
  RunGuard run(running_);
  AddToLog(smQueries, "x:" + typedSearch + "y:" + typedReplacement);
  const std::string search = gs::PrepareReplaceText(typedSearch);
  const std::string replacement = gs::PrepareReplaceText(typedReplacement);
  const QString target = cbTargetForms->currentText();

  if (!Form1) {
    // No editor window and no folder view to work on.
  } else if (target == KAllEditors) {
    for (int slot = 1; slot <= TForm1::KMaxEditors; ++slot)
      if (TfrEditor* editor = Form1->EditorForm(slot)) ReplaceInEditor(editor, search, replacement, false);
  } else if (target == KMacros) {
    ReplaceInMacros(typedSearch, typedReplacement);
  } else if (target == KFiles) {
    ReplaceInFiles(search, replacement);
  } else {
    TargetForm = Form1->FindFormFromCaption(target);
    if (!TargetForm) {
      SetText(sb1->Panel(0), QString("No target editor"));
    } else if (!cbInAllEntries->isChecked()) {
      ReplaceInEditor(TargetForm, search, replacement, true);
    } else if (TargetForm->DocType != 0 && TargetForm->DocType != 1) {
      MessBox("This only works with standalone dictionaries");
    } else {
      ReplaceInDictEntries(TargetForm, typedSearch, typedReplacement);
    }
  }
  AddToLog(smReplaceQueries, typedSearch + ":" + typedReplacement);
  if (cbHideFormAfterReplace->isChecked()) HideWindow();
}

void TfrQuery1::ReplaceInEditor(TfrEditor* Editor, const std::string& Search, const std::string& Replacement,
                                bool SelectionFirst) {
  // The pages hold CR LF breaks: a line break typed in either text is
  // the pages' line break.
  const std::string search = gs::WithLineBreaks(Search, "\r\n");
  const std::string replacement = gs::WithLineBreaks(Replacement, "\r\n");
  int64_t count = 0;
  TSynEdit* page = Editor->GetEditor(Editor->FindActiveEditorNumber());
  if (SelectionFirst && page && StrExists(page->SelText())) {
    const int start = page->SelStart();
    const std::string replaced = ReplaceCounting(search, replacement, page->SelText(), KCase, count);
    if (count > 0) {
      page->SetSelText(replaced);
      page->SetSelection(start, start + gs::Utf16Length(replaced));
    }
  } else {
    const std::string replaced = ReplaceCounting(search, replacement, Editor->GetFullText(false), KCase, count);
    // One step over all pages: one Ctrl+Z takes it back.
    if (count > 0) Editor->SetFullText(replaced, std::string(), false);
  }
  SetText(sb1->Panel(0), QString("%1 replaced").arg(count));
}

void TfrQuery1::ReplaceInDictEntries(TfrEditor* Dict, const std::string& Search, const std::string& Replacement) {
  // The entries are taken from the dictionary document itself: the list
  // only names them.
  const std::string defaultNamespace = " xmlns=\"" + TEI_NAMESPACE + "\"";
  QListWidget* results = Dict->lbDictResults;
  const int count = results->count();
  int changed = 0;
  for (int i = 0; i < count && i < results->count(); ++i) {
    SetText(sb1->Panel(0), QString("%1:%2").arg(i).arg(count));
    QCoreApplication::processEvents();
    const auto* item = dynamic_cast<const tListItem*>(LB_Object(results, i));
    if (!item) continue;
    const gs::XmlNode entry = Dict->FindDictRecord(item->S1);
    if (entry.isNull()) continue;
    const std::string xml = R_(defaultNamespace, "", entry.xml());
    if (!StrExists(xml)) continue;
    const std::string replaced = R_(Search, Replacement, xml);
    // An entry without the search text is left as it is, so the dictionary
    // is not marked changed by a run that changed nothing in it.
    if (replaced != xml && Dict->ReplaceEntryText_Standalone(item->S1, replaced)) ++changed;
  }
  SetText(sb1->Panel(1), QString("%1 entries changed").arg(changed));
}

void TfrQuery1::ReplaceInMacros(const std::string& Search, const std::string& Replacement) {
  if (!frMacros) return;
  TSynEdit* script = frMacros->smMacros;
  int64_t count = 0;
  const std::string replaced = ReplaceCounting(Search, Replacement, script->Text(), KCase, count);
  // One undo step; the caret keeps its line and column.
  if (count > 0) script->ReplaceWholeText(replaced);
  SetText(sb1->Panel(0), QString("%1 replaced").arg(count));
}

void TfrQuery1::ReplaceInFiles(const std::string& Search, const std::string& Replacement) {
  const std::string folder = Form1->ShellTreeView1->Path().toStdString();
  const std::string backup = Form1->edBackupPath->text().toStdString();
  QStringList captions;
  for (int row = 0; row < Form1->ShellListView1->Count(); ++row) captions << Form1->ShellListView1->Caption(row);
  std::vector<std::string> paths;
  for (const QString& caption : captions) paths.push_back(MkPath({folder, caption.toStdString()}));
  // The files are read, replaced, backed up and written beside the window
  // (the disk's waits included), a batch at a time so that the disk takes
  // each batch's flushes together; the window takes each batch's outcomes
  // in order and answers meanwhile.
  constexpr size_t kBatch = 32;
  const size_t batches = (paths.size() + kBatch - 1) / kBatch;
  std::vector<std::vector<gs::FileReplaceOutcome>> outcomes(batches);
  int written = 0, refused = 0;
  gs::RunItemsBesidePump(
      batches,
      [&](size_t b) {
        const auto first = paths.begin() + static_cast<long>(b * kBatch);
        const std::vector<std::string> batch(first, first + static_cast<long>(std::min(kBatch, paths.size() - b * kBatch)));
        outcomes[b] = gs::ReplaceInFiles(batch, Search, Replacement, backup);
        return true;
      },
      [&](size_t b) {
        for (size_t k = 0; k < outcomes[b].size(); ++k) {
          const gs::FileReplaceOutcome& outcome = outcomes[b][k];
          const size_t i = b * kBatch + k;
          if (outcome.result == gs::FileReplaceResult::Written) ++written;
          if (outcome.result == gs::FileReplaceResult::Refused) {
            ++refused;
            // The log window opens a file named this way on a double-click.
            if (frProt) frProt->AddItem("Replace: left as it was: file: \"" + paths[i] + "\": " + outcome.reason);
          }
        }
        const size_t last = std::min(paths.size(), (b + 1) * kBatch) - 1;
        SetText(sb1->Panel(0), QString("%1:%2").arg(last).arg(captions.size()));
        SetText(sb1->Panel(1), captions[static_cast<int>(last)]);
      },
      gs::EventPump());
  SetText(sb1->Panel(0), QString("Files changed: %1, left as they were: %2").arg(written).arg(refused));
  if (refused > 0) MessBox(QString("Files left as they were (the log window names them): %1").arg(refused));
}

void TfrQuery1::PasteEscapedIntoSearch() {
  const std::string text = QGuiApplication::clipboard()->text().toStdString();
  edX->setText(QString::fromStdString(R_("\r", "\\r", R_("\n", "\\n", text))));
}

void TfrQuery1::lbQueriesClick() {
  const QListWidgetItem* item = lbQueries->currentItem();
  if (!item) return;
  std::string pair = item->text().toStdString();
  const bool separated = StrHasStr(pair, "###");
  edX->setText(QString::fromStdString(StringBefore(pair, "###", true)));
  edReplaceBy->setText(separated ? QString::fromStdString(gs::TrimBlanks(pair)) : QString());
}

void TfrQuery1::SetIDs() {
  if (running_) {
    SetText(sb1->Panel(0), QString("Wait: a run goes on"));
    return;
  }
  const QString target = cbTargetForms->currentText();
  if (target == KAllEditors || target == KFiles) {
    MessBox("tbd");
    return;
  }
  TargetForm = Form1 ? Form1->FindFormFromCaption(target) : nullptr;
  if (!TargetForm) {
    MessBox("No target editor ...");
    return;
  }
  RunGuard run(running_);
  gs::SetIdsOutcome outcome;
  try {
    outcome = gs::SetIdsInText(TargetForm->GetFullText(true), edSetIDsPrefix->text().toStdString(),
                               gs::TrimBlanks(edSetIDName->text().toStdString()),
                               gs::TrimBlanks(edSetIDsXPath->text().toStdString()));
  } catch (const gs::Error& e) {
    MessBox(e.what());
    return;
  }
  if (outcome.changed > 0) TargetForm->SetFullText(outcome.text, std::string(), true);
  QString report = QString("%1 values set").arg(outcome.changed);
  if (outcome.madeValid > 0) report += QString(", %1 made valid identifiers").arg(outcome.madeValid);
  if (outcome.refused > 0) report += QString(", %1 refused (nothing valid left)").arg(outcome.refused);
  SetText(sb1->Panel(0), report);
}
