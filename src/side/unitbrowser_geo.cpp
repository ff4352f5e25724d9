// The browser window's geo panel: coordinate fields in DMS and decimal
// notation, the map page driven by script calls, GeoNames look-ups (nearby
// places, a record by its identifier, the web site) and the return of
// coordinates or a TEI place element into an editor window.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "control_hooks.h"
#include "lz_browser.h"
#include "lz_geo.h"
#include "lz_http.h"
#include "lz_globals.h"
#include "lz_ling_ids.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_widgets_design.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "unitbrowser.h"
#include "uniteditor.h"
#include "unitprot.h"

#include <atomic>
#include <memory>
#include <thread>

// Holds the HTML of the map page as last read, either by the map's context menu or by
// ReadResultContainer; both write it from a toHtml callback, so it lags behind the request by one
// round trip.
QString sGlobal;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Names the injected tile script, so that the old copy can be found and removed before a new one
// goes in; the same text is also the window property that the script's source sets.
const char* const KMapTilesScript = "glossmithMapTiles";

// The place template F2 restores.
const char* const KPlaceTemplate =
    "<place type=\"geo\" xml:id=\"{id}\">\r\n"
    "   <placeName>{placename}</placeName>\r\n"
    "   <location>\r\n"
    "      <geo decls=\"#dms\">{dmsCoords}</geo>\r\n"
    "      <geo decls=\"#dd\">{ddCoords}</geo>\r\n"
    "      <country key=\"MA\">{country}</country>\r\n"
    "      <country></country>\r\n"
    "   </location>\r\n"
    "   <idno type=\"geoNames\">{geonameId}</idno>\r\n"
    "   <note></note>\r\n"
    "</place>";

// Sets a flag for as long as it lives.
class Raised {
 public:
  // Restores the value found at construction instead of plain false, so a nested Raised on the
  // same flag leaves it true until the outermost one ends.
  explicit Raised(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~Raised() { flag_ = before_; }

 private:
  bool& flag_;
  bool before_;
};

// Percent-encodes the whole value as a query component, so blanks, '&' and '=' in user text cannot
// split the request: "45.5 -3" becomes "45.5%20-3".
QString queryValue(const std::string& value) { return QString::fromLatin1(QUrl::toPercentEncoding(q(value))); }

// A DMS pair in decimal; false when it does not convert.
bool dmsPairToDecimal(const std::string& pair, std::string& lat, std::string& lng) {
  // Fails when SplitCoordinates leaves either half empty or when DMS2Decimal gives an empty string
  // for either half; lat and lng may already be written when it fails.
  std::string latDms, lngDms;
  SplitCoordinates(pair, latDms, lngDms);
  if (latDms.empty() || lngDms.empty()) return false;
  lat = DMS2Decimal(latDms);
  lng = DMS2Decimal(lngDms);
  return !lat.empty() && !lng.empty();
}

// An empty result means at least one half did not convert; callers use this emptiness as their
// only test of a readable pair.
std::string decimalPairToDms(const std::string& lat, const std::string& lng) {
  const std::string latDms = Decimal2DMS(lat, K_Lat), lngDms = Decimal2DMS(lng, K_Lng);
  return latDms.empty() || lngDms.empty() ? std::string() : latDms + " " + lngDms;
}

// Splits at the first blank only and trims both parts: "48.85  2.35" gives "48.85" and "2.35", and
// text with no blank gives the whole trimmed text and an empty rest. A leading blank leaves the
// first part empty.
void cutAtFirstBlank(const std::string& text, std::string& before, std::string& rest) {
  const size_t blank = text.find(' ');
  before = gs::TrimBlanks(text.substr(0, blank));
  rest = blank == std::string::npos ? std::string() : gs::TrimBlanks(text.substr(blank + 1));
}

void notReadable(const QString& coordinates) { MessBox("These coordinates cannot be read: " + coordinates); }

// The text of the first node the XPath selects, or whatever X_SelectSingleNode returns when
// nothing matches; callers treat an empty result as absent.
std::string firstNodeText(const std::string& xml, const char* xpath) { return X_SelectSingleNode(xml, xpath, KTxt); }

}  // namespace

// ---------------------------------------------------------------- pure parts

