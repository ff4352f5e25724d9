// Stylesheet runs of an editor window: the whole document or the fragment
// at the caret through libxslt or Saxon, written beside the document and
// shown; failures that keep the last output; "Apply XSLT"; retransforming
// the control window's file list.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include "lz_synedit.h"
#include "page_answers.h"
#include "xslt_fixture.h"

namespace {

class XsltRuns : public XsltTest {
 protected:
  // The page and caret on the line of Text, as a user who clicked there.
  static TSynEdit* caretOn(TfrEditor* editor, const std::string& text) {
    TSynEdit* page = editor->GetEditor(0);
    for (int i = 0; i < page->Lines().Count(); ++i)
      if (page->Lines().Strings(i).find(text) != std::string::npos) page->SetCaretXY(1, i + 1);
    return page;
  }
  std::string html() const { return gs::test::ReadFile(runPath("doc.html")).toStdString(); }
  // Runs the document through libxslt with the stylesheet it names, which
  // reads a file outside its folder: the read is refused and nothing of
  // it shows.
  static void expectOutsideReadRefused(TfrEditor* editor) {
    editor->rbSaxon->setChecked(false);
    editor->DoCompleteTransform(editor->GetEditor(0));
    EXPECT_NE(editor->smXSLErrors->Text().find("outside the document's folder"), std::string::npos)
        << editor->smXSLErrors->Text();
    EXPECT_EQ(editor->smHTML->Text().find("SECRET"), std::string::npos);
  }
};

TEST_F(XsltRuns, LoadingADocumentBringsItsStylesheetWithTheCssAndScriptItLinks) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->edXSLFN->text(), runPath("style.xsl"));
  EXPECT_EQ(editor->edCSSFN->text(), runPath("style.css"));
  EXPECT_EQ(editor->edJSFN->text(), runPath("funcs.js"));
  // The stylesheet as its file holds it: the blank of xsl:text is kept.
  EXPECT_NE(editor->smXSL->Text().find("<xsl:text> </xsl:text>"), std::string::npos);
  EXPECT_EQ(editor->lbXSLTemplates->count(), 2);
  EXPECT_EQ(editor->lbXSLTemplates->item(1)->text(), "tei:entry");
  EXPECT_EQ(editor->lbCSSLabels->count(), 2);
  EXPECT_EQ(editor->lbJSFuncs->count(), 1);
  EXPECT_EQ(editor->lbJQuery->count(), 1);
  EXPECT_FALSE(editor->smXSLChanged || editor->smCSSChanged || editor->smJSChanged);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

// Both processors give the same page, Persian byte for byte, from folders
// whose names hold blanks, "$" and quotes.
TEST_F(XsltRuns, ACompleteTransformWritesTheHtmlBesideTheDocumentAndShowsItAtTheCaretsEntry) {
  for (const bool saxon : {false, true}) {
    if (saxon && !haveJava()) continue;
    SCOPED_TRACE(saxon ? "Saxon" : "libxslt");
    TfrEditor* editor = openFile(writeRunFiles(saxon ? "docs/my $dir \"q\"" : "docs"));
    ASSERT_TRUE(editor);
    editor->rbSaxon->setChecked(saxon);
    TSynEdit* page = caretOn(editor, "کتاب");
    editor->DoCompleteTransform(page);

    EXPECT_TRUE(editor->smXSLErrors->Text().empty()) << editor->smXSLErrors->Text();
    EXPECT_EQ(editor->edHTMLFN->text(), runPath("doc.html"));
    const std::string written = html();
    EXPECT_NE(written.find("<p id=\"e2\" class=\"lemma\">کتاب </p>"), std::string::npos) << written;
    EXPECT_NE(editor->smHTML->Text().find("<p id=\"e2\" class=\"lemma\">کتاب </p>"), std::string::npos);
    EXPECT_TRUE(editor->edBrowseFN->text().startsWith("file://"));
    EXPECT_TRUE(editor->edBrowseFN->text().endsWith("#e2"));
    EXPECT_EQ(editor->smLoadItems->Lines().Strings(0), editor->edBrowseFN->text().toStdString());
    ASSERT_TRUE(editor->Chromium1);
    EXPECT_EQ(editor->Chromium1->objectName(), "Chromium1");
    EXPECT_TRUE(currentIs(editor->PageControl2, editor->tsBrowser));
    // Saxon's input files went as they came.
    EXPECT_EQ(leftoverTempFiles(), QStringList());
    editor->SetChangedStatus(false);
    editor->close();
  }
}

