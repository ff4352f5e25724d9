// Dictionary queries in the editor window: the dictionary document a
// window works on, the filled query template, the query box's keys, the
// query history with its file and the text-import pane.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "dict_profile.h"
#include "lz_background.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_keys_translation.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"
#include "unitdictfuncs.h"
#include "unitmain.h"
#include "unitprot.h"

using gs::dict::PanelText;
using gs::dict::TextOf;

// Marks the editor busy for the lifetime of this object. If the editor is already busy, only a
// status message is shown and started_ stays false, so the destructor leaves the flags alone. The
// earlier commandRunning_ is saved so that it can be restored.
DictOperation::DictOperation(TfrEditor* editor) : editor_(editor) {
  if (editor->DictBusy) {
    editor->SbMessage("The dictionary is still busy with the last request.");
    return;
  }
  started_ = true;
  editor->DictBusy = true;
  wasRunning_ = editor->commandRunning_;
  editor->commandRunning_ = true;
}

// A command counts as running while the flag is set or while any of the three HTTP clients still
// has a request under way.
bool TfrEditor::CommandRunning() const {
  return commandRunning_ || gs::dict::RequestUnderWay(*IdHTTP1) || gs::dict::RequestUnderWay(*IdHTTP_checkID) ||
         gs::dict::RequestUnderWay(*IdHTTP_delete);
}

// Only an operation that started restores the flags. commandRunning_ goes back to its earlier
// value, not to false, so a command that was already running stays marked.
DictOperation::~DictOperation() {
  if (!started_ || !editor_) return;
  editor_->DictBusy = false;
  editor_->commandRunning_ = wasRunning_;
}

namespace gs::dict {

// Gives an empty string for a null edit.
std::string TextOf(const QLineEdit* edit) { return edit ? edit->text().toStdString() : std::string(); }

// Gives an empty string when the status bar or the panel's label is missing.
std::string PanelText(const TStatusBar* bar, int panel) {
  const QLabel* label = bar ? bar->Panel(panel) : nullptr;
  return label ? label->text().toStdString() : std::string();
}

// Does nothing without a status bar.
void SetPanel(TStatusBar* bar, int panel, const std::string& text) {
  if (bar) SetText(bar->Panel(panel), QString::fromStdString(text));
}

namespace {

// Calls a handler for the events of one type that a widget receives; the
// events go on to the widget.
class EventHook : public QObject {
 public:
  // The hook is a child of the widget it filters, so Qt deletes it together with the widget.
  EventHook(QObject* parent, std::function<bool(QEvent*)> handler) : QObject(parent), handler_(std::move(handler)) {}
  // The handler's result goes straight back to Qt: true swallows the event, false lets the widget
  // receive it.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override { return handler_(event); }

 private:
  std::function<bool(QEvent*)> handler_;
};

void hook(QWidget* widget, std::function<bool(QEvent*)> handler) {
  widget->installEventFilter(new EventHook(widget, std::move(handler)));
}

}  // namespace

// The handler runs on the release of any key. The filter returns false, so the widget still gets
// the event.
void OnKeyRelease(QWidget* Widget, std::function<void()> Handler) {
  hook(Widget, [handler = std::move(Handler)](QEvent* event) {
    if (event->type() == QEvent::KeyRelease) handler();
    return false;
  });
}

// Only a press of this one key runs the handler. That press is then consumed, so the widget never
// sees it.
void OnKeyDown(QWidget* Widget, int Key, std::function<void()> Handler) {
  hook(Widget, [Key, handler = std::move(Handler)](QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Key) return false;
    handler();
    return true;
  });
}

// A double-click runs the handler and is consumed. All other events pass through.
void OnDoubleClick(QWidget* Widget, std::function<void()> Handler) {
  hook(Widget, [handler = std::move(Handler)](QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    handler();
    return true;
  });
}

}  // namespace gs::dict

// A window that has a main dictionary editor queries that editor's document; otherwise it uses its
// own, which may be null.
gs::XmlDocument TfrEditor::SelectDictDOM() const { return frMainDictEditor ? frMainDictEditor->dcDict : dcDict; }

