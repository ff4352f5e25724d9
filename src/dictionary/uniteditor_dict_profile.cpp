// The dictionary profile in the editor window: reading it into the
// controls and side editors, compiling them back into the profile text in
// the profile's form, saving it, and opening the dictionary a profile
// names.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <utility>

#include "dict_profile.h"
#include "lz_background.h"
#include "dict_records.h"
#include "lz_doctext.h"
#include "lz_clipboard.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_keys.h"
#include "lz_synedit_xml.h"
#include "lz_time.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "uniteditor.h"
#include "uniteditor_dict_internal.h"
#include "unitdictfuncs.h"
#include "unitmain.h"

using gs::dict::PanelText;
using gs::dict::TextOf;

// Fills the window from the profile pane's text. Each feature goes to its field, and each block
// goes to its side editor. The query combo, template names, snippet list and shortcuts are then
// rebuilt from those editors, so the blocks must be set before that step.
void TfrEditor::ReadDictProfile_TEI() {
  const gs::dict::TeiProfileReading profile = gs::dict::ReadTeiProfile(smDictProfile->Text());
  const auto fill = [&profile](QLineEdit* edit, const char* feature) {
    edit->setText(QString::fromStdString(profile.feature(feature)));
  };
  fill(edBasexRest, "basexRest");
  fill(edIDXpath, "IDXPath");
  fill(edMaxUnderscores, "maxUnderscoresInID");
  fill(edRequestContentType, "requestContentType");
  // The content type reaches the HTTP client from the field, so it is set right after the field is
  // filled.
  IdHTTP1->SetContentType(TextOf(edRequestContentType));
  fill(edRequestTransferEncoding, "requestTransferEncoding");
  SetText(sbMainEditor->Panel(2), QString::fromStdString(profile.feature("editorLangCode")));
  SetText(sbDictItem->Panel(2), QString::fromStdString(profile.feature("queryLangCode")));
  fill(edSenseIDTemplate, "senseIDTemplate");
  fill(edEntryIDTemplate, "entryIDTemplate");
  fill(edTablename, "tableName");
  fill(edDisplayStringTemplate, "displayStringTemplate");
  fill(edDictSchemaPath, "schemaPath");
  DocType = DictType_(profile.feature("dictType"));
  // The entry form in the browser is the profile's choice: the window keeps
  // its switch out of sight.
  cbBrowserEditing->setChecked(profile.feature("browserEditing") == "true");
  // Together with edDictProfileFN, this field gives DictFilePath, so OpenDictionaryProfile can
  // only find the dictionary after this read.
  fill(edDictFN, "dictFileName");
  // The display stylesheet; "{applDir}" stands for the program folder.
  // The dictionary reads it itself: the field's own load (which follows a
  // page stylesheet's CSS and script links) stays out of it.
  const QSignalBlocker quietField(edXSLFN);
  fill(edXSLFN, "xsltPath");
  std::string xsl = TextOf(edXSLFN);
  DictXslPathInProfile = xsl;
  // A path missing as written is tried with "{applDir}" replaced by the program folder. If that
  // fails too, the field keeps the written path, and the message below names it.
  // DictXslPathInProfile keeps the unresolved form for CreateDictProfile_TEI.
  if (!FileExists_(xsl)) {
    const std::string resolved = R_("{applDir}", MakeApplicationPath({}), xsl);
    if (FileExists_(resolved)) edXSLFN->setText(QString::fromStdString(resolved));
  }
  xsl = TextOf(edXSLFN);
  if (FileExists_(xsl) && Form1) {
    smXSL->SetText(Form1->LoadDictXSL(xsl));
    smXSLChanged = false;
  } else {
    MessBox("No xslt file found in " + xsl);
  }

  smDictSnippets->SetText(RemoveFrame(profile.block("dictSnippets") + "\r\n\r\n"));
  smEntryTemplates->SetText(RemoveFrame(profile.block("entryTemplates") + "\r\n\r\n"));
  smQueryTemplates->SetText(RemoveFrame(profile.block("queryTemplates")));
  smDictShortCuts->SetText(RemoveFrame(profile.block("shortCuts")));
  // The textChanged handlers wired in ConnectDictProfile mark the query and entry templates as
  // changed when SetText runs. Clearing the flags afterwards makes a freshly read profile count as
  // unsaved-free.
  smDictSnippetsChanged = smEntryTemplatesChanged = smQueryTemplatesChanged = smDictShortCutsChanged = false;

  ExtractAssignQueryTempaltes(smQueryTemplates->Text());
  CreateEntryTemplateLabels();
  ExtractSnippetIdentifiers(smDictSnippets, lbDictSnippets);
  AssignDictShortcutsToControls();

  // The entries' schema: as written, or relative to the profile's folder.
  std::string schema = TextOf(edDictSchemaPath);
  // A relative schema path is taken from the profile file's folder. For example, "tei.rng" beside
  // "C:/d/p.xml" becomes "C:/d/tei.rng".
  if (!FileExists_(schema)) schema = MkPath({ExtractFileDirectory_(TextOf(edDictProfileFN)), schema});
  // The loader is given the current DictSchema along with the new path.
  if (FileExists_(schema) && Form1) DictSchema = Form1->LoadTEISchema(DictSchema, schema, true);
}