TEST_F(XsltRuns, AFailedRunKeepsTheLastOutputAndSaysWhy) {
  const std::string broken = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                             "<xsl:template match=\"/\"><xsl:value-of select=\"((\"/></xsl:template></xsl:stylesheet>";
  for (const bool saxon : {false, true}) {
    if (saxon && !haveJava()) continue;
    SCOPED_TRACE(saxon ? "Saxon" : "libxslt");
    TfrEditor* editor = openFile(writeRunFiles(saxon ? "saxon" : "libxslt"));
    ASSERT_TRUE(editor);
    editor->rbSaxon->setChecked(saxon);
    TSynEdit* page = caretOn(editor, "amo");
    editor->DoCompleteTransform(page);
    const std::string before = html();
    ASSERT_FALSE(before.empty());

    editor->smXSL->SetText(broken);
    editor->DoCompleteTransform(page);
    EXPECT_FALSE(editor->smXSLErrors->Text().empty());
    EXPECT_TRUE(editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(editor->tsXSLErrors)));
    EXPECT_EQ(html(), before);
    EXPECT_NE(editor->smHTML->Text().find("amo"), std::string::npos);

    // A document that is not well-formed never reaches the processor.
    editor->smXSL->SetText(XsltStylesheet());
    page->Lines().Add("<unclosed>");
    editor->DoCompleteTransform(page);
    EXPECT_NE(editor->smXSLErrors->Text().find("Input is not wellformed."), std::string::npos);
    EXPECT_EQ(html(), before);
    EXPECT_EQ(leftoverTempFiles(), QStringList());
    editor->SetChangedStatus(false);
    editor->smXSLChanged = false;
    editor->close();
  }
}

TEST_F(XsltRuns, WithoutJavaOrSaxonTheErrorsSayWhatIsMissing) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  Form1->smExternalBrowsers->SetText("/usr/bin/chromium\r\n/no/such/jdk/bin/java");
  EXPECT_EQ(editor->FindJavaPath(), "/no/such/jdk/bin/java");
  EXPECT_EQ(editor->ExecSaxonTransformation(runPath("doc.xml").toStdString(), runPath("style.xsl").toStdString()), "");
  EXPECT_EQ(editor->smXSLErrors->Text(),
            "Java not found: /no/such/jdk/bin/java (install the package default-jre-headless)");
  // A jar in the program folder is Saxon when there is one.
  writeProgramFile("saxon-he-10.3.jar", "not a jar");
  Form1->smExternalBrowsers->SetText("");
  if (haveJava()) {
    EXPECT_EQ(editor->ExecSaxonTransformation(runPath("doc.xml").toStdString(), runPath("style.xsl").toStdString()),
              "");
    EXPECT_NE(editor->smXSLErrors->Text().find("exit code"), std::string::npos) << editor->smXSLErrors->Text();
  }
}

TEST_F(XsltRuns, TheCompleteTransformNeedsAPageAStylesheetReferenceAndAStylesheet) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  editor->DoCompleteTransform(nullptr);
  EXPECT_EQ(dialogs.lastMessage(), "You haven't entered the editor yet.");

  editor->smXSL->SetText("");
  editor->DoCompleteTransform(editor->GetEditor(0));
  EXPECT_EQ(dialogs.lastMessage(), "No XSLT data");

  editor->GetEditor(0)->Lines().Delete(1);
  editor->DoCompleteTransform(editor->GetEditor(0));
  EXPECT_EQ(dialogs.lastMessage(), "There is no XSLT filename");
  EXPECT_TRUE(currentIs(editor->PageControl1, editor->tsXSL));
  EXPECT_FALSE(QFileInfo::exists(runPath("doc.html")));
  editor->SetChangedStatus(false);
  editor->smXSLChanged = false;
}

