// The new-dictionary wizard: a page of the control window that fills three
// templates beside the program (dictionary, profile, entry stylesheet) with
// the user's values and saves them, with the schemas, into a new folder.
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "control_hooks.h"
#include "lz_dialogs.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit_xml.h"
#include "lz_time.h"
#include "lz_widgets_design.h"
#include "newdict.h"
#include "unitmain.h"
#include "unitprot.h"

using gs::addEdit;
using gs::named;

namespace {

// Templates are looked up beside the program, under "templates".
std::string templatePath(const char* name) { return MakeApplicationPath({"templates", name}); }

// The schemas a new dictionary gets beside it (name in the folder, source
// beside the program): the TEI schema twice and the two schemas it imports
// (the examples namespace and the XML namespace), without which neither
// copy compiles.
struct SchemaCopy {
  const char* target;
  const char* source;
};
// tei_all.xsd is the source of two targets, so the new folder holds the same TEI schema under both
// names.
const SchemaCopy kSchemaCopies[] = {
    {"tei_dict_lex0.xsd", "tei_all.xsd"},
    {"tei_all_xml.xsd", "tei_all.xsd"},
    {"teix.xsd", "teix.xsd"},
    {"xml.xsd", "xml.xsd"},
};

// The log window exists only after the control window: a line written
// while the control window is being created waits for the event loop.
void logLine(const QString& line) {
  // The log window's AddItem is used right away when the window exists.
  if (frProt) {
    frProt->AddItem(line);
    return;
  }
  // No context object is given, so the queued call runs even if nothing else is left. frProt is
  // checked again because it may still be missing then. The line is captured by value.
  QTimer::singleShot(0, [line] {
    if (frProt) frProt->AddItem(line);
  });
}

// Connected only later in BuildNewDictPage, so filling the selector here does not yet load any
// language list.
QComboBox* languageSelector(const char* name) {
  auto* box = named(new QComboBox, name);
  for (const std::string& text : gs::IsoListSelectorTexts()) box->addItem(QString::fromStdString(text));
  box->setCurrentIndex(0);
  return box;
}

QComboBox* languageBox(const char* name) {
  auto* box = named(new QComboBox, name);
  // Editable, so a language that is not in the loaded list can be typed; the boxes start empty
  // until a selector changes.
  box->setEditable(true);
  box->setMinimumContentsLength(24);
  return box;
}

TSynEdit* xmlPane(QTabWidget* tabs, const char* name, const char* caption) {
  // Made with no parent; addTab gives the pane its parent.
  auto* pane = new TSynEdit(nullptr, name);
  pane->SetHighlighter(TSynHighlighter::Xml);
  tabs->addTab(pane, caption);
  return pane;
}

}  // namespace