// Compiles the window's fields and side editors back into the profile pane in the element form,
// and delegates to CreateDictProfile_TEI when HasTEIProfile is set. Query templates and the
// stylesheet are wrapped in elements with xml:space="preserve"; the other blocks go in trimmed, as
// they stand. On success the pane gets the compiled text, which is also copied to the clipboard
// and handed on to the other dictionary windows.
bool TfrEditor::CreateDictProfile() {
  if (HasTEIProfile) return CreateDictProfile_TEI();
  using gs::dict::ElementSetting;
  const std::vector<gs::dict::ElementReplacement> replacements = {
      {"dictSnippets", gs::TrimBlanks(smDictSnippets->Text())},
      {"entryStyle", "<entryStyle xml:space=\"preserve\">\r\n" + gs::TrimBlanks(smXSL->Text()) + "\r\n</entryStyle>"},
      {"entryTemplates", gs::TrimBlanks(smEntryTemplates->Text())},
      ElementSetting("IDXPath", TextOf(edIDXpath)),
      {"keys", gs::TrimBlanks(smDictShortCuts->Text())},
      ElementSetting("maxUnderscoresInID", TextOf(edMaxUnderscores)),
      {"queryTemplates",
       "<queryTemplates xml:space=\"preserve\">\r\n" + gs::TrimBlanks(smQueryTemplates->Text()) + "\r\n</queryTemplates>"},
      ElementSetting("requestContentType", TextOf(edRequestContentType)),
      ElementSetting("requestTransferEncoding", TextOf(edRequestTransferEncoding)),
      {"respString", gs::TrimBlanks(TextOf(edDictRespString))},
      ElementSetting("schemaPath", TextOf(edDictSchemaPath)),
      ElementSetting("displayStringTemplate", TextOf(edDisplayStringTemplate)),
      ElementSetting("senseIDTemplate", TextOf(edSenseIDTemplate)),
      ElementSetting("entryIDTemplate", TextOf(edEntryIDTemplate)),
  };
  std::string compiled, problem;
  // The current date and time go in with the replacements. A failure leaves the pane untouched and
  // falls back to a fixed message when no problem text came back.
  if (!gs::dict::CompileElementProfile(smDictProfile->Text(), replacements, NormalizedNow_ISO(), compiled, problem)) {
    MessBox(problem.empty() ? std::string("Could not assign profile") : problem);
    return false;
  }
  smDictProfile->ReplaceWholeText(compiled);
  gs::setClipboardText(QString::fromStdString(compiled));
  PorpagateDictProfile();
  std::string msg;
  int32_t line = 0, pos = 0;
  // Once compiling succeeds, the result hangs only on whether the compiled text is well-formed;
  // the parser's message and position are dropped.
  return X_IsWellFormed(compiled, msg, line, pos);
}