TEST_F(XsltRuns, AnEmptyStylesheetFieldTakesTheReferencedStylesheetBeforeTheRun) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  editor->edXSLFN->setText("");
  editor->smXSL->SetText("");
  editor->smXSLChanged = false;
  editor->DoCompleteTransform(caretOn(editor, "amo"));
  EXPECT_EQ(editor->edXSLFN->text(), runPath("style.xsl"));
  EXPECT_NE(html().find("amo"), std::string::npos);
}

// A text document (DocType -1, read unsigned as "greater than 2") is asked
// to be saved and told of a missing output folder; a dictionary is not.
TEST_F(XsltRuns, ATextDocumentIsAskedToSaveAndToldOfAMissingOutputFolder) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->DocType, -1);
  TSynEdit* page = editor->GetEditor(0);
  page->Lines().Insert(2, "<?xslt inPathSegment=\"/docs/\" outPathSegment=\"/missing/\"?>");
  editor->DoCompleteTransform(caretOn(editor, "amo"));
  EXPECT_EQ(dialogs.messages, QStringList{"Directory (" + programPath("missing") + ") does not exist"});
  EXPECT_NE(editor->smHTML->Text().find("amo"), std::string::npos) << "the output is shown from memory";
  EXPECT_FALSE(QDir(programPath("missing")).exists());

  dialogs.messages.clear();
  editor->DocType = 0;
  editor->DoCompleteTransform(caretOn(editor, "amo"));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << "a dictionary is shown silently";
  editor->DocType = -1;

  // A document whose file is gone has not been saved: the question comes.
  page->Lines().Delete(2);
  QFile::remove(runPath("doc.xml"));
  dialogs.answerNo();
  editor->DoCompleteTransform(caretOn(editor, "amo"));
  EXPECT_EQ(dialogs.questions, QStringList{"File has not been saved. Do you want to save?"});
  EXPECT_NE(editor->smHTML->Text().find("amo"), std::string::npos);
  editor->SetChangedStatus(false);
}

TEST_F(XsltRuns, APartialTransformShowsTheFragmentAroundTheCaret) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  Form1->edFragmentElements->setText("entry");
  Form1->edMaxBeforeAfter->setText("0");
  editor->DoPartialTransform(caretOn(editor, "bellum"));
  EXPECT_NE(html().find("bellum"), std::string::npos);
  EXPECT_EQ(html().find("amo"), std::string::npos);
  EXPECT_TRUE(editor->edBrowseFN->text().endsWith("#e3"));

  Form1->edMaxBeforeAfter->setText("1");
  editor->DoPartialTransform(caretOn(editor, "bellum"));
  EXPECT_NE(html().find("کتاب"), std::string::npos);
  EXPECT_EQ(html().find("amo"), std::string::npos);
}

