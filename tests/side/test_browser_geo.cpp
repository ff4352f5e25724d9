// The geo panel: coordinate fields, the map page's script calls and click
// messages, GeoNames look-ups against the test server, and coordinates and
// place elements back into an editor window.
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineScriptCollection>

#include "browser_fixture.h"
#include "dict_test_server.h"
#include "lz_globals.h"
#include "lz_http.h"
#include "lz_synedit.h"
#include "uniteditor.h"
#include "unitmain.h"

namespace {

// The map page stands in for a recorder of the scripts sent to it.
class RecordingBrowser : public TfrBrowser {
 public:
  // Every script is kept in the order sent and none reaches the page, so the tests can compare
  // exact strings.
  QStringList scripts;
  void RunScript(const QString& Script) override { scripts << Script; }
};

// Canned GeoNames answers: a nearby list, a single record whose name and country carry XML escapes
// and non-Latin text, and a status error whose message the window must show.
const char* const kNearby =
    "<geonames><geoname><toponymName>Lyon</toponymName><name>Lyon</name><lat>45.75889</lat><lng>4.84139</lng>"
    "<geonameId>2996944</geonameId><countryName>France</countryName></geoname></geonames>";
const char* const kRecord =
    "<geoname><name>Qalaat M'Gouna &amp; قلعة مكونة</name><lat>31.24</lat><lng>-6.13</lng>"
    "<geonameId>2542715</geonameId><countryName>Morocco &lt;MA&gt;</countryName></geoname>";
const char* const kStatus = "<geonames><status message=\"user account not enabled to use the free webservice.\" "
                            "value=\"10\"/></geonames>";

}  // namespace

// Stages like BrowserTest but builds a RecordingBrowser, held both in frBrowser, which
// BrowserTest::TearDown deletes, and in browser for typed access.
class GeoPanel : public BrowserTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    for (const char* folder : {"templates", "data"}) stage(folder);
    frBrowser = browser = new RecordingBrowser();
  }
  RecordingBrowser* browser = nullptr;
};

