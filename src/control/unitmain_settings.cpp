// The program-wide settings on the control window's pages: restoring them
// from the settings store at start, writing them back at exit, and the keys
// that put built-in defaults into the fields.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QRadioButton>

#include "control_hooks.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_keys_translation.h"
#include "lz_lbs_shell.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit_xml.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"

namespace {

// This XPath union is the restored default of edAttributesPath in ReadConfVals and also what F2
// puts into that field, so the value at first start and the value F2 gives are the same.
const char* const KAttributesDefault = "//@target | //@xml:id | //@id | //@ref | //@corresp";
// Only F2 in edAttributesPath's sibling field edAnnotXPath uses this. ReadConfVals restores that
// field with no default, so on a first start it stays empty until F2 is pressed.
const char* const KAnnotXPathDefault = "//tei:standOff/tei:fs";
const char* const KAnnotDisplayDefault = ".//tei:string";
// The F2 toggles compare the field's text with these strings exactly. A colour typed with other
// spacing, such as "rgb(254, 247, 203)", therefore counts as not the default, and F2 sets the
// default rather than white.
const char* const KActLineColor = "rgb(254,247,203)";
// Only the F2 toggle of edBackgroundcolour uses this. At start that field is restored with KWhite
// as its default.
const char* const KBackgroundColor = "rgb(254,239,194)";
const char* const KWhite = "rgb(255,255,255)";
// F2 in the schema field moves from a TEILex0 path to this address. The next F2 finds "https:" in
// it and goes back to the local tei_all.xsd.
const char* const KTeiAllWeb = "https://www.tei-c.org/release/xml/tei/custom/schema/xsd/tei_all.xsd";

QString programPath(const std::vector<std::string>& parts) {
  return QString::fromStdString(MakeApplicationPath(parts));
}

bool fileExists(const QString& path) { return FileExists_(path.toStdString()); }

// A local schema choice that is missing gives an empty field.
QString existingOrEmpty(const QString& path) { return fileExists(path) ? path : QString(); }

// The four configuration panes and their files under conf/.
struct ConfPane {
  // A pointer to member, so one table serves LoadConfPanes and WritePaneFiles for whichever TForm1
  // runs them. Each pane is therefore loaded from and saved to the same conf file.
  TSynEdit* TForm1::*pane;
  const char* file;
};
const ConfPane kConfPanes[] = {
    {&TForm1::smFeatureStructureTempl, "featureStructureTempl.txt"},
    {&TForm1::smExternalBrowsers, "externalBrowsers.txt"},
    {&TForm1::smAutoCreateDirs, "autoCreateDirs.txt"},
    {&TForm1::smImagePaths, "imgPaths.txt"},
};

// A missing or unreadable file leaves the pane as it is.
void loadPane(TSynEdit* pane, const QString& path) { pane->Lines().LoadFromFile(path); }

// Compared with the key code that the TSynEdit OnKeyDown handlers receive; the QLineEdit handlers
// test Qt::Key_F2 instead.
constexpr uint16_t kF2 = 113;

// Caret stop points when conf/stopPoints.xml is missing or not well-formed.
const char* const kDefaultStopPoints =
    "<div type=\"stopPoints\" xml:space=\"preserve\">\r\n"
    "<orth></orth> {7}\r\n"
    "<orth xml:lang=\"zu\"></orth> {21}\r\n"
    "<quote></quote> {8}\r\n"
    "<pron></pron> {7}\r\n"
    "<gram type=\"nomClass\"></gram> {23}\r\n"
    "</div>";

// One builder for both LoadStopPoints and SaveStopPoints, so the pane is saved where it was loaded
// from.
std::string stopPointsPath() { return MakeApplicationPath({"conf", "stopPoints.xml"}); }

// Runs an XML save; a write that fails is reported, and false then.
bool reportingSave(const std::function<bool()>& save) {
  // Only std::exception and what derives from it is caught here; the message text goes to the user
  // as it stands.
  try {
    return save();
  } catch (const std::exception& e) {
    MessBox(e.what());
    return false;
  }
}

// Outside programs offered by F2 in the applications pane: a web browser,
// a second one, and the media player.
const char* const kDefaultApplications[] = {"/usr/bin/firefox", "/usr/bin/google-chrome", "/usr/bin/vlc"};

}  // namespace

