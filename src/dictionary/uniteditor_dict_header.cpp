// The dictionary's header and statistics in the editor window ("Header"
// tab), the display stylesheet a text document names in its
// xml-stylesheet instruction, and the small handlers of the "Dict.
// config." fields.
#include <QLineEdit>
#include <QPushButton>

#include "dict_records.h"
#include "lz_clipboard.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_text.h"
#include "lz_synedit_xml.h"
#include "lz_time.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"
#include "unitdictfuncs.h"

using gs::dict::TextOf;

namespace {

// On failure, shows the parser's trimmed message followed by "(line,pos)", for example "(3,14)",
// and returns false.
bool headerParses(const std::string& header) {
  std::string msg;
  int32_t line = 0, pos = 0;
  if (X_IsWellFormed(header, msg, line, pos)) return true;
  MessBox("The header is not well-formed: " + gs::TrimBlanks(msg) + " (" + std::to_string(line) + "," +
          std::to_string(pos) + ")");
  return false;
}

}  // namespace

// DocType 0/1 copies the local DOM's teiHeader into smHeader. A missing DOM or header gives empty
// text. SHeaderID takes the first xml:id of that text.
void TfrEditor::Button8Click() {
  if (DocType == 0 || DocType == 1) {
    const gs::XmlDocument dom = SelectDictDOM();
    const gs::XmlNode header = dom.isNull() ? gs::XmlNode() : dom.selectSingleNode("//tei:teiHeader");
    const std::string text = header.isNull() ? std::string() : header.xml();
    smHeader->SetText(text);
    SHeaderID = gs::dict::FirstXmlId(text);
  } else if (DocType == 2) {
    const gs::HttpResult answer = GetRemoteTEIHeader(*IdHTTP1, TextOf(edBasexRest), TextOf(edTablename),
                                                     TextOf(edUser), SHA256Encrypt(TextOf(edPW)));
    // A failed request leaves the pane and its changed flag untouched.
    if (!answer.ok) return;
    smHeader->SetText(answer.body);
  }
  // Freshly loaded text counts as unchanged. Other document types reach here too and only clear
  // the flag.
  smHeaderChanged = false;
}

void TfrEditor::SaveTEIHeader() {
  const std::string header = smHeader->Text();
  if (DocType == 0 || DocType == 1) {
    // The header goes in place of the dictionary's teiHeader itself.
    const gs::XmlDocument dom = SelectDictDOM();
    const gs::XmlNode old = dom.isNull() ? gs::XmlNode() : dom.selectSingleNode("//tei:teiHeader");
    // Both the new header text and an existing teiHeader to replace are required.
    if (NotStrExists(header) || old.isNull()) {
      MessBox("Missing header");
      return;
    }
    // Malformed text is refused before the parse, with the line and position shown.
    if (!headerParses(header)) return;
    const gs::XmlNode record = gs::dict::ParseTeiRecord(header);
    if (record.isNull()) return;
    // The ids index is told about the old header before the swap and about the placed one after
    // it, so the index follows the replacement.
    TfrEditor* holder = SelectDictEditor_Standalone();
    if (holder) holder->IndexDictIds(old, false);
    const gs::XmlNode placed = PutRecordInPlace(old, record);
    // With no holder window, the header is still replaced, but the dictionary is neither indexed
    // nor marked changed.
    if (holder) {
      holder->IndexDictIds(placed, true);
      holder->DictChanged = true;
    }
    smHeaderChanged = false;
    MessBox("Header data returnedf.");
  } else if (DocType == 2) {
    if (!headerParses(header)) return;
    // The changed flag is cleared only when the remote write succeeds.
    if (PutRemoteTEIHeader(*IdHTTP1, TextOf(edBasexRest), TextOf(edTablename), header, TextOf(edUser),
                           SHA256Encrypt(TextOf(edPW)))
            .ok)
      smHeaderChanged = false;
  }
}

