// The browser window's design, its URL bar, bookmarks, search box and HTML
// page, and its creation and destruction with the files it keeps.
#include "unitbrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "control_hooks.h"
#include "lz_browser.h"
#include "lz_files.h"
#include "lz_geo.h"
#include "lz_globals.h"
#include "lz_ling_translit.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_conf.h"
#include "lz_widgets_design.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "unitprot.h"

using gs::named;

// The one browser window, reached through this pointer; it stays null until a window is assigned
// to it.
TfrBrowser* frBrowser = nullptr;

namespace {

// Default texts: F2 in the URL bar puts KSearchHome back, and F2 in the matching config edits
// restores the two templates. {query} is filled by SynEdit1KeyDown.
const char* const KSearchHome = "https://www.google.com/";
const char* const KBrowseTemplate = "https://www.google.com/search?source=hp&q={query}";
const char* const KLinkTemplate =
    "<p><ref target=\"{url}\">{title}</ref><note type=\"keywords\"></note><note "
    "type=\"lastAccess\">{today}</note><note type=\"firstAccess\">{firstAccess}</note></p>";
// Defaults that FormCreate gives the config edits when the configuration holds no value for them.
const char* const KGeonamesService = "https://secure.geonames.org";
const char* const KGeonamesSite = "https://www.geonames.org";
const char* const KMapTiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string programFile(std::initializer_list<std::string> parts) { return MakeApplicationPath(parts); }

// The same path serves loading in FormCreate, saving in FormDestroy and Ctrl+S in the bookmarks
// pane.
std::string bookmarksPath() { return programFile({"conf", "browserbookmarks.txt"}); }

// A frame that shows the top of its one content widget at the content's
// own height and cuts off what does not fit: the geo panel opens and
// closes by the frame's height.
class ClipPanel : public QFrame {
 public:
  // Reparenting makes the frame own the content, so the content is laid out by hand in resizeEvent
  // and not by a layout.
  explicit ClipPanel(QWidget* content) : content_(content) { content->setParent(this); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QFrame::resizeEvent(event);
    // The content always gets its full preferred height; a shorter frame just cuts off the bottom
    // rows, such as the geo rows.
    content_->setGeometry(0, 0, width(), content_->sizeHint().height());
  }

 private:
  QWidget* content_;
};

QLineEdit* labelledEdit(QHBoxLayout* row, const char* name, const QString& label) {
  row->addWidget(new QLabel(label));
  auto* edit = named(new QLineEdit, name);
  row->addWidget(edit, 1);
  return edit;
}

// A key of a text pane: F2 restores Default.
void restoreOnF2(QLineEdit* edit, const QString& Default) {
  // The key is accepted so that F2 does nothing else in the edit.
  gs::OnKeyDown(edit, [edit, Default](QKeyEvent* key) {
    if (key->key() != Qt::Key_F2) return;
    key->accept();
    edit->setText(Default);
  });
}

// Only the characters that would end or split a query value.
QString encodeQueryValue(const QString& value) {
  QString encoded;
  for (const QChar c : value) {
    // Each listed character becomes a percent sign and its two upper-case hex digits; everything
    // else, blanks included, stays as it is. Example: "c++" gives "c%2B%2B", and "a&b" gives
    // "a%26b".
    if (QString("%&#+=?;").contains(c))
      encoded += QString("%%1").arg(c.unicode(), 2, 16, QChar('0')).toUpper();
    else
      encoded += c;
  }
  return encoded;
}

}  // namespace

// ---------------------------------------------------------------- design

TfrBrowser::TfrBrowser() : TForm("frBrowser", "Browser") {
  // FormCreate fills and loads widgets, so every widget must be built and connected first.
  BuildDesign();
  FormCreate();
}

// Saves the settings, the bookmarks and the request templates while the widgets still exist.
TfrBrowser::~TfrBrowser() { FormDestroy(); }

