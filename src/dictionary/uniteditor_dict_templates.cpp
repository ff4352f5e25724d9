// New dictionary records from the profile's entry templates, and the
// snippets of the dictionary-snippet pane: the snippet around the caret,
// dictionary snippets into the record, text snippets with their date
// markers, the snippet button.
#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "dict_merge.h"
#include "dict_nodes.h"
#include "dict_records.h"
#include "dict_templates.h"
#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_time.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"
#include "unitdictfuncs.h"
#include "unitprot.h"

using gs::dict::PanelText;
using gs::dict::SetPanel;
using gs::dict::TextOf;

namespace {

// The settings store's key of the source citation that {bibl} begins with.
const char* const KBiblCitationKey = "Dictionary.biblCitation";

// Copies the pane's lines in order, for the gs::dict helpers that work on a list of lines.
std::vector<std::string> paneLines(const TSynEdit* pane) {
  std::vector<std::string> lines;
  for (int i = 0; i < pane->Lines().Count(); ++i) lines.push_back(pane->Lines().Strings(i));
  return lines;
}

// Removes Label when it stands just before the caret of Pane (the label
// the user typed to call the snippet).
void removeTypedLabel(TSynEdit* pane, const std::string& label) {
  // Nothing is removed while a selection is active or when no label was given.
  if (label.empty() || pane->SelAvail()) return;
  const QString typed = QString::fromStdString(label);
  const int caret = pane->SelStart();
  // SelStart counts from 1 (DealWithCaret sets at + 1), so a label of n characters ends at 0-based
  // position caret - 2 and starts at caret - 1 - n. The caret must lie past n for that start to be
  // at least 0. Example: label "np", caret 6: mid(3, 2) is compared, and the selection 4..6
  // removes the same two characters.
  if (caret <= typed.size()) return;
  const QString before = pane->WideText().mid(caret - 1 - typed.size(), typed.size());
  if (before != typed) return;
  pane->SetSelection(caret - static_cast<int>(typed.size()), caret);
  pane->SetSelText(std::string());
}

}  // namespace

std::string TfrEditor::RecordType(const std::string& S) { return gs::dict::RecordType(S); }

// The whole text of the template pane goes to the helper, which picks the template called Name and
// gets ID for the new record.
std::string TfrEditor::GetEntryTemplate(const std::string& Name, const std::string& ID) {
  return gs::dict::EntryTemplateText(smEntryTemplates->Text(), Name, ID);
}

// With DocType 2 the id is "tmp_" plus the time stamp, with no check for clashes. Otherwise the
// ISO stamp loses its '-' and ':' and gets a counter: sid_S0, then sid_S1 when sid_S0 already
// names a record, and so on up to the first id that FindDictRecord does not find.
std::string TfrEditor::AutoCreateDictID() {
  if (DocType == 2) return "tmp_" + NormalizedNow();
  const std::string stamp = R_("-", "", R_(":", "", NormalizedNow_ISO()));
  for (int n = 0;; ++n) {
    const std::string id = "sid_" + stamp + std::to_string(n);
    if (FindDictRecord(id).isNull()) return id;
  }
}

void TfrEditor::DealWithCaret() {
  TSynEdit* entry = smEditor[0];
  const QString text = entry->WideText();
  // The index comes from the wide text, so it counts in the same units as SelStart. The caret goes
  // to at + 1 (the 1-based place of the removed marker), or to 1, the start, when the text has no
  // marker.
  const int at = text.indexOf("{caret}");
  if (at >= 0) entry->ReplaceWholeText(R_("{caret}", "", entry->Text()));
  entry->SetSelStart(at < 0 ? 1 : at + 1);
}