bool TfrEditor::CreateDictProfile_TEI() {
  // A profile that names the stylesheet in the program folder keeps doing
  // so, and moves with the program.
  std::string xslPath = TextOf(edXSLFN);
  // A profile that named "{applDir}/x.xsl", which the field shows resolved, gets "{applDir}/x.xsl"
  // back. A path the user changed is written as it now stands.
  if (xslPath == R_("{applDir}", MakeApplicationPath({}), DictXslPathInProfile)) xslPath = DictXslPathInProfile;
  const std::vector<std::pair<std::string, std::string>> blocks = {
      {"dictSnippets", smDictSnippets->Text()},
      {"shortCuts", smDictShortCuts->Text()},
      {"entryTemplates", smEntryTemplates->Text()},
      {"queryTemplates", smQueryTemplates->Text()},
  };
  // The two language codes are read back from the status panels where ReadDictProfile_TEI put
  // them. dictType and browserEditing are not passed here.
  const std::vector<std::pair<std::string, std::string>> features = {
      {"basexRest", TextOf(edBasexRest)},
      {"requestContentType", TextOf(edRequestContentType)},
      {"requestTransferEncoding", TextOf(edRequestTransferEncoding)},
      {"editorLangCode", PanelText(sbMainEditor, 2)},
      {"queryLangCode", PanelText(sbDictItem, 2)},
      {"IDXPath", TextOf(edIDXpath)},
      {"maxUnderscoresInID", TextOf(edMaxUnderscores)},
      {"senseIDTemplate", TextOf(edSenseIDTemplate)},
      {"entryIDTemplate", TextOf(edEntryIDTemplate)},
      {"tableName", TextOf(edTablename)},
      {"displayStringTemplate", TextOf(edDisplayStringTemplate)},
      {"dictFileName", TextOf(edDictFN)},
      {"xsltPath", xslPath},
      {"schemaPath", TextOf(edDictSchemaPath)},
  };
  std::string compiled, problem;
  // Unlike the element form, a failure without a problem text is silent.
  if (!gs::dict::CompileTeiProfile(smDictProfile->Text(), blocks, features, compiled, problem)) {
    if (!problem.empty()) MessBox(problem);
    return false;
  }
  smDictProfile->ReplaceWholeText(compiled);
  return true;
}

// The save is skipped for an empty profile, and refused when the file changed since
// ProfileFileStamp. After a save the stamp is renewed, so the next save compares against this
// write.
void TfrEditor::SaveDictProfile() {
  if (NotStrExists(smDictProfile->Text())) return;
  const std::string path = TextOf(edDictProfileFN);
  if (!gs::MayWriteOver(path, ProfileFileStamp)) return;
  if (SaveXmlPane(smDictProfile, path, true)) {
    smDictProfileChanged = false;
    ProfileFileStamp = gs::StampOfFile(path);
  }
}

// Returns true once compiling succeeds, even if the save was refused. Callers that need the save
// check smDictProfileChanged, as AskAboutDictionary does.
bool TfrEditor::CompileAndSaveDictProfile() {
  if (!CreateDictProfile()) return false;
  SaveDictProfile();
  return true;
}

// Other dictionary editors are brought up to date through the main form, and only when it exists.
void TfrEditor::PorpagateDictProfile() {
  if (Form1) Form1->ActualiseSecDictEditors(this);
}

void TfrEditor::ExtractAssignQueryTempaltes(const std::string& XML) {
  cbQueryTemplates->clear();
  for (const std::string& label : gs::dict::QueryTemplateLabels(XML))
    cbQueryTemplates->addItem(QString::fromStdString(label));
  // The first label is selected, so a freshly filled combo always has a current template.
  if (cbQueryTemplates->count() > 0) cbQueryTemplates->setCurrentText(cbQueryTemplates->itemText(0));
}