// A file that is missing leaves its pane as it was, so the pane's earlier text survives a missing
// file.
void TForm1::LoadConfPanes() {
  for (const ConfPane& c : kConfPanes) loadPane(this->*c.pane, programPath({"conf", c.file}));
}

void TForm1::LoadShortCuts() {
  const QString path = edShortCutsFile->text();
  // A file that is there but cannot be read leaves the table empty; a
  // missing one is treated as an empty one and gets the template.
  if (!smShortCuts->Lines().LoadFromFile(path) && QFile::exists(path)) return;
  // Also reached when the file loads but holds only blanks or nothing: the table then gets the
  // template too, just like a missing file.
  if (NotStrExists(smShortCuts->WideText())) loadPane(smShortCuts, programPath({"templates", "edShortCuts_templ"}));
}

void TForm1::LoadStopPoints() {
  // A file that is not well-formed, and one that is well-formed but empty, both give the built-in
  // stop points.
  if (!LoadWellFormedPaneFile(smStopPoints, stopPointsPath()) || NotStrExists(smStopPoints->Text()))
    smStopPoints->SetText(kDefaultStopPoints);
}

bool TForm1::SaveStopPoints(bool Confirm) {
  // Confirm is passed through unchanged; F2 in smStopPoints's Ctrl+S path passes KShowMessage.
  return reportingSave([&] { return SaveXmlPane(smStopPoints, stopPointsPath(), Confirm); });
}

void TForm1::LoadTranslationKeys() {
  const std::string path = edKeysFile->text().toStdString();
  // An ill-formed or unreadable keys file empties the pane. The key list below is then built from
  // an empty pane, so no keys of an earlier file remain in SlTranslationKeys.
  if (!LoadWellFormedPaneFile(smTranslationKeys, path)) smTranslationKeys->SetText(std::string());
  SmCreateKeyList(SlTranslationKeys, SlLangs, smTranslationKeys->Lines().ToStringList(), sb2);
}

bool TForm1::SaveTranslationKeys() {
  return reportingSave([&] { return SaveXmlPane(smTranslationKeys, edKeysFile->text().toStdString(), KShowMessage); });
}

void TForm1::WritePaneFiles() {
  // Failures are gathered and reported only after every write has been tried, so one failing file
  // does not stop the others from being written.
  QStringList failed;
  for (const ConfPane& c : kConfPanes) {
    const QString path = programPath({"conf", c.file});
    if (!(this->*c.pane)->Lines().SaveToFile(path)) failed << path;
  }
  // The shortcuts file is written only when the pane holds text. An empty pane therefore never
  // overwrites an existing shortcuts file with nothing.
  if (StrExists(smShortCuts->WideText()) && !smShortCuts->Lines().SaveToFile(edShortCutsFile->text()))
    failed << edShortCutsFile->text();
  for (const QString& path : failed) MessBox("Could not write " + path);
}

