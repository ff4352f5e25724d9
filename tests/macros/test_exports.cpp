// EXMARaLDA export, map markers, geo tags, facsimile lists and entry files.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fake_host.h"
#include "lz_synedit_xml.h"

using gs::test::MacroTest;

namespace {
const std::string kTei = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">";

std::string row(const std::string& time, const std::string& text) {
  return "<row><cell>" + time + "</cell><cell>" + text + "</cell></row>";
}
}  // namespace

TEST_F(MacroTest, TableToExmaralda) {
  file("templates/exmaralda_template.exb",
       "<t><tl>{tlis}</tl><ev>{events}</ev><r url=\"{wavPath}\"/></t>");
  host.registers[1] = kTei + "<table>" + row("00:05", "a&lt;b&gt;c &amp; d") + row("1.10", "x") + row("1:2:3", "y") +
                      "</table></TEI>";
  run("table2exb({txt1}, {txt2}, rec & 1.wav);");
  const std::string& exb = host.registers[2];
  EXPECT_NE(exb.find("<tli id=\"T0\" time=\"5.0\"/>\r\n<tli id=\"T1\" time=\"70.0\"/>\r\n<tli id=\"T2\"/>\r\n"
                     "<tli id=\"T3\"/>"),
            std::string::npos)
      << exb;
  EXPECT_NE(exb.find("<event id=\"id_0\" start=\"T0\" end=\"T1\"><ud-information attribute-name=\"id\">id_0"
                     "</ud-information>a&lt;b&gt;c &amp; d</event>"),
            std::string::npos);
  EXPECT_NE(exb.find("end=\"T3\""), std::string::npos);
  EXPECT_NE(exb.find("url=\"rec &amp; 1.wav\""), std::string::npos);
  EXPECT_EQ(gs::CheckWellFormedText(exb).errorCode, 0);
  EXPECT_TRUE(host.loggedContaining("row 3: the time \"1.2.3\" cannot be read"));
  // The shipped template gives a well-formed transcription too.
  QFile::remove(QString::fromStdString(path("templates/exmaralda_template.exb")));
  QFile::copy(GS_SOURCE_DIR "/resources/templates/exmaralda_template.exb",
              QString::fromStdString(path("templates/exmaralda_template.exb")));
  run("table2exb({txt1}, {txt3}, /rec/a.wav);");
  EXPECT_EQ(gs::CheckWellFormedText(host.registers[3]).errorCode, 0);
  EXPECT_NE(host.registers[3].find("<referenced-file url=\"/rec/a.wav\"/>"), std::string::npos);
}

TEST_F(MacroTest, MarkersColouredByValue) {
  const std::string geo = file("geo/places.xml",
                               kTei + "<place type=\"geo\" xml:id=\"p1\"><location><geo decls=\"#dd\">48.2 16.3</geo>"
                                      "</location></place><place type=\"geo\" xml:id=\"p2\"><location>"
                                      "<geo decls=\"#dd\">30.0 31.2</geo></location></place></TEI>");
  auto observation = [](const std::string& place, const std::string& value) {
    return "<tsl:featureValueObservation><settlement ref=\"geo:" + place + "\"/><name type=\"featureValue\" ref=\"" +
           value + "\"/></tsl:featureValueObservation>";
  };
  host.registers[1] = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\" xmlns:tsl=\"urn:glossmith:language-description\">" +
                      observation("p1", "b") + observation("p2", "a") + observation("p1", "b") +
                      observation("missing", "c") + "<tsl:featureValueObservation/></TEI>";
  run("putShapesOnMap({txt1}, , , " + geo + ", );");
  // Values a, b, c sorted: a first; each value keeps one colour.
  EXPECT_EQ(host.geoArrows, "\r\n48.2 16.3 #92e294\r\n30.0 31.2 #ff7860\r\n48.2 16.3 #92e294");
  run("putShapesOnMap({txt1}, , , " + geo + ", a);");
  EXPECT_EQ(host.geoArrows, "\r\n30.0 31.2 #ff7860");
  host.geoArrows = "unchanged";
  run("putShapesOnMap({txt1}, , , " + path("geo/none.xml") + ", );");
  EXPECT_EQ(host.geoArrows, "unchanged");
  EXPECT_TRUE(host.loggedContaining("geo file not found"));
}

TEST_F(MacroTest, GeoTagsFromThePlaceList) {
  host.editors["EDITOR: /places.xml"].listItems = {
      {"Lyon ", "<place><name type=\"city\">Lyon</name><geo>45°45′N 4°50′E</geo></place>"},
      {"Paris", "<place><name type=\"city\">Paris</name><geo>48°N 2°E</geo></place>"}};
  host.editors["EDITOR: /zotero.xml"].text =
      kTei + "<note type=\"tag\"><name>geo:Lyon [1]</name><geo/></note>"
             "<note type=\"tag\"><name>geo:Paris</name><geo>48.8 2.3</geo></note>"
             "<note type=\"tag\"><name>geo:Rome</name><geo/></note></TEI>";
  run("elementUpdate(EDITOR: /places.xml, EDITOR: /zotero.xml, morviZoteroGeoTags);");
  const std::string& out = host.editors["EDITOR: /zotero.xml"].text;
  EXPECT_NE(out.find("<name type=\"city\">geo:Lyon [1]</name><geo>45.75 4.83333333333333</geo>"), std::string::npos)
      << out;
  // Paris's listed coordinates do not convert: its note keeps its own and its name.
  EXPECT_NE(out.find("<name>geo:Paris</name><geo>48.8 2.3</geo>"), std::string::npos) << out;
  EXPECT_TRUE(host.loggedContaining("coordinates not converted: \"48°N 2°E\""));
  EXPECT_NE(out.find("<name>geo:Rome</name><geo>???</geo>"), std::string::npos);
  host.editors["EDITOR: /zotero.xml"].text = "<TEI><note>";
  run("elementUpdate(EDITOR: /places.xml, EDITOR: /zotero.xml, MORVIZOTEROGEOTAGS);");
  EXPECT_EQ(host.editors["EDITOR: /zotero.xml"].text, "<TEI><note>");
  EXPECT_TRUE(host.loggedContaining("elementUpdate: not well-formed"));
}