// From DMS to decimal: 48°12'30'' is 48 + 12/60 + 30/3600 = 48.2083333333333, and 16°22'21'' is 16
// + 22/60 + 21/3600 = 16.3725.
TEST_F(GeoPanel, CoordinateFieldsFillEachOtherOnce) {
  browser->edCoords->setText("48°12'30''N 16°22'21''E");
  EXPECT_EQ(browser->edCoordsDec->text(), "48.2083333333333 16.3725");
  EXPECT_EQ(browser->edCoords->text(), "48°12'30''N 16°22'21''E") << "no echo into the field typed in";

  // The other way a negative longitude gives W, and the seconds are written with ": -16.3725 is
  // 16°22'21"W.
  browser->edCoordsDec->setText("48.2083333 -16.3725");
  EXPECT_EQ(browser->edCoords->text(), "48°12'30\"N 16°22'21\"W");
  EXPECT_EQ(browser->edCoordsDec->text(), "48.2083333 -16.3725");

  // Half-typed or unreadable texts change nothing.
  for (const char* text : {"45°N", "45°N 4°", "abc", "48°12'"}) {
    // Partial or unreadable text leaves the decimal field at the last good pair.
    browser->edCoords->setText(text);
    EXPECT_EQ(browser->edCoordsDec->text(), "48.2083333 -16.3725") << text;
  }
  browser->edCoords->setText("48°12'30''N 16°22'21''E");
  // An unreadable decimal pair likewise leaves edCoords alone.
  browser->edCoordsDec->setText("48.2 x");
  EXPECT_EQ(browser->edCoords->text(), "48°12'30''N 16°22'21''E");

  // F6 writes the decimal pair again; typing an identifier empties the fields.
  browser->edCoordsDec->setText("1 2");
  browser->edCoords->setText("N 48° 12' E 16° 22'");
  // F6 reads edCoords again after the decimal field was cleared: 48 + 12/60 = 48.2 and 16 + 22/60
  // = 16.3666666666667.
  browser->edCoordsDec->clear();
  QTest::keyClick(browser->edCoords, Qt::Key_F6);
  EXPECT_EQ(browser->edCoordsDec->text(), "48.2 16.3666666666667");
  browser->edLocationName->setText("Wien");
  // keyClicks types the identifier digit by digit, and typing in edGeoNamesID empties both
  // coordinate fields and the place name.
  QTest::keyClicks(browser->edGeoNamesID, "2761369");
  EXPECT_EQ(browser->edCoords->text(), "");
  EXPECT_EQ(browser->edCoordsDec->text(), "");
  EXPECT_EQ(browser->edLocationName->text(), "");

  browser->edCoords->setText("48°12'30''N 16°22'21''E");
  // Remove seconds keeps degrees and minutes and writes the minute mark as ′; Normalise turns '
  // and '' into ′ and ″.
  browser->MenuItem3->trigger();
  EXPECT_EQ(browser->edCoords->text(), "48°12′N 16°22′E");
  browser->edCoords->setText("48°12'30''N 16°22'21''E");
  browser->MenuItem2->trigger();
  EXPECT_EQ(browser->edCoords->text(), "48°12′30″N 16°22′21″E");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(GeoPanel, PanelOpensClosesAndFolds) {
  using State = TfrBrowser::GeoPanel;
  const int closed = browser->Panel1->height();
  // SpeedButton1 toggles between Closed and Open; only Open makes the panel taller than its closed
  // height and shows the Geonames tab.
  browser->SpeedButton1->click();
  EXPECT_EQ(browser->GeoPanelState(), State::Open);
  EXPECT_GT(browser->Panel1->height(), closed);
  EXPECT_TRUE(browser->PageControl1->isTabVisible(browser->PageControl1->indexOf(browser->tsGeonames)));
  // SpeedButton2 folds the panel to a 7-pixel strip and, pressed again, brings it back to the
  // closed height.
  browser->SpeedButton2->click();
  EXPECT_EQ(browser->GeoPanelState(), State::Strip);
  EXPECT_EQ(browser->Panel1->height(), 7);
  browser->SpeedButton2->click();
  EXPECT_EQ(browser->GeoPanelState(), State::Closed) << "the strip opens back to the closed panel";
  EXPECT_EQ(browser->Panel1->height(), closed);
  EXPECT_FALSE(browser->PageControl1->isTabVisible(browser->PageControl1->indexOf(browser->tsGeonames)));
  browser->SpeedButton1->click();
  browser->SpeedButton1->click();
  EXPECT_EQ(browser->GeoPanelState(), State::Closed);
  // The check box shows and hides the Geonames tab on its own, with the panel closed.
  browser->cbGeonamesTabVisible->setChecked(true);
  EXPECT_TRUE(browser->PageControl1->isTabVisible(browser->PageControl1->indexOf(browser->tsGeonames)));
  browser->cbGeonamesTabVisible->setChecked(false);
  EXPECT_FALSE(browser->PageControl1->isTabVisible(browser->PageControl1->indexOf(browser->tsGeonames)));
}

TEST_F(GeoPanel, TheMapIsDrivenByScriptCalls) {
  // Enter in edCoords sends the decimal pair 45 + 45/60 + 29/3600 = 45.7580555555556 and 4 + 50/60
  // + 32/3600 = 4.84222222222222.
  browser->edCoords->setText("45°45'29\"N 4°50'32\"E");
  QTest::keyClick(browser->edCoords, Qt::Key_Return);
  // Enter in edCoordsDec sends its text unchanged, so the quote in 4"8 reaches the script escaped.
  browser->edCoordsDec->setText("4\"8 1");
  QTest::keyClick(browser->edCoordsDec, Qt::Key_Return);
  // AddGeoArrows sends clearLayers() first, skips blank lines and passes the rest of a line after
  // latitude and longitude as one argument, so "#00f dark" keeps its space.
  browser->AddGeoArrows("\r\n48.2 16.3 red\r\n\r\n-1 2 #00f dark");
  EXPECT_EQ(browser->scripts, QStringList({"setGeoArrow(\"45.7580555555556\", \"4.84222222222222\")",
                                           "setGeoArrow(\"4\\\"8\", \"1\")", "clearLayers()",
                                           "addGeoArrow(\"48.2\", \"16.3\", \"red\")",
                                           "addGeoArrow(\"-1\", \"2\", \"#00f dark\")"}));
  // Sending a script also brings the Chrome tab to the front.
  EXPECT_EQ(browser->PageControl1->currentWidget(), browser->tsChrome);

  // Coordinates that do not read are named; nothing is sent.
  browser->scripts.clear();
  // Text that cannot be read sends no script and is quoted in the message.
  browser->edCoords->setText("45°N 200°");
  QTest::keyClick(browser->edCoords, Qt::Key_Return);
  EXPECT_TRUE(browser->scripts.isEmpty());
  EXPECT_EQ(dialogs.lastMessage(), "These coordinates cannot be read: 45°N 200°");
}

TEST_F(GeoPanel, ClicksOnTheMapPageFillBothFields) {
  // Chromium7ConsoleMessage is called directly with a message text and its source address, as if
  // the map page had logged it.
  const QString map = QUrl::fromLocalFile(TfrBrowser::MapPagePath()).toString();
  browser->edGeoNamesID->setText("2761369");
  browser->edLocationName->setText("Wien");
  // "LatLng(a, b)" fills the decimal field and the DMS field with seconds rounded: 0.208176 × 60 =
  // 12.49', 0.49 × 60 = 29.4" gives 12'29"; 16.373819 gives 22.43' and 25.7", so 22'26"; the
  // identifier and name are emptied.
  browser->Chromium7ConsoleMessage("LatLng(48.208176, 16.373819)", map);
  EXPECT_EQ(browser->edCoordsDec->text(), "48.208176 16.373819");
  EXPECT_EQ(browser->edCoords->text(), "48°12'29\"N 16°22'26\"E");
  EXPECT_EQ(browser->edGeoNamesID->text(), "");
  EXPECT_EQ(browser->edLocationName->text(), "");
  // Only the map page's messages count.
  browser->Chromium7ConsoleMessage("LatLng(1, 2)", "https://example.org/page.html");
  browser->Chromium7ConsoleMessage("latlng(nonsense)", map);
  EXPECT_EQ(browser->edCoordsDec->text(), "48.208176 16.373819");
}

class GeoEditor : public GeoPanel {
 protected:
  // Adds a main window with one empty editor as the target; SplashPauseMs is set before TForm1 is
  // built, and messages from building it are cleared so each test sees only its own.
  void SetUp() override {
    GeoPanel::SetUp();
    TForm1::SplashPauseMs = 0;
    Form1 = new TForm1();
    Form1->OpenEmptyEditor(std::string(), nullptr);
    editor = Form1->EditorForm(1);
    page = editor->GetEditor(0);
    dialogs.messages.clear();
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    GeoPanel::TearDown();
  }
  // Selects the first occurrence of part; SetSelectionBytes takes 1-based byte positions with the
  // end one past the last byte, so "PLACE" found at byte 13 of "<listPlace>\r\nPLACE" selects 14
  // to 19.
  void select(const std::string& part) {
    const size_t at = page->Text().find(part);
    ASSERT_NE(at, std::string::npos);
    page->SetSelectionBytes(static_cast<int>(at) + 1, static_cast<int>(at + part.size()) + 1);
  }
  TfrEditor* editor = nullptr;
  TSynEdit* page = nullptr;
};

TEST_F(GeoEditor, CoordinatesGoBackIntoTheSelection) {
  page->SetText("<place><geo decls=\"#dd\">old</geo> <name>مراكش</name></place>");
  // Both fields are filled and the arrow is sent with -8.0 written as -8; 0.63 × 60 = 37.8' and
  // 0.8 × 60 = 48" give 31°37'48".
  browser->Coordinates2GeoBrowser("31.63 -8.0", page, editor);
  EXPECT_EQ(browser->edCoordsDec->text(), "31.63 -8.0");
  EXPECT_EQ(browser->edCoords->text(), "31°37'48\"N 8°0'0\"W");
  EXPECT_EQ(browser->scripts.last(), "setGeoArrow(\"31.63\", \"-8\")");

  select("<geo decls=\"#dd\">old</geo>");
  // F5 in the decimal field writes its text over the selection; MenuItem1 then writes the DMS text
  // over the next selection.
  QTest::keyClick(browser->edCoordsDec, Qt::Key_F5);
  EXPECT_EQ(page->Text(), "<place><geo decls=\"#dd\">31.63 -8.0</geo> <name>مراكش</name></place>");
  select("مراكش");
  browser->MenuItem1->trigger();
  EXPECT_EQ(page->Text(), "<place><geo decls=\"#dd\">31.63 -8.0</geo> <name>31°37'48\"N 8°0'0\"W</name></place>");

  // A closed editor window takes nothing.
  Form1->OpenEmptyEditor(std::string(), nullptr);
  // A second empty editor becomes the target, so edCoords is cleared by its empty selection.
  browser->ShowGeoBrowser(Form1->EditorForm(2)->GetEditor(0), Form1->EditorForm(2));
  EXPECT_EQ(browser->edCoords->text(), "");
  // With the target window deleted, the two calls below together leave just the one message.
  delete Form1->EditorForm(2);
  browser->ReturnCoordsToEditor("1 2");
  browser->CreatePlaceElement();
  EXPECT_EQ(dialogs.messages, QStringList({"Targetform not found"}));
}

TEST_F(GeoEditor, PlaceElementFromTheRecord) {
  // The record's values fill the placeholders of smPlaceTemplate, keeping the XML escapes of name
  // and country, and the filled text must still parse as XML; -6.13 gives 0.13 × 60 = 7.8', so
  // 6°7'48"W.
  page->SetText("<listPlace>\r\nPLACE\r\n</listPlace>");
  browser->ShowGeoBrowser(page, editor);
  browser->smGeonamesXML->SetText(kRecord);
  select("PLACE");
  browser->MenuItem9->trigger();
  const std::string text = page->Text();
  EXPECT_NE(text.find("<placeName>Qalaat M'Gouna &amp; قلعة مكونة</placeName>"), std::string::npos) << text;
  EXPECT_NE(text.find("<geo decls=\"#dd\">31.24 -6.13</geo>"), std::string::npos);
  EXPECT_NE(text.find("<geo decls=\"#dms\">31°14'24\"N 6°7'48\"W</geo>"), std::string::npos);
  EXPECT_NE(text.find(">Morocco &lt;MA&gt;</country>"), std::string::npos);
  EXPECT_NE(text.find("<idno type=\"geoNames\">2542715</idno>"), std::string::npos);
  EXPECT_EQ(text.find('{'), std::string::npos) << "no placeholder is left";
  EXPECT_TRUE(X_IsLoaded(X_CreateDoc_TX(text)));

  // MenuItem7 reads latitude and longitude from the record into both fields.
  browser->MenuItem7->trigger();
  EXPECT_EQ(browser->edCoordsDec->text(), "31.24 -6.13");
  EXPECT_EQ(browser->edCoords->text(), "31°14'24\"N 6°7'48\"W");

  // A service error instead of a record: its message, and nothing changes.
  browser->smGeonamesXML->SetText(kStatus);
  select("<listPlace>");
  // With a status answer both menu items show its message, and neither the page nor the fields
  // change.
  browser->MenuItem9->trigger();
  browser->MenuItem7->trigger();
  EXPECT_EQ(dialogs.messages, QStringList(2, "user account not enabled to use the free webservice."));
  EXPECT_EQ(page->Text(), text);
  EXPECT_EQ(browser->edCoordsDec->text(), "31.24 -6.13");
  // An empty template is no place element.
  browser->smPlaceTemplate->SetText("");
  browser->smGeonamesXML->SetText(kRecord);
  browser->MenuItem9->trigger();
  EXPECT_EQ(page->Text(), text);
  // F2 restores the built-in template.
  QTest::keyClick(browser->smPlaceTemplate, Qt::Key_F2);
  EXPECT_EQ(browser->smPlaceTemplate->Lines().Count(), 11);
  EXPECT_EQ(browser->smPlaceTemplate->Lines().Strings(3), "      <geo decls=\"#dms\">{dmsCoords}</geo>");
}

class GeoNames : public GeoPanel {
 protected:
  // Points the service, site and map tiles at the test server; the user name holds a space so its
  // encoding as %20 can be checked.
  void SetUp() override {
    GeoPanel::SetUp();
    base = QString::fromStdString(server.BaseUrl());
    browser->edGeonamesService->setText(base);
    browser->edGeonamesSite->setText(base + "/site/");
    browser->edMapTiles->setText(base + "/tiles/{z}/{x}/{y}.png");
    browser->edGeonamesUser->setText("user one");
  }
  // The target of the latest request, or an empty string when there was none.
  std::string lastTarget() const { return server.Requests().empty() ? "" : server.Requests().back().target; }
  gs::test::DictTestServer server;
  QString base;
};

TEST_F(GeoNames, NearbyPlacesAndRecordsAreAskedForWithTheAccount) {
  server.SetPage("/findNearby", kNearby);
  browser->edCoords->setText("45°45'29\"N 4°50'32\"E");
  // Find nearby sends the DMS field as decimals with the account, puts the answer in smGeonamesXML
  // and shows that tab.
  browser->MenuItem4->trigger();
  EXPECT_EQ(lastTarget(), "/findNearby?lat=45.7580555555556&lng=4.84222222222222&username=user%20one");
  EXPECT_EQ(browser->smGeonamesXML->Text(), kNearby);
  EXPECT_EQ(browser->PageControl1->currentWidget(), browser->tsGeonamesXML);

  browser->edCoordsDec->setText("45.75 4.84");
  // MenuItem6 takes the decimal field as it stands.
  browser->MenuItem6->trigger();
  EXPECT_EQ(lastTarget(), "/findNearby?lat=45.75&lng=4.84&username=user%20one");

  // "Find name" asks with the record account, or the user's own.
  server.SetPage("/get", kRecord);
  browser->edGeoNamesID->setText("25 & #7");
  // The identifier is percent-encoded: space as %20, & as %26 and # as %23.
  QTest::keyClick(browser->edGeoNamesID, Qt::Key_Return);
  EXPECT_EQ(lastTarget(), "/get?geonameId=25%20%26%20%237&username=user%20one");
  EXPECT_EQ(browser->smGeonamesXML->Text(), kRecord);
  // Once edGeonamesRecordUser is set, record requests use it instead of edGeonamesUser.
  browser->edGeonamesRecordUser->setText("records");
  browser->MenuItem5->trigger();
  EXPECT_EQ(lastTarget(), "/get?geonameId=25%20%26%20%237&username=records");

  // F5 in the templates pane: "{lat}" and "{lng}" from the DMS field, or empty.
  browser->smAPITemplates->SetWideText(base + "/findNearby?{lat}&{lng}");
  browser->edCoords->clear();
  QTest::keyClick(browser->smAPITemplates, Qt::Key_F5);
  EXPECT_EQ(lastTarget(), "/findNearby?lat=&lng=&username=user%20one");
  browser->edCoords->setText("45°45'29\"N 4°50'32\"E");
  QTest::keyClick(browser->smAPITemplates, Qt::Key_F5);
  EXPECT_EQ(lastTarget(), "/findNearby?lat=45.7580555555556&lng=4.84222222222222&username=user%20one");
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
  // rfind at position 0 is a starts-with check: every request's Host header must begin with
  // 127.0.0.1.
  for (const auto& request : server.Requests()) EXPECT_EQ(request.header("Host").rfind("127.0.0.1", 0), 0u);
}

TEST_F(GeoNames, FailuresAreNamedAndChangeNothing) {
  browser->smGeonamesXML->SetText("<kept/>");
  browser->edAPI->setText(base + "/findNearby?lat=1&lng=2");
  // ScriptNext sets the answer of the next request only, here a 500 status.
  server.ScriptNext({500, "", 0, std::string("oops")});
  QTest::keyClick(browser->edAPI, Qt::Key_Return);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("GeoNames answered: 500")) << dialogs.lastMessage().toStdString();

  browser->GeonamesTimeoutMs = 300;
  server.ScriptNext({200, "", 3000, std::string(kNearby)});
  QTest::keyClick(browser->edAPI, Qt::Key_Return);
  // The message gives the time-out in whole seconds, so 300 ms shows as 0 s.
  EXPECT_EQ(dialogs.lastMessage(), "GeoNames gave no answer within 0 s");
  // The answers below come in time however busy the machine is.
  browser->GeonamesTimeoutMs = gs::test::KEventWaitMs;

  server.ScriptNext({200, "", 0, std::string("")});
  QTest::keyClick(browser->edAPI, Qt::Key_Return);
  // An empty body keeps the pane as it was.
  EXPECT_EQ(browser->smGeonamesXML->Text(), "<kept/>") << "an empty answer";

  // A record answer that is not XML is named.
  server.ScriptNext({200, "", 0, std::string("<html><body>Service down")});
  browser->edGeoNamesID->setText("1");
  // FindName asks for the record of identifier 1 and gets the non-XML body scripted above.
  browser->FindName();
  EXPECT_EQ(dialogs.lastMessage(), "The answer holds no coordinates: <html><body>Service down");
  EXPECT_EQ(browser->smGeonamesXML->Text(), "<kept/>");

  browser->edAPI->setText("http://127.0.0.1:1/findNearby?lat=1");
  // Port 1 on the local host takes no connection.
  QTest::keyClick(browser->edAPI, Qt::Key_Return);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("GeoNames could not be reached")) << dialogs.lastMessage().toStdString();

  // Without an account nothing is sent.
  const size_t sent = server.Requests().size();
  // Without a user name neither the API call nor FindName sends anything; each names the missing
  // account and the Config tab comes to the front.
  browser->edGeonamesUser->clear();
  QTest::keyClick(browser->edAPI, Qt::Key_Return);
  browser->FindName();
  EXPECT_EQ(dialogs.messages.mid(dialogs.messages.size() - 2), QStringList(2, "Geonames needs a user ID"));
  EXPECT_EQ(browser->PageControl1->currentWidget(), browser->tsConfig);
  EXPECT_EQ(server.Requests().size(), sent);
  EXPECT_EQ(browser->smGeonamesXML->Text(), "<kept/>");
}

