// The List tab: an XPath selection over the document (or the files of the
// control window's folder view) as a list of display strings, each line
// keeping its node's XML, with look-ups by prefix, the clipboard copies,
// the panes of a line's XML and of the filter list, and the key command
// by which another window takes a value from the shown line.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "control_hooks.h"
#include "list_lines.h"
#include "lz_clipboard.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_keys.h"
#include "lz_lbs.h"
#include "lz_lbs_shell.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_xml.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xslt.h"
#include "lz_browser.h"
#include "uniteditor.h"
#include "uniteditor_keys.h"
#include "unitbrowser.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitquery.h"

namespace {

// The keys the list panes leave to the program: re-indenting, the query
// window and the line commands of the page editors.
constexpr const char* KListPaneIgnoredKeys = "{F3},{CTRL+Q},{CTRL+L}";

// Yields the row's attached object only when it is a tListItem, and nullptr for any other object
// or none.
tListItem* lineItem(const QListWidget* list, int row) { return dynamic_cast<tListItem*>(LB_Object(list, row)); }

// Copies the lines of the macro window's item list; the result is empty when that window or its
// list is absent. CreateList uses them as filter items only when a filter node is given.
std::vector<std::string> macroItemLines() {
  std::vector<std::string> lines;
  if (!frMacros || !frMacros->smItemList) return lines;
  const TSynEditLines& items = frMacros->smItemList->Lines();
  for (int i = 0; i < items.Count(); ++i) lines.push_back(items.Strings(i));
  return lines;
}

}  // namespace

// Empty without the control window; Syn_StandardFuncs receives it as the backup folder of the list
// panes.
std::string TfrEditor::BackupFolder() const {
  return Form1 ? Form1->edBackupPath->text().toStdString() : std::string();
}

// The button and Enter in the list node, filter node and display nodes fields all build the list
// the same way, with an empty filter node and an empty list argument.
void TfrEditor::ConnectListTab() {
  const auto build = [this] {
    CreateList(edListNode->text().toStdString(), cbContentNodes->currentText().toStdString(), "", "");
  };
  connect(Button4, &QPushButton::clicked, this, build);
  // The editable combo box takes the keys of its line edit.
  for (QWidget* field : std::initializer_list<QWidget*>{edListNode, edFilterNode, cbContentNodes})
    gs::OnKeyDown(field, [build](QKeyEvent* key) {
      if (!gs::IsEnter(key)) return;
      key->accept();
      build();
    });
  gs::OnKeyDown(edListSource, [this](QKeyEvent* key) { edListSourceKeyDown(key); });
  gs::OnKeyDown(edManualListQuery, [this](QKeyEvent* key) { edManualListQueryKeyDown(key); });
  gs::OnKeyDown(lbList, [this](QKeyEvent* key) { lbListKeyDown(key); });
  connect(lbList, &QListWidget::currentRowChanged, this, [this] { lbListClick(); });
  connect(MenuItem51, &QAction::triggered, this, [this] { ListToClipboard(true); });
  connect(MenuItem52, &QAction::triggered, this, [this] { ListToClipboard(false); });
  gs::OnDoubleClick(edFilterListItems, [this] { OpenDialog2Edit(std::string(), "*", edFilterListItems); });
  // The annotation source pane shares the list pane's keys.
  for (TSynEdit* pane : {smList, smAnnotations})
    pane->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) { smListKeyDown(sender, key, shift); };
  smListFilter->OnKeyDown = [this](TSynEdit* pane, uint16_t& key, TShiftState shift) {
    smListFilterKeyDown(pane, key, shift);
  };
  // Edits in either pane go through smListChange, which writes smList's text back into the current
  // row.
  for (TSynEdit* pane : {smList, smListFilter}) connect(pane, &QsciScintilla::textChanged, this, [this] { smListChange(); });
}