namespace gs {

// Reads a map click such as "LatLng(48.85, 2.35)": the prefix is matched without regard to case,
// Lat is the trimmed text between '(' and the first comma after it ("48.85"), and Lng is the
// trimmed rest with every ')' removed ("2.35").
bool LatLngFromMessage(const QString& Message, std::string& Lat, std::string& Lng) {
  if (!Message.startsWith("LatLng", Qt::CaseInsensitive)) return false;
  const int open = Message.indexOf('(');
  const int comma = Message.indexOf(',', open + 1);
  if (open < 0 || comma < 0) return false;
  Lat = TrimBlanks(Message.mid(open + 1, comma - open - 1)).toStdString();
  Lng = TrimBlanks(Message.mid(comma + 1)).remove(')').toStdString();
  return !Lat.empty() && !Lng.empty();
}

// Result is left untouched when the record's lat/lng pair does not convert to DMS. Every
// placeholder gets an XML-escaped value from the record; {id} is built by CreateID from the place
// name and escaped for an attribute, since it lands inside xml:id.
bool FillPlaceTemplate(const std::string& Template, const std::string& Record, std::string& Result) {
  const std::string lat = firstNodeText(Record, "//lat"), lng = firstNodeText(Record, "//lng");
  const std::string dms = decimalPairToDms(lat, lng);
  if (dms.empty()) return false;
  const std::string name = firstNodeText(Record, "//name");
  std::string text = R_("{country}", MakeXmlSafe(firstNodeText(Record, "//countryName")), Template);
  text = R_("{ddCoords}", MakeXmlSafe(lat + " " + lng), text);
  text = R_("{dmsCoords}", MakeXmlSafe(dms), text);
  text = R_("{placename}", MakeXmlSafe(name), text);
  text = R_("{id}", MakeXmlAttributeSafe(CreateID(name)), text);
  Result = R_("{geonameId}", MakeXmlSafe(firstNodeText(Record, "//geonameId")), text);
  return true;
}

// Prefers the message attribute of a status element in the answer; otherwise it quotes the trimmed
// answer up to its first line break and at most 200 characters, e.g. "abc\ndef" gives
// "...coordinates: abc".
std::string GeonamesServiceMessage(const std::string& Answer) {
  const std::string status = X_SelectSingleNode(Answer, "//status/@message", KTxt);
  if (!status.empty()) return status;
  const std::string text = TrimBlanks(Answer);
  if (text.empty()) return "The answer is empty.";
  return "The answer holds no coordinates: " + text.substr(0, std::min<size_t>(text.find('\n'), 200));
}

}  // namespace gs

// ---------------------------------------------------------------- design

void TfrBrowser::BuildGeoMenus() {
  // A generic lambda, so each menu item can take its own handler type; addAction with this as
  // context ends the connection when the window goes.
  auto item = [this](QMenu* menu, QAction*& action, const char* name, const QString& caption, auto handler) {
    action = menu->addAction(caption, this, handler);
    action->setObjectName(name);
  };
  pmEdCoords = gs::named(new QMenu(this), "pmEdCoords");
  item(pmEdCoords, MenuItem1, "MenuItem1", "Return coordinates  to editor (F5)",
       [this] { ReturnCoordsToEditor(edCoords->text()); });
  // The two normalising commands differ only in whether NormalizeCoords keeps the seconds.
  item(pmEdCoords, MenuItem2, "MenuItem2", "Normalise", [this] { NormaliseCoords(true); });
  item(pmEdCoords, MenuItem3, "MenuItem3", "Remove seconds", [this] { NormaliseCoords(false); });
  item(pmEdCoords, MenuItem4, "MenuItem4", "Find nearby", [this] { FindNearbyFromDMS(); });
  pmEdGeonamesID = gs::named(new QMenu(this), "pmEdGeonamesID");
  item(pmEdGeonamesID, MenuItem5, "MenuItem5", "Find name", [this] { FindName(); });
  pmEdCoordsDec = gs::named(new QMenu(this), "pmEdCoordsDec");
  item(pmEdCoordsDec, MenuItem8, "MenuItem8", "Return coordinates to editor (F5)",
       [this] { ReturnCoordsToEditor(edCoordsDec->text()); });
  item(pmEdCoordsDec, MenuItem6, "MenuItem6", "Find nearby", [this] { FindNearbyFromDecimal(); });
  pmSMGEonamesXML = gs::named(new QMenu(this), "pmSMGEonamesXML");
  item(pmSMGEonamesXML, MenuItem7, "MenuItem7", "Get coordinates", [this] { GetCoordinatesFromRecord(); });
  item(pmSMGEonamesXML, MenuItem9, "MenuItem9", "Create TEI place element from template",
       [this] { CreatePlaceElement(); });

  // edAPI shares the coordinate menu and smPlaceTemplate shares the record menu, so their commands
  // act on edCoords and on the record text whichever widget opened the menu.
  const std::pair<QWidget*, QMenu*> popups[] = {{edCoords, pmEdCoords},           {edAPI, pmEdCoords},
                                                {edCoordsDec, pmEdCoordsDec},     {edGeoNamesID, pmEdGeonamesID},
                                                {smGeonamesXML, pmSMGEonamesXML}, {smPlaceTemplate, pmSMGEonamesXML}};
  for (const auto& [widget, menu] : popups) {
    // The custom policy replaces the widget's own menu; the click position is mapped to the screen
    // before the popup.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
  }
}