void TfrBrowser::BuildTopPanel() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(4, 4, 4, 4);

  auto* urlRow = new QHBoxLayout;
  edURL = labelledEdit(urlRow, "edURL", "URL ");
  Button1 = gs::addButton(urlRow, "Button1", "Back");
  Button2 = gs::addButton(urlRow, "Button2", "Link 2 CB");
  Button7 = gs::addButton(urlRow, "Button7", "Chrome (CTRL+C)");
  column->addLayout(urlRow);

  auto* searchRow = new QHBoxLayout;
  SynEdit1 = new TSynEdit(nullptr, "SynEdit1");
  SynEdit1->SetGutterVisible(false);
  SynEdit1->setMarginWidth(1, 0);
  SynEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SynEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Sized to one line of the URL edit; with its scroll bars off and Enter swallowed in
  // SynEdit1KeyDown, the editor acts as a single-line search box.
  SynEdit1->setFixedHeight(edURL->sizeHint().height() + 4);
  searchRow->addWidget(SynEdit1, 2);
  cbTranslate = named(new QComboBox, "cbTranslate");
  // SynEdit1Change compares the current text against "DMG --> Persian", so renaming this item
  // turns off the transcription.
  cbTranslate->addItems({"-", "DMG --> Persian"});
  searchRow->addWidget(cbTranslate);
  edTranscribed = named(new QLineEdit, "edTranscribed");
  searchRow->addWidget(edTranscribed, 1);
  cbPages = named(new QComboBox, "cbPages");
  cbPages->setMinimumWidth(70);
  searchRow->addWidget(cbPages);
  column->addLayout(searchRow);

  // The geo panel: shown when the panel opens.
  auto* coordsRow = new QHBoxLayout;
  edCoords = labelledEdit(coordsRow, "edCoords", "Coords. (DMS) ");
  column->addLayout(coordsRow);
  auto* decimalRow = new QHBoxLayout;
  edCoordsDec = labelledEdit(decimalRow, "edCoordsDec", "Coords. (dec.) ");
  column->addLayout(decimalRow);
  auto* nameRow = new QHBoxLayout;
  edLocationName = labelledEdit(nameRow, "edLocationName", "Location name ");
  edGeoNamesID = labelledEdit(nameRow, "edGeoNamesID", "geoNames ID ");
  column->addLayout(nameRow);

  // The rows built above are placed inside the clipping frame, so the panel can open and close by
  // its height alone.
  Panel1 = named(new ClipPanel(content), "Panel1");
}

void TfrBrowser::BuildChromePage() {
  tsChrome = gs::addPage(PageControl1, "tsChrome", "Chrome");
  auto* column = new QVBoxLayout(tsChrome);
  column->setContentsMargins(0, 0, 0, 0);
  pnPrevButton = named(new QFrame, "pnPrevButton");
  auto* buttons = new QHBoxLayout(pnPrevButton);
  buttons->setContentsMargins(2, 2, 2, 2);
  btPrevFile = gs::addButton(buttons, "btPrevFile", "Prev.");
  btNextFile = gs::addButton(buttons, "btNextFile", "Next.");
  buttons->addStretch();
  // The Prev./Next. bar starts out hidden.
  pnPrevButton->hide();
  column->addWidget(pnPrevButton);

  Chromium7 = named(new QWebEngineView, "Chromium7");
  page7_ = new gs::BrowserPage(Chromium7);
  // Only the main view gets script windows and clipboard access; the GeoNames view on page5_ is
  // left without them.
  page7_->AllowScriptWindowsAndClipboard();
  Chromium7->setPage(page7_);
  column->addWidget(Chromium7, 1);
  sb1 = new TStatusBar(nullptr, "sb1");
  column->addWidget(sb1);
}

void TfrBrowser::BuildConfigPage() {
  tsConfig = gs::addPage(PageControl1, "tsConfig", "Config.");
  QFormLayout* form = gs::formOn(tsConfig);
  edLinkTemplate2 = gs::addEdit(form, "edLinkTemplate2", "Link template ");
  edBrowseTemplate = gs::addEdit(form, "edBrowseTemplate", "Browse template ");
  edDMSFormat = gs::addEdit(form, "edDMSFormat", "DMS format ");
  edGeonamesUser = gs::addEdit(form, "edGeonamesUser", "Geonames user ");
  edGeonamesRecordUser = gs::addEdit(form, "edGeonamesRecordUser", "Record look-up user ");
  edGeonamesService = gs::addEdit(form, "edGeonamesService", "Geonames service ");
  edGeonamesSite = gs::addEdit(form, "edGeonamesSite", "Geonames web site ");
  edMapTiles = gs::addEdit(form, "edMapTiles", "Map tiles ");
  cbAutocreateLink = gs::addCheck(form, "cbAutocreateLink", "Auto. create link");
  cbDeleteSeconds = gs::addCheck(form, "cbDeleteSeconds", "Delete seconds");
  cbDeleteSeconds->setChecked(true);
  cbGeonamesTabVisible = gs::addCheck(form, "cbGeonamesTabVisible", "Geonames tab visible");
}