// An answer past the cap is refused with the setting named; a request that
// meets the time-out stops receiving.
TEST_F(GeoNames, OversizedAndEndlessAnswersStopReceiving) {
  browser->smGeonamesXML->SetText("<kept/>");
  browser->edAPI->setText(base + "/findNearby?lat=1&lng=2");
  // The cap is read from the global configuration, so it is loaded here and set to 1 MB; an answer
  // of (1 << 20) + 10 bytes exceeds it.
  LoadGlobalConf();
  SetConfVal(gs::KHttpMaxAnswerKey, "1", false);
  server.ScriptNext({200, "", 0, std::string((1 << 20) + 10, 'x')});
  QTest::keyClick(browser->edAPI, Qt::Key_Return);
  EXPECT_EQ(dialogs.lastMessage(),
            "The GeoNames answer was refused: the answer is larger than 1 MB (setting http.maxAnswerMB)");
  EXPECT_EQ(browser->smGeonamesXML->Text(), "<kept/>");

  // A large cap leaves the 300 ms time-out as the only stop for the endless answer.
  SetConfVal(gs::KHttpMaxAnswerKey, "100000", false);
  browser->GeonamesTimeoutMs = 300;
  // A server that sends a little at a time for ever.
  server.ScriptNext({200, "", 0, std::string(16, 'x'), 1LL << 40});
  QTest::keyClick(browser->edAPI, Qt::Key_Return);
  EXPECT_EQ(dialogs.lastMessage(), "GeoNames gave no answer within 0 s");
  // The server finds its endless answer no longer taken.
  EXPECT_TRUE(gs::test::WaitUntil([&] { return server.StreamsUnderWay() == 0; })) << "the request went on receiving";
  EXPECT_EQ(browser->smGeonamesXML->Text(), "<kept/>");
  // The configuration loaded by this test is torn down by it too.
  DestroyGlobalConf();
}