TEST_F(MacroTest, FacsimileFromTheFileList) {
  host.fileList = {"/b/p1.jpg", "/b/p 2&.jpg", "/c/p3.jpg"};
  run("createFacsBook({fileList}, {txt1});");
  EXPECT_EQ(host.registers[1],
            "<facsimile xml:base=\"file:///b/\">\r\n\r\n<surface xml:id=\"sid_0000\" n=\"-\">\r\n"
            "  <fw type=\"descriptor\">Cover</fw>\r\n  <graphic url=\"p1.jpg\"/>\r\n  <zone></zone>\r\n</surface>\r\n"
            "<surface xml:id=\"sid_0001\" n=\"-\">\r\n  <fw type=\"descriptor\">Cover</fw>\r\n"
            "  <graphic url=\"p%202%26.jpg\"/>\r\n  <zone></zone>\r\n</surface>\r\n"
            "<surface xml:id=\"sid_0002\" n=\"-\">\r\n  <fw type=\"descriptor\">Cover</fw>\r\n"
            "  <graphic url=\"file:///c/p3.jpg\"/>\r\n  <zone></zone>\r\n</surface>\r\n</facsimile>");
  host.fileList.clear();
  run("createFacsBook({fileList}, {txt1});");
  EXPECT_EQ(host.registers[1], "<facsimile xml:base=\"\">\r\n\r\n</facsimile>");
}

TEST_F(MacroTest, EntryFilesWithSafeNames) {
  const std::string dict = file(
      "d/dict.xml", kTei + "<text><body><div type=\"entries\"><entry xml:id=\"e1\">\n  <form>a</form>\n</entry>"
                           "<entry xml:id=\"../evil\"/><entry xml:id=\"e1\"><form>dup</form></entry><entry/>"
                           "<entry xml:id=\"\u0639\u0631\u0628\u064a\"/></div><div type=\"examples\">"
                           "<cit xml:id=\"x1\"/></div><div type=\"other\"><entry xml:id=\"o1\"/></div>"
                           "</body></text></TEI>");
  run("teiDict2Entries(" + dict + ", out/entries, );");
  const QDir out(QString::fromStdString(path("out/entries")));
  QStringList names = out.entryList(QDir::Files);
  names.sort();
  EXPECT_EQ(names, (QStringList{"e1.xml", "x1.xml", QString::fromUtf8("\u0639\u0631\u0628\u064a.xml")}));
  EXPECT_EQ(gs::test::ReadFile(out.filePath("e1.xml")).toStdString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"e1\">\n"
            "  <form>a</form>\n</entry>\n");
  EXPECT_TRUE(host.loggedContaining("\"../evil\" is no safe file name"));
  EXPECT_TRUE(host.loggedContaining("\"e1\" occurs again"));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("out/evil.xml"))));
}

TEST_F(MacroTest, EntryFilesInDocumentOrderReplaceExistingFiles) {
  // An examples division inside an entries division: its example comes
  // between the two entries, so it is the first of the two "x1" and wins.
  // A cit of the entries division and an entry of the examples division
  // are neither written.
  const std::string dict = file(
      "d/dict.xml", kTei + "<text><body><div type=\"entries\"><entry xml:id=\"e1\"/>"
                           "<div type=\"examples\"><cit xml:id=\"x1\"><quote>first</quote></cit>"
                           "<entry xml:id=\"e2\"/></div><cit xml:id=\"c1\"/>"
                           "<entry xml:id=\"x1\"><form>second</form></entry></div></body></text></TEI>");
  const std::string old = file("out/e1.xml", "old");
  ASSERT_EQ(chmod(old.c_str(), 0600), 0);
  run("teiDict2Entries(" + dict + ", out, );");
  QStringList names = QDir(QString::fromStdString(path("out"))).entryList(QDir::Files);
  names.sort();
  EXPECT_EQ(names, (QStringList{"e1.xml", "x1.xml"}));
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(path("out/x1.xml"))).toStdString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cit xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"x1\">"
            "<quote>first</quote></cit>\n");
  EXPECT_TRUE(host.loggedContaining("\"x1\" occurs again"));
  // The file that stood there is replaced and keeps its permission bits.
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(old)).toStdString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"e1\"/>\n");
  struct stat info {};
  ASSERT_EQ(stat(old.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}