// Gives this window when it holds its own document, otherwise the main editor, which may be null.
TfrEditor* TfrEditor::SelectDictEditor_Standalone() {
  return IsFirstStandaloneDict() ? this : frMainDictEditor.data();
}

bool TfrEditor::IsFirstStandaloneDict() const { return !dcDict.isNull(); }

// A DocType 1 window with a main editor takes its templates from that editor. The query box's
// selection, or its whole text when nothing is selected, is trimmed and put where the template
// says {subQuery}. For example, the template //entry[.//orth="{subQuery}"] with " Haus " in the
// box gives //entry[.//orth="Haus"].
std::string TfrEditor::GetQueryTemplate(const std::string& Label) {
  const TSynEdit* source = DocType == 1 && frMainDictEditor ? frMainDictEditor->smQueryTemplates : smQueryTemplates;
  const std::string query = gs::dict::QueryTemplateText(source->Text(), Label);
  const std::string sub = smDictQuery->SelAvail() ? smDictQuery->SelText() : smDictQuery->Text();
  return R_("{subQuery}", gs::TrimBlanks(sub), query);
}

// First the key is matched against the configured key strings. When a reaction handles it, Key is
// zeroed so that the editor ignores it. Ctrl+Tab with Ctrl alone switches to the next editor form
// of NextWindowKind. A true result tells the caller to stop.
bool TfrEditor::DictPaneCommandKey(TSynEdit* Sender, uint16_t& Key, TShiftState Shift, int NextWindowKind) {
  SynEd = Sender;
  const std::string keyString = CreateKeyString(Key, Shift);
  if (StrExists(keyString) && ReactToKeyString(Sender, keyString, Sender)) {
    Key = 0;
    return true;
  }
  if (Key == vk::Tab && Shift == TShiftState(ssCtrl) && Form1) {
    Key = 0;
    Form1->ActivateNextEditorForm(objectName(), NextWindowKind);
    return true;
  }
  return false;
}

void TfrEditor::smDictQueryKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  // The query pane passes window kind 7. Only a plain Enter that no key string claimed runs the
  // query.
  if (DictPaneCommandKey(Sender, Key, Shift, 7) || Key != vk::Return) return;
  // The Enter never reaches the query box.
  Key = 0;
  RunDictQuery();
}

void TfrEditor::smDictQueryKeyPress(TSynEdit* Sender, QString& Key) {
  SynEd = Sender;
  if (!Form1) return;
  // The typing language is taken from panel 2 of the item status bar. Without Form1 no key
  // translation happens.
  Syn_StandardKeyPress(Sender, DetermineLang(Sender, PanelText(sbDictItem, 2)), Key, Form1->SlTranslationKeys);
}

// DictOperation guards the whole query: when another dictionary operation is still under way,
// nothing runs and no history line is added. The query text comes from the template named in the
// combo box.
void TfrEditor::RunDictQuery() {
  const DictOperation operation(this);
  if (!operation.Started()) return;
  const std::string query = GetQueryTemplate(cbQueryTemplates->currentText().toStdString());
  if (DocType == 0 || DocType == 1) {
    // A local query first writes the edited record back if it has unsaved changes. When that
    // write-back fails, no query runs, so the edits stay in the editor.
    if (!bXMLEditorChanged || ReturnDictEntry(true)) {
      AddDictQueryHistoryItem();
      RunLocalDictQuery(query);
    }
  } else if (DocType == 2) {
    RunRemoteDictQuery(query);
  }
  // The history line is added here on every path, even after a failed write-back.
  // AddDictQueryHistoryItem removes equal lines first, so the earlier call leaves no duplicate.
  AddDictQueryHistoryItem();
}