void TfrEditor::CreateList(const std::string& ListNode, const std::string& ContentNodes, const std::string& FilterNode,
                           const std::string& /*List: the source is the field's*/) {
  // The display nodes as typed join the combo box's choices once; findText keeps a second entry of
  // the same text out.
  const QString shown = cbContentNodes->currentText();
  if (StrExists(shown) && cbContentNodes->findText(shown) < 0) {
    cbContentNodes->addItem(shown);
    cbContentNodes->setEditText(shown);
  }
  gs::list::ListRequest request{ListNode, ContentNodes, FilterNode, {}};
  if (StrExists(FilterNode)) request.filterItems = macroItemLines();
  // The terms come from the display nodes once and serve every file of a folder source.
  const std::vector<std::string> terms = gs::list::TemplateTerms(ContentNodes);
  ClearLB(lbList);

  std::vector<gs::list::ListLine> lines;
  std::vector<std::string> files;
  std::string failure;
  try {
    if (edListSource->text() == "(files)" && Form1) {
      const TShellListView* view = Form1->ShellListView1;
      QElapsedTimer sinceEvents;
      sinceEvents.start();
      for (int row = 0; row < view->Count(); ++row) {
        const std::string path = view->FilePath(row).toStdString();
        std::string text, error;
        gs::DocumentFormat format;
        // A file that cannot be read or is no XML adds nothing.
        if (gs::ReadDocumentText(path, true, text, format, error))
          gs::list::AppendLinesOfText(text, request, terms, lines);
        // Resizing only appends, so just the lines this file added take its path: with 3 lines
        // before and 2 added, entries 3 and 4 get it. A file that added nothing leaves the vector
        // as it was.
        files.resize(lines.size(), path);
        // The count and the window are brought up to date every 20 ms, not
        // after each of thousands of small files.
        if (sinceEvents.elapsed() >= 20) {
          // Excluding user input keeps clicks and keys from acting on a list that is still being
          // built.
          SetText(sbListLength->Panel(0), row + 1, view->Count());
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          sinceEvents.restart();
        }
      }
    } else {
      gs::list::AppendLinesOfText(GetFullText(true), request, terms, lines);
    }
  } catch (const gs::Error& error) {
    // The lines found before the engine refused the expression stay.
    failure = error.what();
  }
  // Lines of the document and lines from a file whose read stopped with an error get an empty
  // path, which keeps Files as long as the lines FillList pairs it with.
  files.resize(lines.size());
  std::vector<std::pair<std::string, std::string>> rows;
  rows.reserve(lines.size());
  // The lines are moved from, since nothing reads them afterwards.
  for (gs::list::ListLine& line : lines) rows.emplace_back(std::move(line.display), std::move(line.xml));
  FillList(rows, files);
  PageControl2->setCurrentWidget(tsList);
  SetText(sbListLength->Panel(0), QString::number(lbList->count()));
  // The message comes after the partial list is shown and counted.
  if (!failure.empty()) MessBox(failure);
}

// Files must hold at least as many entries as Lines; each row owns a new tListItem holding its
// XML, its file path and an empty third field.
void TfrEditor::FillList(const std::vector<std::pair<std::string, std::string>>& Lines,
                         const std::vector<std::string>& Files) {
  std::vector<std::pair<QString, TObject*>> rows;
  rows.reserve(Lines.size());
  bool oneLineEach = true;
  for (size_t i = 0; i < Lines.size(); ++i) {
    rows.emplace_back(QString::fromStdString(Lines[i].first), new tListItem(Lines[i].second, Files[i], ""));
    const QString& text = rows.back().first;
    // One multi-line row is enough to make every row be measured.
    oneLineEach = oneLineEach && !text.contains(u'\n') && !text.contains(QChar::LineSeparator);
  }
  // Rows of one line each are laid out without measuring each row's text;
  // a row of several lines needs its own height.
  lbList->setUniformItemSizes(oneLineEach);
  LB_AddObjects(lbList, rows);
}

// Rows without a tListItem pair their text with an empty XML.
std::vector<std::pair<std::string, std::string>> TfrEditor::ListLines() const {
  std::vector<std::pair<std::string, std::string>> lines;
  for (int row = 0; row < lbList->count(); ++row) {
    const tListItem* item = lineItem(lbList, row);
    lines.emplace_back(lbList->item(row)->text().toStdString(),
                       item ? gs::list::LineXml(item->U1, item->S1) : std::string());
  }
  return lines;
}

void TfrEditor::lbListClick() {
  const int row = lbList->currentRow();
  const tListItem* item = lineItem(lbList, row);
  if (!item) return;
  ShowListLine(row);
  SetText(sbListFN->Panel(1), QString::fromStdString(item->S2));
  // The row is zero-based: with 50 rows and the third selected, the panel reads "50:2".
  SetText(sbListLength->Panel(1), QString("%1:%2").arg(lbList->count()).arg(row));
}

void TfrEditor::lbListKeyDown(QKeyEvent* Key) {
  const int row = lbList->currentRow();
  // Enter acts only on a line read from a file, opening the query window with this window's
  // caption and the query window's current expression.
  if (gs::IsEnter(Key)) {
    const tListItem* item = lineItem(lbList, row);
    if (!item || NotStrExists(item->S2) || !Form1) return;
    Key->accept();
    Form1->ShowQuery(Caption(), "query", frQuery1 ? frQuery1->edQuery->text() : QString(), 0);
  } else if (Key->key() == Qt::Key_C && gs::CtrlAlone(Key)) {
    if (row < 0) return;
    Key->accept();
    gs::setClipboardText(lbList->item(row)->text());
  } else if (Key->key() == Qt::Key_F5) {
    Key->accept();
    GotoForm(CorrespondingFormCaption);
  } else if (Key->key() == Qt::Key_F7) {
    Key->accept();
    GoToXMLEditor();
  }
}

