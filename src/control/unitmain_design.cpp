// The control window's designed pages and controls. Control names are part
// of the settings keys ("Form1.<name>"), so they stay as they are.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lz_lbs_shell.h"
#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"

using gs::addCheck;
using gs::addEdit;
using gs::addPage;
using gs::formOn;
using gs::named;
using gs::scrollingContent;

namespace {

// Panes are made without a parent and take one when a layout or form receives them. The
// highlighter is None unless one is given.
TSynEdit* newPane(const char* name, TSynHighlighter highlighter = TSynHighlighter::None) {
  auto* pane = new TSynEdit(nullptr, name);
  pane->SetHighlighter(highlighter);
  return pane;
}

// A labelled form row, used for the Varia page's two list panes.
TSynEdit* addPane(QFormLayout* form, const char* name, const QString& label) {
  TSynEdit* pane = newPane(name);
  form->addRow(label, pane);
  return pane;
}

// A page that is one pane, with an optional file field above and a status
// bar below.
TSynEdit* paneOn(QWidget* page, TSynEdit* pane, QLineEdit* fileField = nullptr, TStatusBar* bar = nullptr) {
  // The layout is installed on page. The pane gets stretch 1, so it takes all spare height while
  // the file row and status bar keep their own.
  auto* column = new QVBoxLayout(page);
  if (fileField) {
    auto* form = new QFormLayout;
    form->addRow("File ", fileField);
    column->addLayout(form);
  }
  column->addWidget(pane, 1);
  if (bar) column->addWidget(bar);
  return pane;
}

}  // namespace

void TForm1::BuildDesign() {
  // Everything hangs on one central widget, from top to bottom: the top panel, the splitter of
  // work pages and result panes, and the bottom button row.
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);

  auto* topPanel = new QHBoxLayout;
  Edit1 = named(new QLineEdit, "Edit1");
  Label1 = named(new QLabel, "Label1");
  Button3 = named(new QPushButton("Split"), "Button3");
  Button14 = named(new QPushButton("Create new dictionary"), "Button14");
  // Edit1 takes the spare width, and the stretch after Button3 pushes Button14 to the right edge.
  topPanel->addWidget(Edit1, 1);
  topPanel->addWidget(Label1);
  topPanel->addWidget(Button3);
  topPanel->addStretch();
  topPanel->addWidget(Button14);
  column->addLayout(topPanel);

  // The work pages above, the panes of their results below.
  auto* pages = new QSplitter(Qt::Vertical);
  PageControl1 = named(new QTabWidget, "PageControl1");
  pcResults = named(new QTabWidget, "pcResults");
  pages->addWidget(PageControl1);
  pages->addWidget(pcResults);
  // Stretch 3 to 1: when the window grows by 400 pixels, the work pages take about 300 of them and
  // the result panes about 100.
  pages->setStretchFactor(0, 3);
  pages->setStretchFactor(1, 1);
  column->addWidget(pages, 1);
  // Pages are added in call order, which is their tab order. BuildDeveloperControls has to come
  // after BuildWorkPages and BuildInfoPages, whose tsExtract, tsDebug and smProfile it uses, and
  // BuildInfoPages after BuildWorkPages keeps Profile, Debug and Info after the work pages.
  BuildFilesPage();
  BuildOpenFormsPage();
  BuildConfigPages();
  BuildWorkPages();
  BuildInfoPages();
  BuildDeveloperControls();
  BuildEditorRegistry();

  auto* buttons = new QHBoxLayout;
  btLoadLastFile = named(new QPushButton("Load last file"), "btLoadLastFile");
  btGlobalStop = named(new QPushButton("STOP"), "btGlobalStop");
  btGoToMacros = named(new QPushButton("Macros"), "btGoToMacros");
  pb2 = named(new QProgressBar, "pb2");
  BitBtn1 = named(new QPushButton("CLOSE Application"), "BitBtn1");
  bbHelp = named(new QPushButton("HELP"), "bbHelp");
  buttons->addWidget(btLoadLastFile);
  buttons->addWidget(btGlobalStop);
  buttons->addWidget(btGoToMacros);
  // Only the progress bar stretches, so the buttons keep their size and HELP and CLOSE sit at the
  // right.
  buttons->addWidget(pb2, 1);
  buttons->addWidget(bbHelp);
  buttons->addWidget(BitBtn1);
  column->addLayout(buttons);
  setCentralWidget(central);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(bbHelp, &QPushButton::clicked, this, [this] { bbHelpClick(); });
  connect(Button14, &QPushButton::clicked, this, [this] { Button14Click(); });
  // STOP only clears GlobalGo, which the batch loops poll between steps, and hides itself.
  connect(btGlobalStop, &QPushButton::clicked, this, [this] {
    GlobalGo = false;
    btGlobalStop->hide();
  });
  ConnectSettingsHandlers();
  BuildKeyControls();
  BuildBookmarkControls();
  ConnectFilesHandlers();
  BuildBatchControls();
}

