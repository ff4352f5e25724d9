// Identifiers in the editor window: entry identifiers from the headword
// (checked on the remote service), sense identifiers, numbered
// identifiers for any document, and identifiers of a text's root or of a
// heading at the caret.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <memory>

#include "dict_ids.h"
#include "dict_records.h"
#include "lz_clipboard.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_text.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"
#include "unitdictfuncs.h"
#include "unitmain.h"

using gs::dict::TextOf;

namespace {

// Giving every entry an identifier shows its progress from this many
// entries on, and lets the window answer after every slice of that length.
constexpr int KIdProgressFrom = 2000;
constexpr qint64 KIdSliceMs = 40;

// The underscore limit of a field; an empty field counts as -1.
int underscoresOf(const QLineEdit* field) { return static_cast<int>(STI(TextOf(field))); }

}  // namespace

// Builds an entry id from the headword the XPath selects, with the entry-ID template of this
// window's field. Without an XPath it returns an empty string after a message.
std::string TfrEditor::CreateDictID(const std::string& Txt, const std::string& XPath, int Cnt, int MaxUnderscore) {
  if (NotStrExists(XPath)) {
    MessBox("No xPath found for creation of ID");
    return {};
  }
  QString dropped;
  // MakeEntryID collects in dropped the characters the identifier cannot hold.
  const std::string id = gs::dict::MakeEntryID(Txt, XPath, Cnt, MaxUnderscore, TextOf(edEntryIDTemplate), &dropped);
  // One line for what the identifier could not hold, not a message each.
  if (!dropped.isEmpty()) SbMessage("Left out of the identifier: " + dropped);
  return id;
}

void TfrEditor::CreateGenDictID() {
  const std::string text = smEditor[0]->Text();
  std::string msg;
  int32_t line = 0, pos = 0;
  // The record must be well-formed before any id is made; the message shows the column as x and
  // the line as y.
  if (!X_IsWellFormed(text, msg, line, pos)) {
    MessBox("Not wellformed: " + msg + "\r\nx: " + std::to_string(pos) + "  y: " + std::to_string(line));
    return;
  }
  if (DocType == 0 || DocType == 1) {
    // DocType 0 uses its own settings; DocType 1 uses those of the main dictionary editor.
    const TfrEditor* settings = DocType == 0 ? this : frMainDictEditor.data();
    if (!settings) {
      MessBox("Cannot find mainDictEditor");
      return;
    }
    // The counter moves on past identifiers other records hold.
    const std::string own = gs::dict::FirstXmlId(text);
    std::string id;
    // Tries counts 1 to 999 and stops at the first id not in the index. It also stops at the
    // record's own present id, so making the id again keeps it, or at an empty result.
    for (int count = 1; count < 1000; ++count) {
      id = CreateDictID(text, TextOf(settings->edIDXpath), count, underscoresOf(settings->edMaxUnderscores));
      if (id.empty() || id == own || !IDExists(id)) break;
    }
    InsertDictID(id);
  } else if (DocType == 2) {
    if (NotStrExists(edIDXpath->text())) {
      MessBox("XPath needed.");
      return;
    }
    std::string id;
    // The remote branch tries counts 0 to 20, 21 candidates in all, each checked on the service.
    for (int count = 0; count <= 20; ++count) {
      id = CreateDictID(text, TextOf(edIDXpath), count, underscoresOf(edMaxUnderscores));
      if (id.empty()) break;
      switch (IsExistingBaseXID(TextOf(edBasexRest), id, TextOf(edTablename))) {
        case gs::dict::IdCheck::Free: InsertDictID(id); return;
        case gs::dict::IdCheck::CannotVerify:
          MessBox("The service could not confirm that the ID " + id + " is free.");
          return;
        case gs::dict::IdCheck::Cancelled: return;
        // A taken id moves on to the next count.
        case gs::dict::IdCheck::Taken: break;
      }
    }
    // An empty id reaches InsertDictID, which reports it. Otherwise all 21 candidates were taken
    // and the last one is named.
    if (id.empty())
      InsertDictID(id);
    else
      MessBox("ID " + id + " is not unique. Create manually");
  }
}

void TfrEditor::InsertDictID(const std::string& ID) {
  // An empty id is shown in quotes as the message and inserts nothing.
  if (ID.empty()) {
    MessBox("id: \"" + ID + "\"");
    return;
  }
  // Sets the root's xml:id. An empty result means the record could not be changed, and the text
  // stays as it was.
  const std::string record = gs::dict::WithRootXmlId(smEditor[0]->Text(), ID);
  if (record.empty()) return;
  const std::string formatted = FormatDictEntry(record);
  if (formatted.empty()) return;
  smEditor[0]->ReplaceWholeText(formatted);
  SetChangedStatus(true);
  // With browser editing on, the HTML view is rebuilt from the formatted text.
  if (cbBrowserEditing->isChecked()) CreateHTMLEditor(formatted);
}