std::string TfrEditor::InsertEntryTemplate(const std::string& Name) {
  // An unsaved remote XML editor blocks the new record. Focus goes to the active editor, or to
  // editor 0 when FindActiveEditorNumber gives a negative number.
  if (DocType == 2 && bXMLEditorChanged) {
    MessBox("Save first");
    if (TSynEdit* page = GetEditor(std::max(FindActiveEditorNumber(), 0))) page->setFocus();
    return {};
  }
  // When the current record cannot be handed back, it is marked changed and shown again, and no
  // new record is made.
  if (!ReturnDictEntry(true)) {
    SetChangedStatus(true);
    DisplayDictItem();
    return {};
  }
  const std::string id = AutoCreateDictID();
  std::string text = GetEntryTemplate(Name, id);
  // A template that is no TEI record makes no record.
  if (text == gs::dict::KTeiNamespaceNeeded) {
    MessBox(text);
    return {};
  }
  const std::string clipboard = gs::clipboardText().toStdString();
  // The name decides the clipboard import: "noun" or "verb" fills the template with the configured
  // citation, and "example" imports an example. A name holding both kinds of word gets both
  // imports, noun/verb first.
  if (StrHasStr(Name, "noun") || StrHasStr(Name, "verb"))
    text = gs::dict::ImportNounVerbClipboard(text, clipboard, GetConfVal(KBiblCitationKey));
  if (StrHasStr(Name, "example")) text = gs::dict::ImportExampleClipboard(text, clipboard);

  const std::string kind = RecordType(text);
  // The new record is put at row 0 with caption "--", so it becomes the current result before it
  // is loaded into the entry editor.
  lbDictResults->insertItem(0, "--");
  LB_SetObject(lbDictResults, 0,
               new tListItem(id, text, kind, DocType == 2 ? "remoteDict" : "locDict", "", -1, -1, -1, -1, -1));
  lbDictResults->setCurrentRow(0);
  SetPanel(sbDictID, 1, kind);
  SetPanel(sbDictID, 2, id);
  LoadDictRecordText(FormatDictEntry(text), false);
  DealWithCaret();
  smEditor[0]->setFocus();

  if (DocType == 0 || DocType == 1) {
    // A record that finds no place leaves neither a line nor a text behind.
    if (!AppendNewLocalRecord(R_("tmp", id, smEditor[0]->Text()), kind)) {
      // The item's object is deleted while the item still stands at row 0, where LB_Object finds
      // it, and only then is the row taken out.
      delete LB_Object(lbDictResults, 0);
      delete lbDictResults->takeItem(0);
      ForgetLoadedRecord();
      LoadDictRecordText(std::string(), false);
      SetChangedStatus(false);
      // The first remaining result is loaded in place of the rolled-back one.
      if (lbDictResults->count() > 0) {
        lbDictResults->setCurrentRow(0);
        GetDictEntry(true);
      }
      return {};
    }
  } else if (DocType == 2) {
    // A failed post is reported by the client; the new record stays here.
    CreateKVRRecord(*IdHTTP1, TextOf(edBasexRest), "kvr", TextOf(edTablename), kind, gs::dict::CleanRecord(text),
                    TextOf(edUser), SHA256Encrypt(TextOf(edPW)));
    // The protocol line reads "createKVR:<first xml:id of the template>:<id in panel 2>".
    if (frProt) frProt->AddItem("createKVR:" + gs::dict::FirstXmlId(text) + ":" + PanelText(sbDictID, 2));
  }
  if (cbBrowseDictEntry->isChecked()) {
    CacheDictLinks(smEditor[0]->Text());
    BrowseDictEntry(smEditor[0]->Text());
  } else if (cbBrowserEditing->isChecked()) {
    // The record as the entry editor holds it: the template with its caret
    // marker gone.
    CreateHTMLEditor(smEditor[0]->Text());
  }
  SetChangedStatus(true);
  DisplayDictItem();
  // Every path that makes no record returns an empty string. Success returns the template text
  // with its clipboard imports, before formatting.
  return text;
}

// Returns false and leaves the DOM as it was when there is no dictionary DOM, when the record is
// not well-formed, or when no place for it is found.
bool TfrEditor::AppendNewLocalRecord(const std::string& Text, const std::string& Kind) {
  const gs::XmlDocument dom = SelectDictDOM();
  if (dom.isNull()) return false;
  const gs::XmlNode record = gs::dict::ParseTeiRecord(gs::dict::CleanRecord(Text));
  if (record.isNull()) {
    MessBox("The new record is not well-formed.");
    return false;
  }
  // The division stands near the top as a rule: looked for there first.
  const std::string type = Kind == "example" ? "examples" : "entries";
  gs::XmlNode division = dom.selectSingleNode("/tei:TEI/tei:text/tei:body/tei:div[@type=\"" + type + "\"]");
  if (division.isNull()) division = dom.selectSingleNode("//tei:div[@type=\"" + type + "\"]");
  // It goes after the last record, laid out as the records before it.
  gs::dict::DictEdits unheld;
  // Without held edits the placement is recorded in a throwaway list that is dropped on return.
  gs::dict::DictEdits& edits = HeldDictEdits() ? *HeldDictEdits() : unheld;
  // Each search over the whole tree only when the one before found nothing:
  // on a large dictionary each costs a walk of every node.
  // Most dictionaries hold their entries right in the body, the last one
  // last: that is looked at before the search of every entry.
  const auto lastEntry = [&] {
    const gs::XmlNode usual =
        dom.selectSingleNode("/tei:TEI/tei:text/tei:body/*[last()][self::tei:entry][not(following::tei:entry)]");
    return usual.isNull() ? dom.selectSingleNode("(//tei:entry[not(ancestor::tei:entry)])[last()]") : usual;
  };
  const auto body = [&] {
    const gs::XmlNode usual = dom.selectSingleNode("/tei:TEI/tei:text/tei:body");
    return usual.isNull() ? dom.selectSingleNode("//tei:body") : usual;
  };
  gs::XmlNode place;
  // Places are tried in this order: the division, then after the last entry, then the end of the
  // body. Each later lookup runs only when the one before gave a null node.
  if (!division.isNull()) {
    gs::dict::AppendRecordLikeSiblings(division, record, edits);
  } else if (!(place = lastEntry()).isNull()) {
    gs::dict::PlaceRecordAfter(place, record, edits);
  } else if (!(place = body()).isNull()) {
    gs::dict::AppendRecordLikeSiblings(place, record, edits);
  } else {
    MessBox("The dictionary has no entries and no division for the new record.");
    return false;
  }
  // The loaded record becomes the inserted node, so later edits of the entry go to it.
  DictLoadedRecord = record;
  if (TfrEditor* holder = SelectDictEditor_Standalone()) {
    // The standalone dictionary editor, when there is one, indexes the new record's ids and is
    // marked changed so that it will be saved.
    holder->IndexDictIds(record, true);
    holder->DictChanged = true;
  }
  return true;
}