void TForm1::BuildFilesPage() {
  tsFiles = addPage(PageControl1, "tsFiles", "Files");
  // The file page's contents sit in a scrolling area: the folder tree and the file-list tabs side
  // by side at the top, then what BuildFileListPages adds.
  auto* column = new QVBoxLayout(scrollingContent(tsFiles));

  auto* split = new QSplitter;
  ShellTreeView1 = new TShellTreeView(nullptr, "ShellTreeView1");
  pcFileLists = named(new QTabWidget, "pcFileLists");
  tsShellList = addPage(pcFileLists, "tsShellList", "Shelllist");
  // The Shelllist tab stacks the filter box, the list view (which takes the spare height), its
  // status bar and the preview panel.
  auto* fileColumn = new QVBoxLayout(tsShellList);
  FilterComboBox1 = new TFilterComboBox(nullptr, "FilterComboBox1");
  ShellListView1 = new TShellListView(nullptr, "ShellListView1");
  sbShellListView = new TStatusBar(nullptr, "sbShellListView");
  fileColumn->addWidget(FilterComboBox1);
  fileColumn->addWidget(ShellListView1, 1);
  fileColumn->addWidget(sbShellListView);
  split->addWidget(ShellTreeView1);
  split->addWidget(pcFileLists);
  // Both are bound to the same ShellListView1 whose Count and Caption the batch progress line
  // shows.
  ShellTreeView1->SetShellListView(ShellListView1);
  FilterComboBox1->SetShellListView(ShellListView1);
  column->addWidget(split, 1);

  // Placed by hand: the panel's height decides whether the style box shows.
  Panel7 = named(new QFrame, "Panel7");
  // Panel7 has no layout, so its children sit at fixed pixel spots: the checkboxes at y 4 and 28,
  // and the style box from y 54 to 80. A panel lower than 54 pixels shows no style box at all.
  cbPreview = named(new QCheckBox("Preview", Panel7), "cbPreview");
  cbPreview->move(4, 4);
  cbAnnotationEditor = named(new QCheckBox("Open with annotation editor", Panel7), "cbAnnotationEditor");
  cbAnnotationEditor->move(4, 28);
  auto* styleLabel = new QLabel("Previev with XSLT", Panel7);
  styleLabel->move(4, 58);
  cbPreviewStyle = named(new QComboBox(Panel7), "cbPreviewStyle");
  // Editable, so a style name not in the list can be typed; "None" is the starting choice.
  cbPreviewStyle->setEditable(true);
  cbPreviewStyle->addItems({"None", "Persian DMG --> Persian"});
  cbPreviewStyle->setCurrentText("None");
  cbPreviewStyle->setGeometry(130, 54, 260, 26);
  fileColumn->addWidget(Panel7);

  // BuildFileListPages gets the page's column, so what it adds goes below the splitter.
  BuildFileListPages(column);
}