TEST_F(XsltRuns, ApplyXsltToTheEditorAsksAboutUnsavedEditsAndIsOneUndoStep) {
  if (!haveJava()) GTEST_SKIP() << "no java";
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  // A stylesheet that writes the lemmas as a list.
  const std::string toList =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
      "xmlns:tei=\"http://www.tei-c.org/ns/1.0\"><xsl:template match=\"/\"><list>"
      "<xsl:for-each select=\"//tei:orth\"><item><xsl:value-of select=\".\"/></item></xsl:for-each>"
      "</list></xsl:template></xsl:stylesheet>";
  writeProgramFile("docs/list.xsl", QByteArray::fromStdString(toList));
  editor->SetSideFileField(editor->edXSLFN, runPath("list.xsl").toStdString());
  editor->rbReturnToEditor->setChecked(true);
  TSynEdit* page = editor->GetEditor(0);
  page->Lines().SetString(6, "<form><orth>edited</orth></form>");
  editor->SetChangedStatus(true);
  const std::string edited = page->Text();

  dialogs.answerAbort();
  editor->buttonApplyXSLT->click();
  EXPECT_EQ(page->Text(), edited);

  dialogs.answerNo();
  editor->buttonApplyXSLT->click();
  ASSERT_EQ(dialogs.questions.size(), 2);
  // The saved file went through Saxon, not the edit.
  EXPECT_NE(page->Text().find("<item>amo</item><item>کتاب</item>"), std::string::npos) << page->Text();
  EXPECT_EQ(page->Text().find("edited"), std::string::npos);
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(page->Text(), edited);
  editor->SetChangedStatus(false);
}

// A file that does not transform and an output that cannot be written are
// each said, in the list's order, and the run goes on with the next file.
TEST_F(XsltRuns, RetransformWritesAnHtmlFileBesideEveryListedFileButNeverOverAListedOutput) {
  TfrEditor* editor = openFile(writeRunFiles());
  ASSERT_TRUE(editor);
  Form1->lbFileList->clear();
  for (const QString& name : {"a.xml", "e.xml", "b.xml", "c.xml"}) {
    writeProgramFile("list/" + name, QByteArray::fromStdString(name == "b.xml" ? "<TEI><text></TEI>" : XsltDocument()));
    Form1->lbFileList->addItem(programPath("list/" + name));
  }
  // e's output would replace a folder.
  ASSERT_TRUE(QDir().mkpath(programPath("list/e.html/kept")));
  const QString listedHtml = writeProgramFile("list/d.html", "<html>mine</html>");
  Form1->lbFileList->addItem(listedHtml);
  dialogs.messages.clear();
  editor->RetransformAllInDirectory();
  for (const QString& name : {"a.html", "c.html"})
    EXPECT_NE(gs::test::ReadFile(programPath("list/" + name)).indexOf("bellum"), -1) << name.toStdString();
  EXPECT_EQ(gs::test::ReadFile(listedHtml), "<html>mine</html>");
  EXPECT_TRUE(QFileInfo(programPath("list/e.html/kept")).isDir());
  EXPECT_FALSE(QFileInfo::exists(programPath("list/b.html")));
  ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messages.join("|").toStdString();
  EXPECT_TRUE(dialogs.messages[0].startsWith("Could not write " + programPath("list/e.html") + ": "))
      << dialogs.messages[0].toStdString();
  EXPECT_TRUE(dialogs.messages[1].startsWith(programPath("list/b.xml") + ": Source does not parse"))
      << dialogs.messages[1].toStdString();
  EXPECT_EQ(editor->pb1->value(), 4);
}

// The stylesheet a document names reads nothing outside the document's
// folder, and writes nothing of its own: libxslt
// refuses the read, Saxon's security manager refuses it, and Saxon's
// xsl:result-document is off. A stylesheet the user picks reads freely.
// The preview page, shown with the document's folder as its base, runs
// its own script beside it, but that script reads no local file.
TEST_F(XsltRuns, ThePreviewPagesScriptReadsNoLocalFile) {
  writeRunFiles();
  writeProgramFile("docs/funcs.js",
                   "window.probe = {};\n"
                   "fetch('file:///etc/passwd').then(r => r.text()).then(t => probe.fetch = 'read ' + t)\n"
                   "  .catch(e => probe.fetch = 'refused');\n"
                   "var x = new XMLHttpRequest();\n"
                   "try { x.open('GET', 'file:///etc/passwd', false); x.send(); probe.xhr = 'read ' + x.responseText; }\n"
                   "catch (e) { probe.xhr = 'refused'; }\n");
  TfrEditor* editor = openFile(runPath("doc.xml"));
  ASSERT_TRUE(editor);
  editor->rbSaxon->setChecked(false);
  editor->DoCompleteTransform(editor->GetEditor(0));
  ASSERT_TRUE(editor->Chromium1);
  const auto js = [&](const QString& script) {
    return gs::test::PageScriptValue(editor->Chromium1->page(), script).toString();
  };
  ASSERT_TRUE(gs::test::WaitUntil([&] { return js("window.probe && probe.fetch ? 'y' : ''") == "y"; }))
      << "the page's own script did not run";
  EXPECT_EQ(js("probe.fetch"), "refused");
  EXPECT_EQ(js("probe.xhr"), "refused");
  editor->SetChangedStatus(false);
  editor->close();
}