void TfrEditor::lbEntryTemplNamesClick() {
  const QListWidgetItem* selected = lbEntryTemplNames->currentItem();
  if (!selected) return;
  const QString name = selected->text();
  // Substring match: the caret goes to column 1 of the first template line that contains the name,
  // and CaretY counts from 1, hence i + 1.
  for (int i = 0; i < smEntryTemplates->Lines().Count(); ++i) {
    if (!smEntryTemplates->Lines().WideStrings(i).contains(name)) continue;
    smEntryTemplates->SetCaretXY(1, i + 1);
    return;
  }
}

void TfrEditor::lbEntryTemplNamesDblClick() {
  if (const QListWidgetItem* selected = lbEntryTemplNames->currentItem())
    InsertEntryTemplate(selected->text().toStdString());
}

// ---- snippets

std::string TfrEditor::ExtractSnippet(int Line, const TSynEdit* SM) {
  // A null pane gives an empty snippet, and Line goes to the helper as given.
  return SM ? gs::dict::SnippetAround(paneLines(SM), Line) : std::string();
}

std::string TfrEditor::FindPseudoNInText(const TSynEdit* SE) {
  // CaretY counts from 1 and the helper counts lines from 0, hence the - 1. A null pane gives an
  // empty key.
  return SE ? gs::dict::SnippetKeyAt(paneLines(SE), SE->CaretY() - 1) : std::string();
}

std::string TfrEditor::GetTemplateString(const std::string& SID) {
  return gs::dict::NodeTemplateLine(paneLines(smDictSnippets), SID);
}

void TfrEditor::InsertDictTemplate(const std::string& Snippet, const std::string& Label) {
  TSynEdit* entry = smEditor[0];
  std::string snippet = Snippet;
  // Only the first {xPath...} marker is removed, up to its closing brace, or to the end when it
  // has none. Example: "a{xPath //x}b" has its marker at 1 and the brace at 11, so erase(1, 11)
  // leaves "ab".
  const size_t marker = snippet.find("{xPath");
  if (marker != std::string::npos) {
    const size_t end = snippet.find('}', marker);
    snippet.erase(marker, end == std::string::npos ? std::string::npos : end - marker + 1);
  }
  // The snippet always ends with a caret marker when it has none of its own, so a caret position
  // exists.
  if (snippet.find("{caret}") == std::string::npos) snippet += "{caret}";
  // With a selection, the selected text fills {insert}, only the inserted part is formatted, and
  // the caret markers are dropped. The caret then goes back to the start of the insertion, not to
  // the marker.
  if (entry->SelAvail()) {
    const int start = entry->SelStart();
    entry->SetSelText(R_("{caret}", "", FormatDictEntry(R_("{insert}", entry->SelText(), snippet))));
    entry->SetSelStart(start);
  } else {
    removeTypedLabel(entry, Label);
    entry->SetSelText(R_("{insert}", "", snippet));
    // Without a selection the whole entry is reformatted, and it is replaced only when formatting
    // changed it, before DealWithCaret finds the marker.
    const std::string formatted = FormatDictEntry(entry->Text());
    if (formatted != entry->Text()) entry->ReplaceWholeText(formatted);
    DealWithCaret();
  }
  entry->setFocus();
}