void TfrBrowser::BuildSidePages() {
  tsBookmarks = gs::addPage(PageControl1, "tsBookmarks", "Bookmarks");
  auto* bookmarks = new QVBoxLayout(tsBookmarks);
  bookmarks->addWidget(new QLabel("F5: Open URL"));
  smBookmarks = new TSynEdit(nullptr, "smBookmarks");
  bookmarks->addWidget(smBookmarks, 1);

  tsGeonames = gs::addPage(PageControl1, "tsGeonames", "Geonames DB");
  auto* site = new QVBoxLayout(tsGeonames);
  auto* siteRow = new QHBoxLayout;
  Button5 = gs::addButton(siteRow, "Button5", "Reload GeoNames");
  Label2 = named(new QLabel, "Label2");
  siteRow->addWidget(Label2, 1);
  site->addLayout(siteRow);
  Chromium5 = named(new QWebEngineView, "Chromium5");
  page5_ = new gs::BrowserPage(Chromium5);
  Chromium5->setPage(page5_);
  site->addWidget(Chromium5, 1);
  sb2 = new TStatusBar(nullptr, "sb2");
  site->addWidget(sb2);

  tsGeonamesXML = gs::addPage(PageControl1, "tsGeonamesXML", "Geonames record");
  auto* record = new QVBoxLayout(tsGeonamesXML);
  auto* apiRow = new QHBoxLayout;
  edAPI = labelledEdit(apiRow, "edAPI", "API call ");
  record->addLayout(apiRow);
  smAPITemplates = new TSynEdit(nullptr, "smAPITemplates");
  record->addWidget(smAPITemplates, 1);
  smGeonamesXML = new TSynEdit(nullptr, "smGeonamesXML");
  smGeonamesXML->SetHighlighter(TSynHighlighter::Xml);
  record->addWidget(smGeonamesXML, 3);

  tsHTML = gs::addPage(PageControl1, "tsHTML", "HTML");
  auto* html = new QVBoxLayout(tsHTML);
  auto* htmlRow = new QHBoxLayout;
  Button4 = gs::addButton(htmlRow, "Button4", "Retrieve HTML");
  Button6 = gs::addButton(htmlRow, "Button6", "Browse");
  htmlRow->addStretch();
  html->addLayout(htmlRow);
  smHTML = new TSynEdit(nullptr, "smHTML");
  smHTML->SetHighlighter(TSynHighlighter::Xml);
  html->addWidget(smHTML, 1);

  tsPleceTemplate = gs::addPage(PageControl1, "tsPleceTemplate", "Templates");
  auto* templates = new QVBoxLayout(tsPleceTemplate);
  smPlaceTemplate = new TSynEdit(nullptr, "smPlaceTemplate");
  smPlaceTemplate->SetHighlighter(TSynHighlighter::Xml);
  templates->addWidget(smPlaceTemplate, 1);
}

void TfrBrowser::BuildDesign() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(2, 2, 2, 2);
  // Panel1 exists only after BuildTopPanel, and the page builders below add their pages to
  // PageControl1, so this order is required.
  BuildTopPanel();
  column->addWidget(Panel1);

  PageControl1 = named(new QTabWidget, "PageControl1");
  // The panel's buttons stay reachable however far the panel is closed.
  auto* corner = new QWidget;
  auto* cornerRow = new QHBoxLayout(corner);
  cornerRow->setContentsMargins(0, 0, 0, 0);
  // Index 0 is the icon shown at start; the pair is kept so the button's icon can be switched.
  ImageList1 = {style()->standardIcon(QStyle::SP_TitleBarUnshadeButton),
                style()->standardIcon(QStyle::SP_TitleBarShadeButton)};
  SpeedButton1 = named(new QToolButton, "SpeedButton1");
  SpeedButton1->setIcon(ImageList1[0]);
  SpeedButton1->setToolTip("Geo panel");
  SpeedButton2 = named(new QToolButton, "SpeedButton2");
  SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
  SpeedButton2->setToolTip("Hide the top area");
  cornerRow->addWidget(SpeedButton1);
  cornerRow->addWidget(SpeedButton2);
  PageControl1->setCornerWidget(corner, Qt::TopRightCorner);
  column->addWidget(PageControl1, 1);

  BuildChromePage();
  BuildConfigPage();
  BuildSidePages();
  BuildGeoMenus();
  setCentralWidget(central);
  resize(900, 700);

  // Handlers are connected last because they reach widgets from every page.
  ConnectBrowserHandlers();
  ConnectGeoHandlers();
  ConnectLinkHandlers();
}