void TForm1::BuildOpenFormsPage() {
  tsOpenForms = addPage(PageControl1, "tsOpenForms", "Open files");
  auto* grid = new QGridLayout(tsOpenForms);
  // Index 0 is null, so names[n] belongs to slot n. The names skip Button14, the top panel's
  // dictionary button, and Button15.
  static const char* const names[KMaxEditors + 1] = {nullptr,    "Button4",  "Button5",  "Button6", "Button7",
                                                     "Button8",  "Button9",  "Button10", "Button11", "Button12",
                                                     "Button13", "Button16", "Button17"};
  for (int n = 1; n <= KMaxEditors; ++n) {
    SlotButtons[n] = named(new QPushButton(QString::number(n)), names[n]);
    // Three buttons a row: slot 1 goes to row 0, column 0; slot 4 to row 1, column 0; and slot 12
    // to row 3, column 2.
    grid->addWidget(SlotButtons[n], (n - 1) / 3, (n - 1) % 3);
  }
  // When KMaxEditors is a multiple of three, the stretch lands on the row after the buttons, for
  // example row 4 for twelve slots, so the spare height collects below them.
  grid->setRowStretch(KMaxEditors / 3, 1);
}

void TForm1::BuildConfigPages() {
  tsConfig = addPage(PageControl1, "tsConfig", "Config.");
  // Config. holds its own tab widget inside a scrolling area, with one page per settings group.
  auto* column = new QVBoxLayout(scrollingContent(tsConfig));
  pcConfig = named(new QTabWidget, "pcConfig");
  column->addWidget(pcConfig);

  tsVaria = addPage(pcConfig, "tsVaria", "Varia");
  QFormLayout* varia = formOn(tsVaria);
  edSplitPos = addEdit(varia, "edSplitPos", "Split pos. ");
  edAttributesPath = addEdit(varia, "edAttributesPath", "Attributes ");
  edIDPrefix = addEdit(varia, "edIDPrefix", "ID pefix ");
  edIndentBlanksNumber = addEdit(varia, "edIndentBlanksNumber", "Indent spaces ");
  edFragmentElements = addEdit(varia, "edFragmentElements", "Frag. elements");
  edMaxBeforeAfter = addEdit(varia, "edMaxBeforeAfter", "Max. before / after ");
  edBackupPath = addEdit(varia, "edBackupPath", "Backup path ");
  cbSaveGlobalsWithTimeStamp = addCheck(varia, "cbSaveGlobalsWithTimeStamp", "Save globals with timestamp");
  smAutoCreateDirs = addPane(varia, "smAutoCreateDirs", "Auto create dirs. ");
  smImagePaths = addPane(varia, "smImagePaths", "Image paths");

  // The TEI page itself is not kept; only its fields are.
  QFormLayout* tei = formOn(addPage(pcConfig, "tsTEI", "TEI"));
  // edSchemaPath is where BulkValidate reads the path of the schema to load.
  edSchemaPath = addEdit(tei, "edSchemaPath", "Schema ");
  edTEITEmplate = addEdit(tei, "edTEITEmplate", "Template ");
  cbEnforceSchemaReload = addCheck(tei, "cbEnforceSchemaReload", "Always reload schema");

  QFormLayout* annotations = formOn(addPage(pcConfig, "tsAnnotationConf", "Annotations"));
  edAnnotXPath = addEdit(annotations, "edAnnotXPath", "Annot. xPath ");
  edAnnotDisplayXPath = addEdit(annotations, "edAnnotDisplayXPath", "Annot. display xPath ");
  // The template pane has XML highlighting and fills a whole row without a label.
  smFeatureStructureTempl = newPane("smFeatureStructureTempl", TSynHighlighter::Xml);
  annotations->addRow(smFeatureStructureTempl);

  auto* tools = new QVBoxLayout(addPage(pcConfig, "tsExternalTools", "External tools"));
  tools->addWidget(new QLabel("Applications (F2 to get default values)"));
  smExternalBrowsers = newPane("smExternalBrowsers");
  tools->addWidget(smExternalBrowsers, 1);

  QFormLayout* sound = formOn(addPage(pcConfig, "tsSound", "Sound"));
  rbChrome = named(new QRadioButton("Chrome"), "rbChrome");
  rbVLC = named(new QRadioButton("VLC"), "rbVLC");
  // After addRow the two buttons share the Sound page as parent, so Qt lets only one be checked;
  // Chrome is the default.
  rbChrome->setChecked(true);
  sound->addRow(rbChrome);
  sound->addRow(rbVLC);

  QFormLayout* view = formOn(addPage(pcConfig, "tsView", "View"));
  cbFonts = named(new QComboBox, "cbFonts");
  cbFonts->setEditable(true);
  view->addRow("Font name", cbFonts);
  edFontsize = addEdit(view, "edFontsize", "Font size ");
  edActLineColor = addEdit(view, "edActLineColor", "Act line colour ");
  edBackgroundcolour = addEdit(view, "edBackgroundcolour", "Background colour ");
}

