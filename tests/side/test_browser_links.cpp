// Links to the page shown, numbered page images, audio from a time point and
// the outside browser.
#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtEndian>

#include "browser_fixture.h"
#include "lz_clipboard.h"
#include "lz_synedit.h"
#include "lz_time.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "unitmain.h"

namespace {

// A second of silence as 8 kHz mono 16-bit PCM.
QByteArray silentWav() {
  // The recording is one second long, so 8000 samples at 8000 per second.
  const quint32 samples = 8000;
  // Each 16-bit sample takes two bytes, so the data chunk holds 16000 zero bytes of silence.
  QByteArray data(samples * 2, '\0');
  QByteArray wav("RIFF");
  // Both helpers append the value's bytes in the host's byte order. The RIFF fields that follow
  // are little-endian.
  auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size counts everything after this field: the 4-byte "WAVE", the 24-byte fmt chunk,
  // the 8-byte data header and the samples, so 36 + 16000.
  u32(36 + data.size());
  wav.append("WAVEfmt ");
  // The fmt chunk body is 16 bytes. It holds format 1 (PCM), 1 channel, 8000 samples per second,
  // 16000 bytes per second (8000 × 2), 2-byte frames and 16 bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  wav.append("data");
  u32(data.size());
  return wav + data;
}

}  // namespace

// Fixture helpers that put a page into the browser by its address field and write numbered image
// files under the program folder.
class BrowserLinks : public BrowserTest {
 protected:
  // The tests treat typing into the address field as showing that page. The neighbour buttons and
  // sPrevFile/sNextFile follow this text without any further call.
  void show(const QString& relative) { frBrowser->edURL->setText(fileUrl(relative)); }
  void pages(const QString& folder, const QString& pattern, std::initializer_list<int> numbers) {
    // The number is padded to three digits, so 9 with "page_%1.jpg" gives page_009.jpg. Each file
    // only holds the text "jpg".
    for (int n : numbers) writeProgramFile(folder + "/" + pattern.arg(n, 3, 10, QChar('0')), "jpg");
  }
};

TEST(PageSeries, NeighboursKeepTheWidthOfTheirNumber) {
  // Stepping keeps the zero padding: 009+1 gives 010 and 099+1 gives 100, even with a space in the
  // folder. Going below 000, or a name with no number, yields an empty string.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"/d/page_009.jpg", 1, "/d/page_010.jpg"}, {"/d/page_009.jpg", -1, "/d/page_008.jpg"},
      {"/d/p 1/page_099.jpg", 1, "/d/p 1/page_100.jpg"}, {"/d/page_000.jpg", -1, ""},
      {"/d/page.jpg", 1, ""},                      {"/d/track07.mp3", 1, "/d/track08.mp3"},
  };
  // The path is streamed into the failure message so a failing case can be told apart.
  for (const auto& [path, step, neighbour] : cases) EXPECT_EQ(gs::NeighbourPage(path, step), neighbour) << path;
}

TEST_F(BrowserLinks, PreviousAndNextFollowTheAddressShown) {
  pages("scans", "page_%1.jpg", {8, 9, 10});
  show("scans/page_009.jpg");
  EXPECT_FALSE(frBrowser->pnPrevButton->isHidden());
  EXPECT_FALSE(frBrowser->btPrevFile->isHidden());
  EXPECT_FALSE(frBrowser->btNextFile->isHidden());
  // sPrevFile and sNextFile hold full local paths, not file URLs.
  EXPECT_EQ(sPrevFile, programPath("scans/page_008.jpg").toStdString());
  EXPECT_EQ(sNextFile, programPath("scans/page_010.jpg").toStdString());

  frBrowser->btNextFile->click();
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(gs::BrowserPage::ShownUrl(frBrowser->Chromium7->url()), QUrl::fromLocalFile(programPath("scans/page_010.jpg")));
  // After moving to page 010 there is no page 011 on disk, so the next button hides and sNextFile
  // empties.
  EXPECT_TRUE(frBrowser->btNextFile->isHidden()) << "no page 011";
  EXPECT_EQ(sNextFile, "");
  frBrowser->btPrevFile->click();
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(gs::BrowserPage::ShownUrl(frBrowser->Chromium7->url()), QUrl::fromLocalFile(programPath("scans/page_009.jpg")));

  // Page 001 without a page 000: the bar stays hidden though page 002 exists.
  pages("book", "page_%1.jpg", {1, 2});
  show("book/page_001.jpg");
  // The whole bar hides when the previous page is missing, even though a next page exists and
  // sNextFile is still set.
  EXPECT_TRUE(frBrowser->pnPrevButton->isHidden());
  EXPECT_EQ(sPrevFile, "");
  EXPECT_EQ(sNextFile, programPath("book/page_002.jpg").toStdString());
  // A web address has no neighbours.
  frBrowser->edURL->setText("https://example.org/page_002.jpg");
  EXPECT_TRUE(frBrowser->pnPrevButton->isHidden());
  EXPECT_EQ(sNextFile, "");
}