void TfrBrowser::ConnectBrowserHandlers() {
  gs::OnKeyDown(edURL, [this](QKeyEvent* key) { edURLKeyDown(key); });
  connect(Button1, &QPushButton::clicked, Chromium7, &QWebEngineView::back);
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  smBookmarks->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) { smBookmarksKeyDown(key, shift); };
  SynEdit1->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState shift) { SynEdit1KeyDown(key, shift); };
  connect(SynEdit1, &QsciScintilla::textChanged, this, [this] { SynEdit1Change(); });
  connect(cbTranslate, &QComboBox::currentTextChanged, this, [this] { SynEdit1Change(); });
  restoreOnF2(edLinkTemplate2, KLinkTemplate);
  restoreOnF2(edBrowseTemplate, KBrowseTemplate);
  restoreOnF2(edDMSFormat, gs::geo::KDefaultDMSFormat);

  // Only main-frame navigations change which address may fetch remote tiles. An address without
  // "gotoid:" gets the default decision. Otherwise the decision holds false and a call of GotoID
  // with the text after the seven-character marker: "x#gotoid:p12" gives "p12".
  page7_->OnNavigation = [this](const QString& address, bool mainFrame) -> gs::NavigationDecision {
    if (mainFrame) AllowRemoteTilesFor(address);
    const int marker = address.indexOf("gotoid:");
    if (marker < 0) return {};
    return {false, [this, id = address.mid(marker + 7)] { GotoID(id); }};
  };
  // The URL bar follows every navigation of the main view, in the form ShownUrl gives.
  connect(Chromium7, &QWebEngineView::urlChanged, this,
          [this](const QUrl& url) { edURL->setText(gs::BrowserPage::ShownUrl(url).toString()); });
  connect(Chromium7, &QWebEngineView::titleChanged, this, [this](const QString& title) { SetText(sb1->Panel(0), title); });
  // Load start and end are logged only when the protocol window exists.
  connect(Chromium7, &QWebEngineView::loadStarted, this, [] {
    if (frProt) frProt->AddItem("lsc: true");
  });
  connect(Chromium7, &QWebEngineView::loadFinished, this, [] {
    if (frProt) frProt->AddItem("lsc: false");
  });
  connect(Chromium5, &QWebEngineView::titleChanged, this, [this](const QString& title) { SetText(sb2->Panel(0), title); });
}

// ---------------------------------------------------------------- life cycle

void TfrBrowser::FormCreate() {
  // Stays false until LoadStartTemplate finds its template, so the first HTML2Browser or URL-bar
  // navigation loads that template first.
  FirstLoaded = false;
  GetConfKey_(this, edLinkTemplate2, KLinkTemplate);
  GetConfKey_(this, edBrowseTemplate, KBrowseTemplate);
  // The check box is read only when the key has a value; otherwise the checked default set in
  // BuildConfigPage stays.
  if (!GetConfVal("frBrowser.cbDeleteSeconds").empty()) GetConfKey_(this, cbDeleteSeconds);
  GetConfKey_(this, edDMSFormat, gs::geo::KDefaultDMSFormat);
  GetConfKey_(this, edGeonamesUser);
  GetConfKey_(this, edGeonamesRecordUser);
  GetConfKey_(this, edGeonamesService, KGeonamesService);
  GetConfKey_(this, edGeonamesSite, KGeonamesSite);
  GetConfKey_(this, edMapTiles, KMapTiles);
  // A missing or unreadable list leaves the pane empty.
  if (!smBookmarks->Lines().LoadFromFile(q(bookmarksPath()))) smBookmarks->SetText(std::string());
  ReadApiTemplates();
  SetGeoPanel(GeoPanel::Closed);
  // The GeoNames page starts hidden; ShowTabs reveals it when a bookmark line containing
  // "geonames" is opened.
  PageControl1->setTabVisible(PageControl1->indexOf(tsGeonames), false);
  smPlaceTemplate->SetText(X_LoadDoc(programFile({"templates", "tei_place.xml"}), true));
  Chromium7->setUrl(QUrl("about:blank"));
}

