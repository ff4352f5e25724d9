// The inspector: previews by file extension, the three text registers and
// the well-formedness check.
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "gs_test.h"
#include "lz_synedit.h"
#include "unitbrowser.h"
#include "unitpreview.h"

namespace {

class Inspector : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    frPreview = new TfrPreview();
  }
  void TearDown() override {
    delete frPreview;
    frPreview = nullptr;
    ProgramFolderTest::TearDown();
  }
  std::string file(const QString& name, const QByteArray& content) {
    return writeProgramFile("files/" + name, content).toStdString();
  }
  void markLabels() {
    for (QLabel* label : {frPreview->lbFN1, frPreview->lbFN2, frPreview->lbFN3}) label->setText("old");
  }
  bool labelsEmpty() const {
    return frPreview->lbFN1->text().isEmpty() && frPreview->lbFN2->text().isEmpty() &&
           frPreview->lbFN3->text().isEmpty();
  }
  QWidget* currentTab() const { return frPreview->PageControl1->currentWidget(); }
};

QByteArray jpeg(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes;
}

}  // namespace

// A new inspector shows its title and three empty registers. Register 1 starts with no colouring
// and registers 2 and 3 start with XML colouring.
TEST_F(Inspector, StartsWithEmptyRegistersAndEmptyFileLabels) {
  EXPECT_EQ(frPreview->windowTitle(), "Inspector");
  EXPECT_TRUE(labelsEmpty());
  // Register(n) maps 1 to 3 onto the three text editors, and each of them must start with empty
  // text.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(frPreview->Register(n)->Text(), "") << n;
  EXPECT_EQ(frPreview->smPreview1->Highlighter(), TSynHighlighter::None);
  EXPECT_EQ(frPreview->smPreview2->Highlighter(), TSynHighlighter::Xml);
  EXPECT_EQ(frPreview->smPreview3->Highlighter(), TSynHighlighter::Xml);
}

