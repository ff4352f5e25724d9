// The structure window: the outline stylesheet, the kinds of result, the
// stylesheet field, the "goto:" links into the editor window and the
// editor's moves to an identifier.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "../editor/editor_fixture.h"
#include "lz_browser.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_widgets_statusbar.h"
#include "page_answers.h"
#include "unitstructure.h"

namespace {

const QByteArray kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<TEI xmlns="http://www.tei-c.org/ns/1.0">
<teiHeader><fileDesc><titleStmt><title>Probe  dictionary</title></titleStmt></fileDesc></teiHeader>
<text><body>
<div xml:id="d1"><head>Letter A</head>
<entry xml:id="e12"><form><orth>abbas</orth></form></entry>
<entry xml:id="e120"><form><orth>abbatia</orth></form></entry>
<div type="section" n="2"><p>loose text</p><entry><form><orth>abdo</orth></form></entry></div>
</div>
<div xml:id="d_ar"><head>حرف الكاف</head>
<entry xml:id="كتاب"><form><orth>كتاب</orth></form></entry>
</div>
</body></text></TEI>
)";

// Wraps the body in one template that matches the root. The output method defaults to html.
QByteArray stylesheet(const QByteArray& body, const char* method = "html") {
  return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:output method=\"" +
         QByteArray(method) + "\"/><xsl:template match=\"/\">" + body + "</xsl:template></xsl:stylesheet>";
}

class Structure : public EditorTest {
 protected:
  // Copies the shipped extract_heads.xsl into the program folder's xsl directory, so the window
  // finds its default stylesheet there.
  void prepareProgramFolder() override {
    QDir().mkpath(programPath("xsl"));
    QFile::copy(QString(GS_SOURCE_DIR) + "/resources/xsl/extract_heads.xsl", programPath("xsl/extract_heads.xsl"));
  }
  // The outline window is the global frStructure. The editor receives kDocument with an empty page
  // argument.
  void SetUp() override {
    EditorTest::SetUp();
    frStructure = new TfrStructure();
    editor = openEmpty();
    editor->LoadFullText(kDocument.toStdString(), "", false);
  }
  void TearDown() override {
    delete frStructure;
    frStructure = nullptr;
    EditorTest::TearDown();
  }
  // Loads a stylesheet file through the field.
  void useStylesheet(const QByteArray& text) {
    // Clearing the field first means setText always changes it, so the file loads even when the
    // path is the same as before.
    const QString path = writeProgramFile("xsl/probe.xsl", text);
    frStructure->edXSLStructFN->clear();
    frStructure->edXSLStructFN->setText(path);
  }
  static std::string html() { return frStructure->smHTML->Text(); }
  // The XML tab's text once the user has clicked the tab.
  static std::string xmlPane() {
    // Clicks the tab the way a user would, because the structure test shows the pane being filled
    // when the tab is opened.
    QTabBar* bar = frStructure->PageControl1->tabBar();
    const int tab = frStructure->PageControl1->indexOf(frStructure->tsXML);
    EXPECT_TRUE(bar->isVisibleTo(frStructure));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    EXPECT_EQ(frStructure->PageControl1->currentWidget(), frStructure->tsXML);
    return frStructure->smXML->Text();
  }
  // The text of the page the browser shows.
  static QString pageText() { return gs::test::PagePlainText(frStructure->Chromium1->page()); }
  // Waits until the page the browser shows holds Part.
  static bool waitForText(const QString& Part) {
    // Checks for a browser before reading it, because Chromium1 stays null until the first outline
    // is made.
    return gs::test::WaitUntil([&] { return frStructure->Chromium1 && pageText().contains(Part); });
  }

  TfrEditor* editor = nullptr;
};

}  // namespace

TEST_F(Structure, StartsWithTheShippedOutline) {
  EXPECT_EQ(frStructure->edXSLStructFN->text().toStdString(), TfrStructure::DefaultStylesheet());
  EXPECT_TRUE(StrHasStr(frStructure->smXSL->Text(), "goto:"));
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(frStructure->Chromium1, nullptr) << "the engine starts with the first outline";
}

