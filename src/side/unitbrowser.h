// The browser window: the program's main embedded browser with its URL bar,
// bookmarks, search box and the HTML text last shown; the geo panel with the
// map page and the GeoNames look-ups; links to the page shown, numbered page
// images and audio from a time point.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <string>
#include <vector>

#include "geonames_answers.h"
#include "lz_keys.h"
#include "lz_widgets_app.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWebEngineView;
class TStatusBar;
class TSynEdit;
class TfrEditor;

namespace gs {
class BrowserPage;

// A page of a numbered series, as the previous/next buttons step through
// it: the path of the neighbour Step pages away (digits of the file name
// renumbered with their width kept), empty when the name holds no digits.
std::string NeighbourPage(const std::string& Path, int Step);

// The pages of a series named stem + "__" + number + extension next to
// FN, as FindPages lists them: the numbers from 0 that exist, gaps passed
// over up to 10, the first gap after that ending the list.
std::vector<int> SeriesPages(const std::string& FN);

// The local file an address names ("file:" URLs decoded, plain paths as
// they are); empty for other addresses.
std::string LocalPathOfAddress(const QString& Address);

// A typed address as the engine loads it: a local path becomes a "file:"
// URL, a bare host name a web address.
QUrl AddressToUrl(const QString& Address);

}  // namespace gs

class TfrBrowser : public TForm {
  Q_OBJECT
 public:
  // The geo panel: closed (URL bar only), open (coordinate fields) or a
  // strip that hides the whole top area.
  enum class GeoPanel { Closed, Open, Strip };

  TfrBrowser();
  ~TfrBrowser() override;
  void FormCreate();
  void FormDestroy();

  // Browser window
  void URL2Browser(const QString& URL, bool Show);
  void HTML2Browser(const QString& HTML, bool Show);
  // Does nothing further: "gotoid:" links only stay on the page.
  void GotoID(const QString& ID);
  void edURLKeyDown(QKeyEvent* Key);
  void smBookmarksKeyDown(uint16_t& Key, TShiftState Shift);
  void SynEdit1Change();
  void SynEdit1KeyDown(uint16_t& Key, TShiftState Shift);
  void Button4Click();
  void Button6Click();
  // Loads the start page once, before the first HTML text.
  void LoadStartTemplate(bool Show);
  // Loads an address typed or given (a path, a "file:" URL or a web
  // address) into Chromium7.
  void LoadAddress(const QString& Address);

  // Map and GeoNames
  void ShowOpenStreetMap();
  void ShowGeoBrowser(TSynEdit* TargetEditor_, TfrEditor* TargetForm_);
  void Coordinates2GeoBrowser(const QString& Coordinates, TSynEdit* TargetEditor_, TfrEditor* TargetForm_);
  void SetArrowOnMap();
  void AddGeoArrows(const QString& S);
  void AmplifyGeoPanel();
  void DecreaseGeoPanel();
  void SetGeoPanel(GeoPanel State);
  GeoPanel GeoPanelState() const { return geoPanel_; }
  void SpeedButton1Click();
  void SpeedButton2Click();
  void CallGeonamesAPI();
  void ReturnCoordsToEditor(const QString& Coords);
  void FindNearby(const std::string& Lat, const std::string& Lng);
  void FindNearbyFromDMS();
  void FindNearbyFromDecimal();
  void FindName();
  void GetCoordinatesFromRecord();
  void CreatePlaceElement();
  void NormaliseCoords(bool WithSeconds);
  void smAPITemplatesKeyDown(uint16_t& Key);
  void Chromium7ConsoleMessage(const QString& Message, const QString& Source);
  // The decimal pair of the map page's result box into edCoordsDec.
  void ReadResultContainer();
  // The map page's address.
  static QString MapPagePath();

  // Links, page series and media
  std::string CreateLink() const;
  void Button2Click();
  void edURLChange();
  void FindPages(const std::string& FN);
  void ShowFrom_cbPages();
  void btPrevFileClick();
  void btNextFileClick();
  void PlayAudio(const std::string& FN, const std::string& Seconds);
  void BrowseInChrome(const std::string& URL);

  // Runs script text in Chromium7's main frame.
  virtual void RunScript(const QString& Script);

  // How long a GeoNames request may take before the window gives up on it.
  int GeonamesTimeoutMs = 20000;
  bool FirstLoaded = false;
  QPointer<TSynEdit> TargetEditor;
  QPointer<TfrEditor> TargetForm;

  QFrame* Panel1 = nullptr;
  QLineEdit* edURL = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button7 = nullptr;
  QComboBox* cbPages = nullptr;
  TSynEdit* SynEdit1 = nullptr;
  QComboBox* cbTranslate = nullptr;
  QLineEdit* edTranscribed = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  QLineEdit* edCoords = nullptr;
  QLineEdit* edCoordsDec = nullptr;
  QLineEdit* edLocationName = nullptr;
  QLineEdit* edGeoNamesID = nullptr;
  QList<QIcon> ImageList1;  // 0 closed, 1 open

