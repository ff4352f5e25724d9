// The browser window: its controls, HTML text of any size, the URL bar,
// bookmarks, search box and HTML page, and the files and settings it keeps.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "browser_fixture.h"
#include "dict_test_server.h"
#include "lz_globals.h"
#include "lz_ling_translit.h"
#include "lz_synedit.h"
#include "lz_widgets_statusbar.h"

namespace {

QString caption(QObject* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* action = qobject_cast<QAction*>(control)) return action->text();
  return {};
}

QString tabCaption(QTabWidget* tabs, const char* name) {
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->objectName() == name) return tabs->tabText(i);
  return {};
}

}  // namespace

class Browser : public BrowserTest {
 protected:
  QString title() const { return frBrowser->sb1->Panel(0)->text(); }
  bool tabVisible(QWidget* page) const {
    return frBrowser->PageControl1->isTabVisible(frBrowser->PageControl1->indexOf(page));
  }
  void pressEnter(QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); }
};

// Every control is looked up by its object name; ASSERT_NE returns from the whole test at the
// first missing name, before that control's caption is read, and the name streamed into each check
// shows which control failed.
TEST_F(Browser, ControlsCarryTheirNamesAndCaptions) {
  // Object names paired with the captions they must show; MenuItem1 and MenuItem8 differ only by a
  // doubled space before "to", and each is compared exactly as written.
  const std::pair<const char*, const char*> controls[] = {
      {"Button1", "Back"},        {"Button2", "Link 2 CB"},       {"Button7", "Chrome (CTRL+C)"},
      {"Button4", "Retrieve HTML"}, {"Button6", "Browse"},        {"Button5", "Reload GeoNames"},
      {"btPrevFile", "Prev."},    {"btNextFile", "Next."},        {"cbAutocreateLink", "Auto. create link"},
      {"cbDeleteSeconds", "Delete seconds"},                      {"cbGeonamesTabVisible", "Geonames tab visible"},
      {"MenuItem1", "Return coordinates  to editor (F5)"},        {"MenuItem2", "Normalise"},
      {"MenuItem3", "Remove seconds"}, {"MenuItem4", "Find nearby"}, {"MenuItem5", "Find name"},
      {"MenuItem6", "Find nearby"}, {"MenuItem7", "Get coordinates"},
      {"MenuItem8", "Return coordinates to editor (F5)"},
      {"MenuItem9", "Create TEI place element from template"},
  };
  // caption() gives an empty string for any object that is neither a button nor an action, so such
  // a control fails the comparison instead of being skipped.
  for (const auto& [name, text] : controls) {
    QObject* control = frBrowser->findChild<QObject*>(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(caption(control), text) << name;
  }
  // These controls only have to exist under these names; their captions, if any, are not compared.
  for (const char* name : {"Panel1", "edURL", "cbPages", "SynEdit1", "cbTranslate", "edTranscribed", "Chromium7",
                           "Chromium5", "sb1", "sb2", "pnPrevButton", "smBookmarks", "smHTML", "edLinkTemplate2",
                           "edBrowseTemplate", "edDMSFormat", "edGeonamesUser", "edCoords", "edCoordsDec",
                           "edLocationName", "edGeoNamesID", "SpeedButton1", "SpeedButton2", "edAPI",
                           "smAPITemplates", "smGeonamesXML", "smPlaceTemplate", "Label2", "pmEdCoords",
                           "pmEdCoordsDec", "pmEdGeonamesID", "pmSMGEonamesXML"})
    EXPECT_NE(frBrowser->findChild<QObject*>(name), nullptr) << name;
  // Tab page object names paired with their captions; tabCaption finds each page by its object
  // name, so a renamed page shows up as an empty caption whatever the tab order.
  const std::pair<const char*, const char*> tabs[] = {
      {"tsChrome", "Chrome"},           {"tsConfig", "Config."}, {"tsBookmarks", "Bookmarks"},
      {"tsGeonames", "Geonames DB"},    {"tsGeonamesXML", "Geonames record"}, {"tsHTML", "HTML"},
      {"tsPleceTemplate", "Templates"}};
  for (const auto& [name, text] : tabs) EXPECT_EQ(tabCaption(frBrowser->PageControl1, name), text) << name;
  // The state of a freshly built window: the Geonames tab hidden, seconds deleted, no
  // transliteration ("-") and the geo panel closed.
  EXPECT_EQ(frBrowser->windowTitle(), "Browser");
  EXPECT_FALSE(tabVisible(frBrowser->tsGeonames));
  EXPECT_TRUE(frBrowser->cbDeleteSeconds->isChecked());
  EXPECT_EQ(frBrowser->cbTranslate->currentText(), "-");
  EXPECT_EQ(frBrowser->GeoPanelState(), TfrBrowser::GeoPanel::Closed);
}

// The first HTML2Browser call sets FirstLoaded; the surrounding spaces and line breaks are trimmed
// before the text reaches smHTML, and the page is then checked twice, through the DOM and through
// GetSource, whose serialised markup writes the attribute in double quotes.
TEST_F(Browser, TheFirstHtmlTextLoadsTheStartPageFirst) {
  EXPECT_FALSE(frBrowser->FirstLoaded);
  frBrowser->HTML2Browser("  \r\n<html><body><p id='p'>one</p></body></html>\r\n ", false);
  EXPECT_TRUE(frBrowser->FirstLoaded);
  EXPECT_EQ(frBrowser->smHTML->Text(), "<html><body><p id='p'>one</p></body></html>");
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(js(frBrowser->Chromium7, "document.getElementById('p').textContent").toString(), "one");
  EXPECT_TRUE(gs::GetSource(frBrowser->Chromium7).contains("<p id=\"p\">one</p>"));

  // A second call, made once FirstLoaded is already set, must load as well and raise no message
  // box.
  frBrowser->HTML2Browser("<p>two</p>", false);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_TRUE(gs::GetSource(frBrowser->Chromium7).contains("two"));
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// With templates/initial.xhtml removed the window reports "Template not found", and the non-Latin
// text still reaches the page, so a missing start page does not stop HTML2Browser.
TEST_F(Browser, AMissingStartPageIsNamedAndTheTextStillShows) {
  QFile::remove(programPath("templates/initial.xhtml"));
  frBrowser->HTML2Browser("<p>نص عربي</p>", false);
  EXPECT_EQ(dialogs.messages, QStringList({"Template not found"}));
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_TRUE(gs::GetSource(frBrowser->Chromium7).contains("نص عربي"));
}

// Builds a page of more than 3 MiB of UTF-8: each row is "<div>", 200 x's, "</div>" and a newline,
// 212 bytes, so the loop adds about 3145728 / 212 ≈ 14,840 rows between the two marked paragraphs.
TEST_F(Browser, HtmlAboveTheEnginesLimitShowsWhole) {
  QString big = "<html><body><p id='first'>آغاز</p>";
  const QString row = "<div>" + QString(200, 'x') + "</div>\n";
  while (big.toUtf8().size() < 3 * 1024 * 1024) big += row;
  big += "<p id='last'>پایان</p></body></html>";
  frBrowser->HTML2Browser(big, false);
  // Both the first and the last paragraph are read back, so nothing was cut at either end, and the
  // view's scheme shows the text was served under the program's own page scheme.
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(js(frBrowser->Chromium7, "document.getElementById('last').textContent").toString(), "پایان");
  EXPECT_EQ(js(frBrowser->Chromium7, "document.getElementById('first').textContent").toString(), "آغاز");
  EXPECT_EQ(frBrowser->Chromium7->url().scheme(), gs::BrowserPage::KPageScheme);
}

// A local page (a preview written beside its document, a page typed into
// the URL bar) reads its own CSS and script, but no other file and nothing
// of the network: its fetch and XHR of a file fail, its image and fetch of
// a web address never leave, and its script cannot send the page away.
// HTML text shown by the program reaches no network either; an address the
// user types does.
TEST_F(Browser, LocalAndGeneratedPagesReadNoOtherFileAndReachNoNetwork) {
  // The test server records every request it gets, so an empty Requests() list later shows that no
  // probe of the page went out; /leak answers each of them.
  gs::test::DictTestServer server;
  server.SetPage("/leak", "<html><title>reached</title></html>", "text/html");
  const QString base = QString::fromStdString(server.BaseUrl());
  // style.css and s.js sit beside the page in docs/ and must load; the inline script then tries a
  // file fetch, a synchronous XHR of a file, an image and a fetch from the server, and a
  // navigation 100 ms later that carries the page's text in its query.
  writeProgramFile("docs/style.css", "body { color: rgb(1, 2, 3); }");
  writeProgramFile("docs/s.js", "window.scriptLoaded = true;");
  const QString page = writeProgramFile(
      "docs/page.html",
      QString("<html><head><link rel='stylesheet' href='style.css'><script src='s.js'></script></head>"
              "<body><p>نص</p><img src='%1/leak?img'><script>"
              "window.probe = {};"
              "fetch('file:///etc/hostname').then(r => r.text()).then(t => probe.fetch = 'read')"
              "  .catch(e => probe.fetch = 'refused');"
              "var x = new XMLHttpRequest();"
              "try { x.open('GET', 'file:///etc/hostname', false); x.send(); probe.xhr = 'read ' + x.responseText; }"
              "catch (e) { probe.xhr = 'refused'; }"
              "fetch('%1/leak?fetch').then(r => probe.net = 'reached').catch(e => probe.net = 'refused');"
              "setTimeout(() => { probe.nav = 'tried';"
              "  location.href = '%1/leak?nav=' + encodeURIComponent(document.body.innerText); }, 100);"
              "</script></body></html>")
          .arg(base)
          .toUtf8());
  // Typing the path into the URL bar and pressing Enter is the user's own load, which is let
  // through.
  frBrowser->edURL->setText(page);
  pressEnter(frBrowser->edURL);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  QWebEngineView* view = frBrowser->Chromium7;
  // The two fetches settle asynchronously, so the test waits for both; the XHR is synchronous and
  // has set probe.xhr already.
  ASSERT_TRUE(gs::test::WaitUntil([&] { return js(view, "probe.fetch && probe.net ? 1 : 0").toInt() == 1; }));
  EXPECT_EQ(js(view, "probe.fetch").toString(), "refused");
  EXPECT_EQ(js(view, "probe.xhr").toString(), "refused");
  EXPECT_EQ(js(view, "probe.net").toString(), "refused");
  // The colour from style.css and the flag from s.js show that the page's own files were read, so
  // the refusals above are not a block on every file.
  EXPECT_EQ(js(view, "getComputedStyle(document.body).color").toString(), "rgb(1, 2, 3)");
  EXPECT_TRUE(js(view, "window.scriptLoaded === true").toBool());
  // The page's own navigation is refused: a move to a fragment made after
  // it is the one the page shows.
  ASSERT_TRUE(gs::test::WaitUntil([&] { return js(view, "probe.nav").toString() == "tried"; }));
  // If the delayed navigation had left the page, this fragment would land on another address, and
  // ShownUrl, which maps the engine address back to the local file, would not give the page's
  // path.
  js(view, "location.hash = 'after'");
  ASSERT_TRUE(gs::test::WaitUntil([&] { return view->url().fragment() == "after"; })) << view->url().toString().toStdString();
  EXPECT_EQ(gs::BrowserPage::ShownUrl(view->url().adjusted(QUrl::RemoveFragment)), QUrl::fromLocalFile(page))
      << "the page stayed";

  // Generated HTML whose only content is an image on the test server.
  frBrowser->HTML2Browser("<html><body><img src='" + base + "/leak?generated'></body></html>", false);
  // An image is asked for before the page's load ends.
  ASSERT_TRUE(loaded(view));
  // Google Test evaluates the streamed message only when the check fails, so front() is read only
  // when the list is not empty.
  EXPECT_TRUE(server.Requests().empty()) << server.Requests().front().target;

  // A link the user clicks leaves for the web.
  frBrowser->show();
  // show() gives the view a size and input to click; the link is a 300-pixel-high block from the
  // top-left corner, so the click at (20, 20) lands on it.
  frBrowser->HTML2Browser("<html><body style='margin:0'><a href='" + base +
                              "/leak?clicked' style='display:block;height:300px'>Lyon</a></body></html>",
                          false);
  ASSERT_TRUE(loaded(view));
  // Mouse events go to the view's focus proxy, which may appear only once the page has rendered,
  // so the test waits for it.
  ASSERT_TRUE(gs::test::WaitUntil([&] { return view->focusProxy() != nullptr; }));
  QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  ASSERT_TRUE(gs::test::WaitUntil([&] { return !server.Requests().empty(); }));
  // The clicked link is the first request the server sees, so the earlier probes really were kept
  // back.
  EXPECT_EQ(server.Requests().front().target, "/leak?clicked");

  // An address the user types goes to the network; back() is the latest request.
  frBrowser->edURL->setText(base + "/leak?typed");
  pressEnter(frBrowser->edURL);
  ASSERT_TRUE(loaded(view));
  EXPECT_EQ(server.Requests().back().target, "/leak?typed");
}

// A page's script that acts on the user's click (a location set on the
// mouse press) and a form the click submits do not leave for the web with
// what the page holds; the refusal says why. Only a link the user clicked
// does (above).
TEST_F(Browser, AScriptSetLocationOrAFormAfterTheUsersClickStays) {
  gs::test::DictTestServer server;
  server.SetPage("/leak", "<html><title>reached</title></html>", "text/html");
  const QString base = QString::fromStdString(server.BaseUrl());
  frBrowser->show();
  QWebEngineView* view = frBrowser->Chromium7;
  // Two pages: the first sets location on mousedown with the page's text in the query, the second
  // submits a hidden field through a button filling a 300-pixel square at the origin; both are
  // clicked at (20, 20).
  const QString pages[] = {
      "<html><body style='margin:0;height:400px'><p>رمز secret</p><script>"
      "document.addEventListener('mousedown', () => { location.href = '" +
          base + "/leak?d=' + encodeURIComponent(document.body.innerText); });</script></body></html>",
      "<html><body style='margin:0'><form action='" + base +
          "/leak' method='get'><input type='hidden' name='d' value='secret'>"
          "<button style='display:block;width:300px;height:300px'>Send</button></form></body></html>",
  };
  for (const QString& html : pages) {
    frBrowser->HTML2Browser(html, false);
    ASSERT_TRUE(loaded(view));
    // The spy is made after each load, so only refusals caused by the click are counted.
    QSignalSpy refused(static_cast<gs::BrowserPage*>(view->page()), &gs::BrowserPage::NavigationRefused);
    ASSERT_TRUE(gs::test::WaitUntil([&] { return view->focusProxy() != nullptr; }));
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_TRUE(gs::test::WaitUntil([&] { return !refused.isEmpty(); })) << html.toStdString();
    // The message goes straight from the path "/leak" to " was refused", so the query that carries
    // the page's data is not part of it.
    EXPECT_TRUE(refused.first().at(0).toString().startsWith("A page's own navigation to " + base + "/leak was refused"))
        << refused.first().at(0).toString().toStdString();
    EXPECT_TRUE(server.Requests().empty()) << server.Requests().front().target;
  }
}

// Each page reads through a key of its own that cannot be guessed: what
// another page's script asks of that key is refused, also when it knows
// the address.
TEST_F(Browser, APageReadsNoOtherPagesFolder) {
  // Two pages in sibling folders, with a file to read in the first one only.
  const QString first = writeProgramFile("docs/one/page.html", "<html><body><p>یک</p></body></html>");
  writeProgramFile("docs/one/secret.txt", "SECRET-52");
  const QString second = writeProgramFile("docs/two/page.html", "<html><body><p>دو</p></body></html>");
  frBrowser->LoadAddress(first);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  // The secret's address is the first page's engine address with its file name swapped for
  // secret.txt, so it carries that page's host key.
  QUrl secret = frBrowser->Chromium7->url();
  secret.setPath(QFileInfo(secret.path()).path() + "/secret.txt");
  // The engine lets a script fetch no address of the program's own
  // scheme; XHR is the way a page's script reads it.
  const QString readSecret = "window.probe = {};"
                              "var x = new XMLHttpRequest();"
                              "try { x.open('GET', '" + secret.toString() + "', false); x.send(); "
                              "probe.xhr = x.status == 200 ? 'read ' + x.responseText : 'refused'; }"
                              "catch (e) { probe.xhr = 'refused'; }";
  // The page reads the files of its own folder.
  js(frBrowser->Chromium7, readSecret);
  // The synchronous XHR has set probe.xhr by the time the script returns, so it can be read at
  // once.
  EXPECT_EQ(js(frBrowser->Chromium7, "probe.xhr").toString(), "read SECRET-52");

  // A second view with its own BrowserPage, parented to the view, plays another page and loads the
  // second folder.
  QWebEngineView other;
  auto* page = new gs::BrowserPage(&other);
  other.setPage(page);
  page->LoadAddress(QUrl::fromLocalFile(second));
  ASSERT_TRUE(loaded(&other));
  // Each host key is exactly 32 lowercase hex digits, and the two pages must get different ones.
  const QRegularExpression key("^[0-9a-f]{32}$");
  EXPECT_TRUE(key.match(frBrowser->Chromium7->url().host()).hasMatch()) << frBrowser->Chromium7->url().toString().toStdString();
  EXPECT_TRUE(key.match(other.url().host()).hasMatch()) << other.url().toString().toStdString();
  EXPECT_NE(other.url().host(), frBrowser->Chromium7->url().host());
  // The same XHR, with the first page's full address, is refused from the other page.
  js(&other, readSecret);
  EXPECT_EQ(js(&other, "probe.xhr").toString(), "refused");
  // Nor does the program show it in the other page.
  QSignalSpy refused(page, &gs::BrowserPage::NavigationRefused);
  // Loading the secret's address into the other page from the program's side is refused too, and
  // that page keeps showing the second file.
  page->load(secret);
  ASSERT_TRUE(gs::test::WaitUntil([&] { return !refused.isEmpty(); }));
  EXPECT_EQ(gs::BrowserPage::ShownUrl(other.url()), QUrl::fromLocalFile(second));
}

TEST_F(Browser, UrlBarLoadsAddressesAndRunsScripts) {
  const QString page = writeProgramFile("docs/my page.html", "<html><head><title>Seite ö</title></head></html>");
  // Starting on the Config tab shows that Enter in the URL bar brings the Chrome tab to the front.
  frBrowser->PageControl1->setCurrentWidget(frBrowser->tsConfig);
  frBrowser->edURL->setText(page);
  pressEnter(frBrowser->edURL);
  EXPECT_TRUE(frBrowser->FirstLoaded);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(frBrowser->PageControl1->currentWidget(), frBrowser->tsChrome);
  EXPECT_EQ(frBrowser->edURL->text(), QUrl::fromLocalFile(page).toString()) << "set by the navigation";
  EXPECT_TRUE(gs::test::WaitUntil([this] { return title() == "Seite ö"; })) << title().toStdString();

  // A "JavaScript:" address in mixed case still runs as a script on the current page, here setting
  // the title that the status bar shows.
  frBrowser->edURL->setText("JavaScript:document.title='t'");
  pressEnter(frBrowser->edURL);
  EXPECT_TRUE(gs::test::WaitUntil([this] { return title() == "t"; }));

  // A failing script and an address that leads nowhere leave a message for nobody.
  frBrowser->edURL->setText("javascript:no_such_function(");
  // A script with a syntax error is run through the URL bar like the one above.
  pressEnter(frBrowser->edURL);
  // The spy starts before the unreachable address is entered, so its loadFinished is caught even
  // when it reports failure; loaded() would not do here, because it waits for a load that
  // succeeds.
  QSignalSpy ended(frBrowser->Chromium7, &QWebEngineView::loadFinished);
  // Port 1 on the local host takes no connection; the space and umlaut in the path test that such
  // an address is still accepted.
  frBrowser->edURL->setText("http://127.0.0.1:1/ä b");
  pressEnter(frBrowser->edURL);
  EXPECT_TRUE(!ended.isEmpty() || ended.wait(gs::test::KEventWaitMs)) << "the failed load ends";
  // F2 in the URL bar puts in a default address; only its https scheme is checked.
  QTest::keyClick(frBrowser->edURL, Qt::Key_F2);
  EXPECT_TRUE(frBrowser->edURL->text().startsWith("https://"));
  // Neither the broken script nor the failed load may raise a message box.
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Browser, GotoIdLinksStayOnThePage) {
  // The first link's path holds "gotoid:"; the second only moves to a fragment of the same page.
  frBrowser->HTML2Browser("<a id='a' href='http://127.0.0.1:1/gotoid:e12'>e12</a><a id='b' href='#here'>x</a>", false);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  const QUrl before = frBrowser->Chromium7->url();
  js(frBrowser->Chromium7, "document.getElementById('a').click()");
  // The move to a fragment asked for after it is the one the page shows.
  js(frBrowser->Chromium7, "document.getElementById('b').click()");
  // If the gotoid click had navigated, the later move to "#here" would sit on another address and
  // the comparison with the earlier address would fail.
  ASSERT_TRUE(gs::test::WaitUntil([&] { return frBrowser->Chromium7->url().fragment() == "here"; }))
      << frBrowser->Chromium7->url().toString().toStdString();
  EXPECT_EQ(frBrowser->Chromium7->url().adjusted(QUrl::RemoveFragment), before);
  EXPECT_EQ(js(frBrowser->Chromium7, "document.getElementById('a').textContent").toString(), "e12");
}

TEST_F(Browser, BookmarksOpenPagesOrTheGeonamesSiteAndAreSaved) {
  writeProgramFile("docs/page.html", "<title>bookmarked</title>");
  // Three lines: a path with the {appl} prefix, a lowercase geonames site address and the same
  // address with capital letters; F5 opens the line the caret is on.
  frBrowser->smBookmarks->SetText("{appl}docs/page.html\r\nhttp://127.0.0.1:1/geonames/\r\nhttp://127.0.0.1:1/GeoNames/");
  frBrowser->smBookmarks->SetCaretXY(1, 1);
  QTest::keyClick(frBrowser->smBookmarks, Qt::Key_F5);
  // Right after F5 the URL bar holds the {appl} prefix resolved to the program folder; once the
  // load ends it holds the file URL instead.
  EXPECT_EQ(frBrowser->edURL->text(), programPath("docs/page.html"));
  EXPECT_EQ(frBrowser->PageControl1->currentWidget(), frBrowser->tsChrome);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(frBrowser->edURL->text(), QUrl::fromLocalFile(programPath("docs/page.html")).toString());

  // The lowercase geonames address opens the Geonames tab and makes it visible.
  frBrowser->smBookmarks->SetCaretXY(1, 2);
  QTest::keyClick(frBrowser->smBookmarks, Qt::Key_F5);
  EXPECT_EQ(frBrowser->PageControl1->currentWidget(), frBrowser->tsGeonames);
  EXPECT_TRUE(tabVisible(frBrowser->tsGeonames));
  // "GeoNames" is no site bookmark: the main browser loads it.
  frBrowser->smBookmarks->SetCaretXY(1, 3);
  QTest::keyClick(frBrowser->smBookmarks, Qt::Key_F5);
  EXPECT_EQ(frBrowser->PageControl1->currentWidget(), frBrowser->tsChrome);
  EXPECT_EQ(frBrowser->edURL->text(), "http://127.0.0.1:1/GeoNames/");

  // Ctrl+S writes the pane to conf/browserbookmarks.txt, keeping its CRLF line breaks, and reports
  // the path.
  QTest::keyClick(frBrowser->smBookmarks, Qt::Key_S, Qt::ControlModifier);
  const QString file = programPath("conf/browserbookmarks.txt");
  EXPECT_EQ(dialogs.lastMessage(), "Saved to " + file);
  EXPECT_TRUE(gs::test::ReadFile(file).startsWith("{appl}docs/page.html\r\n"));
  // A write that fails says so.
  QFile::remove(file);
  // A folder made under the file's name makes the next write fail.
  QDir().mkpath(file);
  QTest::keyClick(frBrowser->smBookmarks, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(dialogs.lastMessage(), "Could not write " + file);
}

TEST_F(Browser, SearchBoxTransliteratesAndFillsTheBrowseTemplate) {
  // With "DMG --> Persian" the search text is transliterated as it changes, with the surrounding
  // spaces dropped; with "-" edTranscribed keeps its last value.
  frBrowser->cbTranslate->setCurrentText("DMG --> Persian");
  frBrowser->SynEdit1->SetWideText(" ketāb ");
  EXPECT_EQ(frBrowser->edTranscribed->text(), "کتاب");
  frBrowser->cbTranslate->setCurrentText("-");
  frBrowser->SynEdit1->SetWideText("pedar");
  EXPECT_EQ(frBrowser->edTranscribed->text(), "کتاب") << "without transliteration the field stays";

  // {query} is replaced by the search text with only & and # percent-encoded: "a&b #1" becomes
  // "a%26b %231", while spaces and non-Latin letters stay as typed.
  frBrowser->edBrowseTemplate->setText("http://127.0.0.1:1/search?source=hp&q={query}");
  frBrowser->SynEdit1->SetWideText("a&b #1 کتاب");
  const QString before = frBrowser->Chromium7->url().toString();
  QTest::keyClick(frBrowser->SynEdit1, Qt::Key_F5);
  EXPECT_EQ(frBrowser->edURL->text(), "http://127.0.0.1:1/search?source=hp&q=a%26b %231 کتاب");
  EXPECT_EQ(frBrowser->Chromium7->url().toString(), before) << "F5 only fills the URL bar";
  // F2 restores a built-in browse template; only its ending is checked.
  QTest::keyClick(frBrowser->edBrowseTemplate, Qt::Key_F2);
  EXPECT_TRUE(frBrowser->edBrowseTemplate->text().endsWith("/search?source=hp&q={query}"));
}

TEST_F(Browser, HtmlPageRetrievesTheSourceAndBrowsesItsText) {
  frBrowser->HTML2Browser("<p id='p'>first</p>", false);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  js(frBrowser->Chromium7, "document.getElementById('p').textContent = 'changed'");
  // Button4 reads the live DOM, so the script's change shows in smHTML rather than the text first
  // sent.
  frBrowser->Button4->click();
  EXPECT_TRUE(frBrowser->smHTML->WideText().contains("<p id=\"p\">changed</p>"));

  frBrowser->smHTML->SetWideText("<p id='q'>ویرایش</p>");
  frBrowser->PageControl1->setCurrentWidget(frBrowser->tsHTML);
  // Button6 shows smHTML's edited text in the browser and switches back to the Chrome tab.
  frBrowser->Button6->click();
  EXPECT_EQ(frBrowser->PageControl1->currentWidget(), frBrowser->tsChrome);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(js(frBrowser->Chromium7, "document.getElementById('q').textContent").toString(), "ویرایش");
}

TEST_F(Browser, SourceRequestsWaitEachForTheirOwnAnswer) {
  frBrowser->HTML2Browser("<p>outer</p>", false);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  QString inner;
  // A source request made while another one waits gets its own answer.
  QTimer::singleShot(0, [&] { inner = gs::GetSource(frBrowser->Chromium7); });
  const QString outer = gs::GetSource(frBrowser->Chromium7);
  EXPECT_TRUE(gs::test::WaitUntil([&] { return !inner.isEmpty(); }));
  EXPECT_TRUE(outer.contains("outer"));
  EXPECT_TRUE(inner.contains("outer"));
  // A null view gives an empty string.
  EXPECT_EQ(gs::GetSource(nullptr), "");
}

TEST(BrowserScripts, ArgumentsAreJsonStrings) {
  // ScriptCall writes each argument as a JSON string: quotes and backslashes are escaped and a
  // newline becomes \n, so the quote inside the first argument stays inside its string; no
  // arguments gives empty parentheses.
  EXPECT_EQ(gs::ScriptCall("setGeoArrow", {"48.2", "16.3"}), "setGeoArrow(\"48.2\", \"16.3\")");
  EXPECT_EQ(gs::ScriptCall("addGeoArrow", {"1\"); alert(1); (\"", "\\", "کتاب\n"}),
            "addGeoArrow(\"1\\\"); alert(1); (\\\"\", \"\\\\\", \"کتاب\\n\")");
  EXPECT_EQ(gs::ScriptCall("clearLayers", {}), "clearLayers()");
}

// No window is built in SetUp: globs.cnf is written and the global configuration loaded first, so
// each test can write files before create() and read what destroy() saved.
class BrowserFiles : public BrowserTest {
 protected:
  void SetUp() override {
    // BrowserTest::SetUp is skipped on purpose, since it would stage the data folder and build the
    // window before the configuration exists.
    ProgramFolderTest::SetUp();
    stage("templates");
    writeProgramFile("conf/globs/globs.cnf",
                     "frBrowser.edLinkTemplate2=<a href=\"{url}\">{title}</a>\r\nfrBrowser.cbDeleteSeconds=false\r\n"
                     "frBrowser.edGeonamesUser=someone\r\n");
    LoadGlobalConf();
  }
  void TearDown() override {
    // Deleting a null pointer does nothing, so this also holds after destroy(); the configuration
    // is torn down only after the window is deleted.
    delete frBrowser;
    frBrowser = nullptr;
    DestroyGlobalConf();
    ProgramFolderTest::TearDown();
  }
  void create() { frBrowser = new TfrBrowser(); }
  void destroy() {
    delete frBrowser;
    frBrowser = nullptr;
  }
};

TEST_F(BrowserFiles, SettingsListsAndTemplatesOutliveTheWindow) {
  // apiTemplates.xml holds one template per line inside <templates>, with XML escapes that loading
  // turns back into & and < >.
  writeProgramFile("conf/browserbookmarks.txt", "https://a.example/\r\n{appl}x.html\r\n");
  writeProgramFile("conf/apiTemplates.xml",
                   "<templates>\r\nhttp://x/findNearby?{lat}&amp;{lng}\r\nhttp://y/?q=&lt;b&gt;\r\n</templates>");
  create();
  EXPECT_EQ(frBrowser->edLinkTemplate2->text(), "<a href=\"{url}\">{title}</a>");
  EXPECT_FALSE(frBrowser->cbDeleteSeconds->isChecked());
  EXPECT_EQ(frBrowser->edGeonamesUser->text(), "someone");
  // globs.cnf has no edDMSFormat entry, so the field shows its built-in default.
  EXPECT_EQ(frBrowser->edDMSFormat->text(), "{degrees}°{minutes}′{seconds}″{cardinalpoints}") << "default";
  // The bookmarks pane drops the file's trailing line break.
  EXPECT_EQ(frBrowser->smBookmarks->Text(), "https://a.example/\r\n{appl}x.html");
  EXPECT_EQ(frBrowser->smAPITemplates->Text(), "http://x/findNearby?{lat}&{lng}\r\nhttp://y/?q=<b>");
  EXPECT_TRUE(frBrowser->smPlaceTemplate->Text().find("{geonameId}") != std::string::npos);

  frBrowser->edDMSFormat->setText("{degrees} {minutes}");
  frBrowser->smAPITemplates->SetText("http://z/?a=<1>&b=2");
  // Destroying the window writes the edited values into the configuration and rewrites the
  // templates file, escaping < > & again and joining the lines into one <templates> element.
  destroy();
  EXPECT_EQ(GetConfVal("frBrowser.edDMSFormat"), "{degrees} {minutes}");
  EXPECT_EQ(GetConfVal("frBrowser.edGeonamesUser"), "someone");
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/apiTemplates.xml")).trimmed(),
            "<templates>http://z/?a=&lt;1&gt;&amp;b=2</templates>");
  // A new window reads back both saved lists.
  create();
  EXPECT_EQ(frBrowser->smAPITemplates->Text(), "http://z/?a=<1>&b=2");
  EXPECT_EQ(frBrowser->smBookmarks->Text(), "https://a.example/\r\n{appl}x.html");
}

TEST_F(BrowserFiles, BrokenOrEmptyFilesLeaveThePanesEmpty) {
  // The explicit length of 12 keeps the leading NUL and the bytes after it; without it the literal
  // would end at its first byte.
  writeProgramFile("conf/browserbookmarks.txt", QByteArray("\x00\xff\xfe binary \x01", 12));
  writeProgramFile("conf/apiTemplates.xml", "");
  create();
  EXPECT_EQ(frBrowser->smAPITemplates->Text(), "");
  destroy();
  // An empty templates pane is saved as an empty <templates/> element.
  EXPECT_EQ(gs::test::ReadFile(programPath("conf/apiTemplates.xml")).trimmed(), "<templates/>");
  // A nested <templates> element is not read as a list either, and none of these files raise a
  // message.
  writeProgramFile("conf/apiTemplates.xml", "<templates><templates>nested</templates>");
  create();
  EXPECT_EQ(frBrowser->smAPITemplates->Text(), "");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}