TEST_F(Structure, AStoredStylesheetThatIsGoneIsNamedAtTheStart) {
  delete frStructure;
  // Stores a path that does not exist before building the window. The constructor names it once
  // and falls back to the default stylesheet.
  SetConfVal("frStructure.edXSLStructFN", "/no/such.xsl", false);
  frStructure = new TfrStructure();
  EXPECT_EQ(dialogs.messages, QStringList({"Could not find: \r\n   /no/such.xsl"}));
  EXPECT_EQ(frStructure->edXSLStructFN->text().toStdString(), TfrStructure::DefaultStylesheet());

  // Without the shipped outline nothing is loaded, and a blank field says nothing.
  delete frStructure;
  // With the shipped file gone and a blank stored path, the field and the pane stay empty and
  // nothing is reported until an outline is asked for.
  QFile::remove(programPath("xsl/extract_heads.xsl"));
  SetConfVal("frStructure.edXSLStructFN", "", false);
  dialogs.messages.clear();
  frStructure = new TfrStructure();
  EXPECT_EQ(frStructure->edXSLStructFN->text(), "");
  EXPECT_EQ(frStructure->smXSL->Text(), "");
  EXPECT_TRUE(dialogs.messages.isEmpty());
  frStructure->ShowStructure("<a/>");
  EXPECT_EQ(dialogs.messages, QStringList({"I need an XSLT path"}));
}

TEST_F(Structure, TheOutlineListsDivisionsAndEntriesWithTheirLinks) {
  // Makes the outline for this window: the window becomes TargetForm, and the browser tab is
  // brought to the front.
  editor->ShowDocumentStructure(editor, editor->GetFullText(true));
  EXPECT_TRUE(frStructure->isVisible());
  EXPECT_EQ(frStructure->TargetForm.data(), editor);
  EXPECT_EQ(frStructure->PageControl1->currentWidget(), frStructure->tsBrowser);
  const std::string outline = html();
  EXPECT_TRUE(SSOS("<html", outline, false));
  // The expected title has one space where the document has two. Entries without an id and
  // numbered sections appear as plain spans, not links.
  for (const char* part : {"<h3>Probe dictionary</h3>", "<a href=\"goto:d1\">Letter A</a>",
                           "<a href=\"goto:e12\">abbas</a>", "<span>section 2</span>", "<span>abdo</span>",
                           "<a href=\"goto:d_ar\">حرف الكاف</a>",
                           // The processor writes a link's non-ASCII characters percent-encoded.
                           "<a href=\"goto:%D9%83%D8%AA%D8%A7%D8%A8\">كتاب</a>"})
    EXPECT_TRUE(StrHasStr(outline, part)) << part << "\n" << outline;
  // Paragraph text in a division is left out of the outline.
  EXPECT_FALSE(StrHasStr(outline, "loose text"));
  ASSERT_TRUE(waitForText("Letter A"));
  EXPECT_TRUE(pageText().contains(QString::fromUtf8("حرف الكاف")));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
  // The XML pane holds the document without its final CRLF.
  EXPECT_EQ(xmlPane() + "\r\n", editor->GetFullText(true));
}

TEST_F(Structure, ALargeDocumentGoesIntoItsPaneWholeWhileTheWindowHandlesEvents) {
  // Several megabytes of entries, more than one slice of the pane.
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
                     "<text><body>\n<div xml:id=\"d1\"><head>Letter A</head>\n";
  // Entries are added until the text reaches 5 MiB.
  for (int i = 0; text.size() < 5 * 1024 * 1024; ++i)
    text += "<entry><form type=\"lemma\"><orth>word " + std::to_string(i) + "</orth></form></entry>\n";
  text += "</div>\n</body></text></TEI>\n";
  editor->LoadFullText(text, "", false);
  // Fires whenever the window handles its events.
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  // A zero-interval timer counts passes of the event loop, so a count above zero shows events were
  // handled during the work.
  ticker.start(0);
  editor->ShowDocumentStructure(editor, editor->GetFullText(true));
  EXPECT_GT(ticks, 0) << "the window's timers fired while the outline was made";
  ASSERT_TRUE(waitForText("Letter A"));
  // The text goes into its pane when the user opens the tab, the window
  // answering meanwhile.
  ticks = 0;
  EXPECT_EQ(xmlPane() + "\r\n", editor->GetFullText(true));
  EXPECT_GT(ticks, 0) << "the window's timers fired while the pane was filled";
  // Once filled, the pane is left editable.
  EXPECT_FALSE(frStructure->smXML->isReadOnly());
  // The next document's outline, made with the tab open, puts that
  // document into the pane.
  editor->LoadFullText(kDocument.toStdString(), "", false);
  editor->ShowDocumentStructure(editor, editor->GetFullText(true));
  ASSERT_TRUE(waitForText("Letter A"));
  EXPECT_EQ(xmlPane() + "\r\n", editor->GetFullText(true));
}