TEST_F(XsltRuns, AStylesheetTheDocumentNamesReadsAndWritesNothingOutsideItsFolders) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const auto write = [](const QString& path, const QByteArray& text) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  const QString secret = elsewhere.filePath("secret.txt");
  const QString secretXml = elsewhere.filePath("secret.xml");
  write(secret, "SECRET-41");
  write(secretXml, "<s>SECRET-41</s>");
  const QString outside = elsewhere.filePath("written.txt");
  const std::string readsInXslt1 = "<xsl:template match=\"/\"><html><xsl:value-of select=\"document('" +
                                   secretXml.toStdString() + "')/s\"/></html></xsl:template>";
  const auto xslt2 = [](const std::string& body) {
    return "<xsl:stylesheet version=\"2.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:template match=\"/\"><html>" + body + "</html></xsl:template></xsl:stylesheet>";
  };
  const std::string writesInXslt2 = xslt2("<xsl:result-document href=\"" +
                                          QUrl::fromLocalFile(outside).toString().toStdString() +
                                          "\" method=\"text\">pwned</xsl:result-document>");
  const std::string readsInXslt2 = xslt2("<xsl:value-of select=\"unparsed-text('" + secret.toStdString() + "')\"/>");

  TfrEditor* editor = openFile(writeRunFiles("libxslt", XsltStylesheet(readsInXslt1)));
  ASSERT_TRUE(editor);
  expectOutsideReadRefused(editor);
  // The same stylesheet picked by the user under another name reads it.
  writeProgramFile("libxslt/mine.xsl", QByteArray::fromStdString(XsltStylesheet(readsInXslt1)));
  editor->SetSideFileField(editor->edXSLFN, runPath("mine.xsl").toStdString());
  editor->DoCompleteTransform(editor->GetEditor(0));
  EXPECT_NE(editor->smHTML->Text().find("SECRET-41"), std::string::npos) << editor->smXSLErrors->Text();
  editor->SetChangedStatus(false);
  editor->close();

  if (!haveJava()) return;
  TfrEditor* saxon = openFile(writeRunFiles("saxon", writesInXslt2));
  ASSERT_TRUE(saxon);
  saxon->rbSaxon->setChecked(true);
  saxon->DoCompleteTransform(saxon->GetEditor(0));
  EXPECT_NE(saxon->smXSLErrors->Text().find("result-document is disabled"), std::string::npos)
      << saxon->smXSLErrors->Text();
  EXPECT_FALSE(QFileInfo::exists(outside));
  // The read meets the security manager.
  saxon->smXSL->SetText(readsInXslt2);
  saxon->DoCompleteTransform(saxon->GetEditor(0));
  EXPECT_NE(saxon->smXSLErrors->Text().find("Saxon was refused: access denied"), std::string::npos)
      << saxon->smXSLErrors->Text();
  EXPECT_EQ(saxon->smHTML->Text().find("SECRET"), std::string::npos);
  EXPECT_EQ(leftoverTempFiles(), QStringList());
  saxon->SetChangedStatus(false);
  saxon->smXSLChanged = false;
}

