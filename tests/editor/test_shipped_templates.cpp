// The template files a new project receives: the TEI template is valid
// TEI and names its HTML stylesheet, and the three stylesheets do their
// work under the program's processor and under Saxon alike, on Latin and
// on Arabic text.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_files.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xslt.h"

namespace {

// The trailing slash lets template names be appended directly.
QString templatesDir() { return QString(GS_SOURCE_DIR) + "/resources/templates/"; }

// The shipped template file's bytes as a std::string, read from the source tree, not from a staged
// copy.
std::string shipped(const char* name) { return gs::test::ReadFile(templatesDir() + name).toStdString(); }

// Arabic-script text in the title, an xml:id, a head, a w and an italic hi. It checks that each
// stylesheet carries non-Latin characters through unchanged under both processors.
const std::string kArabicText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc>"
    "<titleStmt><title>\u0645\u062A\u0646</title></titleStmt>"
    "<publicationStmt><p/></publicationStmt><sourceDesc><p/></sourceDesc></fileDesc></teiHeader>"
    "<text><body><div xml:id=\"\u0628\u062E\u0634_1\"><head>\u0628\u062E\u0634 \u06CC\u06A9\u0645</head>"
    "<p xml:id=\"p_2\"><w>\u06A9\u062A\u0627\u0628</w> <hi rend=\"italic\">\u0641\u0627\u0631\u0633\u06CC</hi></p>"
    "</div></body></text></TEI>\n";

// The output of the stylesheet over the text under Saxon (Java).
std::string saxon(const std::string& xml, const char* stylesheet) {
  // The input file lives in a temporary folder that is removed when this function returns.
  QTemporaryDir dir;
  const QString source = dir.path() + "/in.xml";
  QFile file(source);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(xml));
  file.close();
  // Either list may stay null, so each one is checked before it is read or its text taken.
  TStringList *out = nullptr, *errors = nullptr;
  // Saxon gets the stylesheet by its path in the templates folder, while libxslt below gets its
  // text.
  const bool started = GetStandardOut(
      "java", QStringList{"-jar", "/usr/share/java/Saxon-HE.jar", "-s:" + source, "-xsl:" + templatesDir() + stylesheet},
      out, errors);
  EXPECT_TRUE(started) << "java with Saxon";
  const std::string result = out ? out->Text() : std::string();
  // Any output on the error stream, once blanks are trimmed, fails the check for that stylesheet.
  EXPECT_EQ(errors ? gs::TrimBlanks(errors->Text()) : std::string(), "") << stylesheet;
  DestroyStringList(out);
  DestroyStringList(errors);
  return result;
}

// Checks the output of a stylesheet from both processors.
void underBothProcessors(const std::string& xml, const char* stylesheet,
                         const std::function<void(const std::string&)>& check) {
  {
    // The trace names the processor in every failure that the check reports inside this block.
    SCOPED_TRACE("libxslt");
    check(X_Transform_Text(xml, shipped(stylesheet)));
  }
  {
    SCOPED_TRACE("Saxon");
    check(saxon(xml, stylesheet));
  }
}

}  // namespace

TEST(ShippedTemplates, TeiTemplateIsValidAndNamesItsStylesheet) {
  const std::string tei = shipped("tei_001.xml");
  // The template must point, through a processing instruction, at the HTML stylesheet relative to
  // its own folder.
  EXPECT_TRUE(StrHasStr(tei, "<?xml-stylesheet type=\"text/xsl\" href=\"../xsl/tei_2_html__simple_text.xsl\"?>"));
  const gs::XmlDocument schema = X_CreateDoc();
  ASSERT_TRUE(schema.load(std::string(GS_SOURCE_DIR) + "/resources/xsd/tei_all.xsd"));
  int32_t line = 0, pos = 0;
  // Validation runs against the shipped tei_all.xsd, loaded from the source tree.
  EXPECT_EQ(X_ValidTei(tei, schema, line, pos), "Valid");
}