// Stop in the status bar, or closing the window, ends the wait for an
// outline at once; nothing of it is shown afterwards and the window does
// not come back by itself.
TEST_F(Structure, StopOrACloseEndsTheOutlineAtOnce) {
  // A stylesheet that takes seconds over this text: every entry compared
  // with every other.
  useStylesheet(stylesheet("<html><body><xsl:for-each select=\"//*[local-name()='orth']\"><xsl:value-of "
                           "select=\"count(//*[local-name()='orth'][. = current()])\"/></xsl:for-each>"
                           "<p>Outline done</p></body></html>"));
  // 6000 entries, and the stylesheet counts the matches of each against all the others, about 36
  // million comparisons.
  std::string text = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>\n";
  for (int i = 0; i < 6000; ++i)
    text += "<entry><form><orth>كلمة " + std::to_string(i) + "</orth></form></entry>\n";
  text += "</body></text></TEI>\n";
  // The outline of another document, shown before.
  frStructure->ShowStructure(kDocument.toStdString());
  ASSERT_TRUE(waitForText("Outline done"));
  for (const bool byClose : {false, true}) {
    SCOPED_TRACE(byClose ? "window closed" : "Stop clicked");
    bool stopped = false;
    QTimer watcher;
    // Polls every 20 ms while ShowStructure runs. It acts once, when the Stop button first shows,
    // and checks the status message at that moment.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (stopped || !frStructure->btStop->isVisibleTo(frStructure)) return;
      EXPECT_EQ(frStructure->statusBar()->currentMessage(), "Making the outline ...");
      stopped = true;
      if (byClose) frStructure->close();
      else QTest::mouseClick(frStructure->btStop, Qt::LeftButton);
    });
    watcher.start(20);
    frStructure->ShowStructure(text);
    // ShowStructure returns after the stop instead of waiting for the stylesheet to finish.
    ASSERT_TRUE(stopped);
    // Said only when the wait ended while the stylesheet still ran.
    EXPECT_EQ(frStructure->statusBar()->currentMessage(), "The outline was stopped.");
    EXPECT_FALSE(frStructure->btStop->isVisibleTo(frStructure));
    // The browser shows an empty page, not the earlier outline.
    EXPECT_TRUE(gs::test::WaitUntil([] { return pageText().isEmpty(); })) << pageText().toStdString();
    // Closing hides the window and Stop leaves it shown; in neither case does it reopen itself.
    EXPECT_EQ(frStructure->isVisible(), !byClose);
  }
  // The document waits for its pane all the same.
  frStructure->show();
  // The pane uses CRLF and lacks the final newline, so both are evened out before comparing with
  // the text.
  const QString pane = QString::fromStdString(xmlPane()).replace("\r\n", "\n");
  EXPECT_TRUE(pane == QString::fromStdString(text.substr(0, text.size() - 1)));
}