// The edits made here are among the fields that ReadConfVals restores and WriteConfVals stores.
void TForm1::BuildNewDictPage() {
  tsNewDict = gs::addPage(PageControl1, "tsNewDict", "New dictionary");
  auto* column = new QVBoxLayout(gs::scrollingContent(tsNewDict));
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  column->addLayout(form);
  edNewDictname = addEdit(form, "edNewDictname", "Dictionary name ");
  edNewDictFilePath = addEdit(form, "edNewDictFilePath", "New dict. directory ");
  edNewDictFileName = addEdit(form, "edNewDictFileName", "Filename");
  edNewAuthor = addEdit(form, "edNewAuthor", "Author ");
  edNewDictPublisher = addEdit(form, "edNewDictPublisher", "Publisher");
  edNewDictPubPlace = addEdit(form, "edNewDictPubPlace", "Pub. place ");
  edNewDictPubDate = addEdit(form, "edNewDictPubDate", "Pub. date ");
  edNewDictFilePath->setToolTip("Double-click to choose the folder");

  cbSourceLanguageSelector = languageSelector("cbSourceLanguageSelector");
  cbSourceLanguage = languageBox("cbSourceLanguage");
  cbTargetLanguageSelector = languageSelector("cbTargetLanguageSelector");
  cbTargetLanguage = languageBox("cbTargetLanguage");
  auto languageRow = [](QComboBox* selector, QComboBox* box) {
    auto* row = new QHBoxLayout;
    row->addWidget(selector);
    row->addWidget(box, 1);
    return row;
  };
  form->addRow("Source language ", languageRow(cbSourceLanguageSelector, cbSourceLanguage));
  form->addRow("Target language ", languageRow(cbTargetLanguageSelector, cbTargetLanguage));

  auto* buttons = new QHBoxLayout;
  // Meant to be used from left to right: Load templates fills the panes, Assign data puts the
  // field values into them, and Save writes the files.
  Button19 = gs::addButton(buttons, "Button19", "Load templates");
  Button15 = gs::addButton(buttons, "Button15", "Assign data");
  Button20 = gs::addButton(buttons, "Button20", "Save new dict.");
  buttons->addStretch();
  column->addLayout(buttons);

  pcNewDict = named(new QTabWidget, "pcNewDict");
  smNewDict = xmlPane(pcNewDict, "smNewDict", "Dictionary");
  smNewDictProfile = xmlPane(pcNewDict, "smNewDictProfile", "Profile");
  smNewDictXSL = xmlPane(pcNewDict, "smNewDictXSL", "XSL");
  column->addWidget(pcNewDict, 1);

  connect(Button19, &QPushButton::clicked, this, [this] { Button19Click(); });
  connect(Button15, &QPushButton::clicked, this, [this] { Button15Click(); });
  connect(Button20, &QPushButton::clicked, this, [this] { Button20Click(); });
  connect(cbSourceLanguageSelector, &QComboBox::currentTextChanged, this,
          [this] { LoadIsoList(cbSourceLanguage, cbSourceLanguageSelector); });
  connect(cbTargetLanguageSelector, &QComboBox::currentTextChanged, this,
          [this] { LoadIsoList(cbTargetLanguage, cbTargetLanguageSelector); });
  gs::OnKeyDown(edNewDictname, [this](QKeyEvent* key) { edNewDictnameKeyDown(key); });
  gs::OnDoubleClick(edNewDictFilePath, [this] { edNewDictFilePathDblClick(); });
  // Double-clicking the file name also opens the folder chooser and sets only the folder field.
  gs::OnDoubleClick(edNewDictFileName, [this] { edNewDictFilePathDblClick(); });
}

void TForm1::Button14Click() {
  // The page can be hidden; this shows it again before switching to it.
  PageControl1->setTabVisible(PageControl1->indexOf(tsNewDict), true);
  PageControl1->setCurrentWidget(tsNewDict);
}

void TForm1::edNewDictnameKeyDown(QKeyEvent* Key) {
  if (Key->key() != Qt::Key_F2) return;
  Key->accept();
  edNewDictname->setText("Latin-English Trial Dictionary");
  edNewDictFilePath->setText(QDir::homePath() + "/dictionaries/la_en_trial");
  edNewDictFileName->setText("la_en_dictionary.xml");
  edNewAuthor->setText("Marcus Tullius Tiro");
  edNewDictPublisher->setText("Officina Lexicographica");
  edNewDictPubPlace->setText("Londinium");
  edNewDictPubDate->setText("2021");
  // The sample languages are lines of the English list with ISO 639-1
  // codes (the first list); the selectors show that list, so the codes
  // read "la" and "en".
  cbSourceLanguageSelector->setCurrentIndex(0);
  cbTargetLanguageSelector->setCurrentIndex(0);
  cbSourceLanguage->setCurrentText("Latin = la");
  cbTargetLanguage->setCurrentText("English = en");
}

void TForm1::edNewDictFilePathDblClick() {
  gs::FileDialogRequest request;
  request.caption = "New dict. directory";
  const QString current = edNewDictFilePath->text();
  // The chooser starts at the current folder when that is a directory, otherwise at home. A
  // cancelled choice keeps the field as it was.
  request.folder = DE_(current.toStdString()) ? current : QDir::homePath();
  const QString chosen = gs::dialogs().directory(request);
  if (!chosen.isEmpty()) edNewDictFilePath->setText(chosen);
}

