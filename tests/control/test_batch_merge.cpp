// Merging the page files of list 1 into a template document.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <unistd.h>

#include "batch_fixture.h"
#include "lz_synedit_xml.h"

namespace {

// Frame for every merge here: {base} takes the folder of the listed pages and {text} the pb
// elements and paragraphs built from them, as merged() below rebuilds it for the expected output.
const QByteArray KTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
    "<text xml:base=\"{base}\"><body>\n{text}</body></text>\n</TEI>\n";

// Each test starts with this template saved in the work folder, an output name taken relative to
// the pages' folder, jpg as the facs extension and list 1's tab in front, which the merge
// requires.
class Merge : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    Form1->edMergeTemplate->setText(write("templ.xml", KTemplate));
    Form1->edMergedOutFN->setText("out.xml");
    Form1->edFacsExtension->setText("jpg");
    Form1->pcFileLists->setCurrentWidget(Form1->tsFileList2);
  }
  // Button23 starts the merge; results are read afterwards from files, dialogs and the status
  // panel.
  void merge() { Form1->Button23->click(); }
  // The merged document with the template's frame around Content.
  QByteArray merged(const QString& base, const QByteArray& content) const {
    // Replaces on a copy, since QByteArray::replace changes the array it is called on; with base
    // "/w/pages" the text element gets xml:base="/w/pages" and Content sits inside body.
    return QByteArray(KTemplate).replace("{base}", base.toUtf8()).replace("{text}", content);
  }
};

}  // namespace

// A page that yields output gets a pb whose facs is its base name plus the extension; a text page
// becomes one escaped p, a plain XML page gives its p elements wherever they sit, the TEI and
// broken XML pages give only their pb, and the empty, missing and png entries give nothing.
TEST_F(Merge, PagesBecomePageBreaksWithTheirParagraphs) {
  const QString p1 = write("pages/p001.txt", "a < b & c\nsecond line\n");
  const QString p2 = write("pages/p002.txt", "two");
  const QString empty = write("pages/p003.txt", "");
  const QString tei = write("pages/p004.xml", ::tei("<p>namespaced</p>"));
  const QString plain = write("pages/p005.xml", "<page><p><hi>a</hi> <hi>b</hi></p><div><p n=\"2\">c</p></div></page>");
  const QString broken = write("pages/p006.xml", "<page><p>");
  setList1({p1, p2, empty, work + "pages/missing.txt", tei, plain, broken, write("pages/p007.png", "x")});
  merge();
  const QString base = work + "pages";
  EXPECT_EQ(read(base + "/out.xml"),
            merged(base.toUtf8(),
                   "<pb facs=\"p001.jpg\" />\n<p>a &lt; b &amp; c\nsecond line\n</p>\n"
                   "<pb facs=\"p002.jpg\" />\n<p>two</p>\n"
                   "<pb facs=\"p004.jpg\" />\n"
                   "<pb facs=\"p005.jpg\" />\n<p><hi>a</hi> <hi>b</hi></p>\n<p n=\"2\">c</p>\n"
                   "<pb facs=\"p006.jpg\" />\n"));
  EXPECT_EQ(dialogs.messages, QStringList{"Saved to " + base + "/out.xml"});
  EXPECT_TRUE(panel0(Form1->sb5).startsWith("7:8")) << panel0(Form1->sb5).toStdString();
  EXPECT_FALSE(Form1->BatchRunning());

  // Another image extension; a template without "{text}" keeps its text.
  dialogs.messages.clear();
  Form1->edFacsExtension->setText("tif");
  // Without {text} the template is written as it stands apart from {base}; "../second.xml"
  // resolves from the pages' folder up to work, where no file existed, so no backup is made.
  Form1->edMergeTemplate->setText(write("plain.xml", "<doc n=\"{base}\">no text</doc>\n"));
  Form1->edMergedOutFN->setText("../second.xml");
  merge();
  EXPECT_EQ(read(work + "second.xml"), "<doc n=\"" + base.toUtf8() + "\">no text</doc>\n");
  EXPECT_TRUE(QDir(work + "pages/backup").isEmpty() || !QDir(work + "pages/backup").exists());
}