void TfrEditor::miCreateEntryIDClick() {
  // DocType 1 takes the XPath from the main dictionary editor; the underscore limit always comes
  // from this window.
  const QLineEdit* xpath = DocType == 1 && frMainDictEditor ? frMainDictEditor->edIDXpath : edIDXpath;
  // Uses count 1 only, without checking whether the id is already used.
  InsertDictID(CreateDictID(smEditor[0]->Text(), TextOf(xpath), 1, underscoresOf(edMaxUnderscores)));
  SetChangedStatus(true);
}

void TfrEditor::CreateSenseIDs() {
  TSynEdit* entry = smEditor[0];
  // The caret is saved because replacing the whole text moves it; it is set back afterwards.
  const QPoint caret = entry->CaretXY();
  const std::string text = entry->Text();
  std::string msg;
  int32_t line = 0, pos = 0;
  if (!X_IsWellFormed(text, msg, line, pos)) {
    MessBox(msg + ": " + std::to_string(line) + " (line) " + std::to_string(pos) + " (linepos)");
    return;
  }
  const QLineEdit* templ = DocType == 1 && frMainDictEditor ? frMainDictEditor->edSenseIDTemplate : edSenseIDTemplate;
  // The sense-ID template comes from the main dictionary editor for DocType 1. An empty result
  // leaves the text unchanged.
  const std::string numbered = gs::dict::WithSenseIDs(text, TextOf(templ));
  if (numbered.empty()) return;
  entry->ReplaceWholeText(FormatDictEntry(numbered));
  entry->SetCaretXY(caret);
  SetChangedStatus(true);
}

std::string TfrEditor::CreateXMLID__(const std::string& Templ, const std::string& MinLen) {
  // The set of used ids is filled once, from every xml:id of the full text, and reused by later
  // calls.
  if (!UsedXmlIds) {
    UsedXmlIds = std::make_unique<gs::dict::UsedIds>();
    const gs::XmlNodeList ids = X_SelectNodes(GetFullText(false), "//@xml:id");
    for (const gs::XmlNode& id : ids)
      if (StrExists(id.text())) UsedXmlIds->Add(id.text());
  }
  // The key joins template and MinLen with a unit separator, so "a"+"bc" and "ab"+"c" get separate
  // counters. The map entry for the pair is created on first use.
  return gs::dict::NextFreeId(*UsedXmlIds, Templ, MinLen, NextIdCandidates[Templ + '\x1f' + MinLen]);
}

void TfrEditor::InsertXMLID__(const std::string& Templ, const std::string& Target) {
  // MinLen is left empty here.
  const std::string id = CreateXMLID__(Templ, std::string());
  if (id.empty()) return;
  if (Target == "caret") {
    // "caret" replaces the selection in the active page, or in page 0 when no page is active. Any
    // target other than "caret" or "clipboard" makes the id but does nothing with it.
    if (TSynEdit* page = GetEditor(FindActiveEditorNumber() < 0 ? 0 : FindActiveEditorNumber())) page->SetSelText(id);
  } else if (Target == "clipboard") {
    gs::setClipboardText(QString::fromStdString(id));
  }
}

std::string TfrEditor::CreateID_(const std::string& Templ) { return gs::dict::FreeCountedId(Templ, smEditor[0]->Text()); }

void TfrEditor::AutoCreateRootID(TSynEdit* SynEd_, const std::string& IDXPath) {
  if (!SynEd_) return;
  // The text the XPath selects in the full document is turned into an id by CreateID_.
  const std::string value = X_SelectNode(GetFullText(false), IDXPath, KTxt);
  const std::string id = CreateID_(value);
  if (id.empty()) return;
  // The placeholder is xml:id= holding the ID xPath field's own text.
  const std::string placeholder = "xml:id=\"" + TextOf(edIDXpath) + "\"";
  // Only the first 10 lines are searched, and only the first line holding the placeholder is
  // changed.
  for (int i = 0; i < std::min(10, SynEd_->Lines().Count()); ++i) {
    const std::string line = SynEd_->Lines().Strings(i);
    if (line.find(placeholder) == std::string::npos) continue;
    SynEd_->Lines().SetString(i, R_(placeholder, "xml:id=\"" + id + "\"", line));
    return;
  }
}