// The XPath errors that selectNodes throws as gs::Error are collected and shown after the walk,
// not thrown from inside it.
void TfrEditor::RunLocalDictQuery(const std::string& Query) {
  const gs::XmlDocument dom = SelectDictDOM();
  if (dom.isNull()) {
    MessBox("There is no dictionary");
    return;
  }
  // A query walks the whole of a large dictionary: beside the window,
  // which repaints meanwhile; input waits until the hits are in, since it
  // could change the dictionary under the walk.
  gs::XmlNodeList hits;
  std::string failure;
  gs::RunBesidePump(
      [&] {
        try {
          hits = dom.selectNodes(Query);
        } catch (const gs::Error& e) {
          failure = e.what();
        }
      },
      gs::EventPumpHoldingInput());
  if (!failure.empty()) {
    MessBox(failure);
    return;
  }
  // With no hits, the editor is emptied and marked unchanged, and the loaded record is forgotten.
  // A later write-back then has no node to target.
  OfferEntryIds(hits);
  ResultList2LB(hits, lbDictResults);
  if (lbDictResults->count() > 0) {
    GetDictEntry(true);
  } else {
    SetFullText(std::string(), std::string(), false);
    SetChangedStatus(false);
    ForgetLoadedRecord();
  }
}

// Without a password the configuration page is opened and focused, and nothing is sent. The
// password travels as its SHA256 hash.
void TfrEditor::RunRemoteDictQuery(const std::string& Query) {
  if (NotStrExists(edPW->text())) {
    MessBox("I need a userID and password");
    PageControl2->setCurrentWidget(tsDict);
    pcDict->setCurrentWidget(tsDictConfig);
    edPW->setFocus();
    return;
  }
  const std::string url = gs::dict::QueryUrl(TextOf(edBasexRest), TextOf(edTablename), Query, TextOf(edDisplayLemma));
  const gs::HttpResult answer = GetKVRRecord(*IdHTTP1, url, TextOf(edUser), SHA256Encrypt(TextOf(edPW)),
                                             TextOf(edRequestContentType), TextOf(edRequestTransferEncoding));
  // The log line joins the first xml:id in the answer with the ID currently in the editor.
  if (frProt)
    frProt->AddItem("getKVR:" + ExtractStrBetween(answer.body, "xml:id=\"", "\"", false) + ":" +
                    PanelText(sbDictID, 2));
  // A failed or empty answer, or one that DictResults2ListBox rejects, leaves the list as it was.
  // The first record is loaded only when the list was refilled.
  if (!answer.ok || NotStrExists(answer.body)) return;
  if (!DictResults2ListBox(answer.body, lbDictResults)) return;
  GetDictEntry(true);
}

// The history line reads "template: query". The replacements run from the innermost call outward:
// CRLF first, then CR, then LF. So "a\r\nb" becomes "a b" with a single blank.
std::string TfrEditor::DictQueryHistoryItem() const {
  // One line per item: the query's line breaks become blanks.
  const std::string query = R_("\n", " ", R_("\r", " ", R_("\r\n", " ", smDictQuery->Text())));
  return gs::TrimBlanks(cbQueryTemplates->currentText().toStdString() + ": " + query);
}

// Earlier lines that match the new one, ignoring case, are removed. The loop runs from the end so
// that the remaining indices stay valid. For example, "Lemma: haus" drops an older "lemma: Haus".
// The new line always goes on top.
void TfrEditor::AddDictQueryHistoryItem() {
  const QString item = QString::fromStdString(DictQueryHistoryItem());
  for (int i = lbDictQueryHistory->count() - 1; i >= 0; --i)
    if (lbDictQueryHistory->item(i)->text().compare(item, Qt::CaseInsensitive) == 0) delete lbDictQueryHistory->takeItem(i);
  lbDictQueryHistory->insertItem(0, item);
}

// Both files lie under "data", named from the dictionary name, the window caption and whether the
// file holds the import text.
std::string TfrEditor::DictQueryHistoryPath(bool ImportText) const {
  return MakeApplicationPath(
      {"data", QueryHistoryFileName(TextOf(edDictname), Caption().toStdString(), ImportText)});
}