TEST_F(Structure, ResultsAreTakenByTheirFirstCharacters) {
  // Case by case: an upper-case HTML root still counts as HTML; xml output goes to the XML pane
  // with its declaration; text output is refused with a message; and a terminating xsl:message is
  // reported with its text.
  const struct {
    QByteArray xsl;
    const char* message;   // "" when none
    const char* xmlPane;   // the XML tab afterwards; nullptr: the document
    const char* htmlPane;  // what the HTML tab holds afterwards; nullptr: unchanged
  } cases[] = {
      {stylesheet("<HTML><body>big</body></HTML>"), "", nullptr, "big"},
      {stylesheet("<out>x</out>", "xml"), "", "<?xml version=\"1.0\"?>\r\n<out>x</out>", nullptr},
      {stylesheet("plain", "text"), "Did'nt recognize the text type", nullptr, nullptr},
      {stylesheet("<xsl:message terminate=\"yes\">stop</xsl:message>"), "stop", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    frStructure->smHTML->SetText("before");
    useStylesheet(c.xsl);
    dialogs.messages.clear();
    frStructure->ShowStructure("<doc/>");
    // An empty message string means the case expects no dialog.
    if (*c.message) {
      ASSERT_EQ(dialogs.messages.size(), 1) << c.xsl.toStdString();
      EXPECT_TRUE(dialogs.messages[0].contains(c.message)) << dialogs.messages[0].toStdString();
    } else {
      EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
    }
    // A null xmlPane means the pane keeps the source, "<doc/>".
    EXPECT_EQ(xmlPane(), c.xmlPane ? c.xmlPane : "<doc/>") << c.xsl.toStdString();
    if (c.htmlPane)
      EXPECT_TRUE(SSOS("<html", html(), false) && StrHasStr(html(), c.htmlPane)) << html();
    else
      EXPECT_EQ(html(), "before") << c.xsl.toStdString();
  }
}

TEST_F(Structure, TheHtmlPaneGoesToTheBrowserOnRequest) {
  frStructure->smHTML->SetText("<html><body><p>edited</p></body></html>");
  frStructure->PageControl1->setCurrentWidget(frStructure->tsHTML);
  // Button1 sends the edited HTML pane to the browser and switches to the browser tab.
  frStructure->Button1->click();
  EXPECT_EQ(frStructure->PageControl1->currentWidget(), frStructure->tsBrowser);
  EXPECT_TRUE(waitForText("edited"));
}

TEST_F(Structure, AnOutlineBeyondTheEnginesMemoryPageIsShownAll) {
  // Bulk the engine reads but need not lay out, and an Arabic word.
  const QString big = "<html><head><title>big outline</title></head><body><!--" +
                      QString(gs::KMaxInMemoryHtml, 'x') + QString::fromUtf8("--><p>كتاب</p></body></html>");
  // A comment of gs::KMaxInMemoryHtml characters makes the page longer than that limit, yet both
  // its title and the word after the comment show.
  frStructure->HTML2Browser(big.toStdString());
  EXPECT_TRUE(gs::test::WaitUntil([] { return frStructure->Chromium1->title() == "big outline"; }));
  EXPECT_TRUE(waitForText(QString::fromUtf8("كتاب")));
}

TEST_F(Structure, GotoLinksMoveTheEditorToTheIdentifier) {
  // Of these three, only the goto: link makes the handler return true.
  EXPECT_TRUE(frStructure->Chromium1BeforeBrowse("goto:e12"));
  EXPECT_FALSE(frStructure->Chromium1BeforeBrowse("source://html"));
  EXPECT_FALSE(frStructure->Chromium1BeforeBrowse("https://example.org/"));

  frStructure->TargetForm = editor;
  TSynEdit* page = editor->GetEditor(0);
  // Each link moves the caret to the line of its exact identifier, so e120 goes to 7, not to e12's
  // 6. An unknown identifier leaves the caret where the previous link put it, at 5.
  const struct {
    const char* link;
    int line;
  } cases[] = {{"goto:e12", 6}, {"goto:e120", 7}, {"goto:كتاب", 11}, {"goto:d1", 5}, {"goto:nothing", 5}};
  for (const auto& c : cases) {
    frStructure->GotoLink(QString::fromUtf8(c.link));
    EXPECT_EQ(page->CaretY(), c.line) << c.link;
  }
  EXPECT_TRUE(dialogs.messages.isEmpty());

  // A closed editor window cannot be reached.
  delete editor;
  // With its target deleted, the window reports the missing form instead of moving anything.
  frStructure->GotoLink("goto:e12");
  EXPECT_EQ(dialogs.messages, QStringList({"Target form not found"}));
}

TEST_F(Structure, AClickOnALinkInTheOutlineMovesTheCaret) {
  // Sized so the link is laid out inside the view and the click lands on it.
  frStructure->resize(500, 600);
  editor->ShowDocumentStructure(editor, editor->GetFullText(true));
  ASSERT_TRUE(waitForText("abbatia"));
  // Asks the page for a point 3 pixels inside the e120 link's left edge, at half its height.
  const QVariantList box =
      gs::test::PageScriptValue(frStructure->Chromium1->page(),
                                "var r = document.querySelector('a[href=\"goto:e120\"]').getBoundingClientRect();"
                                "[r.left + 3, r.top + r.height / 2]")
          .toList();
  ASSERT_EQ(box.size(), 2);
  const QPoint at(box[0].toInt(), box[1].toInt());
  // The focus proxy is the widget that receives the engine's input events.
  QWidget* surface = frStructure->Chromium1->focusProxy();
  ASSERT_NE(surface, nullptr);
  TSynEdit* page = editor->GetEditor(0);
  // The engine takes the click once its surface is ready for input.
  EXPECT_TRUE(gs::test::WaitUntil([&] {
    if (page->CaretY() == 7) return true;
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    QTest::qWait(100);
    return page->CaretY() == 7;
  }));
  // The outline stays in the browser.
  EXPECT_TRUE(pageText().contains("abbatia"));
}

TEST_F(Structure, NavigToIdTakesTheFirstPageAndTheExactIdentifier) {
  std::string text;
  for (int i = 0; i < 30; ++i) {
    const std::string id = i == 12 || i == 25 ? "a1" : i == 3 ? "a10" : "x" + std::to_string(i);
    text += "<p xml:id=\"" + id + "\">" + std::to_string(i) + "</p>\r\n";
  }
  editor->LoadFullText(text, "5", false);
  editor->NavigToID("a1");
  EXPECT_EQ(editor->FindActiveEditorNumber(), 2);
  EXPECT_EQ(editor->GetEditor(2)->CaretY(), 3);
  EXPECT_EQ(editor->sbMainEditor->Panel(0)->text(), "1:13 (page 3, line 3)") << "the status follows the caret";
  editor->NavigToID("a10");
  EXPECT_EQ(editor->FindActiveEditorNumber(), 0);
  EXPECT_EQ(editor->GetEditor(0)->CaretY(), 4);
  // "a" matches no identifier exactly, so the caret stays on a10's line.
  editor->NavigToID("a");
  EXPECT_EQ(editor->FindActiveEditorNumber(), 0);
  EXPECT_EQ(editor->GetEditor(0)->CaretY(), 4);
}

TEST_F(Structure, TheStylesheetFieldLoadsQuietlyWhileTypedAndSaysSoOnEnter) {
  const QString path = writeProgramFile("xsl/mine.xsl", stylesheet("<html>mine</html>"));
  frStructure->edXSLStructFN->clear();
  // Typing the path key by key loads the file as soon as the text names it, without any message.
  QTest::keyClicks(frStructure->edXSLStructFN, path);
  EXPECT_TRUE(StrHasStr(frStructure->smXSL->Text(), "mine"));
  EXPECT_TRUE(dialogs.messages.isEmpty());

  QTest::keyClick(frStructure->edXSLStructFN, Qt::Key_Backspace);
  // Backspace leaves a path that does not exist. Only Enter reports it, and the pane keeps the
  // last stylesheet loaded.
  QTest::keyClick(frStructure->edXSLStructFN, Qt::Key_Return);
  EXPECT_EQ(dialogs.messages, QStringList({"Could not find: \r\n   " + path.chopped(1)}));
  EXPECT_TRUE(StrHasStr(frStructure->smXSL->Text(), "mine")) << "the pane keeps its text";

  // F2 puts the shipped default back into the field and the pane.
  QTest::keyClick(frStructure->edXSLStructFN, Qt::Key_F2);
  EXPECT_EQ(frStructure->edXSLStructFN->text().toStdString(), TfrStructure::DefaultStylesheet());
  EXPECT_TRUE(StrHasStr(frStructure->smXSL->Text(), "goto:"));

  dialogs.answerText(path);
  // A double-click opens the file dialog, which the test answers with the path.
  QTest::mouseDClick(frStructure->edXSLStructFN, Qt::LeftButton);
  EXPECT_EQ(frStructure->edXSLStructFN->text(), path);
  EXPECT_TRUE(StrHasStr(frStructure->smXSL->Text(), "mine"));

  // Ctrl+S in the stylesheet pane saves it to that file.
  frStructure->smXSL->SetText(stylesheet("<html>changed</html>").toStdString());
  QTest::keyClick(frStructure->smXSL, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(gs::test::ReadFile(path).contains("changed"));
  // The earlier Enter message plus one from saving.
  EXPECT_EQ(dialogs.messages.size(), 2) << dialogs.messages.join("|").toStdString();
}

TEST_F(Structure, TheEditorsButtonMenuItemAndKeyShowTheOutline) {
  editor->btStructure->click();
  EXPECT_TRUE(frStructure->isVisible());
  EXPECT_TRUE(StrHasStr(html(), "goto:e12"));
  frStructure->hide();
  frStructure->smHTML->SetText("");
  editor->miShowStructure->trigger();
  EXPECT_TRUE(StrHasStr(html(), "goto:e12"));
  frStructure->smHTML->SetText("");
  // Binds Alt+T to showDocumentStructure, so the key click on the page opens the outline.
  Form1->smShortCuts->SetWideText("ALT+T = showDocumentStructure");
  QTest::keyClick(editor->GetEditor(0), Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(StrHasStr(html(), "goto:e12"));
  EXPECT_EQ(frStructure->TargetForm.data(), editor);
}