void TfrBrowser::ConnectGeoHandlers() {
  // The two coordinate fields fill each other; fillingCoords_ keeps each write from echoing back.
  connect(edCoords, &QLineEdit::textChanged, this, [this] { edCoordsChange(); });
  connect(edCoordsDec, &QLineEdit::textChanged, this, [this] { edCoordsDecChange(); });
  // textEdited fires only on typing, not on setText, so a typed ID clears the coordinates and name
  // that belonged to the previous place.
  connect(edGeoNamesID, &QLineEdit::textEdited, this, [this] {
    Raised filling(fillingCoords_);
    edCoordsDec->clear();
    edCoords->clear();
    edLocationName->clear();
  });
  // Enter puts the DMS pair on the map, F5 returns it to the target editor and F6 rewrites the
  // decimal field from it; every other key is left unaccepted.
  gs::OnKeyDown(edCoords, [this](QKeyEvent* key) {
    key->accept();
    if (gs::IsEnter(key))
      SetArrowOnMap();
    else if (key->key() == Qt::Key_F5)
      ReturnCoordsToEditor(edCoords->text());
    else if (key->key() == Qt::Key_F6) {
      // Redoes the conversion that typing in edCoords already triggers, so the decimal field can
      // be restored after it was edited by hand.
      std::string lat, lng;
      if (dmsPairToDecimal(edCoords->text().toStdString(), lat, lng)) ShowDecimalPair(lat, lng);
    } else
      key->ignore();
  });
  gs::OnKeyDown(edCoordsDec, [this](QKeyEvent* key) {
    key->accept();
    if (gs::IsEnter(key))
      ShowCoordsDecOnMap();
    else if (key->key() == Qt::Key_F5)
      ReturnCoordsToEditor(edCoordsDec->text());
    else
      key->ignore();
  });
  // Only Enter is accepted here; other keys return before accept and keep their normal effect.
  gs::OnKeyDown(edGeoNamesID, [this](QKeyEvent* key) {
    if (!gs::IsEnter(key)) return;
    key->accept();
    FindName();
  });
  gs::OnKeyDown(edAPI, [this](QKeyEvent* key) {
    if (!gs::IsEnter(key)) return;
    key->accept();
    CallGeonamesAPI();
  });
  // F5 in the API templates builds and sends a request from the current line.
  smAPITemplates->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState) { smAPITemplatesKeyDown(key); };
  smPlaceTemplate->OnKeyDown = [this](TSynEdit*, uint16_t& key, TShiftState) {
    // F1 + 1 is F2; the key is zeroed so the editor does not handle it too.
    if (key != vk::F1 + 1) return;
    key = 0;
    smPlaceTemplate->ReplaceWholeText(KPlaceTemplate);
  };

  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  // A checked box keeps the GeoNames tab visible even while the panel is closed; DecreaseGeoPanel
  // reads the same box.
  connect(cbGeonamesTabVisible, &QCheckBox::toggled, this,
          [this](bool visible) { PageControl1->setTabVisible(PageControl1->indexOf(tsGeonames), visible); });
  connect(Button5, &QPushButton::clicked, this, [this] {
    ShowTabs(tsGeonames);
    LoadGeonamesSite();
  });

  page7_->OnConsoleMessage = [this](const QString& message, const QString& source) {
    Chromium7ConsoleMessage(message, source);
  };
  // A place page of the web site shows that place's record instead.
  page5_->OnNavigation = [this](const QString& address, bool) -> gs::NavigationDecision {
    const QString number = PlaceNumberOfSitePage(address);
    if (number.isEmpty()) return {};
    return {false, [this, number] { ShowSitePlaceRecord(number); }};
  };
  // The map page's tile address and attribution reach it before its own
  // scripts run.
  auto provideTiles = [this] {
    QWebEngineScriptCollection& scripts = page7_->scripts();
    for (const QWebEngineScript& old : scripts.find(KMapTilesScript)) scripts.remove(old);
    QWebEngineScript tiles;
    tiles.setName(KMapTilesScript);
    tiles.setInjectionPoint(QWebEngineScript::DocumentCreation);
    tiles.setWorldId(QWebEngineScript::MainWorld);
    tiles.setSourceCode("window.glossmithMapTiles = " + gs::JavaScriptString(edMapTiles->text()) + ";");
    scripts.insert(tiles);
  };
  connect(edMapTiles, &QLineEdit::textChanged, this, provideTiles);
  // Run once at once so that the first map load already has the tile address.
  provideTiles();

  // Any command of the map's context menu reads the page's result box.
  Chromium7->setContextMenuPolicy(Qt::CustomContextMenu);
  // The page HTML is read asynchronously into sGlobal; the QPointer drops the result if the window
  // is gone before the callback runs.
  connect(Chromium7, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QPointer<TfrBrowser> self(this);
    page7_->toHtml([self](const QString& html) {
      if (self) sGlobal = html;
    });
    QMenu* menu = Chromium7->createStandardContextMenu();
    // The menu frees itself after closing; any triggered command reads the result box again
    // afterwards.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::triggered, this, [this] { ReadResultContainer(); });
    menu->popup(Chromium7->mapToGlobal(at));
  });
}