void TfrEditor::AutoCreateID(TSynEdit* SynEd_, const std::string& EleName, const std::string& Template,
                             const std::string& DisplayEleName, const std::string& /*Options*/) {
  if (!SynEd_) return;
  int lineIndex = -1, eleNum = -1;
  // Finds the nearest earlier line holding EleName; eleNum says which of the listed element names
  // matched.
  const std::string found = Syn_PrevLineWithEle(SynEd_, EleName, lineIndex, eleNum);
  if (found.empty() || lineIndex < 0) {
    MessBox("Could not find insert element for attribute");
    return;
  }
  std::string str;
  // A selection must be well-formed and start with a head element; its text, with tags removed,
  // feeds the id.
  if (SynEd_->SelAvail()) {
    const std::string selection = SynEd_->SelText();
    std::string msg;
    int32_t line = 0, pos = 0;
    if (!X_IsWellFormed(selection, msg, line, pos)) {
      MessBox("Selection is not wellformed");
      return;
    }
    if (!SSOS("<head", gs::TrimBlanks(selection), false)) {
      MessBox("This is not a head element");
      return;
    }
    str = DelAllTags(selection);
  } else if (StrExists(DisplayEleName)) {
    const std::string caretLine = SynEd_->LineText();
    if (caretLine.find("<" + DisplayEleName) != std::string::npos &&
        caretLine.find("</" + DisplayEleName + ">") != std::string::npos) {
      // On a caret line such as <head n="1">Intro</head> with DisplayEleName "head", the text
      // between the start tag's '>' and the end tag is "Intro".
      const size_t open = caretLine.find('>', caretLine.find("<" + DisplayEleName));
      const size_t close = caretLine.find("</" + DisplayEleName + ">");
      if (open != std::string::npos && open < close) str = DelAllTags(caretLine.substr(open + 1, close - open - 1));
    }
  }
  // The template of the element found, when the template lists several.
  std::string templ = Template;
  if (eleNum >= 0) {
    // With Template "a|b|c" and eleNum 1 the template is "b". An eleNum past the list gives an
    // empty template.
    TStringList* alternatives = S2SL_(Template, "|");
    templ = alternatives && eleNum < alternatives->Count() ? (*alternatives)[eleNum] : std::string();
    DestroyStringList(alternatives);
  }
  const std::string id = NewHeadingID(templ, str);
  if (id.empty()) return;
  std::string line = found;
  const std::string current = ExtractStrBetween(line, "xml:id=\"", "\"", false);
  // An existing xml:id value is replaced in place.
  if (StrExists(current)) {
    line = R_(current, id, line);
  } else {
    // Otherwise an empty xml:id="" is removed and the new attribute is put right after the element
    // name.
    line = R_(" xml:id=\"\"", " ", line);
    const std::string element = ElementName(line.substr(line.find('<')));
    line = R_("<" + element, "<" + element + " xml:id=\"" + id + "\"", line);
  }
  SynEd_->Lines().SetString(lineIndex, line);
}

std::string TfrEditor::NewHeadingID(const std::string& Templ, const std::string& Str) {
  std::string templ = Templ;
  // {str} becomes CreateID_ of the heading text.
  if (templ.find("{str}") != std::string::npos) templ = R_("{str}", CreateID_(Str), templ);
  // An empty template falls back to the main form's id prefix.
  if (NotStrExists(templ) && Form1) templ = gs::TrimBlanks(Form1->edIDPrefix->text().toStdString());
  // A template without {rn} is returned as it is, with no check for uniqueness.
  if (templ.find("{rn}") == std::string::npos) return templ;
  const std::string& text = GetFullText(false);
  for (int n = 0; n < gs::dict::KMaxIdCandidates; ++n) {
    // {rn} becomes a 4-digit zero-padded number: "sec_{rn}" gives "sec_0000", then "sec_0001" if
    // that text already occurs anywhere in the document.
    const std::string candidate = R_("{rn}", FormattedIntToStr_(n, 4, '0'), templ);
    if (text.find(candidate) == std::string::npos) return candidate;
  }
  MessBox("ID " + templ + " exists");
  return {};
}

void TfrEditor::ConnectDictIDs() {
  connect(btCreateEntryID, &QPushButton::clicked, this, [this] { CreateGenDictID(); });
  connect(miCreateEntryID, &QAction::triggered, this, [this] { miCreateEntryIDClick(); });
  connect(btCreateSenseIDs, &QPushButton::clicked, this, [this] { CreateSenseIDs(); });
  connect(miCreateSenseIDs, &QAction::triggered, this, [this] { CreateSenseIDs(); });
}

// ---- identifiers for the entries of a whole dictionary

namespace {

bool anyEntryWithoutId(const gs::XmlNodeList& nodes) {
  for (const gs::XmlNode& node : nodes)
    if (node.baseName() == "entry" && node.getAttribute("xml:id").empty()) return true;
  return false;
}

}  // namespace