void TForm1::LoadIsoList(QComboBox* Source, QComboBox* Selector) {
  const std::string file = gs::IsoListFileName(Selector->currentText().toStdString());
  // An unknown selector text leaves the language box as it was.
  if (file.empty()) return;
  const QString path = QString::fromStdString(MakeApplicationPath({"data", "lang_lists", file}));
  TStringList lines;
  // The box is cleared before loading, so a missing list leaves it empty and is noted in the log.
  Source->clear();
  if (!lines.LoadFromFile(path)) {
    logLine("Language list not found: " + path);
    return;
  }
  for (int i = 0; i < lines.Count(); ++i) Source->addItem(QString::fromStdString(lines[i]));
  if (Source->count() > 0) Source->setCurrentIndex(0);
}

std::string TForm1::GetIsoVal(const QComboBox* List, const QComboBox* ListSelector) const {
  return gs::IsoCodeOfLine(List->currentText().toStdString(), ListSelector->currentText().toStdString());
}

void TForm1::Button19Click() {
  // The XSL pane changes only when LoadDictXSL gives text; a missing or ill-formed stylesheet
  // leaves the pane as it was.
  LoadWellFormedPaneFile(smNewDict, templatePath("template_lex_0.xml"));
  LoadWellFormedPaneFile(smNewDictProfile, templatePath("tei_dict_profile_template.xml"));
  const std::string xsl = LoadDictXSL(templatePath("dictEntryStyle_template.xsl"));
  if (!xsl.empty()) smNewDictXSL->SetText(xsl);
}

void TForm1::Button15Click() {
  // Only the dictionary pane is checked; the profile is actualised further down only if it parses.
  if (NotStrExists(smNewDict->Text())) {
    MessBox("There is no templated loaded yet.");
    return;
  }
  // Codes are taken from the line shown in each box, read by the list that its selector names.
  const std::string source = GetIsoVal(cbSourceLanguage, cbSourceLanguageSelector);
  const std::string target = GetIsoVal(cbTargetLanguage, cbTargetLanguageSelector);
  const std::string name = edNewDictname->text().toStdString();
  const std::string fileName = edNewDictFileName->text().toStdString();

  // A dictionary text that does not parse stays as it is; the user sees why.
  const gs::NewDictHeader header{name, edNewAuthor->text().toStdString(), edNewDictPublisher->text().toStdString(),
                                 edNewDictPubPlace->text().toStdString(), source};
  std::string dictionary;
  gs::XmlParseError error;
  // The header gets only the source language; the target language goes into the profile alone.
  if (gs::AssignNewDictHeader(smNewDict->Text(), header, dictionary, error))
    smNewDict->ReplaceWholeText(dictionary);
  else
    MessBox(NotWellFormedMessage("The dictionary is not wellformed and stays as it is.", error));

  gs::DictProfileValues values;
  values.DictName = name;
  values.DictFileName = fileName;
  values.LangLabel = source;
  values.AutoKeyTranslation = "true";
  values.CreateDate = NormalizedToday_ISO();
  values.DisplayStringTemplate = "{example}{stem}: {lemma}{mwu} [{pos}]";
  values.EditorFont = "Courier New";
  values.EditorFontsSize = "12";
  // e.g. "words.xml" gives "words.xsl", the same name Button20Click saves the stylesheet under.
  values.EntryStyleFileName = ReplExt(fileName, "xsl");
  values.MaxUnderscoresInID = "3";
  values.RequestContentType = "application/xml";
  std::string profile;
  // The profile is replaced only when actualising succeeds; its markers are then filled with
  // source, target and dictionary name.
  if (gs::ActualiseDictProfile(smNewDictProfile->Text(), values, profile))
    smNewDictProfile->ReplaceWholeText(gs::FillProfileMarkers(profile, source, target, name));
}

void TForm1::SaveNewDictFile(const std::string& Path, const std::function<bool()>& Write, bool& Written,
                             QStringList& Report) {
  // Cleared first, so a declined overwrite or a thrown error leaves it false.
  Written = false;
  const QString path = QString::fromStdString(Path);
  // Declining an overwrite is reported as "Kept", not as a failure.
  if (FileExists_(Path) && !YesNoDlg("File exists. Do you want to overwrite?\r\n" + path)) {
    Report << "Kept " + path;
    return;
  }
  try {
    // Written takes exactly what Write returns; a false result is reported as "Not saved".
    Written = Write();
    Report << (Written ? "Saved to " : "Not saved: ") + path;
  } catch (const std::exception& e) {
    Report << "Not saved: " + path + " (" + QString::fromStdString(e.what()) + ")";
  }
}