// ---------------------------------------------------------------- panel

int TfrBrowser::TopRowHeight() const {
  // The layout is activated so edCoords has its current place; the closed panel ends 5 pixels
  // above that row, e.g. a field at y 40 gives 35.
  QWidget* content = edCoords->parentWidget();
  content->layout()->activate();
  return edCoords->mapTo(content, QPoint(0, 0)).y() - 5;
}

int TfrBrowser::FullPanelHeight() const {
  // The open panel reaches the bottom of edGeoNamesID plus 10 pixels: y 120 and height 24 give
  // 154.
  QWidget* content = edGeoNamesID->parentWidget();
  content->layout()->activate();
  return edGeoNamesID->mapTo(content, QPoint(0, edGeoNamesID->height())).y() + 10;
}

void TfrBrowser::SetGeoPanel(GeoPanel State) {
  geoPanel_ = State;
  // The panel's content takes its own height first, so the rows have their
  // places before the heights are read from them.
  QWidget* content = edCoords->parentWidget();
  // The content takes at least the panel's width so its rows are not squeezed before their
  // positions are read.
  content->setGeometry(0, 0, std::max(Panel1->width(), content->sizeHint().width()), content->sizeHint().height());
  switch (State) {
    case GeoPanel::Closed: Panel1->setFixedHeight(TopRowHeight()); break;
    case GeoPanel::Open: Panel1->setFixedHeight(FullPanelHeight()); break;
    // The strip is 7 pixels high whatever the content.
    case GeoPanel::Strip: Panel1->setFixedHeight(7); break;
  }
}

void TfrBrowser::AmplifyGeoPanel() {
  // Opening does nothing when already open; otherwise it also shows the GeoNames tab and loads the
  // GeoNames site again.
  if (geoPanel_ == GeoPanel::Open) return;
  SetGeoPanel(GeoPanel::Open);
  SpeedButton1->setIcon(ImageList1[1]);
  PageControl1->setTabVisible(PageControl1->indexOf(tsGeonames), true);
  LoadGeonamesSite();
}