TEST_F(BrowserLinks, PageListOfASeries) {
  // Writes sixteen pages, numbered 000 to 015.
  for (int n = 0; n <= 15; ++n) writeProgramFile(QString("full/book__%1.jpg").arg(n, 3, 10, QChar('0')), "jpg");
  frBrowser->FindPages(programPath("full/book__007.jpg").toStdString());
  // The list shows one entry per page, written without padding, so page 015 appears as "15".
  ASSERT_EQ(frBrowser->cbPages->count(), 16);
  EXPECT_EQ(frBrowser->cbPages->itemText(15), "15");
  // The entry chosen is the page passed in: book__007 selects index 7.
  EXPECT_EQ(frBrowser->cbPages->currentIndex(), 7);

  pages("gaps", "book__%1.jpg", {0, 1, 2, 3, 4, 5, 12});
  frBrowser->FindPages(programPath("gaps/book__003.jpg").toStdString());
  // The series stops at the first missing number. Pages 0 to 5 exist and 6 does not, so page 12 is
  // left out.
  EXPECT_EQ(gs::SeriesPages(programPath("gaps/book__003.jpg").toStdString()), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(frBrowser->cbPages->count(), 6);

  // A page of the folder shown leaves the list alone.
  show("gaps/book__003.jpg");
  frBrowser->FindPages(programPath("gaps/book__004.jpg").toStdString());
  EXPECT_EQ(frBrowser->cbPages->count(), 6);

  // Choosing a number shows that page of the series shown.
  frBrowser->cbPages->setCurrentIndex(5);
  // setCurrentIndex alone does not emit activated, so the signal is sent by hand as a user choice
  // would send it.
  emit frBrowser->cbPages->activated(5);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(gs::BrowserPage::ShownUrl(frBrowser->Chromium7->url()), QUrl::fromLocalFile(programPath("gaps/book__005.jpg")));
}

TEST_F(BrowserLinks, LinkToThePageShown) {
  // The clock is pinned so the date in the link equals the date computed here.
  gs::PinClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  const std::string now = NormalizedNow_ISO();
  // Once the page loads, status panel 0 shows the decoded title, which CreateLink later uses.
  frBrowser->HTML2Browser("<title>Fish &amp; \"Chips\" &lt;3</title>", false);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  ASSERT_TRUE(gs::test::WaitUntil([] { return frBrowser->sb1->Panel(0)->text().startsWith("Fish"); }));
  // The address mixes an already escaped &amp; with a raw & and angle brackets.
  frBrowser->edURL->setText("https://example.org/?a=1&amp;b=2&c=<x>");
  frBrowser->edLinkTemplate2->setText("<ref target=\"{url}\">{title}</ref> {today} {firstAccess} &amp; &");
  // An existing &amp; is kept and not escaped again, while a raw &, < and > are escaped. The
  // template's own literal text goes through the same escaping. Both {today} and {firstAccess}
  // give the pinned date.
  EXPECT_EQ(frBrowser->CreateLink(),
            "<ref target=\"https://example.org/?a=1&amp;b=2&amp;c=&lt;x&gt;\">Fish &amp; &quot;Chips&quot; &lt;3</ref> " +
                now + " " + now + " &amp; &amp;");
  // The default template holds every placeholder.
  QTest::keyClick(frBrowser->edLinkTemplate2, Qt::Key_F2);
  EXPECT_TRUE(frBrowser->edLinkTemplate2->text().contains("<note type=\"firstAccess\">{firstAccess}</note>"));
  // No '{' is left, so every placeholder in the default template is replaced.
  EXPECT_EQ(frBrowser->CreateLink().find('{'), std::string::npos);

  // "Link 2 CB" fills only the address, escaped as in the link.
  frBrowser->edLinkTemplate2->setText("<ref target=\"{url}\">{title}</ref>");
  frBrowser->Button2->click();
  // {title} stays literal because this button fills only {url}.
  EXPECT_EQ(gs::clipboardText(), "<ref target=\"https://example.org/?a=1&amp;b=2&amp;c=&lt;x&gt;\">{title}</ref>");
  // With "Auto. create link" every address puts a fresh link there.
  frBrowser->cbAutocreateLink->setChecked(true);
  frBrowser->edURL->setText("https://example.org/other");
  // The link uses the template set for Button2 and the title of the page still loaded.
  EXPECT_EQ(gs::clipboardText(), "<ref target=\"https://example.org/other\">Fish &amp; &quot;Chips&quot; &lt;3</ref>");
}

class BrowserMedia : public BrowserLinks {
 protected:
  void SetUp() override {
    BrowserLinks::SetUp();
    // Set before the form is built so that creating it does not wait.
    TForm1::SplashPauseMs = 0;
    Form1 = new TForm1();
    // Cleared so each test checks only the messages it caused.
    dialogs.messages.clear();
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    BrowserLinks::TearDown();
  }
  // A program that writes its arguments, one a line, beside itself.
  QString recorder(const QString& relative) {
    // Written whole under another name first: the list is there only when complete.
    const QString path = writeProgramFile(
        relative, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"; mv \"$0.part\" \"$0.args\"\n");
    // The script must be executable for the player or browser launch to run it.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
  }
  QStringList recorded(const QString& program) {
    const QString file = program + ".args";
    // An empty list is returned if the program never ran, which then fails the comparison.
    if (!gs::test::WaitUntil([&] { return QFile::exists(file); })) return {};
    QString text = QString::fromUtf8(gs::test::ReadFile(file));
    // Removed so the next call waits for a fresh run, not the old list.
    QFile::remove(file);
    // Dropping empty parts discards the trailing newline after the last argument.
    return text.split('\n', Qt::SkipEmptyParts);
  }
};

TEST_F(BrowserMedia, ThePlayerStartsAtTheSecond) {
  const QString vlc = recorder("Programs/VideoLAN/vlc");
  // The recorder is listed after an unrelated browser entry, yet PlayAudio must still reach it.
  Form1->smExternalBrowsers->SetWideText("\"/usr/bin/firefox\"\r\n\"" + vlc + "\"");
  Form1->rbVLC->setChecked(true);
  frBrowser->PlayAudio("/rec/ein \"Lied\".wav", "12.7");
  // The time comes as one --start-time option before the file. A path with a space and quotes
  // arrives as a single argument.
  EXPECT_EQ(recorded(vlc), QStringList({"--start-time=12.7", "/rec/ein \"Lied\".wav"}));
  frBrowser->PlayAudio("/rec/a.ogg", "abc");
  EXPECT_EQ(recorded(vlc), QStringList({"/rec/a.ogg"})) << "a time that is not a number plays from the start";
  EXPECT_TRUE(dialogs.messages.isEmpty());

  // The list now names only a path that does not exist.
  Form1->smExternalBrowsers->SetWideText("\"/no/such/vlc\"");
  frBrowser->PlayAudio("/rec/a.ogg", "1");
  EXPECT_EQ(dialogs.lastMessage(), "VLC not found");
}

TEST_F(BrowserMedia, TheAudioPagePlaysTenSecondsFromTheSecond) {
  // The file name holds a space, an ampersand and quotes, to test escaping in the page.
  const QString wav = writeProgramFile("rec/Lied & \"Tanz\".wav", silentWav());
  Form1->rbChrome->setChecked(true);
  frBrowser->PlayAudio(wav.toStdString(), "12.7");
  const QString page = QString::fromUtf8(gs::test::ReadFile(programPath("audio_temp.html")));
  // Named from the page's folder: the page reads it through the program's scheme.
  const QString address = "./rec/Lied%20&%20%22Tanz%22.wav#t=12,22";
  // Inside the src attribute the address is HTML-escaped, so its & shows as &amp;.
  EXPECT_TRUE(page.contains("src=\"" + address.toHtmlEscaped() + "\"")) << page.toStdString();
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(gs::BrowserPage::ShownUrl(frBrowser->Chromium7->url()), QUrl::fromLocalFile(programPath("audio_temp.html")));
  // The engine reads the recording.
  EXPECT_TRUE(gs::test::WaitUntil(
      [] { return js(frBrowser->Chromium7, "document.getElementById('player').readyState").toInt() >= 1; }));
  EXPECT_TRUE(js(frBrowser->Chromium7, "document.getElementById('player').error === null").toBool());

  frBrowser->PlayAudio(wav.toStdString(), "later");
  // A time that is not a number leaves out the media fragment, so playback starts at the
  // beginning.
  EXPECT_FALSE(gs::test::ReadFile(programPath("audio_temp.html")).contains("#t="));
  // Without the page template, PlayAudio only reports its absence.
  QFile::remove(programPath("templates/templ_audio.html"));
  frBrowser->PlayAudio(wav.toStdString(), "1");
  EXPECT_EQ(dialogs.lastMessage(), "Template not found");
}

TEST_F(BrowserMedia, TheOutsideBrowserGetsTheAddress) {
  const QString chrome = recorder("bin/google-chrome");
  Form1->smExternalBrowsers->SetWideText("\"" + chrome + "\"");
  frBrowser->BrowseInChrome("https://example.org/a b?q=1");
  // The address, space included, is passed on unchanged as a single argument.
  EXPECT_EQ(recorded(chrome), QStringList({"https://example.org/a b?q=1"}));
  EXPECT_TRUE(dialogs.messages.isEmpty());

  Form1->smExternalBrowsers->SetWideText("\"/no/chrome\"");
  frBrowser->BrowseInChrome("https://example.org/");
  EXPECT_EQ(dialogs.lastMessage(),
            "Could not find application: \"/no/chrome\"\r\nTry controlForm-->Config-->External tools, F2");
}

TEST_F(BrowserMedia, EditorCommandsReachTheBrowser) {
  Form1->OpenEmptyEditor(std::string(), nullptr);
  TfrEditor* editor = Form1->EditorForm(1);
  ASSERT_NE(editor, nullptr);
  TSynEdit* page = editor->GetEditor(0);
  // Shortcuts are given as "keys = command" lines separated by CRLF.
  Form1->smShortCuts->SetWideText("ALT+L = insertBrowserLink\r\nALT+B = goToBrowser\r\nALT+I = showImage");
  pages("facs", "page_%1.jpg", {6, 7});
  // {pn} takes the number from the page break; as checked below, p="7" leads to page_007.jpg.
  Form1->smImagePaths->SetWideText(programPath("facs/page_{pn}.jpg"));
  page->SetText("<pb p=\"7\"/>\r\nselected");

  QTest::keyClick(page, Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(frBrowser->isVisible());
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(gs::BrowserPage::ShownUrl(frBrowser->Chromium7->url()), QUrl::fromLocalFile(programPath("facs/page_007.jpg")));
  EXPECT_EQ(frBrowser->PageControl1->currentWidget(), frBrowser->tsChrome);
  // An image opened from the editor also sets the page neighbours.
  EXPECT_EQ(sPrevFile, programPath("facs/page_006.jpg").toStdString());

  frBrowser->edLinkTemplate2->setText("<ref target=\"{url}\"/>");
  page->SetSelection(14, 22);
  QTest::keyClick(page, Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(page->Lines().Strings(1), "<ref target=\"" + QUrl::fromLocalFile(programPath("facs/page_007.jpg")).toString().toStdString() + "\"/>");

  frBrowser->hide();
  // Alt+B shows the hidden browser again.
  QTest::keyClick(page, Qt::Key_B, Qt::AltModifier);
  EXPECT_TRUE(frBrowser->isVisible());
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(BrowserMedia, HelpAndGeonamesFromTheControlWindow) {
  frBrowser->hide();
  // With no help file written yet, the browser is shown anyway.
  Form1->bbHelp->click();
  EXPECT_TRUE(frBrowser->isVisible()) << "shown also without a help page";
  // A non-ASCII title checks that the help page loads with such text.
  const QString help = writeProgramFile("docu/html/folioquest_docu.html", "<title>Hilfe – راهنما</title>");
  Form1->bbHelp->click();
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(gs::BrowserPage::ShownUrl(frBrowser->Chromium7->url()), QUrl::fromLocalFile(help));

  QAction* geonames = nullptr;
  // The menu action is found by its visible text.
  for (QAction* action : Form1->mnForms->actions())
    if (action->text() == "Geonames") geonames = action;
  ASSERT_NE(geonames, nullptr);
  geonames->trigger();
  // Geonames moves the browser to the screen point (20, 20) and opens the map panel.
  EXPECT_EQ(frBrowser->pos(), QPoint(20, 20));
  EXPECT_EQ(frBrowser->GeoPanelState(), TfrBrowser::GeoPanel::Open);
  ASSERT_TRUE(loaded(frBrowser->Chromium7));
  EXPECT_EQ(gs::BrowserPage::ShownUrl(frBrowser->Chromium7->url()), QUrl::fromLocalFile(TfrBrowser::MapPagePath()));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}