TEST_F(GeoNames, SitePagesOfAPlaceAskForItsRecord) {
  server.SetPage("/site/", "<html><body><a id='p' href='/2996944/lyon.html'>Lyon</a></body></html>", "text/html");
  server.SetPage("/get", kNearby);
  // AmplifyGeoPanel loads the site page into Chromium5; clicking a place link asks for that
  // place's record, using the number from the link's path, and shows the number in Label2.
  browser->AmplifyGeoPanel();
  ASSERT_TRUE(loaded(browser->Chromium5));
  js(browser->Chromium5, "document.getElementById('p').click()");
  ASSERT_TRUE(gs::test::WaitUntil([&] { return lastTarget().rfind("/get?", 0) == 0; })) << lastTarget();
  EXPECT_EQ(lastTarget(), "/get?geonameId=2996944&username=user%20one");
  EXPECT_EQ(browser->Label2->text(), "2996944");
  EXPECT_EQ(browser->Chromium5->url().path(), "/site/") << "the site stays on its page";
  for (const auto& request : server.Requests()) EXPECT_EQ(request.target.find("lyon.html"), std::string::npos);
}

class MapPage : public GeoNames {
 protected:
  // Builds a plain TfrBrowser, not the recorder, so scripts reach the real map page;
  // GeoPanel::SetUp and GeoNames::SetUp are skipped, so browser stays null and no service or user
  // is set.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    for (const char* folder : {"templates", "data"}) stage(folder);
    frBrowser = new TfrBrowser();
    base = QString::fromStdString(server.BaseUrl());
    frBrowser->edGeonamesSite->setText(base + "/site/");
    frBrowser->edMapTiles->setText(base + "/tiles/{z}/{x}/{y}.png");
  }
  QVariant map(const QString& script) { return js(frBrowser->Chromium7, script); }
  // Whether the test server had a request whose target begins with Path.
  bool asked(const std::string& Path) const {
    // Returns true at the first recorded target that starts with Path.
    for (const auto& request : server.Requests())
      if (request.target.rfind(Path, 0) == 0) return true;
    return false;
  }
};