void TfrBrowser::DecreaseGeoPanel() {
  // Also reached from the strip, which it turns back into the URL row.
  if (geoPanel_ == GeoPanel::Closed) return;
  SetGeoPanel(GeoPanel::Closed);
  SpeedButton1->setIcon(ImageList1[0]);
  if (!cbGeonamesTabVisible->isChecked()) PageControl1->setTabVisible(PageControl1->indexOf(tsGeonames), false);
}

void TfrBrowser::SpeedButton1Click() {
  if (geoPanel_ == GeoPanel::Open)
    DecreaseGeoPanel();
  else
    AmplifyGeoPanel();
}

// Going to the strip keeps the icon and tab of the previous state; leaving it goes through
// DecreaseGeoPanel, which resets them.
void TfrBrowser::SpeedButton2Click() {
  if (geoPanel_ == GeoPanel::Strip)
    DecreaseGeoPanel();
  else
    SetGeoPanel(GeoPanel::Strip);
}

// fromUserInput turns a bare host name into a full address.
void TfrBrowser::LoadGeonamesSite() { page5_->LoadAddress(QUrl::fromUserInput(edGeonamesSite->text())); }

// ---------------------------------------------------------------- map

QString TfrBrowser::MapPagePath() { return QString::fromStdString(MakeApplicationPath({"data", "openstreetmap.html"})); }

// The setting belongs to page7_, so it is set anew for each address; the comparison goes through
// QFileInfo, so two spellings of the map file still match.
void TfrBrowser::AllowRemoteTilesFor(const QString& Address) {
  const QUrl url(Address);
  const bool mapPage = url.isLocalFile() && QFileInfo(url.toLocalFile()) == QFileInfo(MapPagePath());
  page7_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, mapPage);
}

// The event passes let the tab switch and the resized panel take effect before the map starts
// loading.
void TfrBrowser::ShowOpenStreetMap() {
  show();
  raise();
  PageControl1->setCurrentWidget(tsChrome);
  QCoreApplication::processEvents();
  edURL->setText(MapPagePath());
  AmplifyGeoPanel();
  LoadAddress(edURL->text());
  QCoreApplication::processEvents();
}

// The targets are set after the map is shown; as QPointers they become null if the editor closes,
// which ReturnCoordsToEditor and CreatePlaceElement test.
void TfrBrowser::ShowGeoBrowser(TSynEdit* TargetEditor_, TfrEditor* TargetForm_) {
  edCoords->clear();
  edCoordsDec->clear();
  ShowOpenStreetMap();
  TargetEditor = TargetEditor_;
  TargetForm = TargetForm_;
  QCoreApplication::processEvents();
  edCoords->setFocus();
}

void TfrBrowser::Coordinates2GeoBrowser(const QString& Coordinates, TSynEdit* TargetEditor_,
                                        TfrEditor* TargetForm_) {
  // A degree sign or an apostrophe marks DMS, as in 48°51'N; anything else, such as "48.85 2.35",
  // goes to the decimal field. Either write converts into the other field through the change
  // handlers.
  if (Coordinates.contains(QString::fromUtf8("°")) || Coordinates.contains('\''))
    edCoords->setText(Coordinates);
  else
    edCoordsDec->setText(Coordinates);
  ShowOpenStreetMap();
  TargetEditor = TargetEditor_;
  TargetForm = TargetForm_;
  QCoreApplication::processEvents();
  edCoords->setFocus();
  SetArrowOnMap();
}

// Works from the DMS field only; an empty field does nothing and an unreadable one gets a message
// instead of a script call.
void TfrBrowser::SetArrowOnMap() {
  if (edCoords->text().isEmpty()) return;
  std::string lat, lng;
  if (!dmsPairToDecimal(edCoords->text().toStdString(), lat, lng)) {
    notReadable(edCoords->text());
    return;
  }
  PageControl1->setCurrentWidget(tsChrome);
  RunScript(gs::ScriptCall("setGeoArrow", {q(lat), q(lng)}));
}

// The decimal halves are passed to the page unchecked, exactly as cutAtFirstBlank splits them.
void TfrBrowser::ShowCoordsDecOnMap() {
  const std::string text = edCoordsDec->text().toStdString();
  if (text.empty()) return;
  std::string lat, lng;
  cutAtFirstBlank(text, lat, lng);
  PageControl1->setCurrentWidget(tsChrome);
  RunScript(gs::ScriptCall("setGeoArrow", {q(lat), q(lng)}));
}