void TfrBrowser::FormDestroy() {
  WriteFormVals(this, false);
  // These are the controls FormCreate reads with GetConfKey_, so a control added there must also
  // be added here.
  for (QWidget* control : std::initializer_list<QWidget*>{edLinkTemplate2, edBrowseTemplate, cbDeleteSeconds,
                                                          edDMSFormat, edGeonamesUser, edGeonamesRecordUser,
                                                          edGeonamesService, edGeonamesSite, edMapTiles})
    SetConfKey_(this, control, false);
  const std::string bookmarks = bookmarksPath();
  // The conf folder may not exist yet, so it is created before the save.
  EnsureDirectories(bookmarks);
  smBookmarks->Lines().SaveToFile(q(bookmarks));
  WriteApiTemplates();
}

// The request templates are kept as the text of one element "templates":
// the XML layer escapes and unescapes whatever they hold.
void TfrBrowser::ReadApiTemplates() {
  gs::XmlDocument doc = X_CreateDoc();
  std::string text;
  // The text is used only when the file loads and its root is "templates"; in every other case the
  // pane gets empty text.
  if (doc.load(programFile({"conf", "apiTemplates.xml"})) && doc.documentElement().nodeName() == "templates")
    text = doc.documentElement().text();
  smAPITemplates->SetText(gs::TrimBlanks(text));
}

void TfrBrowser::WriteApiTemplates() {
  gs::XmlDocument doc = X_CreateDoc();
  gs::XmlNode root = doc.appendChild(doc.createElement("templates"));
  root.setText(smAPITemplates->Text());
  const std::string path = programFile({"conf", "apiTemplates.xml"});
  try {
    EnsureDirectories(path);
    doc.save(path);
  } catch (const gs::Error& error) {
    if (frProt) frProt->AddItem("apiTemplates.xml: " + std::string(error.what()));
  }
}

// ---------------------------------------------------------------- browser

void TfrBrowser::LoadStartTemplate(bool Show) {
  const std::string path = programFile({"templates", "initial.xhtml"});
  // FirstLoaded becomes true only when the template exists; when it is missing, a message is shown
  // and each later call tries again.
  if (FileExists_(path)) {
    page7_->LoadAddress(QUrl::fromLocalFile(q(path)));
    FirstLoaded = true;
    if (Show) show();
  } else {
    MessBox("Template not found");
  }
  // Lets pending events run before the caller goes on.
  QCoreApplication::processEvents();
}

void TfrBrowser::LoadAddress(const QString& Address) {
  const QUrl url = gs::AddressToUrl(Address);
  // The map page reaches the web for its tiles; other local pages do not.
  const bool mapPage = url.isLocalFile() && QFileInfo(url.toLocalFile()) == QFileInfo(MapPagePath());
  page7_->LoadAddress(url, mapPage ? gs::BrowserPage::Content::LocalWithWeb : gs::BrowserPage::Content::Generated);
}

void TfrBrowser::URL2Browser(const QString& URL, bool Show) {
  if (Show) {
    show();
    raise();
  }
  LoadAddress(URL);
}

void TfrBrowser::HTML2Browser(const QString& HTML, bool Show) {
  // The first HTML shown is preceded by the start template, which also shows the window; the
  // generated page then replaces it.
  if (!FirstLoaded) LoadStartTemplate(true);
  const QString text = gs::TrimBlanks(HTML);
  // The HTML pane keeps the trimmed text, so Browse can load it again.
  smHTML->ReplaceWholeText(text.toStdString());
  // Called with an empty address before a generated page is loaded.
  AllowRemoteTilesFor(QString());
  page7_->LoadHtml(text, QUrl("about:blank"));
  if (Show) show();
}