void TfrEditor::btGetStatisticsClick() {
  if (DocType == 0 || DocType == 1) {
    // Local statistics are computed from the dictionary DOM, copied to the clipboard and shown.
    const std::string text = GetStatisticsForHeader_Standalone();
    gs::setClipboardText(QString::fromStdString(text));
    MessBox(text);
  } else {
    GetStatisticsForHeader(TextOf(edBasexRest), TextOf(edTablename));
  }
}

std::string TfrEditor::GetStatisticsForHeader_Standalone() {
  return gs::dict::LocalStatistics(SelectDictDOM(), NormalizedNow_ISO());
}

void TfrEditor::GetStatisticsForHeader(const std::string& URL, const std::string& Dict) {
  const gs::HttpResult answer = GetKVRStatistics(*IdHTTP1, URL, Dict, TextOf(edUser), SHA256Encrypt(TextOf(edPW)));
  if (!answer.ok) return;
  const std::string now = NormalizedNow_ISO();
  const gs::dict::HeaderStatistics statistics =
      gs::dict::InsertStatistics(smHeader->Text(), answer.body, now.substr(0, now.find('T')));
  if (statistics.inserted) smHeader->ReplaceWholeText(statistics.header);
  // An empty answer ends silently after the pane update.
  if (NotStrExists(answer.body)) return;
  if (statistics.inserted) {
    MessBox("Inserted");
  } else {
    // When nothing could be inserted into the header, the statistics text goes to the clipboard
    // instead.
    gs::setClipboardText(QString::fromStdString(statistics.answer));
    MessBox("Data is in clipboard");
  }
}

void TfrEditor::LoadStandardXSLT(const std::string& FN) {
  // The path comes from the xml-stylesheet instruction of editor page 0. No instruction means
  // nothing is loaded.
  std::string path = Syn_GetXSLTPath(smEditor[0]);
  if (NotStrExists(path)) return;
  // A relative address is read from the document's folder.
  if (path[0] != '/') path = MkPath({ExtractFileDirectory_(FN), path});
  if (!FileExists_(path)) {
    MessBox("Could not find " + path);
    return;
  }
  // The stylesheet field loads it, with the CSS and script it links.
  SetSideFileField(edXSLFN, path);
  // Cleared only after a stylesheet was found and set; the early returns leave bLoadXSLT as it
  // was.
  bLoadXSLT = false;
}

void TfrEditor::edDictSchemaPathDblClick() {
  const std::string folder = ExtractFileDirectory_(TextOf(edDictProfileFN));
  const std::string chosen = OpenDialog2Str(folder, "xsd");
  if (!FileExists_(chosen)) return;
  edDictSchemaPath->setText(
      QString::fromStdString(ExtractFileDirectory_(chosen) == folder ? ExtractFileName_(chosen) : chosen));
}

void TfrEditor::ConnectDictHeader() {
  connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
  connect(Button27, &QPushButton::clicked, this, [this] { SaveTEIHeader(); });
  connect(btGetStatistics, &QPushButton::clicked, this, [this] { btGetStatisticsClick(); });
  // Any edit marks the header unsaved; loading and saving clear the mark.
  connect(smHeader, &QsciScintilla::textChanged, this, [this] { smHeaderChanged = true; });
  smHeader->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) {
    // The save key saves the header. The lambda reports success as "no longer changed", so a
    // failed or refused save reads as false.
    DictPaneSaveKeyDown(sender, key, shift, smHeaderChanged, [this] {
      SaveTEIHeader();
      return !smHeaderChanged;
    });
  };
  gs::dict::OnDoubleClick(edDictSchemaPath, [this] { edDictSchemaPathDblClick(); });
  gs::dict::OnKeyDown(edDisplayStringTemplate, Qt::Key_F2,
                      [this] { edDisplayStringTemplate->setText("{example}: {lemma}{mwu} [{pos}]"); });
  // F2 in each of these four fields writes the sense-ID default into edSenseIDTemplate.
  for (QLineEdit* field : {edSenseIDTemplate, edMaxUnderscores, edDictRespString, edEntryIDTemplate})
    gs::dict::OnKeyDown(field, Qt::Key_F2, [this] { edSenseIDTemplate->setText("PLOM.s_{topID}_{rn}"); });
}
