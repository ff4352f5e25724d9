// Queries of the query window: over every open editor window, one window's
// document or side text, or the files of the control window's folder view.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_lbs.h"
#include "lz_lbs_shell.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "query_search.h"
#include "unitmain.h"
#include "unitpreview.h"
#include "unitquery.h"
#include "uniteditor.h"

namespace {

const QString KAllEditors = "(all editors)";
const QString KFiles = "(files)";

// The side-text code a target's prefix chooses; 0 for none.
int SubTypeOfPrefix(const QString& Target) {
  static const std::pair<const char*, int> prefixes[] = {
      {"CSS:", KCss}, {"HTML:", KHtml}, {"JS:", KJs}, {"XSLT:", KXsl}, {"SNIPPETS:", KSnippets}};
  for (const auto& [prefix, code] : prefixes)
    if (Target.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return code;
  return 0;
}

}  // namespace

void TfrQuery1::FillTargetForms(const QString& Text) {
  QStringList items;
  if (Form1) items = Form1->ListEditorCaptions().split("\r\n", Qt::SkipEmptyParts);
  items << KAllEditors << KFiles;
  cbTargetForms->clear();
  cbTargetForms->addItems(items);
  cbTargetForms->setEditText(Text.isNull() ? items.front() : Text);
}

void TfrQuery1::ExecQuery(bool TransferFocus) {
  if (running_) {
    SetText(sb1->Panel(0), QString("Wait: a run goes on"));
    return;
  }
  RunGuard run(running_);
  const std::string query = edQuery->text().toStdString();
  const std::vector<std::string> atoms = gs::QueryAtoms(query);
  ClearResults();
  lastNavigatedRow_ = -1;
  if (StrExists(query)) AddToLog(smQueries, query);
  const QString target = cbTargetForms->currentText();

  // Only "(files)" reads a query that begins with "//" as an XPath.
  try {
    if (atoms.empty() || !Form1) {
      // Nothing to look for: no hits.
    } else if (target == KAllEditors) {
      for (int slot = 1; slot <= TForm1::KMaxEditors; ++slot)
        if (TfrEditor* editor = Form1->EditorForm(slot)) QueryForm(editor, slot, atoms, query);
    } else if (target == KFiles) {
      QueryFiles(query, SSOS("//", query, KNoCase));
    } else {
      QString caption = target;
      if (caption.contains(':')) {
        if (const int code = SubTypeOfPrefix(caption)) iSubType = code;
        caption = caption.mid(caption.indexOf(':') + 1).trimmed();
      }
      // A plain caption loses its "EDITOR:" here: the window is still found,
      // and its hits name it by TargetForm (-1) rather than by its slot.
      const int slot = Form1->FindFormNumFromCaption(caption);
      TargetForm = Form1->FindFormFromCaption(caption);
      if (TargetForm) QueryForm(TargetForm, slot, atoms, query);
    }
  } catch (const gs::Error& e) {
    FlushResults();
    MessBox(e.what());
  }
  FlushResults();

  if (lbRes->count() > 0) {
    lbRes->setCurrentRow(0);
    if (TransferFocus) {
      show();
      raise();
      activateWindow();
      lbRes->setFocus();
    }
  }
  SetText(sb1->Panel(0), QString::number(lbRes->count()));
}

void TfrQuery1::QueryForm(TfrEditor* Form, int FormNm, const std::vector<std::string>& Atoms,
                          const std::string& Query) {
  if (TSynEdit* side = SideTextOf(Form, iSubType).text) {
    QueryInLines(side->Text(), std::string(), Query, -1, FormNm);
    return;
  }
  gs::BlockQueryOptions options;
  options.caseInsensitive = cbCaseInsensitive->isChecked();
  options.inTokensOnly = cbSearchInTokens->isChecked();
  options.hideTags = cbDelTags->isChecked();
  // Nothing runs meanwhile that could change the pages or ask for their
  // text again, so the lines may point into the window's whole text.
  const std::string& text = Form->GetFullText(false);
  const std::vector<gs::BlockHit> blocks = gs::FindLineBlocks(gs::TextLines(text), Atoms, options);
  if (blocks.empty()) return;

  // A block's last line, as a page and a line in that page.
  std::vector<size_t> pageEnds;
  size_t end = 0;
  for (int page = 0; page < Form->MaxEditors; ++page) {
    end += static_cast<size_t>(Form->GetEditor(page)->Lines().Count());
    pageEnds.push_back(end);
  }
  for (const gs::BlockHit& block : blocks) {
    const auto page = std::upper_bound(pageEnds.begin(), pageEnds.end(), block.lastLine) - pageEnds.begin();
    if (page >= static_cast<long>(pageEnds.size())) break;
    const size_t first = page == 0 ? 0 : pageEnds[static_cast<size_t>(page) - 1];
    AddToResults(block.contents, std::string(), static_cast<int>(block.lastLine - first), static_cast<int>(page),
                 FormNm);
  }
}

void TfrQuery1::QueryInLines(const std::string& Text, const std::string& FN, const std::string& Query,
                             int EditorNm, int FormNm) {
  const std::vector<size_t> found = gs::LinesHoldingQuery(Text, Query);
  if (found.empty()) return;
  const std::vector<std::string_view> lines = gs::TextLines(Text);
  for (const size_t line : found)
    if (line < lines.size()) AddToResults(std::string(lines[line]), FN, static_cast<int>(line), EditorNm, FormNm);
}

void TfrQuery1::QueryFiles(const std::string& Query, bool XPath) {
  if (XPath) {
    const std::string problem = gs::XPathProblem(Query);
    if (!problem.empty()) throw gs::Error("The XPath \"" + Query + "\" is rejected: " + problem);
  }
  // The files as the view lists them now: a folder that changes while the
  // run lets messages through does not change the run.
  const std::string folder = Form1->ShellTreeView1->Path().toStdString();
  QStringList captions;
  for (int row = 0; row < Form1->ShellListView1->Count(); ++row) captions << Form1->ShellListView1->Caption(row);

  btStop->show();
  bGlobalGo = true;
  const auto stopped = qScopeGuard([this] {
    btStop->hide();
    bGlobalGo = false;
  });
  std::vector<std::pair<std::string, tListItem*>> xpathHits;
  std::string failure;
  int colour = 0;
  for (int i = 0; i < captions.size() && bGlobalGo; ++i) {
    const std::string path = MkPath({folder, captions[i].toStdString()});
    const gs::QueryFileKind kind = gs::QueryFileKindOf(path);
    std::string text, error;
    gs::DocumentFormat format;
    // An XPath query parses the file itself, and a file that is not
    // well-formed gives it no hits: no check of the text before.
    const bool read = kind != gs::QueryFileKind::None &&
                      (XPath ? gs::ReadDocumentText(path, kind == gs::QueryFileKind::Xml, text, format, error)
                             : gs::ReadQueryFile(path, kind, text, format, error));
    if (read) {
      if (!XPath) {
        QueryInLines(text, path, Query, -2, colour);
      } else {
        try {
          for (std::string& hit : gs::XPathHitTexts(text, Query))
            xpathHits.emplace_back(std::move(hit), new tListItem(path, "", "", -1, -2, colour, iSubType, -1));
        } catch (const gs::Error& e) {
          failure = e.what();
        }
      }
    }
    colour = (colour + 1) % 5;
    SetText(sb1->Panel(0), i + 1, captions.size());
    FlushResults();
    if (!failure.empty()) break;
    QCoreApplication::processEvents();
  }
  // XPath hits come after the last file's.
  for (auto& [text, item] : xpathHits) AddRow(text, item);
  FlushResults();
  if (lbRes->count() > 0) {
    if (frPreview) frPreview->show();
    if (const tListItem* first = ResultItem(0)) SetText(sb1->Panel(1), QString::fromStdString(first->S1));
  }
  if (!failure.empty()) throw gs::Error(failure);
}

void TfrQuery1::AddToResults(const std::string& SLine, const std::string& FN, int Line, int EditorNm, int FormNm) {
  AddRow(gs::HitRowText(SLine, cbDelTags->isChecked()), new tListItem(FN, "", "", Line, EditorNm, FormNm, iSubType, -1));
}

void TfrQuery1::AddRow(const std::string& Text, tListItem* Item) {
  pendingRows_.emplace_back(QString::fromStdString(Text), Item);
}

void TfrQuery1::FlushResults() {
  if (pendingRows_.empty()) return;
  LB_AddObjects(lbRes, pendingRows_);
  pendingRows_.clear();
}

void TfrQuery1::ForgetTarget(const TfrEditor* Editor, const QString& Caption) {
  QString caption = cbTargetForms->currentText();
  if (caption.contains(':')) caption = caption.mid(caption.indexOf(':') + 1).trimmed();
  const bool named = !Caption.isEmpty() && (caption == Caption || "EDITOR: " + caption == Caption);
  const int item = cbTargetForms->findText(Caption);
  if (item >= 0) cbTargetForms->removeItem(item);
  if (TargetForm != Editor && !named) {
    // Another target: only the hits that lead into the closing window go
    // (those of "(all editors)" name it by its slot).
    int slot = 0;
    for (int n = 1; Form1 && n <= TForm1::KMaxEditors && slot == 0; ++n)
      if (Form1->EditorForm(n) == Editor) slot = n;
    FlushResults();
    for (int row = lbRes->count() - 1; row >= 0; --row) {
      const tListItem* hit = ResultItem(row);
      if (!hit || hit->I2 == -2 || slot == 0 || hit->I3 != slot) continue;
      delete LB_Object(lbRes, row);
      delete lbRes->takeItem(row);
    }
    SetText(sb1->Panel(0), QString::number(lbRes->count()));
    return;
  }
  TargetForm = nullptr;
  ClearResults();
  SetText(sb1->Panel(0), QString("0"));
  cbTargetForms->setEditText(cbTargetForms->count() > 0 ? cbTargetForms->itemText(0) : QString());
}

void TfrQuery1::ClearResults() {
  for (auto& row : pendingRows_) delete row.second;
  pendingRows_.clear();
  ClearLB(lbRes);
}

void TfrQuery1::AddToLog(TSynEdit* Log, const std::string& Line) {
  const QString entry = QString::fromStdString(Line);
  TSynEditLines& lines = Log->Lines();
  for (int i = 0; i < lines.Count(); ++i)
    if (lines.WideStrings(i).compare(entry, Qt::CaseInsensitive) == 0) return;
  lines.Insert(0, Line);
}