// Each line is "lat lng colour": "48.85 2.35 dark red" gives addGeoArrow("48.85", "2.35", "dark
// red"). The map is cleared first, and missing parts become empty strings through value().
void TfrBrowser::AddGeoArrows(const QString& S) {
  RunScript("clearLayers()");
  for (const QString& line : S.split(QRegularExpression("\r\n|\r|\n"))) {
    if (line.isEmpty()) continue;
    const QStringList parts = line.split(' ');
    const QString colour = parts.size() > 2 ? QStringList(parts.mid(2)).join(' ') : QString();
    RunScript(gs::ScriptCall("addGeoArrow", {parts.value(0), parts.value(1), colour}));
  }
}

// Every message is logged when the protocol window exists; coordinates are taken only from the map
// file's own messages.
void TfrBrowser::Chromium7ConsoleMessage(const QString& Message, const QString& Source) {
  if (frProt) frProt->AddItem("consoleMessage: " + Message + "   source: " + Source);
  // Only the map page's clicks count: any other page may write such text.
  if (QDir::cleanPath(QUrl(Source).toLocalFile()) != QDir::cleanPath(MapPagePath())) return;
  std::string lat, lng;
  if (!gs::LatLngFromMessage(Message, lat, lng)) return;
  const std::string dms = decimalPairToDms(lat, lng);
  if (dms.empty()) return;
  // Both fields are filled under the flag so neither converts back, and the name and ID of an
  // earlier place are cleared.
  Raised filling(fillingCoords_);
  edCoordsDec->setText(q(lat + " " + lng));
  edCoords->setText(q(dms));
  edLocationName->clear();
  edGeoNamesID->clear();
}

// Takes the text between the result box's opening tag and the next "</div>"; "<div
// id=\"resContainer\"> 48.85 2.35 </div>" gives "48.85 2.35", which the decimal field's handler
// then turns into DMS.
void TfrBrowser::ReadResultContainer() {
  QPointer<TfrBrowser> self(this);
  page7_->toHtml([self](const QString& html) {
    if (!self) return;
    sGlobal = html;
    const std::string pair = ExtractStrBetween(html.toStdString(), "id=\"resContainer\">", "</div>", false);
    if (!pair.empty()) self->edCoordsDec->setText(q(gs::TrimBlanks(pair)));
  });
}

// ---------------------------------------------------------------- fields

void TfrBrowser::ShowDecimalPair(const std::string& Lat, const std::string& Lng) {
  // Under the flag, so the decimal handler does not rewrite edCoords while the user types in it.
  Raised filling(fillingCoords_);
  edCoordsDec->setText(q(Lat + " " + Lng));
}

void TfrBrowser::edCoordsChange() {
  // An unreadable pair leaves the decimal field as it was.
  if (fillingCoords_ || edCoords->text().isEmpty()) return;
  std::string lat, lng;
  if (dmsPairToDecimal(edCoords->text().toStdString(), lat, lng)) ShowDecimalPair(lat, lng);
}

void TfrBrowser::edCoordsDecChange() {
  if (fillingCoords_ || edCoordsDec->text().isEmpty()) return;
  std::string lat, lng;
  cutAtFirstBlank(edCoordsDec->text().toStdString(), lat, lng);
  if (lat.empty() || lng.empty()) return;
  const QString dms = q(decimalPairToDms(lat, lng));
  // An unchanged pair is not written again, which keeps edCoords from being rewritten for every
  // keystroke in the decimal field.
  if (dms.isEmpty() || edCoords->text() == dms) return;
  Raised filling(fillingCoords_);
  edCoords->setText(dms);
}

void TfrBrowser::NormaliseCoords(bool WithSeconds) {
  // The format in edDMSFormat shapes the result; the text is replaced even if NormalizeCoords
  // returns it unchanged.
  edCoords->setText(q(NormalizeCoords(edDMSFormat->text().toStdString(), edCoords->text().toStdString(), WithSeconds)));
}