void TForm1::ReadConfVals() {
  GetConfKey_(this, FilterComboBox1);
  // The built-in filter list is used only when the settings store gave no filter; "*.xml" is then
  // its chosen entry.
  if (FilterComboBox1->Filter().isEmpty()) {
    FilterComboBox1->SetFilter("*.xml|*.xml|*.tei|*.tei|*.*|*.*|*.txt|*.txt|*.html|*.html|*.xsl|*.xsl");
    FilterComboBox1->setCurrentText("*.xml");
  }
  // The mask is set after the filter is restored, so the file list starts filtered by the stored
  // entry.
  ShellListView1->SetMask(FilterComboBox1->currentText());
  // A stored folder that no longer exists is not restored.
  GetConfKey_(this, ShellTreeView1);

  GetConfKey_(this, edSchemaPath);
  const QString localSchema = programPath({"xsd", "tei_all.xsd"});
  // The local tei_all.xsd replaces the stored schema path only when that path is not an existing
  // file and the local copy is.
  if (!fileExists(edSchemaPath->text()) && fileExists(localSchema)) edSchemaPath->setText(localSchema);

  GetConfKey_(this, edGlobalXSLT);
  // Numeric fields get their defaults as text, e.g. a split position of 4000 and an indent of 3
  // blanks.
  GetConfKey_(this, edSplitPos, "4000");
  GetConfKey_(this, edKeysFile);
  GetConfKey_(this, Edit1);
  GetConfKey_(this, edFacsExtension);
  GetConfKey_(this, edAttributesPath, KAttributesDefault);
  GetConfKey_(this, edIDPrefix, "dv_");
  GetConfKey_(this, edAnnotXPath);
  GetConfKey_(this, edIndentBlanksNumber, "3");
  GetConfKey_(this, edAnnotDisplayXPath, KAnnotDisplayDefault);
  GetConfKey_(this, edFragmentElements, "div");
  GetConfKey_(this, edMaxBeforeAfter, "2");
  const QString teiTemplate = programPath({"templates", "tei_001.xml"});
  GetConfKey_(this, edTEITEmplate, teiTemplate);
  // Like the schema path: a stored template that is no longer there gives way to the template
  // beside the program, if that one exists.
  if (!fileExists(edTEITEmplate->text()) && fileExists(teiTemplate)) edTEITEmplate->setText(teiTemplate);

  // These fields have no built-in default; a key missing in the store leaves each as it was built.
  for (QWidget* control : std::initializer_list<QWidget*>{edExtract, edContentNodesTempl, edBackupPath, edFontsize,
                                                          edSelXPath, cbPreviewStyle, cbAnnotationEditor, cbFonts}) {
    GetConfKey_(this, control);
  }
  GetConfKey_(this, edActLineColor, KActLineColor);
  GetConfKey_(this, edBackgroundcolour, KWhite);
  for (QWidget* control : std::initializer_list<QWidget*>{edRenameTempl, edMergeTemplate, edNewAuthor, edNewDictname,
                                                          edNewDictFilePath, edNewDictFileName, edNewDictPublisher,
                                                          edNewDictPubPlace, edNewDictPubDate}) {
    GetConfKey_(this, control);
  }
  if (cbFonts->currentText().isEmpty()) cbFonts->setCurrentText("Courier New");

  loadPane(smRecentFiles, programPath({"conf", "recentFiles.txt"}));
  loadPane(smBookmarks, programPath({"conf", "bookmarks.txt"}));

  // The keys file path must be set before LoadTranslationKeys, which reads the path from
  // edKeysFile.
  if (edKeysFile->text().isEmpty()) edKeysFile->setText(programPath({"conf", "edKeysFN"}));
  LoadTranslationKeys();

  // Likewise LoadShortCuts reads edShortCutsFile, so the default path has to be in place first.
  if (edShortCutsFile->text().isEmpty()) edShortCutsFile->setText(programPath({"conf", "edShortCuts"}));
  LoadShortCuts();

  // The restored folder opens at the top of the tree, ready for the keyboard.
  ShellTreeView1->scrollTo(ShellTreeView1->currentIndex(), QAbstractItemView::PositionAtTop);
  ShellTreeView1->setFocus();
}