// Blanks around the name and letter case are ignored, and braces are optional but must come as a
// pair. Anything else, including "txt 1", "txt4" and the empty name, gives 0.
TEST_F(Inspector, RegisterNamesAreTrimmedAndIgnoreCaseWithOrWithoutBraces) {
  const struct {
    const char* name;
    int number;
  } cases[] = {{"txt1", 1}, {" TXT1 ", 1}, {"{txt1}", 1}, {"  {Txt2}", 2}, {"txt3", 3}, {"{TXT3} ", 3},
               {"txt4", 0}, {"txt", 0},    {"{txt1", 0},  {"txt 1", 0},    {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(TfrPreview::RegisterNumber(c.name), c.number) << "'" << c.name << "'";
  EXPECT_EQ(frPreview->Register(2), frPreview->smPreview2);
  // Numbers outside 1..3 give no editor, so a caller must check for nullptr before using the
  // result.
  EXPECT_EQ(frPreview->Register(0), nullptr);
  EXPECT_EQ(frPreview->Register(4), nullptr);
}

// A text file goes into the register its target names, and that register's page comes to the
// front. Only loading into register 1 touches the file name field.
TEST_F(Inspector, TextFilesGoToTheNamedRegister) {
  const std::string a = file("a.txt", "first\r\nsecond\r\n");
  frPreview->edPreviewFN->setText("before");

  markLabels();
  // The arguments are the path, a stylesheet (empty here, so no transformation), the target
  // register name and a caret line.
  frPreview->PreviewLoad(a, "", "txt2", -1);
  // The file's final CRLF is missing from Text(): "first\r\nsecond\r\n" comes back as
  // "first\r\nsecond".
  EXPECT_EQ(frPreview->smPreview2->Text(), "first\r\nsecond");
  EXPECT_EQ(currentTab(), frPreview->tsText2);
  // Only register 1 names its file.
  EXPECT_EQ(frPreview->edPreviewFN->text(), "before");
  EXPECT_TRUE(labelsEmpty());
  // Register 1 takes the HTML colouring whatever the target.
  EXPECT_EQ(frPreview->smPreview1->Highlighter(), TSynHighlighter::Html);

  const std::string b = file("b.HTM", "<p>b</p>");
  frPreview->PreviewLoad(b, "", " {TXT1} ", -1);
  EXPECT_EQ(frPreview->smPreview1->Text(), "<p>b</p>");
  EXPECT_EQ(currentTab(), frPreview->tsText1);
  EXPECT_EQ(frPreview->edPreviewFN->text().toStdString(), b);
  EXPECT_EQ(frPreview->lbFN1->text().toStdString(), b);

  frPreview->PreviewLoad(file("c.html", "<p>c</p>"), "", "{txt3}", -1);
  EXPECT_EQ(frPreview->smPreview3->Text(), "<p>c</p>");
  EXPECT_EQ(currentTab(), frPreview->tsText3);

  // A target that names no register loads nothing.
  frPreview->PreviewLoad(file("d.txt", "d"), "", "txt4", -1);
  // After the unknown target "txt4", all three registers keep what the earlier loads put in, and
  // no dialog appears, so the refusal is silent.
  EXPECT_EQ(frPreview->smPreview1->Text(), "<p>b</p>");
  EXPECT_EQ(frPreview->smPreview2->Text(), "first\r\nsecond");
  EXPECT_EQ(frPreview->smPreview3->Text(), "<p>c</p>");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A missing file gives exactly one message, which names the file, and the register keeps its old
// text.
TEST_F(Inspector, AnUnreadableTextFileIsReported) {
  frPreview->smPreview2->SetText("kept");
  frPreview->PreviewLoad(programPath("files/missing.txt").toStdString(), "", "txt2", -1);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains("missing.txt"));
  EXPECT_EQ(frPreview->smPreview2->Text(), "kept");
}

// An XML file goes into register 1 whatever the target says, here {txt3}, and register 3 stays
// empty.
TEST_F(Inspector, XmlIsShownAsTextInRegisterOneWithTheCaretOnTheAskedLine) {
  QByteArray lines;
  for (int i = 1; i <= 60; ++i) lines += "line " + QByteArray::number(i) + "\n";
  const std::string b = file("b.XML", "<a>" + lines + "</a>");
  frPreview->PreviewLoad(b, "None", "{txt3}", 12);

  EXPECT_EQ(frPreview->smPreview1->Lines().Strings(11), "line 12");
  EXPECT_EQ(frPreview->smPreview1->CaretY(), 12);
  EXPECT_EQ(frPreview->smPreview1->Highlighter(), TSynHighlighter::Xml);
  EXPECT_EQ(frPreview->edPreviewFN->text().toStdString(), b);
  EXPECT_EQ(frPreview->smPreview3->Text(), "");
  // The page in front stays.
  EXPECT_EQ(currentTab(), frPreview->tsText1);
  // The page is switched by hand before a second load of the same file. It stays in front, so
  // loading XML never changes the page.
  frPreview->PageControl1->setCurrentWidget(frPreview->tsText2);
  frPreview->PreviewLoad(b, "", "", -1);
  EXPECT_EQ(currentTab(), frPreview->tsText2);

  // A TEI dictionary file is XML by its extension too.
  frPreview->PreviewLoad(file("dict.tei", "<TEI>\n<entry>\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8</entry>\n</TEI>"), "", "", -1);
  // The test compares WideText with a QString built from the same UTF-8 bytes, which checks that
  // the non-ASCII element text survives loading.
  EXPECT_TRUE(frPreview->smPreview1->WideText().contains(QString::fromUtf8("<entry>\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8</entry>")))
      << frPreview->smPreview1->Text();
  EXPECT_EQ(frPreview->smPreview1->Highlighter(), TSynHighlighter::Xml);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(Inspector, RegisterOneShowsTheFileAsItStands) {
  frPreview->PreviewLoad(file("laid.xml", "<TEI>\n  <p>The <hi>big</hi> <hi>cat</hi></p>\n</TEI>\n"), "", "", -1);
  // The shown text keeps its indentation and inline markup unchanged. Only the line ends come back
  // as CRLF, including the last one.
  EXPECT_EQ(frPreview->smPreview1->Lines().Text(), "<TEI>\r\n  <p>The <hi>big</hi> <hi>cat</hi></p>\r\n</TEI>\r\n");
}

TEST_F(Inspector, XmlThatIsNotWellFormedEmptiesRegisterOne) {
  frPreview->smPreview1->SetText("old text");
  // The old text "old text" is expected to vanish, not to stay, when the XML does not parse.
  frPreview->PreviewLoad(file("bad.xml", "<a><b></a>"), "", "", -1);
  EXPECT_EQ(frPreview->smPreview1->Text(), "");
}

TEST_F(Inspector, OtherExtensionsAreNotSupportedAndChangeNothingButTheLabels) {
  frPreview->smPreview1->SetText("kept");
  frPreview->edPreviewFN->setText("kept");
  // The names include lookalikes (".xhtml", ".txtl") and a name with no extension. Each one gives
  // the unsupported message and clears the labels. Across the loop four messages build up, while
  // the register and the name field keep "kept".
  for (const char* name : {"s.xsl", "p.xhtml", "q.txtl", "noext"}) {
    markLabels();
    frPreview->PreviewLoad(file(name, "<a/>"), "", "txt1", -1);
    EXPECT_EQ(dialogs.lastMessage(), "This file type is not supported") << name;
    EXPECT_TRUE(labelsEmpty()) << name;
  }
  EXPECT_EQ(dialogs.messages.size(), 4);
  EXPECT_EQ(frPreview->smPreview1->Text(), "kept");
  EXPECT_EQ(frPreview->edPreviewFN->text(), "kept");
}

TEST_F(Inspector, PicturesShowOnTheImagePageAndAMissingOneKeepsTheOld) {
  // The picture is 40×20 so its loaded size can be checked. The upper-case ".JPG" is still
  // recognised.
  const std::string picture = file("p.JPG", jpeg(40, 20));
  frPreview->PreviewLoad(picture, "", "", -1);
  EXPECT_EQ(currentTab(), frPreview->tsImage);
  EXPECT_EQ(frPreview->Image1->Picture().size(), QSize(40, 20));
  EXPECT_EQ(frPreview->edPreviewFN->text().toStdString(), picture);

  const std::string missing = programPath("files/none.jpg").toStdString();
  // The text page is put in front first, so the check shows that even a missing picture brings the
  // image page back. The name field takes the missing path, while the old picture and an empty
  // message list stay.
  frPreview->PageControl1->setCurrentWidget(frPreview->tsText1);
  frPreview->PreviewLoad(missing, "", "", -1);
  EXPECT_EQ(currentTab(), frPreview->tsImage);
  EXPECT_EQ(frPreview->Image1->Picture().size(), QSize(40, 20));
  EXPECT_EQ(frPreview->edPreviewFN->text().toStdString(), missing);
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(Inspector, StyledPreviewGoesToTheBrowserWindowOrNamesTheFileThatDoesNotParse) {
  const std::string style = file("s.xsl",
                                 "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                 "<xsl:template match=\"/\"><html/></xsl:template></xsl:stylesheet>");
  frPreview->smPreview1->SetText("kept");
  frPreview->edPreviewFN->setText("kept");
  const std::string bad = file("bad.xml", "<a>\n<b></a>");
  // With a stylesheet given, a source that does not parse is reported as the path, " is not
  // wellformed." and a position with two blanks before "pos=". The registers and the name field
  // stay as they were.
  frPreview->PreviewLoad(bad, style, "", -1);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith(QString::fromStdString(bad) + " is not wellformed.")) << dialogs.messages[0].toStdString();
  EXPECT_TRUE(dialogs.messages[0].contains(": line=2  pos=")) << dialogs.messages[0].toStdString();
  EXPECT_EQ(frPreview->smPreview1->Text(), "kept");
  EXPECT_EQ(frPreview->edPreviewFN->text(), "kept");

  // A document that parses goes to the browser window, transformed; the
  // registers stay.
  writeProgramFile("templates/initial.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"/>");
  // The shared frBrowser pointer is set so the styled load has a browser window to show its result
  // in. It is deleted and set back to nullptr at the end, so no later step finds a stale window.
  frBrowser = new TfrBrowser();
  const std::string good = file("good.xml", "<a/>");
  frPreview->PreviewLoad(good, style, "txt1", 3);
  EXPECT_TRUE(frBrowser->isVisible());
  EXPECT_TRUE(frBrowser->smHTML->Text().find("<html") != std::string::npos) << frBrowser->smHTML->Text();
  EXPECT_EQ(frPreview->edPreviewFN->text().toStdString(), good);
  EXPECT_EQ(frPreview->smPreview1->Text(), "kept");
  // The count is still 1, so a styled preview that succeeds adds no dialog.
  EXPECT_EQ(dialogs.messages.size(), 1);
  delete frBrowser;
  frBrowser = nullptr;

  // The same for a stylesheet that does not parse.
  const std::string badStyle = file("bad.xsl", "<xsl:stylesheet");
  // A stylesheet that does not parse is reported like a source that does not parse, as the second
  // message.
  frPreview->PreviewLoad(file("ok.xml", "<a/>"), badStyle, "", -1);
  ASSERT_EQ(dialogs.messages.size(), 2);
  EXPECT_TRUE(dialogs.messages[1].startsWith(QString::fromStdString(badStyle) + " is not wellformed."));
}

TEST_F(Inspector, WellformedButtonsCheckTheirRegister) {
  frPreview->smPreview2->SetText("<a>\r\n<b>\r\n</a>");
  frPreview->smPreview3->SetText("<a><b/></a>");
  frPreview->Button3->click();
  EXPECT_EQ(dialogs.lastMessage(), "Wellformed");
  frPreview->Button2->click();
  EXPECT_TRUE(dialogs.lastMessage().contains(": line=3  pos=")) << dialogs.lastMessage().toStdString();
  // An empty register gets the parser's message for an empty document.
  frPreview->Button1->click();
  EXPECT_NE(dialogs.lastMessage(), "Wellformed");
  EXPECT_TRUE(dialogs.lastMessage().contains(": line=")) << dialogs.lastMessage().toStdString();
  EXPECT_EQ(dialogs.messages.size(), 3);
}