TEST_F(MapPage, TheRealPageMarksAndReportsClicks) {
  // ShowOpenStreetMap opens the geo panel and loads the map page, whose globals tileAddress, marks
  // and map the test reads.
  frBrowser->ShowOpenStreetMap();
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(frBrowser->GeoPanelState(), TfrBrowser::GeoPanel::Open);
  EXPECT_EQ(map("tileAddress").toString(), base + "/tiles/{z}/{x}/{y}.png");
  ASSERT_TRUE(gs::test::WaitUntil([&] { return asked("/tiles/"); })) << "tiles asked for";
  EXPECT_NE(map("document.querySelector('.leaflet-control-attribution').textContent").toString().indexOf("OpenStreetMap"), -1);

  frBrowser->edCoords->setText("45°45'29\"N 4°50'32\"E");
  QTest::keyClick(frBrowser->edCoords, Qt::Key_Return);
  // One mark after Enter; AddGeoArrows clears before adding, so two after it, and none after
  // clearLayers().
  EXPECT_TRUE(gs::test::WaitUntil([&] { return map("marks.getLayers().length").toInt() == 1; }));
  EXPECT_TRUE(gs::test::WaitUntil([&] { return map("document.querySelector('.leaflet-marker-icon').complete").toBool(); }))
      << "marker drawn offline";
  frBrowser->AddGeoArrows("48.2 16.3 red\r\n31.6 -8 blue");
  EXPECT_TRUE(gs::test::WaitUntil([&] { return map("marks.getLayers().length").toInt() == 2; }));
  frBrowser->RunScript("clearLayers()");
  EXPECT_TRUE(gs::test::WaitUntil([&] { return map("marks.getLayers().length").toInt() == 0; }));

  frBrowser->edCoords->clear();
  // A click fired on the map reaches the fields through the page's console message: -7.99 gives
  // 0.99 × 60 = 59.4', so 7°59'24"W.
  map("map.fire('click', {latlng: L.latLng(31.63, -7.99)})");
  EXPECT_TRUE(gs::test::WaitUntil([&] { return frBrowser->edCoordsDec->text() == "31.63 -7.99"; }));
  EXPECT_EQ(frBrowser->edCoords->text(), "31°37'48\"N 7°59'24\"W");
  frBrowser->edCoordsDec->setText("0 0");
  // The decimal field is reset to "0 0" first, so reading the result back shows as a change;
  // sGlobal then holds the resContainer element.
  frBrowser->ReadResultContainer();
  EXPECT_TRUE(gs::test::WaitUntil([&] { return frBrowser->edCoordsDec->text() == "31.63 -7.99"; }));
  EXPECT_TRUE(sGlobal.contains("id=\"resContainer\""));
  for (const auto& request : server.Requests()) EXPECT_EQ(request.header("Host").rfind("127.0.0.1", 0), 0u);
}