void TForm1::WriteConfVals() {
  // edIDPrefix and edAttributesPath are restored at start but never written:
  // a change to them lasts until the program ends.
  for (QWidget* control : std::initializer_list<QWidget*>{
           ShellTreeView1, edGlobalXSLT, edSplitPos, edKeysFile, Edit1, FilterComboBox1, edSchemaPath, edAnnotXPath,
           edAnnotDisplayXPath, edIndentBlanksNumber, edFragmentElements, edMaxBeforeAfter, edTEITEmplate, edExtract,
           edContentNodesTempl, edBackupPath, edRenameTempl, edMergeTemplate, edSelXPath}) {
    SetConfKey_(this, control, KDontWrite);
  }
  // The preview style box is the only control stored together with its items.
  SetConfKey_(this, cbPreviewStyle, KDontWrite, KWithItems);
  for (QWidget* control : std::initializer_list<QWidget*>{
           cbAnnotationEditor, cbFonts, edFontsize, edActLineColor, edBackgroundcolour, edFacsExtension, edNewAuthor,
           edNewDictname, edNewDictFilePath, edNewDictFileName, edNewDictPublisher, edNewDictPubPlace,
           edNewDictPubDate}) {
    SetConfKey_(this, control, KDontWrite);
  }
}

void TForm1::edSchemaPathKeyDown(QKeyEvent* Key) {
  if (Key->key() != Qt::Key_F2) return;
  Key->accept();
  const QString path = edSchemaPath->text();
  const QString teiAll = programPath({"xsd", "tei_all.xsd"});
  // F2 cycles empty → local tei_all → local TEILex0 → web tei_all → local tei_all. A local file
  // that is missing gives an empty field, so the next F2 starts the cycle again. A path matching
  // none of the cases stays unchanged.
  if (NotStrExists(path))
    edSchemaPath->setText(existingOrEmpty(teiAll));
  else if (path.contains("tei_all") && !path.contains("https:"))
    edSchemaPath->setText(existingOrEmpty(programPath({"xsd", "TEILex0.xsd"})));
  else if (path.contains("TEILex0"))
    edSchemaPath->setText(KTeiAllWeb);
  else if (path.contains("https:"))
    edSchemaPath->setText(existingOrEmpty(teiAll));
}

void TForm1::edActLineColorKeyDown(QKeyEvent* Key) {
  if (Key->key() != Qt::Key_F2) return;
  Key->accept();
  edActLineColor->setText(edActLineColor->text() == KActLineColor ? KWhite : KActLineColor);
}

void TForm1::edBackgroundcolourKeyDown(QKeyEvent* Key) {
  if (Key->key() != Qt::Key_F2) return;
  Key->accept();
  edBackgroundcolour->setText(edBackgroundcolour->text() == KBackgroundColor ? KWhite : KBackgroundColor);
}

void TForm1::cbFontsKeyDown(QKeyEvent* Key) {
  if (Key->key() != Qt::Key_F5) return;
  Key->accept();
  const QString font = cbFonts->currentText();
  // F5 refills the list with the installed families and then puts back the name that was shown
  // before.
  cbFonts->clear();
  cbFonts->addItems(QFontDatabase::families());
  cbFonts->setCurrentText(font);
  MessBox("Reassigned");
}

void TForm1::smExternalBrowsersKeyDown(uint16_t& Key) {
  if (Key != kF2) return;
  Key = 0;
  QStringList lines;
  // Each default program is written quoted on its own line. Afterwards each one that is not found
  // is reported separately; the pane is filled even then.
  for (const char* path : kDefaultApplications) lines << QString("\"%1\"").arg(path);
  smExternalBrowsers->SetWideText(lines.join("\r\n"));
  for (const char* path : kDefaultApplications) {
    if (!FileExists_(std::string(path)))
      MessBox(QString("Could not find %1\r\n    Check if the application is installed or adjust path.").arg(path));
  }
}

void TForm1::smFeatureStructureTemplKeyDown(uint16_t& Key) {
  if (Key != kF2) return;
  Key = 0;
  // {id} and {trans} are markers in the template text; F2 replaces the whole pane with it.
  smFeatureStructureTempl->SetWideText(
      "<fs xml:id=\"{id}\">\r\n"
      "   <f name=\"trans\">\r\n"
      "      <string>{trans}</string>\r\n"
      "   </f>\r\n"
      "</fs>");
}