// Rebuilds the combo from CRLF-separated labels and tries to keep the label that was selected.
void TfrEditor::ActualiseQueryTemplatesCB(const std::string& S) {
  const QString current = cbQueryTemplates->currentText();
  cbQueryTemplates->clear();
  const QStringList labels = QString::fromStdString(S).split("\r\n", Qt::SkipEmptyParts);
  cbQueryTemplates->addItems(labels);
  cbQueryTemplates->setCurrentText(current);
}

void TfrEditor::CreateEntryTemplateLabels() {
  lbEntryTemplNames->clear();
  for (const std::string& name : gs::dict::EntryTemplateNames(smEntryTemplates->Text()))
    if (StrExists(name)) lbEntryTemplNames->addItem(QString::fromStdString(name));
}

void TfrEditor::smQueryTemplatesChange() {
  smQueryTemplatesChanged = true;
  std::string labels;
  // The labels are joined with CRLF only to be split again by ActualiseQueryTemplatesCB.
  for (const std::string& label : gs::dict::QueryTemplateLabels(smQueryTemplates->Text())) labels += label + "\r\n";
  ActualiseQueryTemplatesCB(labels);
  PorpagateDictProfile();
}

// First offers the key to the shared editor functions with saving disabled, then handles Ctrl+S
// through Save. Changed is cleared only when Save reports success. A false result lets the caller
// handle other keys.
bool TfrEditor::DictPaneSaveKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift, bool& Changed,
                                    const std::function<bool()>& Save) {
  if (Syn_StandardFuncs(Sender, Key, Shift, nullptr, nullptr, nullptr, K_DontSave, std::string(), std::string(),
                        Changed)) {
    // Zeroing Key marks it as used, so the editor does not also act on it.
    Key = 0;
    return true;
  }
  if (Key == 'S' && Shift.testFlag(ssCtrl)) {
    Key = 0;
    if (Save()) Changed = false;
    return true;
  }
  return false;
}

bool TfrEditor::DictBlockEditorKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift, bool& Changed) {
  return DictPaneSaveKeyDown(Sender, Key, Shift, Changed, [this] { return CompileAndSaveDictProfile(); });
}

// Turns the document opened in this window into its dictionary profile. The file name and stamp
// move from the document fields to the profile ones, and std::exchange leaves DocStamp empty.
void TfrEditor::OpenDictionaryProfile(const std::string& Text) {
  edDictProfileFN->setText(edXMLFN->text());
  edXMLFN->clear();
  ProfileFileStamp = std::exchange(DocStamp, gs::FileStamp());
  smDictProfile->SetText(Text);
  smDictProfile->FileFormat = DocFormat;
  smDictProfileChanged = false;
  // This must run before DictFilePath below, because that path is built from fields this call
  // fills.
  ReadDictProfile_TEI();
  InitDictForm();
  IODictQueryHistory(1);

  const std::string path = DictFilePath();
  if (FileExists_(path)) {
    // A window holds one dictionary at a time, so an already loaded dcDict is kept.
    if (!dcDict.isNull()) {
      MessBox("Can only open one dictionary at a time.");
    } else {
      ShowProgress("Opening the dictionary " + QString::fromStdString(ExtractFileName_(path)) + " ...");
      // The form is set up a second time, now with a dictionary behind it.
      if (LoadDictionaryDocument(path)) InitDictForm();
    }
  }
  // The window is open: a remote dictionary, which has no file here, too.
  SbMessage(QString());
  show();
}