// Type 1 loads, Type 2 saves, and any other value does nothing. Windows whose DocType is outside 0
// to 2 do nothing either.
void TfrEditor::IODictQueryHistory(uint16_t Type) {
  if (DocType < 0 || DocType > 2) return;
  const std::string history = DictQueryHistoryPath(false), importText = DictQueryHistoryPath(true);
  try {
    if (Type == 1) {
      if (FileExists_(history)) {
        // The list is cleared only when a history file exists, so a missing file keeps the current
        // lines.
        lbDictQueryHistory->clear();
        TStringList lines;
        lines.SetText(LoadTextFile(history));
        for (int i = 0; i < lines.Count(); ++i) lbDictQueryHistory->addItem(QString::fromStdString(lines[i]));
      }
      if (FileExists_(importText)) smImportText->SetText(LoadTextFile(importText));
    } else if (Type == 2) {
      // An empty list and an empty import text write nothing, so older files stay on disk. Each
      // saved line ends in CRLF.
      EnsureDirectories(history);
      if (lbDictQueryHistory->count() > 0) {
        std::string lines;
        for (int i = 0; i < lbDictQueryHistory->count(); ++i)
          lines += lbDictQueryHistory->item(i)->text().toStdString() + "\r\n";
        SaveTextFile(lines, history);
      }
      if (StrExists(smImportText->Text())) SaveTextFile(smImportText->Text(), importText);
    }
  } catch (const std::exception& e) {
    // Called while the window closes: the failure goes to the log.
    if (frProt) frProt->AddItem(std::string("Query history: ") + e.what());
  }
}

void TfrEditor::smImportTextKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  // The import pane passes window kind 9. The keys below are checked only when no command key took
  // the press.
  if (DictPaneCommandKey(Sender, Key, Shift, 9)) return;
  // A key code of F moves the focus to the query box, whatever modifiers the command-key check
  // left.
  if (Key == 'F') {
    Key = 0;
    smDictQuery->setFocus();
  } else if (Key == gs::dict::KF7) {
    Key = 0;
    PageControl1->setCurrentWidget(tsXML);
    // The active editor is chosen, or editor 0 when none is active.
    SwichToEditor(FindActiveEditorNumber() < 0 ? 0 : FindActiveEditorNumber(), KMakeActive);
  } else if (Key == vk::F5) {
    Key = 0;
    // F5 sends the selection, or else the word that the last key release stored in panel 0, to the
    // query box. With auto-trigger on, a plain Enter is fed through smDictQueryKeyDown, so the
    // query runs by the same path as typed input.
    const std::string query = Sender->SelAvail() ? Sender->SelText() : PanelText(sbImportTextMessages, 0);
    smDictQuery->ReplaceWholeText(query);
    if (cbAutoTriggerQuery->isChecked()) {
      uint16_t enter = vk::Return;
      smDictQueryKeyDown(smDictQuery, enter, {});
    } else {
      smDictQuery->setFocus();
    }
  }
}

// The caret row is 1-based, hence the minus one. Panel 0 is refreshed after every key release,
// which is what F5 reads.
void TfrEditor::smImportTextKeyUp(TSynEdit* Sender) {
  // The word at the caret without its punctuation.
  const QString marks = QString::fromUtf8(".,;:?!\"'\u00A0\u00B4`");
  gs::dict::SetPanel(sbImportTextMessages, 0,
                     TokenFromStrPos_(Sender->Lines().WideStrings(Sender->CaretY() - 1), marks, Sender->CaretX()));
}

void TfrEditor::ConnectDictQuery() {
  smDictQuery->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) {
    smDictQueryKeyDown(sender, key, shift);
  };
  smDictQuery->OnKeyPress = [this](TSynEdit* sender, QString& key) { smDictQueryKeyPress(sender, key); };
  // Enter in the password field moves the focus to the query box.
  connect(edPW, &QLineEdit::returnPressed, this, [this] { smDictQuery->setFocus(); });
  smImportText->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) {
    smImportTextKeyDown(sender, key, shift);
  };
  gs::dict::OnKeyRelease(smImportText, [this] { smImportTextKeyUp(smImportText); });
}