// Pages merged into a complete TEI template give a document that the
// shipped schema accepts: pb with facs, then the pages' paragraphs.
TEST_F(Merge, MergedPagesValidateAgainstTheShippedSchema) {
  // The header holds the elements a TEI document needs, so any schema error would come from the
  // merged pb and p elements.
  Form1->edMergeTemplate->setText(
      write("tei_templ.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
            "<teiHeader><fileDesc><titleStmt><title>Pages</title></titleStmt>"
            "<publicationStmt><p>unpublished</p></publicationStmt>"
            "<sourceDesc><p>scans in {base}</p></sourceDesc></fileDesc></teiHeader>\n"
            "<text><body>\n{text}</body></text>\n</TEI>\n"));
  setList1({write("pages/p001.txt", "Erste Seite & mehr"), write("pages/p002.txt", "الصفحة الثانية"),
            write("pages/p003.xml", "<page><p>dritte <hi>Seite</hi></p></page>")});
  merge();
  const std::string out = read(work + "pages/out.xml").toStdString();
  ASSERT_NE(out.find("<pb facs=\"p003.jpg\" />"), std::string::npos) << out;
  Form1->edSchemaPath->setText(QStringLiteral(GS_SOURCE_DIR) + "/resources/xsd/tei_all.xsd");
  int32_t line = 0, pos = 0;
  EXPECT_EQ(Form1->Validate(out, line, pos, true), "Valid") << out;
  EXPECT_EQ(line, -1);
}

TEST_F(Merge, NamesAndFoldersWithMarkupCharactersAreEscaped) {
  // The folder name holds & and quotes and the page name an &, so both facs and the xml:base from
  // {base} must be escaped to stay well formed.
  const QString page = write("R&D \"x\"/p&1.txt", "text");
  setList1({page});
  merge();
  const QString out = work + "R&D \"x\"/out.xml";
  const QByteArray text = read(out);
  EXPECT_EQ(gs::CheckWellFormedText(text.toStdString()).errorCode, 0) << text.toStdString();
  EXPECT_TRUE(text.contains("<pb facs=\"p&amp;1.jpg\" />")) << text.toStdString();
  EXPECT_TRUE(text.contains("xml:base=\"" + work.toUtf8() + "R&amp;D &quot;x&quot;\"")) << text.toStdString();
}