// Reads and parses beside the event loop. Whatever the outcome, the panel and query box are
// restored. Only a fully parsed document replaces dcDict.
bool TfrEditor::LoadDictionaryDocument(const std::string& Path) {
  // Records are shown and written back from this document: it keeps the
  // file's whitespace, and the file's format and declaration are kept for
  // the save.
  std::string text, error;
  gs::DocumentFormat format;
  gs::FileStamp stamp;
  gs::XmlDocument doc = gs::XmlDocument::create();
  doc.setPreserveWhiteSpace(true);
  doc.setRecordElementEnds(true);
  bool read = false, parsed = false;
  // A large dictionary takes seconds to read: the window answers meanwhile
  // (the load keeps keys and the close away from it). The query box says
  // it is not ready, rather than take a query that would find nothing.
  gs::dict::SetPanel(sbDictItem, 1, "Reading ...");
  smDictQuery->setEnabled(false);
  gs::RunBesideEvents([&] {
    read = gs::ReadDocumentText(Path, true, text, format, error, &stamp);
    // Parsing counts as failed when the read failed or no root element came out.
    parsed = read && doc.loadXML(text) && !doc.documentElement().isNull();
  });
  gs::dict::SetPanel(sbDictItem, 1, std::string());
  smDictQuery->setEnabled(true);
  if (!read) {
    MessBox("Could not load " + Path + "\r\n" + error);
    return false;
  }
  // The format and declaration are stored even when parsing then fails.
  DictFileFormat = format;
  DictFileDeclaration = gs::dict::XmlDeclarationOf(text);
  if (!parsed) {
    // An unreadable dictionary is not held: nothing could be saved over
    // the file from it.
    const gs::XmlParseError parse = doc.parseError();
    MessBox("Could not load " + Path + "\r\n" + parse.reason + " (" + std::to_string(parse.line) + "," +
            std::to_string(parse.linepos) + ")");
    return false;
  }
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  dcDict = doc;
  // The raw text and the cleared edit list are what SplicedDictText later splices into. The ID
  // index is marked unbuilt, so RecordWithId builds it anew.
  DictFileText = std::move(text);
  DictFileStamp = std::move(stamp);
  DictEditsSinceRead.clear();
  DictIdIndex.clear();
  DictIdIndexBuilt = false;
  return true;
}

void TfrEditor::ConnectDictProfile() {
  // Button31 picks the TEI or the element form, while MenuItem77 goes through CreateDictProfile,
  // which delegates to the TEI form itself.
  connect(Button31, &QPushButton::clicked, this, [this] { HasTEIProfile ? CreateDictProfile_TEI() : CreateDictProfile(); });
  connect(Button32, &QPushButton::clicked, this, [this] { SaveDictProfile(); });
  // The profile pane's menu compiles by the window's own form too: the
  // element form never goes into a TEI profile.
  connect(MenuItem77, &QAction::triggered, this, [this] { CreateDictProfile(); });
  connect(MenuItem78, &QAction::triggered, this, [this] { SaveDictProfile(); });
  connect(smDictProfile, &QsciScintilla::textChanged, this, [this] { smDictProfileChanged = true; });
  smDictProfile->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) {
    // Ctrl+S in the profile pane saves without compiling. Success is judged by the changed flag
    // having been cleared.
    DictPaneSaveKeyDown(sender, key, shift, smDictProfileChanged, [this] {
      SaveDictProfile();
      return !smDictProfileChanged;
    });
  };
  connect(smQueryTemplates, &QsciScintilla::textChanged, this, [this] { smQueryTemplatesChange(); });
  smQueryTemplates->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) {
    // Ctrl+S here compiles the whole profile and then saves it.
    DictBlockEditorKeyDown(sender, key, shift, smQueryTemplatesChanged);
  };
  connect(smEntryTemplates, &QsciScintilla::textChanged, this, [this] {
    smEntryTemplatesChanged = true;
    CreateEntryTemplateLabels();
    PorpagateDictProfile();
  });
  smEntryTemplates->OnKeyDown = [this](TSynEdit* sender, uint16_t& key, TShiftState shift) {
    if (DictBlockEditorKeyDown(sender, key, shift, smEntryTemplatesChanged)) return;
    // The shift state must be Ctrl alone. Only then, and only with a main form present, does
    // Ctrl+Tab pass to the next editor form.
    if (key == vk::Tab && shift == TShiftState(ssCtrl) && Form1) {
      key = 0;
      Form1->ActivateNextEditorForm(objectName(), 0);
    }
  };
}