TEST(ShippedTemplates, HtmlStylesheetMakesAPageWithTheProjectsCss) {
  // The shipped template and the Arabic text each go through both processors.
  for (const std::string& text : {shipped("tei_001.xml"), kArabicText}) {
    underBothProcessors(text, "tei_2_html__simple_text.xsl", [&](const std::string& html) {
      EXPECT_TRUE(StrHasStr(html, "<html")) << html;
      EXPECT_TRUE(StrHasStr(html, "href=\"../css/basic__001.css\""));
      // Paragraphs come out with dir="auto" and an id taken from their xml:id, as the "p_" start
      // shows.
      EXPECT_TRUE(StrHasStr(html, "<p dir=\"auto\" id=\"p_")) << html;
      if (text == kArabicText) {
        EXPECT_TRUE(StrHasStr(html, "<title>\u0645\u062A\u0646</title>")) << html;
        EXPECT_TRUE(StrHasStr(html, "id=\"\u0628\u062E\u0634_1\"")) << html;
        EXPECT_TRUE(StrHasStr(html, "<span class=\"w\">\u06A9\u062A\u0627\u0628</span>")) << html;
        EXPECT_TRUE(StrHasStr(html, "<span class=\"hi italic\">\u0641\u0627\u0631\u0633\u06CC</span>")) << html;
      }
    });
  }
}

TEST(ShippedTemplates, OutlineStylesheetLinksHeadingsAndEntriesToTheirPlaces) {
  // The first entry has an xml:id and the second has none. The check below shows that only an
  // entry with an id becomes a link.
  const std::string dictionary =
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>"
      "<entry xml:id=\"aqua_n\"><form><orth>aqua</orth></form></entry>"
      "<entry><form><orth>\u0645\u0627\u0621</orth></form></entry></body></text></TEI>";
  underBothProcessors(kArabicText, "extract_heads.xsl", [](const std::string& html) {
    EXPECT_EQ(html.substr(0, 5), "<html");
    // HTML output writes a link's non-ASCII characters percent-encoded, as
    // a browser hands the address on.
    const QString page = QUrl::fromPercentEncoding(QByteArray::fromStdString(html));
    EXPECT_TRUE(page.contains(QString("<a href=\"goto:\u0628\u062E\u0634_1\">\u0628\u062E\u0634 \u06CC\u06A9\u0645</a>")))
        << html;
  });
  underBothProcessors(dictionary, "extract_heads.xsl", [](const std::string& html) {
    EXPECT_TRUE(StrHasStr(html, "<a href=\"goto:aqua_n\">aqua</a>")) << html;
    // An entry without an xml:id is listed as a plain item with dir="auto".
    EXPECT_TRUE(StrHasStr(html, "<li dir=\"auto\">\u0645\u0627\u0621</li>")) << html;
  });
}

TEST(ShippedTemplates, CreateDocStylesheetMakesAValidNewDocumentOfTheProject) {
  const gs::XmlDocument schema = X_CreateDoc();
  ASSERT_TRUE(schema.load(std::string(GS_SOURCE_DIR) + "/resources/xsd/tei_all.xsd"));
  for (const std::string& text : {shipped("tei_001.xml"), kArabicText}) {
    underBothProcessors(text, "createdoc.xsl", [&](const std::string& xml) {
      int32_t line = 0, pos = 0;
      EXPECT_EQ(X_ValidTei(xml, schema, line, pos), "Valid") << xml;
      EXPECT_TRUE(StrHasStr(xml, "<title>New document</title>")) << xml;
      // The new document keeps a stylesheet instruction only if the source had one; the shipped
      // template has one and the Arabic text has none.
      EXPECT_EQ(StrHasStr(xml, "<?xml-stylesheet"), StrHasStr(text, "<?xml-stylesheet"));
      // The sample content is dropped: "first paragraph" from the template and the Arabic word
      // from kArabicText.
      EXPECT_FALSE(StrHasStr(xml, "first paragraph") || StrHasStr(xml, "\u06A9\u062A\u0627\u0628")) << xml;
    });
  }
}