// Offline the map says that its tiles could not be loaded, over the map
// and without catching its clicks; a tile that loads takes the notice away.
TEST_F(MapPage, WithoutTilesTheMapSaysSoAndStillMarksAndTakesClicks) {
  const QString notice = "document.getElementById('tileNotice')";
  // Port 1 takes no connection, so every tile fails.
  frBrowser->edMapTiles->setText("http://127.0.0.1:1/{z}/{x}/{y}.png");
  frBrowser->ShowOpenStreetMap();
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  ASSERT_TRUE(gs::test::WaitUntil([&] { return map(notice + ".style.display").toString() == "block"; }));
  EXPECT_EQ(map(notice + ".textContent").toString(),
            "Map tiles could not be loaded from 127.0.0.1:1. Marks and clicks still work.");
  // A click where the notice stands reaches the map.
  EXPECT_TRUE(map("(function () { var r = " + notice +
                  ".getBoundingClientRect();"
                  " var hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);"
                  " return document.getElementById('map').contains(hit); })()")
                  .toBool());
  // Marks and clicks still work with no tile loaded.
  frBrowser->edCoordsDec->setText("31.63 -7.99");
  QTest::keyClick(frBrowser->edCoordsDec, Qt::Key_Return);
  EXPECT_TRUE(gs::test::WaitUntil([&] { return map("marks.getLayers().length").toInt() == 1; }));
  frBrowser->edCoordsDec->clear();
  map("map.fire('click', {latlng: L.latLng(48.2, 16.37)})");
  EXPECT_TRUE(gs::test::WaitUntil([&] { return frBrowser->edCoordsDec->text() == "48.2 16.37"; }));

  // With a tile server the map draws and says nothing.
  QByteArray png;
  // Builds a 256 × 256 dark green PNG in memory and serves it; the tile address puts z, x and y in
  // the query, so one path answers every tile.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImage tile(256, 256, QImage::Format_RGB32);
  tile.fill(Qt::darkGreen);
  tile.save(&buffer, "PNG");
  server.SetPage("/tile.png", png.toStdString(), "image/png");
  frBrowser->edMapTiles->setText(base + "/tile.png?{z}/{x}/{y}");
  frBrowser->ShowOpenStreetMap();
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  // tilesLoaded is the page's count of tiles drawn.
  ASSERT_TRUE(gs::test::WaitUntil([&] { return map("tilesLoaded").toInt() > 0; }));
  EXPECT_EQ(map(notice + ".style.display").toString(), "none");

  // Only the map page reaches the network: a local page shown after it
  // does not.
  const QString page = writeProgramFile("docs/page.html", ("<html><body><img id='i' src='" + base +
                                                             "/probe.png'></body></html>").toUtf8());
  // A local page shown after the map tries to load an image from the test server.
  frBrowser->URL2Browser(page, true);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  // An image that failed also counts as complete, so the wait is followed by a zero width and a
  // server that never saw /probe.png.
  ASSERT_TRUE(gs::test::WaitUntil([&] { return map("document.getElementById('i').complete").toBool(); }));
  EXPECT_EQ(map("document.getElementById('i').naturalWidth").toInt(), 0);
  EXPECT_FALSE(asked("/probe.png"));
}