// When SSOS("<", selection, true) holds, the tag GetTagFromInitialPos takes from the selection
// goes before the coordinates and "</geo>" after; otherwise the coordinates alone replace the
// selection.
void TfrBrowser::ReturnCoordsToEditor(const QString& Coords) {
  if (!TargetForm || !TargetEditor) return;
  const std::string selection = TargetEditor->SelText();
  const std::string tag = SSOS("<", selection, true) ? GetTagFromInitialPos(selection, 1) : std::string();
  TargetEditor->SetWideSelText(tag.empty() ? Coords : q(tag) + Coords + "</geo>");
  TargetForm->show();
  TargetForm->raise();
  TargetEditor->setFocus();
}

// ---------------------------------------------------------------- GeoNames

QString TfrBrowser::GeonamesRecordRequest(const QString& ID) const {
  // The username is not part of this request; CallGeonamesAPI or FindName appends it.
  return edGeonamesService->text() + "/get?geonameId=" + queryValue(ID.toStdString());
}

void TfrBrowser::FindNearby(const std::string& Lat, const std::string& Lng) {
  // The request goes into edAPI first, so it stays visible and Enter there sends it again.
  edAPI->setText(edGeonamesService->text() + "/findNearby?lat=" + queryValue(Lat) + "&lng=" + queryValue(Lng));
  PageControl1->setCurrentWidget(tsGeonamesXML);
  CallGeonamesAPI();
}

// The DMS route also refreshes the decimal field before the look-up.
void TfrBrowser::FindNearbyFromDMS() {
  std::string lat, lng;
  if (!dmsPairToDecimal(edCoords->text().toStdString(), lat, lng)) {
    notReadable(edCoords->text());
    return;
  }
  ShowDecimalPair(lat, lng);
  FindNearby(lat, lng);
}

void TfrBrowser::FindNearbyFromDecimal() {
  std::string lat, lng;
  // The decimal halves are not checked; empty halves are sent as empty values.
  cutAtFirstBlank(edCoordsDec->text().toStdString(), lat, lng);
  FindNearby(lat, lng);
}

void TfrBrowser::smAPITemplatesKeyDown(uint16_t& Key) {
  if (Key != vk::F5) return;
  Key = 0;
  std::string lat, lng;
  // An empty DMS field is allowed and leaves both values empty, so the placeholders become "lat="
  // and "lng=".
  if (!edCoords->text().isEmpty() && !dmsPairToDecimal(edCoords->text().toStdString(), lat, lng)) {
    notReadable(edCoords->text());
    return;
  }
  QString call = q(smAPITemplates->LineText());
  // "findNearby?{lat}&{lng}" with 48.85 and 2.35 becomes "findNearby?lat=48.85&lng=2.35".
  call.replace("{lat}", "lat=" + queryValue(lat)).replace("{lng}", "lng=" + queryValue(lng));
  edAPI->setText(call);
  CallGeonamesAPI();
}

bool TfrBrowser::FetchGeonames(const QString& URL, std::string& Answer) {
  // One request at a time: a second one asked for while the first waits
  // is not sent.
  if (requestRunning_) return false;
  // Reset on every return below; the nested event loop could otherwise let a second click start
  // another request.
  Raised running(requestRunning_);
  struct Outcome {
    std::atomic<bool> done{false};
    gs::HttpResult result;
  };
  // Shared with the thread, so a request that outlives the timeout still writes into live memory;
  // done is set only after result, so a true done means a complete result.
  auto outcome = std::make_shared<Outcome>();
  // The transfer runs beside the windows, which stay live while it waits.
  std::thread([outcome, url = URL.toStdString()] {
    gs::HttpClient client;
    outcome->result = client.Get(url);
    outcome->done = true;
  }).detach();
  QElapsedTimer clock;
  clock.start();
  QEventLoop waiting;
  QTimer poll;
  // Checks every 20 ms; the references stay valid because the loop runs inside this call.
  connect(&poll, &QTimer::timeout, &waiting, [&] {
    if (outcome->done || clock.elapsed() >= GeonamesTimeoutMs) waiting.quit();
  });
  poll.start(20);
  waiting.exec();
  if (!outcome->done) {
    // The timeout is shown in whole seconds: 20000 ms gives "20 s". The abandoned request's result
    // is dropped.
    MessBox("GeoNames gave no answer within " + std::to_string(GeonamesTimeoutMs / 1000) + " s");
    return false;
  }
  const gs::HttpResult& result = outcome->result;
  if (!result.ok) {
    // An HTTP error means the service answered with a failure; any other kind means it was not
    // reached.
    MessBox(result.kind == gs::HttpErrorKind::HttpError ? "GeoNames answered: " + result.error
                                                        : "GeoNames could not be reached: " + result.error);
    return false;
  }
  Answer = result.body;
  return true;
}