TEST_F(Merge, WhatCannotBeMergedIsSaidAndNothingIsWritten) {
  const QString page = write("pages/p1.txt", "one");
  setList1({page});

  // Each refusal leaves exactly one message, taken off with takeFirst so the next step starts from
  // an empty list, which the end of the test checks.
  Form1->edMergeTemplate->setText(work + "none.xml");
  merge();
  EXPECT_EQ(dialogs.messages.takeFirst(), "No template found");

  Form1->edMergeTemplate->setText(write("broken.xml", "<TEI>{text}"));
  merge();
  EXPECT_TRUE(dialogs.messages.takeFirst().startsWith("The template " + work + "broken.xml is not wellformed."));

  // "{text}" inside an attribute makes markup where it cannot stand.
  Form1->edMergeTemplate->setText(write("attr.xml", "<TEI n=\"{text}\"/>"));
  // In an attribute the pb markup cannot stand, so the built text fails the wellformedness check
  // and nothing is saved.
  merge();
  EXPECT_EQ(dialogs.messages.takeFirst(), "Input is not wellformed.");

  Form1->edMergeTemplate->setText(write("templ.xml", KTemplate));
  // A control byte XML does not allow, and below a byte sequence that is not UTF-8: either page
  // stops the whole merge, naming the file.
  const QString invalid = write("pages/p2.txt", "bad \x01 byte");
  setList1({page, invalid});
  merge();
  EXPECT_TRUE(dialogs.messages.takeFirst().startsWith("Nothing written: " + invalid)) << dialogs.messages.join("|").toStdString();
  setList1({page, write("pages/p3.txt", "abc \xff\xfd not UTF-8")});
  merge();
  EXPECT_TRUE(dialogs.messages.takeFirst().startsWith("Nothing written: " + work + "pages/p3.txt"));

  // The output never replaces a listed page.
  setList1({page});
  // An output equal to a listed page is refused before anything is written, so the page keeps its
  // text and no out.xml appears.
  Form1->edMergedOutFN->setText("p1.txt");
  merge();
  EXPECT_EQ(dialogs.messages.takeFirst(), "Nothing written: the output " + page + " is one of the listed files");
  EXPECT_EQ(read(page), "one");
  EXPECT_FALSE(QFile::exists(work + "pages/out.xml"));
  // Nor a listed page under another name of the same file (a hard link).
  ASSERT_EQ(::link(page.toLocal8Bit().constData(), (work + "pages/same.txt").toLocal8Bit().constData()), 0);
  // same.txt is a hard link to p1.txt: the paths differ while the file is the same, and the merge
  // still refuses it.
  Form1->edMergedOutFN->setText("same.txt");
  merge();
  EXPECT_EQ(dialogs.messages.takeFirst(), "Nothing written: the output " + work + "pages/same.txt is one of the listed files");
  EXPECT_EQ(read(page), "one");

  // List 1 must be in front and hold files.
  Form1->edMergedOutFN->setText("out.xml");
  // With another tab in front the merge refuses and brings list 1's tab forward; an empty list 1
  // gets the same message.
  Form1->pcFileLists->setCurrentWidget(Form1->tsShellList);
  merge();
  EXPECT_EQ(dialogs.messages.takeFirst(), "Files need to be in filelist");
  EXPECT_EQ(Form1->pcFileLists->currentWidget(), Form1->tsFileList2);
  setList1({});
  merge();
  EXPECT_EQ(dialogs.messages.takeFirst(), "Files need to be in filelist");
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(QFile::exists(work + "pages/out.xml"));
}

TEST_F(Merge, AnExistingOutputIsBackedUpFirst) {
  const QString page = write("pages/p1.txt", "one");
  // An out.xml already there is copied into the backup folder beside it before the merged text
  // replaces it.
  write("pages/out.xml", "<old/>");
  setList1({page});
  merge();
  const QStringList kept = QDir(work + "pages/backup").entryList(QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(read(work + "pages/backup/" + kept[0]), "<old/>");
  EXPECT_TRUE(read(work + "pages/out.xml").contains("<p>one</p>"));
}

TEST_F(Merge, AllFilesToFileList1NamesTheOutputAndDoubleClicksPickTheTemplate) {
  write("view/a.xml", "<a/>");
  // An empty output name is filled only when the folder shown has files matching the filter: the
  // empty folder leaves it blank, the folder with a.xml sets out.xml.
  Form1->edMergedOutFN->setText("");
  Form1->FilterComboBox1->setCurrentText("*.xml");
  QDir().mkpath(work + "empty");
  Form1->ShellTreeView1->SetPath(work + "empty/");
  Form1->AllFilesToFileList(Form1->lbFileList, Form1->tsFileList2);
  EXPECT_EQ(Form1->edMergedOutFN->text(), "");
  Form1->ShellTreeView1->SetPath(work + "view/");
  Form1->AllFilesToFileList(Form1->lbFileList, Form1->tsFileList2);
  EXPECT_EQ(Form1->edMergedOutFN->text(), "out.xml");

  const QString chosen = write("chosen.xml", "<t/>");
  // The dialog stub answers with this path; double-clicking the extension field picks it as the
  // template and leaves the extension as it was.
  dialogs.answerText(chosen);
  QTest::mouseDClick(Form1->edFacsExtension, Qt::LeftButton);
  EXPECT_EQ(Form1->edMergeTemplate->text(), chosen);
  EXPECT_EQ(Form1->edFacsExtension->text(), "jpg");
}