TEST_F(GeoEditor, SelectedCoordinatesGoToTheMapFromTheEditor) {
  // The shortcut table binds CTRL+F6 to sending the selection to the map.
  Form1->smShortCuts->SetWideText("CTRL+F6 = showCoordinatesOnMap");
  page->SetText("<geo decls=\"#dms\">48°12'30''N 16°22'21''E</geo>");
  // SetSelection counts characters, not bytes, and the text holds °, so the end is its character
  // count plus one.
  page->SetSelection(1, static_cast<int>(page->WideText().size()) + 1);
  QTest::keyClick(page, Qt::Key_F6, Qt::ControlModifier);
  // Although the selection includes the geo tags, only the coordinates reach edCoords, and the
  // editor becomes TargetForm.
  EXPECT_EQ(browser->edCoords->text(), "48°12'30''N 16°22'21''E");
  EXPECT_EQ(browser->edCoordsDec->text(), "48.2083333333333 16.3725");
  EXPECT_EQ(browser->scripts.last(), "setGeoArrow(\"48.2083333333333\", \"16.3725\")");
  EXPECT_EQ(browser->TargetForm, editor);
  // The place written back replaces the selection in the page it came from.
  page->SetSelection(1, static_cast<int>(page->WideText().size()) + 1);
  browser->edCoordsDec->setText("48.2 16.3");
  // MenuItem8 replaces the selected element's content and keeps its tags.
  browser->MenuItem8->trigger();
  EXPECT_EQ(page->Text(), "<geo decls=\"#dms\">48.2 16.3</geo>");

  page->SetCaretXY(1, 1);
  // With only a caret and no selection the shortcut reports that nothing is selected.
  QTest::keyClick(page, Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(dialogs.lastMessage(), "No text selected");
}