void TfrBrowser::CallGeonamesAPI() {
  const QString user = gs::TrimBlanks(edGeonamesUser->text());
  if (user.isEmpty()) {
    PageControl1->setCurrentWidget(tsConfig);
    MessBox("Geonames needs a user ID");
    edGeonamesUser->setFocus();
    return;
  }
  std::string answer;
  // The user name is appended with "&", so edAPI must already hold a query part.
  if (!FetchGeonames(edAPI->text() + "&username=" + queryValue(user.toStdString()), answer)) return;
  // An empty answer leaves the previous record shown.
  if (gs::TrimBlanks(answer).empty()) return;
  smGeonamesXML->ReplaceWholeText(answer);
  PageControl1->setCurrentWidget(tsGeonamesXML);
}

void TfrBrowser::FindName() {
  // The record user is preferred; the general user serves when it is blank.
  QString user = gs::TrimBlanks(edGeonamesRecordUser->text());
  if (user.isEmpty()) user = gs::TrimBlanks(edGeonamesUser->text());
  if (user.isEmpty()) {
    PageControl1->setCurrentWidget(tsConfig);
    MessBox("Geonames needs a user ID");
    edGeonamesRecordUser->setFocus();
    return;
  }
  PageControl1->setCurrentWidget(tsGeonamesXML);
  std::string answer;
  if (!FetchGeonames(GeonamesRecordRequest(edGeoNamesID->text()) + "&username=" + queryValue(user.toStdString()),
                     answer))
    return;
  // An answer that does not load as XML gets the service message instead of replacing the record.
  if (!X_IsLoaded(X_CreateDoc_TX(answer))) {
    MessBox(gs::GeonamesServiceMessage(answer));
    return;
  }
  smGeonamesXML->ReplaceWholeText(answer);
}

QString TfrBrowser::PlaceNumberOfSitePage(const QString& Address) {
  const QStringList segments = Address.split('/');
  // ".../2996944/lyon.html" gives "2996944", the segment before the last; an address with no '/'
  // gives empty.
  if (segments.size() < 2) return {};
  const QString number = segments[segments.size() - 2];
  // The segment counts only when IsDigit accepts it; otherwise the navigation goes ahead.
  return IsDigit(number.toStdString()) ? number : QString();
}

void TfrBrowser::ShowSitePlaceRecord(const QString& Number) {
  Label2->setText(Number);
  // Goes through CallGeonamesAPI, so the general user is used, not the record user.
  edAPI->setText(GeonamesRecordRequest(Number));
  CallGeonamesAPI();
}

void TfrBrowser::GetCoordinatesFromRecord() {
  const std::string record = smGeonamesXML->Text();
  // Reads whatever the record editor holds, also when edited by hand.
  const std::string lat = firstNodeText(record, "//lat"), lng = firstNodeText(record, "//lng");
  const std::string dms = decimalPairToDms(lat, lng);
  if (dms.empty()) {
    MessBox(gs::GeonamesServiceMessage(record));
    return;
  }
  // Both fields are written under the flag, so neither converts back into the other.
  Raised filling(fillingCoords_);
  edCoords->setText(q(dms));
  edCoordsDec->setText(q(lat + " " + lng));
}

void TfrBrowser::CreatePlaceElement() {
  if (!TargetForm || !TargetEditor) {
    MessBox("Targetform not found");
    return;
  }
  const std::string templ = smPlaceTemplate->Text();
  if (gs::TrimBlanks(templ).empty()) {
    MessBox("The place template is empty (F2 in the Templates page restores it)");
    return;
  }
  std::string place;
  // A record without convertible coordinates gets the service message; nothing is inserted.
  if (!gs::FillPlaceTemplate(templ, smGeonamesXML->Text(), place)) {
    MessBox(gs::GeonamesServiceMessage(smGeonamesXML->Text()));
    return;
  }
  // The filled element replaces the target editor's selection.
  TargetEditor->SetSelText(place);
  TargetForm->show();
  TargetForm->raise();
  TargetEditor->setFocus();
}