  QTabWidget* PageControl1 = nullptr;
  // Chrome
  QWidget* tsChrome = nullptr;
  QFrame* pnPrevButton = nullptr;
  QPushButton* btPrevFile = nullptr;
  QPushButton* btNextFile = nullptr;
  QWebEngineView* Chromium7 = nullptr;
  TStatusBar* sb1 = nullptr;
  // Config.
  QWidget* tsConfig = nullptr;
  QLineEdit* edLinkTemplate2 = nullptr;
  QLineEdit* edBrowseTemplate = nullptr;
  QLineEdit* edDMSFormat = nullptr;
  QLineEdit* edGeonamesUser = nullptr;
  QLineEdit* edGeonamesRecordUser = nullptr;
  QLineEdit* edGeonamesService = nullptr;
  QLineEdit* edGeonamesSite = nullptr;
  QLineEdit* edMapTiles = nullptr;
  QCheckBox* cbAutocreateLink = nullptr;
  QCheckBox* cbDeleteSeconds = nullptr;
  QCheckBox* cbGeonamesTabVisible = nullptr;
  // Bookmarks
  QWidget* tsBookmarks = nullptr;
  TSynEdit* smBookmarks = nullptr;
  // Geonames DB
  QWidget* tsGeonames = nullptr;
  QWebEngineView* Chromium5 = nullptr;
  QPushButton* Button5 = nullptr;
  QLabel* Label2 = nullptr;
  TStatusBar* sb2 = nullptr;
  // Geonames record
  QWidget* tsGeonamesXML = nullptr;
  QLineEdit* edAPI = nullptr;
  TSynEdit* smAPITemplates = nullptr;
  TSynEdit* smGeonamesXML = nullptr;
  // HTML
  QWidget* tsHTML = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button6 = nullptr;
  TSynEdit* smHTML = nullptr;
  // Templates
  QWidget* tsPleceTemplate = nullptr;
  TSynEdit* smPlaceTemplate = nullptr;

  QMenu* pmEdCoords = nullptr;
  QMenu* pmEdCoordsDec = nullptr;
  QMenu* pmEdGeonamesID = nullptr;
  QMenu* pmSMGEonamesXML = nullptr;
  QAction* MenuItem1 = nullptr;
  QAction* MenuItem2 = nullptr;
  QAction* MenuItem3 = nullptr;
  QAction* MenuItem4 = nullptr;
  QAction* MenuItem5 = nullptr;
  QAction* MenuItem6 = nullptr;
  QAction* MenuItem7 = nullptr;
  QAction* MenuItem8 = nullptr;
  QAction* MenuItem9 = nullptr;

 private:
  void BuildDesign();
  void BuildTopPanel();
  void BuildChromePage();
  void BuildConfigPage();
  void BuildSidePages();
  void BuildGeoMenus();
  void ConnectBrowserHandlers();
  void ConnectGeoHandlers();
  void ConnectLinkHandlers();
  // Loads the URL bar's address (or runs its script), as Enter there does.
  void NavigateURLBar();
  void ReadApiTemplates();
  void WriteApiTemplates();
  void LoadGeonamesSite();
  void edCoordsChange();
  void edCoordsDecChange();
  void ShowCoordsDecOnMap();
  void ShowDecimalPair(const std::string& Lat, const std::string& Lng);
  // The place number of a web-site address ".../2996944/lyon.html", or empty.
  static QString PlaceNumberOfSitePage(const QString& Address);
  void ShowSitePlaceRecord(const QString& Number);
  QString GeonamesRecordRequest(const QString& ID) const;
  // The answer of a GET of URL, or empty with a message shown.
  bool FetchGeonames(const QString& URL, std::string& Answer);
  void ShowTabs(QWidget* Page);
  int TopRowHeight() const;
  int FullPanelHeight() const;
  // Only the program's own map page, a local file, may fetch its tiles
  // from the network; every other page shown in Chromium7 may not.
  void AllowRemoteTilesFor(const QString& Address);

  gs::BrowserPage* page7_ = nullptr;
  gs::BrowserPage* page5_ = nullptr;
  GeoPanel geoPanel_ = GeoPanel::Closed;
  // Set while one coordinate field fills the other, so the other does not
  // write back into the field being typed in.
  bool fillingCoords_ = false;
  bool requestRunning_ = false;
};

extern TfrBrowser* frBrowser;
// The neighbour pages of the address shown, or empty.
extern std::string sPrevFile;
extern std::string sNextFile;
// The page source last fetched by the map page's context menu.
extern QString sGlobal;