void TForm1::smImagePathsKeyDown(uint16_t& Key) {
  if (Key != kF2) return;
  Key = 0;
  // {pn} is a marker kept in the path text; F2 replaces the whole pane with this single path under
  // the home folder.
  smImagePaths->SetWideText(QDir::homePath() + "/facsimiles/page_{pn}.jpg");
}

void TForm1::smStopPointsKeyUp() {
  // Shows the caret as column:line after each key release, to help place the {n} stop numbers.
  SetText(sb3->Panel(0), QString("%1:%2").arg(smStopPoints->CaretX()).arg(smStopPoints->CaretY()));
}

void TForm1::smStopPointsKeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key != 'S' || !(Shift & ssCtrl)) return;
  // Zeroing Key keeps the editor from also treating Ctrl+S as typed input.
  Key = 0;
  SaveStopPoints(KShowMessage);
}

void TForm1::edGlobalXSLTChange() {
  const std::string path = edGlobalXSLT->text().toStdString();
  // Runs on every text change, so the pane is reloaded for each edit of the path.
  LoadWellFormedPaneFile(smXSLTTranslation, path);
}

void TForm1::ConnectSettingsHandlers() {
  // F2 puts a field's built-in default in.
  auto onF2 = [](QLineEdit* edit, std::function<QString()> value) {
    // value is called anew on each F2, so programPath is computed at the time of the press rather
    // than when the handler is connected.
    gs::OnKeyDown(edit, [edit, value](QKeyEvent* key) {
      if (key->key() != Qt::Key_F2) return;
      key->accept();
      edit->setText(value());
    });
  };
  onF2(edTEITEmplate, [] { return programPath({"templates", "tei_001.xml"}); });
  onF2(edAnnotXPath, [] { return KAnnotXPathDefault; });
  onF2(edAnnotDisplayXPath, [] { return KAnnotDisplayDefault; });
  onF2(edAttributesPath, [] { return KAttributesDefault; });
  onF2(edIDPrefix, [] { return "dv_"; });
  gs::OnKeyDown(edSchemaPath, [this](QKeyEvent* key) { edSchemaPathKeyDown(key); });
  gs::OnKeyDown(edActLineColor, [this](QKeyEvent* key) { edActLineColorKeyDown(key); });
  gs::OnKeyDown(edBackgroundcolour, [this](QKeyEvent* key) { edBackgroundcolourKeyDown(key); });
  gs::OnKeyDown(cbFonts, [this](QKeyEvent* key) { cbFontsKeyDown(key); });
  // The TSynEdit panes take OnKeyDown callbacks with a key code by reference. The handlers set it
  // to 0 to consume the key.
  smExternalBrowsers->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState) { smExternalBrowsersKeyDown(key); };
  smFeatureStructureTempl->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState) {
    smFeatureStructureTemplKeyDown(key);
  };
  smImagePaths->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState) { smImagePathsKeyDown(key); };
  gs::OnKeyUp(smStopPoints, [this](QKeyEvent*) { smStopPointsKeyUp(); });
  smStopPoints->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) { smStopPointsKeyDown(key, shift); };
  connect(edGlobalXSLT, &QLineEdit::textChanged, this, [this] { edGlobalXSLTChange(); });
  // Any edit of the translation keys is unsaved until the pane is saved, so
  // closing the program asks about it.
  connect(smTranslationKeys, &QsciScintilla::textChanged, this, [this] { SmTranslationKeysChanged = true; });

  // Double-click picks a file for the field.
  gs::OnDoubleClick(edSchemaPath, [this] { OpenDialog2Edit("", "*.*", edSchemaPath); });
  // The file name is placed into edTEITEmplate, starting at the templates folder.
  gs::OnDoubleClick(edTEITEmplate, [this] { OpenDialog2Edit("templates", "*.*", edTEITEmplate); });
}