void TForm1::Button20Click() {
  const std::string fileName = edNewDictFileName->text().toStdString();
  const std::string folder = gs::TrimBlanks(edNewDictFilePath->text().toStdString());
  // A dictionary that exists already, of any extension, gets its profile
  // and stylesheet beside it.
  const bool existing = !folder.empty() && folder[0] == '/' && !fileName.empty() && FileExists_(MkPath_({folder, fileName}));
  // e.g. "notes.txt" that is not yet in the folder is refused, while an existing "words.tei"
  // passes and is kept as it is.
  if (!existing && !HasExt(fileName, {"xml"})) {
    MessBox("Filename needs xml extension");
    edNewDictFileName->setFocus();
    return;
  }
  // A relative folder would put the dictionary wherever the program was
  // started.
  if (folder.empty() || folder[0] != '/') {
    MessBox("The new dict. directory needs a full path (double-click the field to choose one).");
    edNewDictFilePath->setFocus();
    return;
  }
  const std::string dictPath = MkPath_({folder, fileName});
  // Every file goes beside the dictionary, also when the file name holds
  // folders of its own.
  const std::string dictFolder = ExtractFileDirectory_(dictPath);
  EnsureDirectories(dictPath);

  QStringList report;
  bool dictWritten = false, written = false;
  // The wizard never makes a dictionary of another extension: such a file
  // is the user's own and stays as it is.
  if (existing && !HasExt(fileName, {"xml"})) {
    report << "Kept the existing dictionary " + QString::fromStdString(dictPath);
    dictWritten = true;
  } else {
    SaveNewDictFile(dictPath, [&] { return SaveXmlText(smNewDict->Text(), dictPath, KDontShowMessage); }, dictWritten,
                    report);
  }
  // Matches EntryStyleFileName set in Button15Click, so the profile names the stylesheet saved
  // here.
  const std::string xslPath = ReplExt(dictPath, "xsl");
  SaveNewDictFile(xslPath, [&] { return SaveXmlText(gs::DictXSLForSaving(smNewDictXSL->Text()), xslPath, KDontShowMessage); }, written,
                  report);
  const std::string profilePath = gs::DictProfilePath(dictPath);
  SaveNewDictFile(profilePath, [&] { return SaveXmlText(smNewDictProfile->Text(), profilePath, KDontShowMessage); }, written,
                  report);
  for (const SchemaCopy& copy : kSchemaCopies) {
    const std::string source = MakeApplicationPath({"xsd", copy.source});
    // A schema missing beside the program is skipped and not mentioned in the report.
    if (!FileExists_(source)) continue;
    const std::string target = MkPath_({dictFolder, copy.target});
    SaveNewDictFile(target, [&] {
      CopyFile(source, target);
      return true;
    }, written, report);
  }

  // One message lists the outcome of every file that was tried.
  MessBox(report.join("\r\n"));
  // The folder is opened only when the dictionary was written or an existing one was kept.
  if (dictWritten) openDirectory(dictFolder);
}

bool TForm1::SaveDictXSL(const std::string& XSL, const std::string& Fn) {
  // Converts the edited stylesheet back with DictXSLForSaving, the inverse of DictXSLForEditing in
  // LoadDictXSL.
  return SaveXmlText(gs::DictXSLForSaving(XSL), Fn, true);
}

std::string TForm1::LoadDictXSL(const std::string& Fn) const {
  std::string text, error;
  gs::DocumentFormat format;
  // A missing, unreadable or not well-formed file gives an empty result, which Button19Click takes
  // as nothing to load.
  if (!FileExists_(Fn) || !gs::ReadDocumentText(Fn, true, text, format, error)) return {};
  if (gs::CheckWellFormedText(text).errorCode != 0) return {};
  return gs::DictXSLForEditing(text);
}