// F5 works before the Enter check, so it needs no query.
void TfrEditor::edManualListQueryKeyDown(QKeyEvent* Key) {
  if (Key->key() == Qt::Key_F5) {
    Key->accept();
    GotoForm(CorrespondingFormCaption);
    return;
  }
  if (!gs::IsEnter(Key)) return;
  Key->accept();
  const QString query = edManualListQuery->text();
  if (query.isEmpty()) return;
  // The first row whose text starts with the query, ignoring case, is selected and shown. With
  // rows "Abc" and "abd", the query "ab" picks "Abc". No match leaves the selection as it was.
  for (int row = 0; row < lbList->count(); ++row) {
    if (!lbList->item(row)->text().startsWith(query, Qt::CaseInsensitive)) continue;
    lbList->setCurrentRow(row);
    ShowListLine(row);
    return;
  }
}

void TfrEditor::edListSourceKeyDown(QKeyEvent* Key) {
  if (gs::IsEnter(Key)) {
    Key->accept();
    CreateList(edListNode->text().toStdString(), cbContentNodes->currentText().toStdString(), "", "");
  } else if (Key->key() == Qt::Key_F2) {
    Key->accept();
    // F2 toggles between an empty source and "(files)"; any other text is cleared.
    edListSource->setText(NotStrExists(edListSource->text()) ? "(files)" : QString());
  }
}

// Each row is preceded by CRLF, so the copied text begins with a line break; rows without a
// tListItem are skipped. AsXml copies each line's XML, otherwise the shown text.
void TfrEditor::ListToClipboard(bool AsXml) {
  std::string text;
  for (int row = 0; row < lbList->count(); ++row) {
    const tListItem* item = lineItem(lbList, row);
    if (!item) continue;
    text += "\r\n" + (AsXml ? gs::list::LineXml(item->U1, item->S1) : lbList->item(row)->text().toStdString());
  }
  gs::setClipboardText(QString::fromStdString(text));
}

// Takes a value out of the other window's list pane, which holds the XML of its shown line. The
// value replaces the selection in this window's active page, and SynEd is pointed at that page
// first. If the extraction reports a message, that message is shown and nothing is inserted.
void TfrEditor::GetXPathFromListItem(const std::string& Caption, const std::string& XPath,
                                     const std::string& Special) {
  TfrEditor* other = Form1 ? Form1->FindFormFromCaption(QString::fromStdString(Caption)) : nullptr;
  if (!other) return;
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  if (!page) return;
  SynEd = page;
  std::string message;
  const std::string value = gs::list::ValueFromListItem(other->smList->Text(), XPath, Special, message);
  if (!message.empty()) {
    MessBox(message);
    return;
  }
  page->SetSelText(value);
}

void TfrEditor::smListKeyDown(TSynEdit* /*Sender: smList or the annotation pane*/, uint16_t& Key, TShiftState Shift) {
  // The standard functions act on smList even when the key came from the annotation pane. When
  // they handle the key or clear it, the program's key commands are not consulted.
  if (Syn_StandardFuncs(smList, Key, Shift, nullptr, pb1, nullptr, false, KListPaneIgnoredKeys, BackupFolder(),
                        bXMLEditorChanged) ||
      Key == 0 || !Form1)
    return;
  TStringList* commands = Form1->GetFunctions_SL(CreateKeyString(Key, Shift));
  if (!commands) return;
  const std::vector<std::string> list = commands->ToVector();
  // The commands are copied out before the list is destroyed, so the loop reads only the copy.
  DestroyStringList(commands);
  for (const std::string& command : list) {
    gs::TFuncArgs args;
    switch (FunctionID(command, args)) {
      case 58:  // doIndents
        smList->ReplaceWholeText(IndentXML(smList->Text()));
        // A cleared Key tells the caller the key was used.
        Key = 0;
        break;
      case 67:  // goToXMLEditor
        GoToXMLEditor();
        Key = 0;
        break;
      default: break;
    }
  }
}

void TfrEditor::smListFilterKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  // bDone keeps whether the standard functions handled the key. If they cleared Key, the Ctrl+S
  // check below fails and nothing is saved.
  bDone = Syn_StandardFuncs(Sender, Key, Shift, edFilterListItems, pb1, nullptr, false, KListPaneIgnoredKeys,
                            BackupFolder(), bXMLEditorChanged);
  if (Key != 'S' || !(Shift & ssCtrl)) return;
  Key = 0;
  const std::string path = edFilterListItems->text().toStdString();
  // Without a file name Ctrl+S is still consumed but nothing is written; otherwise missing folders
  // are created before the save.
  if (NotStrExists(path)) return;
  EnsureDirectories(path);
  SaveXmlPane(smListFilter, path, true);
}

void TfrEditor::ShowListLine(int Row) {
  const tListItem* item = lineItem(lbList, Row);
  if (!item) return;
  // The flag tells smListChange where edits go: U1 when it held text when the line was shown, else
  // S1.
  listPaneShowsU1_ = StrExists(item->U1);
  smList->SetText(gs::list::LineXml(item->U1, item->S1));
}

void TfrEditor::smListChange() {
  // Nothing is written back when no row is selected or the row carries no tListItem.
  tListItem* item = lineItem(lbList, lbList->currentRow());
  if (!item) return;
  // The edit goes back into the field the pane shows.
  (listPaneShowsU1_ ? item->U1 : item->S1) = smList->Text();
}