void TfrEditor::InsertTextSnippet(TSynEdit* SE, const std::string& Label, const std::string& Snippet) {
  if (!SE) return;
  // Kept as the fallback caret position, taken before the typed label is removed.
  const int caret = SE->SelStart();
  std::string snippet = Snippet;
  if (snippet.find("{caret}") == std::string::npos) snippet += "{caret}";
  const QDate today = gs::Now().date();
  // Year is padded to 4 digits, month and day to 2 (March gives "03").
  snippet = R_("{year}", FormattedIntToStr_(today.year(), 4, '0'), snippet);
  snippet = R_("{month}", FormattedIntToStr_(today.month(), 2, '0'), snippet);
  snippet = R_("{day}", FormattedIntToStr_(today.day(), 2, '0'), snippet);
  snippet = R_("{iso-date}", NormalizedToday_ISO(), snippet);
  snippet = RemoveNamespaceDecls(snippet);
  if (SE->SelAvail()) {
    snippet = R_("{insert}", SE->SelText(), snippet);
  } else {
    removeTypedLabel(SE, Label);
    snippet = R_("{insert}", "", snippet);
  }
  // Read after removeTypedLabel, because removing the label moves the selection start back.
  const int start = SE->SelStart();
  // The marker's offset in the finished snippet, counted in the units SelStart uses. The caret
  // ends at start + at, the place of the removed marker.
  const int at = QString::fromStdString(snippet).indexOf("{caret}");
  SE->SetSelText(R_("{caret}", "", snippet));
  SE->SetSelStart(at >= 0 ? start + at : caret);
  Syn_ScrollToMiddle(SE);
}

void TfrEditor::PositionSnippetButton(TSynEdit* SM) {
  // With no blank line before the caret the button stays where it is.
  const int blank = Syn_PrevBlankLine(SM);
  if (blank < 0) return;
  const long caretY = SM->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL,
                                        SM->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
  const int top = static_cast<int>(caretY) - SM->LineHeight() * (SM->CaretY() - 1 - blank);
  // The button sits 4 pixels in from the viewport's right edge, and never above the top when the
  // blank line is scrolled off.
  btInsertDictSnippet->move(SM->viewport()->width() - btInsertDictSnippet->width() - 4, std::max(top, 0));
  btInsertDictSnippet->raise();
}

void TfrEditor::smDictSnippetsKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  // The shared block-editor handler gets each key first. Only an F5 it did not take goes on, and
  // Key = 0 keeps F5 from reaching the editor.
  if (DictBlockEditorKeyDown(Sender, Key, Shift, smDictSnippetsChanged) || Key != vk::F5) return;
  Key = 0;
  const std::string key = FindPseudoNInText(smDictSnippets);
  if (key.empty()) return;
  const std::string snippet = TemplateFromID(smDictSnippets->Text(), key);
  // In browser editing the snippet goes in as a node at the focus number taken from sLastGlobalID
  // instead of as text.
  if (!cbBrowserEditing->isChecked()) {
    InsertDictTemplate(snippet, std::string());
  } else if (sLastGlobalID.empty()) {
    MessBox("No ID to insert");
  } else {
    InsertDictNode(snippet, gs::dict::FocusNodeNumber(sLastGlobalID));
  }
}

// Unlike F5, the button drops a snippet for which NotStrExists holds, and it hides itself after
// inserting.
void TfrEditor::btInsertDictSnippetClick() {
  const std::string key = FindPseudoNInText(smDictSnippets);
  if (key.empty()) return;
  const std::string snippet = TemplateFromID(smDictSnippets->Text(), key);
  if (NotStrExists(snippet)) return;
  InsertDictTemplate(snippet, std::string());
  btInsertDictSnippet->hide();
}

void TfrEditor::ConnectDictTemplates() {
  connect(lbEntryTemplNames, &QListWidget::itemClicked, this, [this] { lbEntryTemplNamesClick(); });
  connect(lbEntryTemplNames, &QListWidget::itemActivated, this, [this] { lbEntryTemplNamesDblClick(); });
  smDictSnippets->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) {
    smDictSnippetsKeyDown(sender, key, shift);
  };
  // The button is shown whenever the snippet pane gets focus, and it is placed again after every
  // key release, so it follows the caret's snippet.
  connect(smDictSnippets, &QsciScintillaBase::SCN_FOCUSIN, this, [this] {
    btInsertDictSnippet->show();
    PositionSnippetButton(smDictSnippets);
  });
  gs::dict::OnKeyRelease(smDictSnippets, [this] { PositionSnippetButton(smDictSnippets); });
  connect(btInsertDictSnippet, &QPushButton::clicked, this, [this] { btInsertDictSnippetClick(); });
  // The menu item runs the same handler as the button.
  connect(MenuItem2, &QAction::triggered, this, [this] { btInsertDictSnippetClick(); });
}
