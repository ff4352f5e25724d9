// Keys in the pages of an editor window: the shared editor keys, the
// commands bound to a key in the key table (resolved by name through the
// command-name table), and the built-in keys for moving between pages and
// windows and for deleting an element by its start tag. Also the small
// operations that only keys start: the next caret stop point, a dictionary
// look-up of the selection and the facsimile image of the current page.
#include "uniteditor_keys.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <optional>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_widgets_statusbar.h"
#include "lz_xmltext.h"
#include "uniteditor.h"
#include "unitbrowser.h"
#include "unitmacros.h"
#include "unitmain.h"
#include "unitsuggest.h"

namespace gs {

std::map<int, EditorCommand>& EditorCommands() {
  static std::map<int, EditorCommand> table = [] {
    std::map<int, EditorCommand> commands = {
      {25, {false, [](const EditorCommandCall& c) { c.Editor.ReplaceString(c.Args[0], c.Args[1]); }}},  // replaceString
      {54, {true, [](const EditorCommandCall& c) { c.Editor.CheckWellformedness(); }}},    // checkWellformedNess
      {57, {false, [](const EditorCommandCall& c) { c.Editor.CloseDocument(); }}},         // closeDocument
      {66, {true, [](const EditorCommandCall& c) {
              // A dictionary window keeps its snippets on the dictionary tab.
              if (c.Editor.DocType >= 0 && c.Editor.DocType <= 2)
                c.Editor.GoToDictTemplates();
              else
                c.Editor.GotoSnippets();
            }}},  // goToXMLSnippets
      {58, {true, [](const EditorCommandCall& c) { c.Editor.GenDoIndents(); }}},           // doIndents
      {63, {true, [](const EditorCommandCall& c) { c.Editor.GotoMacros(); }}},             // goToMacros
      {68, {true, [](const EditorCommandCall& c) { c.Editor.InsertBrowserLink(c.SynEd); }}},  // insertBrowserLink
      {73, {true, [](const EditorCommandCall& c) { c.Editor.ReloadDocument(); }}},         // reloadDocument
      {74, {true, [](const EditorCommandCall& c) { c.Editor.genericSave(); }}},            // saveDocument
      {82, {true, [](const EditorCommandCall& c) { c.Editor.ShowCoordsOnMap(); }}},        // showCoordinatesOnMap
      {84, {true, [](const EditorCommandCall& c) { c.Editor.ShowQueryDialog(c.SynEd, "query"); }}},    // showQueryDialog
      {85, {true, [](const EditorCommandCall& c) { c.Editor.ShowQueryDialog(c.SynEd, "replace"); }}},  // showReplaceDialog
      {86, {true, [](const EditorCommandCall& c) { c.Editor.ShowTEIOptions(c.SynEd); }}},    // showTEIItems
      {90, {true, [](const EditorCommandCall& c) { c.Editor.SwitchKeyTable(c.Sender); }}},  // switchKeyTable
      {95, {true, [](const EditorCommandCall& c) { c.Editor.ValidateDocument(c.SynEd); }}},  // validate
      {134, {true, [](const EditorCommandCall& c) { c.Editor.FinNextInsertPoint(); }}},    // findNextInsertPoint
      {138, {true, [](const EditorCommandCall& c) { c.Editor.ShowImage(c.SynEd); }}},      // showImage
      {83, {true, [](const EditorCommandCall& c) {
              c.Editor.ShowDocumentStructure(&c.Editor, c.Editor.GetFullText(true));
            }}},  // showDocumentStructure
      {67, {true, [](const EditorCommandCall& c) { c.Editor.GoToXMLEditor(); }}},          // goToXMLEditor
      {91, {true, [](const EditorCommandCall& c) { c.Editor.GoToParallelEditor(); }}},     // toggleParallelEditor
      {102, {false, [](const EditorCommandCall& c) { c.Editor.GoToAnnotations(); }}},      // goToAnnotations
      {104, {true, [](const EditorCommandCall& c) { c.Editor.AssignNewAnnotationToToken(); }}},  // addAnnotationToTokenInLine
      {105, {false, [](const EditorCommandCall& c) { c.Editor.GoToDictQuery(); }}},        // goToDictQuery
      {148, {false, [](const EditorCommandCall& c) { c.Editor.ShowReferencedElements(c.Args[0]); }}},  // ShowReferencedElements
      {94, {true, [](const EditorCommandCall& c) { c.Editor.UseSecEditor(); }}},           // useSecEditor
      {117, {false, [](const EditorCommandCall& c) { c.Editor.GoToUnicodeTable(); }}},     // goToUnicodeTable
      {140, {false, [](const EditorCommandCall& c) { c.Editor.LookupStringInDict(c.Args[0]); }}},  // lookUpStringInDict
      {141, {true, [](const EditorCommandCall& c) {
               const gs::TFuncArgs& a = c.Args;
               c.Editor.ShowSuggestList(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
             }}},  // showSuggestList
      {144, {false, [](const EditorCommandCall& c) {
               const TFuncArgs& a = c.Args;
               // Options written "createID,doIndents" arrive split at the
               // comma; they are tested by what they contain.
               std::string options = a[4];
               for (size_t i = 5; i < a.size(); ++i)
                 if (!a[i].empty()) options += "," + a[i];
               c.Editor.InsertCodeSnippet(a[0], a[1], a[2], a[3], options);
             }}},  // insertCodeSnippet
      {146, {false, [](const EditorCommandCall& c) { c.Editor.ExecMacro(c.Args[0]); }}},  // execMacro
      {150, {false, [](const EditorCommandCall&) { TfrEditor::GoToBrowser(); }}},                  // goToBrowser
      {55, {true, [](const EditorCommandCall& c) { c.Editor.ChunkSelection(); }}},         // chunkSelection
      {72, {true, [](const EditorCommandCall& c) { c.Editor.PlayAudioFromAnchor(); }}},    // playAudioSnippet
      {96, {true, [](const EditorCommandCall& c) { c.Editor.DetokenizeSelString(); }}},    // detokenizeSelString
      {101, {true, [](const EditorCommandCall& c) { c.Editor.InsertPHRElement(); }}},      // insertPHRElement
      {106, {true, [](const EditorCommandCall& c) { c.Editor.TokenizeSelText(); }}},       // tokeniseSelText
      {135, {true, [](const EditorCommandCall& c) { c.Editor.Button23Click(); }}},         // doAnything1
      {136, {true, [](const EditorCommandCall& c) { c.Editor.CleanUpEntrySeparators(); }}},  // doAnything2
      {137, {true, [](const EditorCommandCall& c) { c.Editor.FindNextMarkerLine(); }}},    // doAnything3
      {155, {true, [](const EditorCommandCall& c) { c.Editor.GotoNextSearchResult(); }}},  // goToNextSearchResult
    };
    AddDictionaryCommands(commands);
    AddTransformCommands(commands);
    AddNavigationCommands(commands);
    return commands;
  }();
  return table;
}

EndTagPlace FindEndTag(const TfrEditor& editor, int first, size_t from, const std::string& element) {
  int depth = 1;
  for (int p = first; p < editor.MaxEditors; ++p) {
    const TSynEdit* page = editor.GetEditor(p);
    if (!page) break;
    // The tag reader leaves the last character unread: a blank after the
    // text lets a tag end the page.
    const std::string text = page->Text() + " ";
    for (size_t j = p == first ? from : 0; j < text.size(); ++j) {
      if (text[j] != '<') continue;
      const std::string tag = GetTagFromInitialPos(text, static_cast<int>(j) + 1);
      if (tag.empty()) continue;
      const int16_t type = TagType(tag);
      // Tags inside a comment are passed over with it.
      if (type == KCommentTag) {
        j += tag.size() - 1;
        continue;
      }
      if (ElementName(tag) != element) continue;
      if (type == KStartTag) ++depth;
      if (type == KEndTag && --depth == 0) return {p, j, tag.size()};
    }
  }
  return {};
}

}  // namespace gs

namespace {

// The arguments between the first "(" and the next ")": split at ",",
// blank pieces dropped, double quotes removed, trimmed; at most eight.
void getArgs(const std::string& command, gs::TFuncArgs& args) {
  const size_t open = command.find('(');
  if (open == std::string::npos) return;
  const size_t close = command.find(')', open + 1);
  const std::string inner = command.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  if (NotStrExists(inner)) return;
  size_t k = 0, start = 0;
  while (k < args.size() && start <= inner.size()) {
    const size_t comma = inner.find(',', start);
    const std::string piece = inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (StrExists(piece)) args[k++] = gs::TrimBlanks(R_("\"", "", piece));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// The first braced key of an argument replaced, wherever it occurs, by its
// value from the shortcut table's substitution lines.
void checkForSubsts(std::string& arg) {
  const size_t open = arg.find('{');
  if (open == std::string::npos || !Form1) return;
  const size_t close = arg.find('}', open);
  if (close == std::string::npos) return;
  const std::string key = arg.substr(open, close - open + 1);
  const std::string value = Form1->FindSubstString(key);
  if (StrExists(value)) arg = R_(key, value, arg);
}

// Marks a running command for as long as it runs, also when it throws. A
// window that a command closed is not written to afterwards.
class CommandRun {
 public:
  CommandRun(TfrEditor* editor, bool& running) : editor_(editor), running_(running) { running_ = true; }
  ~CommandRun() {
    if (editor_) running_ = false;
  }

 private:
  QPointer<TfrEditor> editor_;
  bool& running_;
};

bool isDictionary(int docType) { return docType >= 0 && docType <= 2; }


// A caret stop point: a fragment of text and the column, counted from 1
// in the fragment, before which the caret goes.
struct StopPoint {
  QString fragment;
  int caretColumn;
};

// A line of the stop-point pane: the fragment with its marker, either
// "{caret}" where the caret goes or "{N}" for the column N. Lines counted
// in their trimmed form, so that indenting the stop points does not move
// the caret. Blank lines, lines without a marker and fragments beginning
// "//" are no stop points.
std::optional<StopPoint> readStopPoint(const QString& text) {
  const QString line = text.trimmed();
  if (const int caret = line.indexOf("{caret}"); caret >= 0) {
    QString fragment = line;
    fragment.remove("{caret}");
    if (fragment.startsWith("//")) return std::nullopt;
    return StopPoint{fragment, caret + 1};
  }
  static const QRegularExpression column(R"(\{(\d{1,6})\})");
  const QRegularExpressionMatch marker = column.match(line);
  if (!marker.hasMatch()) return std::nullopt;
  const QString fragment = QString(line).remove(marker.capturedStart(), marker.capturedLength()).trimmed();
  if (fragment.isEmpty() || fragment.startsWith("//")) return std::nullopt;
  // A column past the fragment's end puts the caret behind it.
  return StopPoint{fragment, std::clamp(marker.captured(1).toInt(), 1, static_cast<int>(fragment.size()) + 1)};
}

}  // namespace

void TfrEditor::smEditor001KeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  // While a command runs it may let other messages through; a key that
  // arrives meanwhile neither starts a command nor types into the pages.
  if (CommandRunning()) {
    Key = 0;
    return;
  }
  sLastGlobalID.clear();
  SynEd = Sender;
  const std::string keyString = CreateKeyString(Key, Shift);
  // Undo and redo of a command that changed several pages act on all of
  // them; any other undo is the page's own.
  const bool undoKey = keyString == "CTRL+Z" || keyString == "ALT+BACKSPACE";
  const bool redoKey = keyString == "CTRL+Y" || keyString == "CTRL+SHIFT+Z";
  if ((undoKey && UndoDocumentStep(Sender)) || (redoKey && RedoDocumentStep(Sender))) {
    Key = 0;
    return;
  }
  const std::string backup = Form1 ? Form1->edBackupPath->text().toStdString() : std::string();
  // The page's own save, reload, check and indent keys are the window's
  // commands, not the shared handler's.
  if (Syn_StandardFuncs(Sender, Key, Shift, edXMLFN, pb1, nullptr, K_DontSave, "{F3},{CTRL+Q},{CTRL+L}", backup,
                        bXMLEditorChanged)) {
    Key = 0;
    return;
  }
  if (StrExists(keyString)) {
    QPointer<TfrEditor> self(this);
    const bool handled = ReactToKeyString(Sender, keyString, Sender);
    if (!self) return;
    if (handled) {
      Key = 0;
      return;
    }
  }

  const int active = FindActiveEditorNumber();
  switch (Key) {
    case vk::Tab:
      if (Shift == TShiftState(ssCtrl) && Form1) {
        Key = 0;
        Form1->ActivateNextEditorForm(objectName(), 0);
      }
      break;
    case vk::Up:
      if (Sender->CaretY() == 1 && active > 0) SwichToEditor(active - 1, KMakeActive);
      break;
    case vk::Down:
      // Only onto a page that holds part of the document.
      if (!isDictionary(DocType) && Sender->CaretY() >= Sender->Lines().Count() && active + 1 < MaxEditors &&
          GetEditor(active + 1)->Lines().Count() > 0)
        SwichToEditor(active + 1, KMakeActive);
      break;
    case vk::Delete: {
      const std::string selected = Sender->SelText();
      if (CountCharInString('<', selected) != 1 || CountCharInString('>', selected) != 1 ||
          !IsTag(selected, KStartTag))
        break;
      // The start tag goes only together with its own end tag, each page
      // taking its part back in one undo step.
      Key = 0;
      const gs::EndTagPlace end =
          gs::FindEndTag(*this, active, static_cast<size_t>(Sender->SelEndByte() - 1), ElementName(selected));
      if (end.page < 0) break;
      const int selStart = Sender->SelStartByte(), selEnd = Sender->SelEndByte();
      TSynEdit* endPage = GetEditor(end.page);
      // Both tags go in one step, even across a page end. The end tag lies
      // behind the start tag: removing it first keeps the start tag's place.
      RunDocumentStep({active, end.page}, [&] {
        endPage->BeginUndoBlock();
        endPage->SetSelectionBytes(static_cast<int>(end.start) + 1, static_cast<int>(end.start + end.length) + 1);
        endPage->SetSelText(std::string());
        endPage->EndUndoBlock();
        Sender->BeginUndoBlock();
        Sender->SetSelectionBytes(selStart, selEnd);
        Sender->SetSelText(std::string());
        Sender->EndUndoBlock();
      });
      break;
    }
    default: break;
  }
}

bool TfrEditor::ReactToKeyString(QObject* Sender, const std::string& KeyString, TSynEdit* Page) {
  if (CommandRunning() || !Form1) return false;
  const TSynEdit* table = nullptr;
  switch (DocType) {
    case 2:
    // A local dictionary window holds its dictionary document itself.
    case 0: table = smDictShortCuts; break;
    case 1: table = frMainDictEditor ? frMainDictEditor->smDictShortCuts : nullptr; break;
    default: table = Form1->smShortCuts; break;
  }
  const std::string commands = Form1->GetFunctions(table, KeyString);
  if (NotStrExists(commands)) return false;

  TStringList* list = S2SL(commands, ";");
  if (!list) return false;
  std::vector<std::string> pieces = list->ToVector();
  DestroyStringList(list);

  QPointer<TfrEditor> self(this);
  CommandRun running(this, commandRunning_);
  bool handled = false;
  for (const std::string& command : pieces) {
    gs::TFuncArgs args;
    const int id = FunctionID(command, args);
    const auto found = gs::EditorCommands().find(id);
    if (found == gs::EditorCommands().end()) continue;
    found->second.Run(gs::EditorCommandCall{*this, Sender, Page, args});
    // A command may have closed the window.
    if (!self) return handled;
    handled = handled || found->second.MarksHandled;
  }
  return handled;
}

int TfrEditor::FunctionID(const std::string& Function, gs::TFuncArgs& Args) const {
  Args.fill(std::string());
  const int id = TfrMacros::Func2ID(Function.substr(0, Function.find('(')));
  if (id == -1) return -1;
  getArgs(Function, Args);
  for (std::string& arg : Args) checkForSubsts(arg);
  return id;
}

void TfrEditor::FinNextInsertPoint() {
  if (!Form1) return;
  std::vector<StopPoint> stops;
  const TSynEditLines& stopLines = Form1->smStopPoints->Lines();
  for (int i = 0; i < stopLines.Count(); ++i)
    if (std::optional<StopPoint> stop = readStopPoint(stopLines.WideStrings(i))) stops.push_back(*stop);
  TSynEdit* page = GetEditor(0);
  for (int y = page->CaretY(); y < page->Lines().Count(); ++y) {
    const QString line = page->Lines().WideStrings(y);
    for (const StopPoint& stop : stops) {
      const int at = line.indexOf(stop.fragment);
      if (at < 0) continue;
      page->SetCaretXY(at + stop.caretColumn, y + 1);
      return;
    }
  }
}

void TfrEditor::LookupStringInDict(const std::string& Arg) {
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  if (!page || !Form1) return;
  const std::string selected = page->SelText();
  if (NotStrExists(selected)) return;
  TfrEditor* dictionary = Form1->FindFormFromCaption(QString::fromStdString(Arg));
  if (!dictionary) return;
  dictionary->smDictQuery->SetText(selected);
  // The query pane runs its query on Enter.
  uint16_t key = vk::Return;
  if (dictionary->smDictQuery->OnKeyDown) dictionary->smDictQuery->OnKeyDown(dictionary->smDictQuery, key, {});
}

void TfrEditor::ShowImage(TSynEdit* Page) {
  if (!Page || !Form1) return;
  std::string candidate;
  bool found = false;
  for (int y = Page->CaretY() - 1; y >= 0 && !found; --y) {
    const std::string line = Page->Lines().Strings(y);
    if (StrHasStr(line, "facs=\"")) {
      candidate = MkPath({XMLBase, ExtractStrBetween(line, "facs=\"", "\"", false)});
      found = FileExists_(candidate);
    } else if (StrHasStr(line, "p=\"")) {
      const std::string number = FormattedIntToStr_(STI(ExtractStrBetween(line, "p=\"", "\"", false)), 3, '0');
      const TSynEditLines& templates = Form1->smImagePaths->Lines();
      for (int i = 0; i < templates.Count() && !found; ++i) {
        candidate = R_("{pn}", number, templates.Strings(i));
        found = FileExists_(candidate);
      }
    }
  }
  if (!found) {
    MessBox("Image not found. Check the path in xml:base.\r\nCould not find " + candidate);
    return;
  }
  if (frBrowser) {
    GoToBrowser();
    frBrowser->PageControl1->setCurrentWidget(frBrowser->tsChrome);
    frBrowser->FindPages(candidate);
    frBrowser->LoadAddress(QString::fromStdString(candidate));
  }
}

void TfrEditor::InsertBrowserLink(TSynEdit* Page) {
  if (Page && frBrowser) Page->SetSelText(frBrowser->CreateLink());
}

void TfrEditor::ShowCoordsOnMap() {
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  if (!page || NotStrExists(page->SelText())) {
    MessBox("No text selected");
    return;
  }
  if (frBrowser) frBrowser->Coordinates2GeoBrowser(QString::fromStdString(DelTags(page->SelText(), "geo")), page, this);
}

void TfrEditor::GoToBrowser() {
  if (!frBrowser) return;
  frBrowser->show();
  frBrowser->raise();
}

void TfrEditor::SwitchKeyTable(QObject* Sender) {
  if (!Form1) return;
  const QString name = Sender ? Sender->objectName() : QString();
  QLabel* panel = nullptr;
  if (name == "smDictQuery") {
    panel = sbDictItem->Panel(2);
  } else if (name == "smImportText") {
    panel = sbImportTextMessages->Panel(1);
  } else {
    panel = sbMainEditor->Panel(2);
  }
  if (!panel) return;
  SetText(panel, QString::fromStdString(Form1->SwitchKeyAssignments(panel->text().toStdString())));
}

void TfrEditor::ValidateDocument(TSynEdit* Page) {
  int32_t line = -1, pos = -1;
  // The whole document, so the validator's lines are the document's. A
  // copy: the validation lets messages run while it works.
  const std::string text = GetFullText(lbAnnotations->count() > 0, true);
  DoValidation(text, line, pos);
  NavigToValError(Page, line, pos);
}

void TfrEditor::ShowSuggestList(const std::string& FN, const std::string& DisplayList, const std::string& Value,
                                const std::string& AlternateList, const std::string& ExplanationXPath,
                                const std::string& Prefix, const std::string& PrefixHash,
                                const std::string& AttrValue) {
  if (!frSuggest) return;
  const std::string xml = FN == TfrSuggest::KSelf ? GetFullText(false) : std::string();
  frSuggest->ShowSuggestList(FN, xml, DisplayList, Value, AlternateList, ExplanationXPath, Prefix, PrefixHash,
                             AttrValue);
  frSuggest->TargetForm = this;
}

void TfrEditor::ShowQueryDialog(TSynEdit* Page, const QString& Type) {
  if (!Form1) return;
  const QString selected = Type == "replace" || !Page ? QString() : Page->WideSelText();
  Form1->ShowQuery(Caption(), Type, selected, 0);
}