// A document from an archive names an output path that climbs out of its
// folder ("..") and a stylesheet that reads a file up there. The output
// folder widens nothing: the read is refused. The write up there is asked
// once per document, naming the folder it resolves to; No writes nothing
// there, Yes replaces the user's file only after keeping it as a dated
// backup, and the program's own output is then replaced without another.
TEST_F(XsltRuns, AnOutputPathThatClimbsOutOfTheFolderWidensNothing) {
  const QString root = QDir(programPath("")).canonicalPath();
  writeProgramFile("secret.xml", "<s>SECRET-52</s>");
  const QString users = writeProgramFile("doc.html", "<html>mine</html>");
  const std::string reads = "<xsl:template match=\"tei:entry[1]\" priority=\"2\"><p><xsl:value-of select=\"document('" +
                            programPath("secret.xml").toStdString() + "')/s\"/></p></xsl:template>";
  const auto hostileDocument = [](const std::string& name) {
    std::string text = XsltDocument();
    return QByteArray::fromStdString(text.insert(text.find("<TEI"), "<?xslt inPathSegment=\"" + name +
                                                                       ".html\" outPathSegment=\"../../doc.html\"?>\n"));
  };
  writeRunFiles("archive/in", XsltStylesheet(reads));
  TfrEditor* editor = openFile(writeProgramFile("archive/in/doc.xml", hostileDocument("doc")));
  ASSERT_TRUE(editor);
  expectOutsideReadRefused(editor);
  EXPECT_TRUE(dialogs.questions.isEmpty());

  // Without the read, the output's place is asked about.
  editor->smXSL->SetText(XsltStylesheet());
  dialogs.answerNo();
  editor->DoCompleteTransform(editor->GetEditor(0));
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(dialogs.questions[0].contains("\r\n   " + root + "\r\n")) << dialogs.questions[0].toStdString();
  EXPECT_EQ(gs::test::ReadFile(users), "<html>mine</html>");
  EXPECT_NE(editor->smHTML->Text().find("amo"), std::string::npos) << "shown from memory";
  EXPECT_NE(editor->smXSLErrors->Text().find("The output was not written: " + root.toStdString()), std::string::npos)
      << editor->smXSLErrors->Text();
  editor->DoCompleteTransform(editor->GetEditor(0));
  EXPECT_EQ(dialogs.questions.size(), 1) << "asked once for the document";
  EXPECT_EQ(gs::test::ReadFile(users), "<html>mine</html>");
  EXPECT_FALSE(QDir(programPath("backup")).exists());
  editor->SetChangedStatus(false);
  editor->smXSLChanged = false;

  // Another document with the same path mapping: Yes.
  // The page's script reads what lies beside the page it is served as.
  writeRunFiles("archive/other");
  writeProgramFile("secret-out.txt", "SECRET-OUT");
  const QByteArray probe = "window.probe = {}; var x = new XMLHttpRequest();\n"
                           "try { x.open('GET', 'secret-out.txt', false); x.send();\n"
                           "probe.xhr = x.status == 200 ? 'read ' + x.responseText : 'refused'; }\n"
                           "catch (e) { probe.xhr = 'refused'; }\n";
  writeProgramFile("funcs.js", probe);
  writeProgramFile("archive/other/funcs.js", probe);
  TfrEditor* other = openFile(writeProgramFile("archive/other/doc.xml", hostileDocument("doc")));
  ASSERT_TRUE(other);
  other->rbSaxon->setChecked(false);
  dialogs.answerYes();
  other->DoCompleteTransform(other->GetEditor(0));
  ASSERT_EQ(dialogs.questions.size(), 2);
  EXPECT_NE(gs::test::ReadFile(users).indexOf("amo"), -1);
  const QStringList backups = QDir(programPath("backup")).entryList(QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_EQ(gs::test::ReadFile(programPath("backup/" + backups[0])), "<html>mine</html>");
  // Written there, the page is still shown over the document's folder: the
  // folder the document sent it to is not served.
  ASSERT_TRUE(other->Chromium1);
  const auto js = [&](const QString& script) {
    return gs::test::PageScriptValue(other->Chromium1->page(), script).toString();
  };
  ASSERT_TRUE(gs::test::WaitUntil([&] { return js("window.probe && probe.xhr ? 'y' : ''") == "y"; }));
  EXPECT_EQ(js("probe.xhr"), "refused");
  other->DoCompleteTransform(other->GetEditor(0));
  EXPECT_EQ(QDir(programPath("backup")).entryList(QDir::Files).size(), 1) << "the program's own output needs none";
  EXPECT_EQ(dialogs.questions.size(), 2);
}

// The stylesheet a document names reads the files beside the document by
// their relative names (it is made from text and has no address of its
// own), and still nothing above the document's folder.
TEST_F(XsltRuns, TheDocumentsStylesheetReadsBesideItByRelativeNames) {
  writeProgramFile("secret.xml", "<s>SECRET-52</s>");
  writeProgramFile("docs/sub/near.xml", "<s>نزدیک</s>");
  const auto reading = [](const std::string& name) {
    return XsltStylesheet("<xsl:template match=\"tei:entry[1]\" priority=\"2\"><p><xsl:value-of select=\"document('" +
                          name + "')/s\"/></p></xsl:template>");
  };
  TfrEditor* editor = openFile(writeRunFiles("docs", reading("sub/near.xml")));
  ASSERT_TRUE(editor);
  editor->rbSaxon->setChecked(false);
  editor->DoCompleteTransform(editor->GetEditor(0));
  EXPECT_NE(editor->smHTML->Text().find("<p>نزدیک</p>"), std::string::npos) << editor->smXSLErrors->Text();
  editor->smXSL->SetText(reading("../secret.xml"));
  expectOutsideReadRefused(editor);
}

// An archive may hold a link leading out of its folder. libxslt reads
// through it only to its end, which must lie in the folder; Saxon, whose
// confinement compares paths as written, does not run at all while the
// folder holds such a link, and the errors name it.
TEST_F(XsltRuns, ALinkLeadingOutOfTheDocumentsFolderIsNoWayOut) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QFile secret(home.filePath("key.xml"));
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("<s>SECRET-52</s>");
  secret.close();
  const std::string throughLink = programPath("linked/h/key.xml").toStdString();
  const std::string reads1 = "<xsl:template match=\"tei:entry[1]\" priority=\"2\"><p><xsl:value-of select=\"document('" +
                             throughLink + "')/s\"/></p></xsl:template>";
  const std::string reads2 =
      "<xsl:stylesheet version=\"2.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template "
      "match=\"/\"><html><xsl:value-of select=\"unparsed-text('" + throughLink +
      "')\"/></html></xsl:template></xsl:stylesheet>";
  for (const bool saxon : {false, true}) {
    if (saxon && !haveJava()) continue;
    SCOPED_TRACE(saxon ? "Saxon" : "libxslt");
    const QString document = writeRunFiles("linked", saxon ? reads2 : XsltStylesheet(reads1));
    QFile::remove(runPath("h"));
    ASSERT_TRUE(QFile::link(home.path(), runPath("h")));
    TfrEditor* editor = openFile(document);
    ASSERT_TRUE(editor);
    editor->rbSaxon->setChecked(saxon);
    editor->DoCompleteTransform(editor->GetEditor(0));
    const std::string errors = editor->smXSLErrors->Text();
    EXPECT_EQ(editor->smHTML->Text().find("SECRET"), std::string::npos) << editor->smHTML->Text();
    if (saxon)
      EXPECT_NE(errors.find("holds the link\r\n   " + QDir(programPath("linked")).canonicalPath().toStdString() +
                            "/h -> " + QDir(home.path()).canonicalPath().toStdString() + "\r\nwhich leads out"),
                std::string::npos)
          << errors;
    else
      EXPECT_NE(errors.find("outside the document's folder"), std::string::npos) << errors;
    EXPECT_EQ(leftoverTempFiles(), QStringList());
    editor->SetChangedStatus(false);
    editor->close();
    Form1->Timer1Timer();
  }
}

}  // namespace