// "gotoid:" links of a page are caught so that they do not navigate; no jump
// follows in this window.
void TfrBrowser::GotoID(const QString&) {}

void TfrBrowser::RunScript(const QString& Script) { page7_->runJavaScript(Script); }

void TfrBrowser::edURLKeyDown(QKeyEvent* Key) {
  if (gs::IsEnter(Key)) {
    Key->accept();
    NavigateURLBar();
  } else if (Key->key() == Qt::Key_F2) {
    Key->accept();
    edURL->setText(KSearchHome);
  }
}

void TfrBrowser::NavigateURLBar() {
  if (!FirstLoaded) LoadStartTemplate(false);
  const QString text = edURL->text();
  // The prefix is matched ignoring case, and the script is the text after the first colon:
  // "javascript:alert(1)" runs "alert(1)".
  if (text.startsWith("javascript:", Qt::CaseInsensitive))
    RunScript(text.mid(text.indexOf(':') + 1));
  else
    LoadAddress(text);
  // The Chrome page is brought forward for both kinds of input.
  PageControl1->setCurrentWidget(tsChrome);
}

void TfrBrowser::smBookmarksKeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == vk::F5) {
    Key = 0;
    // Each F5 takes the line at the cursor, with {appl} replaced by the start directory.
    const QString line = q(smBookmarks->LineText()).replace("{appl}", StartDir());
    // The test is case-sensitive; matching lines load in the GeoNames view and leave the URL bar
    // as it is.
    if (line.contains("geonames")) {
      ShowTabs(tsGeonames);
      page5_->LoadAddress(gs::AddressToUrl(line));
    } else {
      PageControl1->setCurrentWidget(tsChrome);
      edURL->setText(line);
      LoadAddress(line);
    }
  } else if (Key == 'S' && (Shift & ssCtrl)) {
    Key = 0;
    const std::string path = bookmarksPath();
    EnsureDirectories(path);
    // Unlike FormDestroy, this save reports success or failure in a message box.
    if (smBookmarks->Lines().SaveToFile(q(path)))
      MessBox("Saved to " + path);
    else
      MessBox("Could not write " + path);
  }
}

void TfrBrowser::SynEdit1Change() {
  // With any other choice, edTranscribed keeps whatever text it already holds.
  if (cbTranslate->currentText() == "DMG --> Persian")
    edTranscribed->setText(q(Pers_Translit_2_Pers(gs::TrimBlanks(SynEdit1->WideText()))));
}

void TfrBrowser::SynEdit1KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == vk::F5) {
    Key = 0;
    edURL->setText(edBrowseTemplate->text().replace("{query}", encodeQueryValue(SynEdit1->WideText())));
  } else if (Key == 'C' && (Shift & ssCtrl)) {
    Key = 0;
    // Opens the URL bar's text, not the search text, in the external browser.
    BrowseInChrome(edURL->text().toStdString());
  } else if (Key == vk::Return) {
    // One line: Enter adds none.
    Key = 0;
  }
}

// Replaces the HTML pane with the current source of the main view.
void TfrBrowser::Button4Click() { smHTML->ReplaceWholeText(gs::GetSource(Chromium7).toStdString()); }

void TfrBrowser::Button6Click() {
  PageControl1->setCurrentWidget(tsChrome);
  HTML2Browser(smHTML->WideText(), false);
}

void TfrBrowser::ShowTabs(QWidget* Page) {
  // The tab is made visible before it is made current.
  PageControl1->setTabVisible(PageControl1->indexOf(Page), true);
  PageControl1->setCurrentWidget(Page);
}

// ---------------------------------------------------------------- addresses

namespace gs {

std::string LocalPathOfAddress(const QString& Address) {
  if (Address.startsWith("file:", Qt::CaseInsensitive)) return QUrl(Address).toLocalFile().toStdString();
  if (Address.startsWith('/')) return Address.toStdString();
  return {};
}

QUrl AddressToUrl(const QString& Address) {
  const QString text = TrimBlanks(Address);
  // After trimming, a path starting with "/" becomes a file URL; other text is read as a URL typed
  // by a user, so a bare host name gets a scheme added.
  if (text.startsWith('/')) return QUrl::fromLocalFile(text);
  return QUrl::fromUserInput(text);
}

}  // namespace gs