void TForm1::BuildWorkPages() {
  // Transform's results show in the lower pcResults tabs, not on the page itself.
  QWidget* transformPage = addPage(PageControl1, "tsTransform", "Transform");
  QFormLayout* transform = formOn(scrollingContent(transformPage));
  edGlobalXSLT = addEdit(transform, "edGlobalXSLT", "XSLT ");
  cbLoadWithPreserve = addCheck(transform, "cbLoadWithPreserve", "Load with xml:space=\"preserve\"");
  tsXSLTTransform = addPage(pcResults, "tsXSLTTransform", "XSLT transform");
  smXSLTTranslation = paneOn(tsXSLTTransform, newPane("smXSLTTranslation", TSynHighlighter::Xml));
  tsTransformResults = addPage(pcResults, "tsTransformResults", "Results");
  smTransformResults = paneOn(tsTransformResults, newPane("smTransformResults"));

  QFormLayout* extract = formOn(addPage(PageControl1, "tsExtract", "Extract"));
  edExtract = addEdit(extract, "edExtract", "Extract xPath node ");
  edContentNodesTempl = addEdit(extract, "edContentNodesTempl", "Content nodes templ.");

  tsDeduplicate = addPage(PageControl1, "tsDeduplicate", "Deduplicate");
  QFormLayout* dedup = formOn(scrollingContent(tsDeduplicate));
  cbDeduplElement = named(new QComboBox, "cbDeduplElement");
  cbDeduplElement->setEditable(true);
  cbDeduplElement->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The default choices are XPaths with the tei prefix. StartDeduplcation uses the box's current
  // text as the XPath of the elements to compare.
  cbDeduplElement->addItems({"//tei:s", "//tei:u"});
  Button1 = named(new QPushButton("Deduplicate"), "Button1");
  dedup->addRow("Element ", cbDeduplElement);
  dedup->addRow(Button1);
  smResults = newPane("smResults");
  dedup->addRow(smResults);

  QFormLayout* merge = formOn(scrollingContent(addPage(PageControl1, "tsMerge", "Merge")));
  edMergeTemplate = addEdit(merge, "edMergeTemplate", "Template ");
  edMergedOutFN = addEdit(merge, "edMergedOutFN", "Output fn ");
  edSelXPath = addEdit(merge, "edSelXPath", "Sel. xPath ");
  edFacsExtension = addEdit(merge, "edFacsExtension", "Facs. ext.");
  edFacsExtension->setText("jpg");
  Button23 = named(new QPushButton("Merge"), "Button23");
  merge->addRow(Button23);

  QFormLayout* rename = formOn(scrollingContent(addPage(PageControl1, "tsRename", "Rename / Copy")));
  edRenameTempl = addEdit(rename, "edRenameTempl", "Rename temp. ");
  edInitialValue = addEdit(rename, "edInitialValue", "Initial val. ");
  edInitialValue->setText("1");
  edIncVal = addEdit(rename, "edIncVal", "Incr. ");
  edIncVal->setText("1");
  edDigits = addEdit(rename, "edDigits", "Digits ");
  edDigits->setText("3");
  edFiller = addEdit(rename, "edFiller", "Filler");
  edFiller->setText("0");
  edNewBlank = addEdit(rename, "edNewBlank", "Blank ");
  edNewBlank->setText("_");
  Button21 = named(new QPushButton("Create new filenames"), "Button21");
  rename->addRow(Button21);
  tsNewFiles = addPage(pcResults, "tsNewFiles", "New files");
  sb7 = new TStatusBar(nullptr, "sb7");
  // The New files pane shows in pcResults, with sb7 below it.
  smNewFiles = paneOn(tsNewFiles, newPane("smNewFiles"), nullptr, sb7);

  TabSheet1 = addPage(PageControl1, "TabSheet1", "Create dir.");
  QFormLayout* createDir = formOn(scrollingContent(TabSheet1));
  // Starts at today's date and opens a calendar on demand.
  DateTimePicker1 = named(new QDateEdit(QDate::currentDate()), "DateTimePicker1");
  DateTimePicker1->setCalendarPopup(true);
  createDir->addRow("Date ", DateTimePicker1);
  edDatePath = addEdit(createDir, "edDatePath", "Path ");
  btCreateDirectories = named(new QPushButton("Create"), "btCreateDirectories");
  createDir->addRow(btCreateDirectories);

  BuildNewDictPage();

  edKeysFile = named(new QLineEdit, "edKeysFile");
  sb2 = new TStatusBar(nullptr, "sb2");
  // paneOn puts edKeysFile in a "File " row above the pane and sb2 below it.
  smTranslationKeys = paneOn(addPage(PageControl1, "tsTranslationKeys", "Translation keys"),
                             newPane("smTranslationKeys", TSynHighlighter::Xml), edKeysFile, sb2);

  edShortCutsFile = named(new QLineEdit, "edShortCutsFile");
  // The same arrangement, with a file field but no status bar.
  smShortCuts = paneOn(addPage(PageControl1, "tsShortCuts", "Short cuts"),
                       newPane("smShortCuts", TSynHighlighter::CLike), edShortCutsFile);

  sb3 = new TStatusBar(nullptr, "sb3");
  smStopPoints =
      paneOn(addPage(PageControl1, "tsStopPoints", "Stop points"), newPane("smStopPoints", TSynHighlighter::Xml),
             nullptr, sb3);

  tsRecentFiles = addPage(PageControl1, "tsRecentFiles", "Recent Files");
  smRecentFiles = paneOn(tsRecentFiles, newPane("smRecentFiles"));

  tsBookmarks = addPage(PageControl1, "tsBookmarks", "Bookmarks");
  // The bookmark page holds a tab widget of its own with Editor as its first tab; the smBookmarks
  // pane there is what MenuItem33Click checks.
  auto* bookmarkPages = new QTabWidget;
  (new QVBoxLayout(tsBookmarks))->addWidget(bookmarkPages);
  smBookmarks = paneOn(addPage(bookmarkPages, "tsBookmarksEditor", "Editor"), newPane("smBookmarks"));
}

// The hidden pages stand before "Info": a tab bar whose last tab is hidden
// cannot scroll to the tabs it has no room for.
void TForm1::BuildInfoPages() {
  tsProfile = addPage(PageControl1, "tsProfile", "Profile");
  // This pane is filled by the Actualise data menu item that BuildDeveloperControls adds to it.
  smProfile = paneOn(tsProfile, newPane("smProfile"));
  // tsDebug gets no layout here; BuildDeveloperControls puts its form on it later.
  tsDebug = addPage(PageControl1, "tsDebug", "Debug");

  tsInfo = addPage(PageControl1, "tsInfo", "Info");
  auto* column = new QVBoxLayout(tsInfo);
  Label5 = named(new QLabel, "Label5");
  column->addWidget(Label5);
  // The stretch below keeps Label5 at the top of the page.
  column->addStretch();
}