void TfrEditor::OfferEntryIds(const gs::XmlNodeList& Hits) {
  if (DictIdOfferMade || (DocType != 0 && DocType != 1) || !anyEntryWithoutId(Hits)) return;
  // Set before asking, so the question comes once per window even when the answer is No.
  DictIdOfferMade = true;
  if (!YesNoDlg("The entries of this dictionary have no identifiers (xml:id). Give every entry an identifier "
                "made from its headword now? A backup copy of the dictionary file is made first; the "
                "identifiers reach the file only when you save the dictionary.")) {
    MessBox("The dictionary stays as it is. Entries without an identifier can be opened, edited, deleted and "
            "saved here, but no record can point to them (links and examples), \"Sense IDs\" has no entry "
            "identifier to build on, and \"In all entries\" in the query window passes them by.");
    return;
  }
  // Ids are given only when the backup returns a non-empty result.
  if (!BackUpDictFile().empty()) GiveEntriesIds();
}

// Returns the number of entries that got an id. Every id already in the DOM is put in the used set
// first, so new ids avoid them.
int TfrEditor::GiveEntriesIds() {
  TfrEditor* holder = SelectDictEditor_Standalone();
  const gs::XmlDocument dom = SelectDictDOM();
  if (!holder || dom.isNull()) return 0;
  const std::string xpath = TextOf(holder->edIDXpath);
  if (NotStrExists(xpath)) {
    MessBox("No xPath found for creation of ID");
    return 0;
  }
  gs::dict::UsedIds used;
  for (const gs::XmlNode& id : dom.selectNodes("//@xml:id")) used.Add(id.text());
  const int underscores = underscoresOf(holder->edMaxUnderscores);
  const std::string templ = TextOf(holder->edEntryIDTemplate);
  gs::dict::DictEdits* edits = HeldDictEdits();
  QString dropped;
  int given = 0, numbered = 0;
  const gs::XmlNodeList entries = dom.selectNodes("//tei:entry[not(@xml:id)]");
  const int total = entries.length();
  // A large dictionary takes a while: the work goes in slices between
  // which the window answers, with its progress and a Stop. The progress
  // shows before the first entry, so a Stop can end the work at any point.
  std::unique_ptr<QProgressDialog> progress;
  if (total >= KIdProgressFrom) {
    progress = std::make_unique<QProgressDialog>("Giving the entries identifiers ...", "Stop", 0, total, this);
    progress->setWindowTitle("Identifiers");
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    progress->show();
    QCoreApplication::processEvents();
  }
  QElapsedTimer slice;
  slice.start();
  int done = 0;
  try {
    for (; done < total; ++done) {
      // The progress value and the event loop are updated at most once per slice. The cancel check
      // before each entry then sees a Stop within one slice.
      if (progress && slice.elapsed() >= KIdSliceMs) {
        progress->setValue(done);
        QCoreApplication::processEvents();
        slice.restart();
      }
      if (progress && progress->wasCanceled()) break;
      const gs::XmlNode entry = entries.item(done);
      std::string id;
      // Headword ids with counts from 1 up; the first one not yet used is taken.
      for (int count = 1; count < gs::dict::KMaxIdCandidates; ++count) {
        id = gs::dict::EntryIdOf(entry, xpath, count, underscores, templ, &dropped);
        if (id.empty() || !used.Contains(id)) break;
      }
      // An entry without headword gets a numbered identifier.
      if (id.empty()) id = gs::dict::NextFreeId(used, "entry_{rn}", "3", numbered);
      if (id.empty()) continue;
      // Added to the used set at once, so later entries cannot get the same id.
      used.Add(id);
      entry.setAttribute("xml:id", id);
      // Only the start tag changes: the save writes the rest as read.
      if (edits) edits->attributesChanged[entry.raw()].insert("xml:id");
      ++given;
    }
  } catch (const gs::Error& e) {
    // An error ends the loop; the ids given before it stay in place and are counted.
    MessBox(std::string(e.what()));
  }
  progress.reset();
  // The id index is marked for a rebuild even when no entry changed.
  holder->DictIdIndexBuilt = false;
  if (given > 0) {
    holder->DictChanged = true;
    if (Form1) Form1->SetDictChanged(holder, true);
  }
  const QString leftOut = gs::dict::ShownCharacters(dropped);
  // done < total after a Stop or an error, so the message then gives the count of total.
  SbMessage((done < total ? QString("Stopped: %1 of %2 entries got an identifier").arg(given).arg(total)
                          : QString::number(given) + " entries got an identifier") +
            "; save the dictionary to keep them." + (leftOut.isEmpty() ? QString() : " Left out of them: " + leftOut));
  return given;
}
