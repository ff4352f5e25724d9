#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "gs_test.h"
#include "lz_xml.h"
#include "lz_xml_loader.h"
#include "lz_xslt.h"

namespace {

using gs::test::FixturePath;

std::string Stylesheet(const std::string& body, const std::string& namespaces = "") {
  return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"" + namespaces + ">" +
         body + "</xsl:stylesheet>";
}

std::string Fixture(const char* name) { return FixturePath(QString("xslt/") + name).toStdString(); }

gs::XmlDocument MiniSchema() { return X_CreateDoc_FN(Fixture("mini_tei.xsd")); }

}  // namespace

TEST(Xslt, OutputFollowsTheOutputDeclarationInUtf8) {
  const std::string source = "<r>\xC3\xA4</r>";
  const std::string copy = "<xsl:template match=\"/\"><out><xsl:value-of select=\"r\"/></out></xsl:template>";
  struct Case {
    std::string output, expected;
  } cases[] = {
      {"", "<?xml version=\"1.0\"?>\n<out>\xC3\xA4</out>\n"},
      // Another encoding named by the stylesheet gives way to UTF-8.
      {"<xsl:output encoding=\"ISO-8859-1\"/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<out>\xC3\xA4</out>\n"},
      {"<xsl:output omit-xml-declaration=\"yes\"/>", "<out>\xC3\xA4</out>\n"},
      {"<xsl:output method=\"text\" encoding=\"ISO-8859-1\"/>", "\xC3\xA4"},
  };
  for (const Case& c : cases) EXPECT_EQ(X_Transform_Text(source, Stylesheet(c.output + copy)), c.expected) << c.output;
}

TEST(Xslt, MsxslNodeSetAndExslt) {
  const std::string xsl = Stylesheet(
      "<xsl:output method=\"text\"/>"
      "<xsl:template match=\"/\">"
      "<xsl:variable name=\"items\"><i>b</i><i>a</i><i>c</i></xsl:variable>"
      "<xsl:for-each select=\"msxsl:node-set($items)/i\"><xsl:sort/><xsl:value-of select=\".\"/></xsl:for-each>"
      "<xsl:value-of select=\"count(exsl:node-set($items)/i)\"/>"
      "</xsl:template>",
      " xmlns:msxsl=\"urn:schemas-microsoft-com:xslt\" xmlns:exsl=\"http://exslt.org/common\"");
  EXPECT_EQ(X_Transform_Text("<x/>", xsl), "abc3");
}

TEST(Xslt, TransformFilesWithAnImportBesideTheStylesheet) {
  EXPECT_EQ(X_Transform_Doc(Fixture("entries.xml"), Fixture("heads.xsl")), "house\ntree\n");
}

// One stylesheet text over many sources is compiled once; the same text
// gives each source its own result, and one that imports another file reads
// that file again on every run, so a change to it is seen.
TEST(Xslt, RepeatedStylesheetTextsGiveEachSourceItsResult) {
  const std::string names = Stylesheet("<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                                       "<xsl:value-of select=\"name(*)\"/></xsl:template>");
  EXPECT_EQ(X_Transform_Text("<a/>", names), "a");
  EXPECT_EQ(X_Transform_Text("<b/>", names), "b");
  EXPECT_EQ(X_Transform_Text("<c/>", Stylesheet("<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                                                "<xsl:value-of select=\"concat(name(*), '!')\"/></xsl:template>")),
            "c!");
  EXPECT_EQ(X_Transform_Text("<d/>", names), "d");

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString imported = dir.filePath("imported.xsl");
  const auto writeImported = [&](const std::string& text) {
    QFile f(imported);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::fromStdString(Stylesheet("<xsl:output method=\"text\"/><xsl:template match=\"/\">" + text +
                                                 "</xsl:template>")));
  };
  const std::string importing = Stylesheet("<xsl:import href=\"" + imported.toStdString() + "\"/>");
  writeImported("first");
  EXPECT_EQ(X_Transform_Text("<a/>", importing), "first");
  writeImported("second");
  EXPECT_EQ(X_Transform_Text("<a/>", importing), "second");
}

TEST(Xslt, ErrorsReachTheCaller) {
  const std::string text = Stylesheet("<xsl:output method=\"text\"/><xsl:template match=\"/\">x</xsl:template>");
  EXPECT_THROW(X_Transform_Text("<a>", text), gs::Error) << "source does not parse";
  EXPECT_THROW(X_Transform_Text("<a/>", "<xsl:stylesheet"), gs::Error) << "stylesheet does not parse";
  EXPECT_THROW(X_Transform_Text("<a/>", "<notxsl/>"), gs::Error) << "not a stylesheet";
  EXPECT_THROW(X_Transform_Text("<a/>", Stylesheet("<xsl:template match=\"/\"><xsl:value-of select=\"((\"/>"
                                                   "</xsl:template>")),
               gs::Error);
  try {
    X_Transform_Text("<a/>", Stylesheet("<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop here"
                                        "</xsl:message></xsl:template>"));
    ADD_FAILURE() << "a terminating message must fail the transformation";
  } catch (const gs::Error& e) {
    EXPECT_NE(std::string(e.what()).find("stop here"), std::string::npos) << e.what();
  }
  EXPECT_THROW(X_Transform_Doc(Fixture("missing.xml"), Fixture("heads.xsl")), gs::Error);
}

// Transformations on several threads at once (an outline left to run out
// after Stop beside the next one) each get their own messages, and none is
// left writing into another's finished run.
TEST(Xslt, ConcurrentRunsEachGetTheirOwnMessages) {
  const auto failing = [](int thread, int run) {
    const std::string name = std::to_string(thread) + "x" + std::to_string(run);
    return Stylesheet("<xsl:template match=\"/\"><xsl:unknown" + name + "/><xsl:call-template name=\"missing" + name +
                      "\"/></xsl:template>");
  };
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int run = 0; run < 300; ++run) {
        try {
          X_Transform_Text("<a/>", failing(t, run));
          ++wrong[t];
        } catch (const gs::Error& e) {
          const std::string own = "missing" + std::to_string(t) + "x" + std::to_string(run);
          const std::string message = e.what();
          if (message.find(own) == std::string::npos || message.find("missing", message.find(own) + own.size()) !=
                                                            std::string::npos)
            ++wrong[t];
        }
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
  // A failure on this thread afterwards is still reported here.
  EXPECT_THROW(X_Transform_Text("<a/>", failing(9, 9)), gs::Error);
}

// Stylesheets may read local files with document() (the text form allows
// it, the file form does not), but never write files, create folders or
// reach the network.
TEST(Xslt, StylesheetAccessRules) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string other = dir.filePath("other.xml").toStdString();
  QFile f(QString::fromStdString(other));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<o>from file</o>");
  f.close();

  const std::string readOther = Stylesheet("<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                                           "<xsl:value-of select=\"document('" + other + "')/o\"/></xsl:template>");
  EXPECT_EQ(X_Transform_Text("<a/>", readOther), "from file");
  const QString xslPath = dir.filePath("read.xsl");
  QFile xf(xslPath);
  ASSERT_TRUE(xf.open(QIODevice::WriteOnly));
  xf.write(QByteArray::fromStdString(readOther));
  xf.close();
  EXPECT_THROW(X_Transform_Doc(Fixture("entries.xml"), xslPath.toStdString()), gs::Error);

  const std::string written = dir.filePath("written.xml").toStdString();
  const std::string inNewFolder = dir.filePath("newfolder/written.xml").toStdString();
  for (const std::string& target : {written, inNewFolder}) {
    const std::string write = Stylesheet(
        "<xsl:template match=\"/\"><exsl:document href=\"" + target + "\"><w/></exsl:document><done/></xsl:template>",
        " xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\"");
    try {
      X_Transform_Text("<a/>", write);
      ADD_FAILURE() << "writing " << target << " must be refused";
    } catch (const gs::Error& e) {
      EXPECT_NE(std::string(e.what()).find("not allowed"), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(written)));
  EXPECT_FALSE(QDir(dir.filePath("newfolder")).exists());

  const std::string network = Stylesheet("<xsl:template match=\"/\"><xsl:copy-of select=\"document("
                                         "'http://127.0.0.1:9/remote.xml')\"/></xsl:template>");
  EXPECT_THROW(X_Transform_Text("<a/>", network), gs::Error);
}

// A confined run reads inside its folders only: document() and xsl:import
// of a file beside it work, of a file elsewhere (a symbolic link that
// leads out included) fail the run and name the file.
TEST(Xslt, ConfinedRunReadsOnlyInsideItsFolders) {
  QTemporaryDir inside, outside;
  ASSERT_TRUE(inside.isValid() && outside.isValid());
  const auto write = [](const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return dir.filePath(name).toStdString();
  };
  const std::string near = write(inside, "near.xml", "<o>near</o>");
  const std::string far = write(outside, "far.xml", "<o>far</o>");
  const std::string farStyle = write(outside, "far.xsl", QByteArray::fromStdString(Stylesheet("")));
  const std::string link = inside.filePath("link.xml").toStdString();
  ASSERT_EQ(symlink(far.c_str(), link.c_str()), 0);
  const auto reading = [](const std::string& path) {
    return Stylesheet("<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                      "<xsl:value-of select=\"document('" + path + "')/o\"/></xsl:template>");
  };

  const gs::XsltReadConfinement confined({inside.path().toStdString()});
  EXPECT_EQ(X_Transform_Text("<a/>", reading(near)), "near");
  for (const std::string& refused : {far, link}) {
    try {
      X_Transform_Text("<a/>", reading(refused));
      ADD_FAILURE() << refused << " must not be read";
    } catch (const gs::Error& e) {
      EXPECT_NE(std::string(e.what()).find("outside the document's folder"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(X_Transform_Text("<a/>", Stylesheet("<xsl:import href=\"" + farStyle + "\"/>")), gs::Error);
}

// A document that document() reads brings nothing else along: neither its
// DTD nor an external entity naming a local file is read.
TEST(Xslt, DocumentFunctionReadsNoDtdOrExternalEntity) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto write = [&](const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return dir.filePath(name).toStdString();
  };
  const std::string secret = write("secret.txt", "SECRET");
  write("local.dtd", QByteArray::fromStdString("<!ENTITY fromDtd SYSTEM \"" + secret + "\">"));
  const std::string other = write(
      "other.xml", QByteArray::fromStdString("<!DOCTYPE o SYSTEM \"local.dtd\" [<!ENTITY direct SYSTEM \"" + secret +
                                             "\">]><o>kept &direct;</o>"));
  const std::string read = Stylesheet("<xsl:output method=\"text\"/><xsl:template match=\"/\">"
                                      "<xsl:value-of select=\"document('" + other + "')/o\"/></xsl:template>");
  const std::string result = X_Transform_Text("<a/>", read);
  EXPECT_EQ(result.substr(0, 4), "kept") << "the document itself is read";
  EXPECT_EQ(result.find("SECRET"), std::string::npos) << result;
}

TEST(ValidTei, ResultsAndPositions) {
  const gs::XmlDocument schema = MiniSchema();
  ASSERT_TRUE(X_IsLoaded(schema));
  int32_t line = 0, pos = 0;

  // An entry without namespace is validated as a TEI element; xml:id comes
  // from the schema's import, found beside the schema file.
  EXPECT_EQ(X_ValidTei("<entry xml:id=\"e1\"><form><orth>a</orth></form></entry>", schema, line, pos), "Valid");
  EXPECT_EQ(line, -1);
  EXPECT_EQ(pos, -1);
  // The declaration goes in once, after the name, not into a value.
  EXPECT_EQ(X_ValidTei("<entry type=\"entry sub\"><form><orth>a</orth></form></entry>", schema, line, pos), "Valid");
  EXPECT_EQ(X_ValidTei("<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form><orth>a</orth></form></entry>", schema,
                       line, pos),
            "Valid");

  const std::string invalid = "<entry>\r\n<form><orth>a</orth></form>\r\n  <bogus/>\r\n</entry>";
  std::string result = X_ValidTei(invalid, schema, line, pos);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(result.find("Element 'bogus': This element is not expected."), 0u) << result;
  EXPECT_EQ(result.find("{http://www.tei-c.org/ns/1.0}"), std::string::npos) << result;
  EXPECT_EQ(result.substr(result.size() - 15), "\r\n3:3  <bogus/>") << result;

  // Lines stay those of the caller's text when a declaration and blank
  // lines lead it.
  result = X_ValidTei("<?xml version=\"1.0\"?>\r\n\r\n" + invalid, schema, line, pos);
  EXPECT_EQ(line, 5) << result;

  // Lines past 65535 are counted in full.
  std::string longEntry = "<entry><form><orth>a</orth></form>\n";
  for (int i = 0; i < 70000; ++i) longEntry += "<sense/>\n";
  result = X_ValidTei(longEntry + "<bogus/></entry>", schema, line, pos);
  EXPECT_EQ(line, 70002) << result;

  result = X_ValidTei("<entry n=\"x\">\n<form></entry>", schema, line, pos);
  EXPECT_EQ(line, 2) << result;
  EXPECT_GT(pos, 0);
  EXPECT_NE(result.find("\r\n2:"), std::string::npos) << result;

  result = X_ValidTei("<entry><form><orth>a</orth></form><sense n=\"0\"/></entry>", schema, line, pos);
  EXPECT_NE(result.find("'n'"), std::string::npos) << result;
  EXPECT_EQ(line, 1);
}

TEST(ValidTei, ProblemWithSchema) {
  int32_t line = 0, pos = 0;
  const std::string entry = "<entry><form><orth>a</orth></form></entry>";
  for (const std::string& xsd : {std::string("<notaschema/>"), std::string("<broken")}) {
    line = pos = 0;
    EXPECT_EQ(X_ValidTei(entry, X_CreateDoc_TX(xsd), line, pos), "Problem with schema") << xsd;
    EXPECT_EQ(line, -1);
    EXPECT_EQ(pos, -1);
  }
  EXPECT_EQ(X_ValidTei(entry, gs::XmlDocument(), line, pos), "Problem with schema");
}

// A schema file is compiled once and reused while its size and
// modification time stay; a change to either compiles it again.
TEST(ValidTei, ChangedSchemaFileIsCompiledAgain) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("one.xsd").toStdString();
  const auto schemaDeclaring = [](const std::string& element, const std::string& padding) {
    return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" elementFormDefault=\"qualified\" "
           "targetNamespace=\"http://www.tei-c.org/ns/1.0\"><xs:element name=\"" +
           element + "\"/>" + padding + "</xs:schema>";
  };
  const auto write = [&path](const std::string& text) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  };
  const auto modified = [&path] {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mtim;
  };
  const auto setModified = [&path](timespec when) {
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };

  write(schemaDeclaring("entry", ""));
  const gs::XmlDocument schema = X_CreateDoc_FN(path);
  int32_t line = 0, pos = 0;
  ASSERT_EQ(X_ValidTei("<entry/>", schema, line, pos), "Valid");
  const timespec first = modified();

  // Same size, same time: the compiled schema is taken as it is.
  write(schemaDeclaring("sense", ""));
  setModified(first);
  EXPECT_EQ(X_ValidTei("<entry/>", schema, line, pos), "Valid");

  // A new modification time: compiled again, entry is no longer declared.
  timespec later = first;
  later.tv_sec += 2;
  setModified(later);
  EXPECT_NE(X_ValidTei("<entry/>", schema, line, pos), "Valid");
  EXPECT_EQ(X_ValidTei("<sense/>", schema, line, pos), "Valid");

  // A new size with the time put back: compiled again.
  write(schemaDeclaring("entry", "<!-- longer -->"));
  setModified(later);
  EXPECT_EQ(X_ValidTei("<entry/>", schema, line, pos), "Valid");

  // The file gone: nothing compiled is used.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
  EXPECT_EQ(X_ValidTei("<entry/>", schema, line, pos), "Problem with schema");
}

// A schema compiled on a helper thread reads its import, whatever loader
// the user-interface thread has in force meanwhile, and the loader of each
// thread stays its own.
TEST(ValidTei, ASchemaCompiledBesideAnotherThreadsParseReadsItsImports) {
  QTemporaryDir dir;
  for (const char* name : {"mini_tei.xsd", "mini_xml.xsd"})
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Fixture(name)), dir.filePath(name))) << name;
  const std::string path = dir.filePath("mini_tei.xsd").toStdString();
  const xmlExternalEntityLoader refuseAll = [](const char*, const char*, xmlParserCtxtPtr) -> xmlParserInputPtr {
    return nullptr;
  };
  const gs::ThreadEntityLoader refusing(refuseAll);
  std::string result;
  xmlExternalEntityLoader besideLoader = nullptr;
  std::thread beside([&] {
    besideLoader = gs::ThreadEntityLoader::Current();
    gs::CompileSchemaFile(path);
    int32_t line = 0, pos = 0;
    result = X_ValidTei("<entry xml:id=\"e1\"><form><orth>a</orth></form></entry>", X_CreateDoc_FN(path), line, pos);
  });
  beside.join();
  EXPECT_EQ(result, "Valid");
  EXPECT_NE(besideLoader, refuseAll);
  EXPECT_EQ(gs::ThreadEntityLoader::Current(), refuseAll);
}

// The real TEI schema compiles, and the first error of each dictionary
// comes back on the line xmllint reports.
TEST(ValidTei, RealDictionariesAgainstTeiAll) {
  const QString data = gs::test::SharedDataDir();
  const QString xmllint = QStandardPaths::findExecutable("xmllint");
  if (data.isEmpty() || xmllint.isEmpty()) GTEST_SKIP() << "shared data or xmllint missing";
  const QString xsdPath = data + "/xsd/tei_all.xsd";
  const gs::XmlDocument schema = X_CreateDoc_FN(xsdPath.toStdString());
  ASSERT_TRUE(X_IsLoaded(schema));
  int32_t line = 0, pos = 0;
  EXPECT_EQ(X_ValidTei("<TEI><teiHeader><fileDesc><titleStmt><title>t</title></titleStmt><publicationStmt><p>p</p>"
                       "</publicationStmt><sourceDesc><p>s</p></sourceDesc></fileDesc></teiHeader>"
                       "<text><body><p>x</p></body></text></TEI>",
                       schema, line, pos),
            "Valid");

  for (const char* name : {"swe-eng.tei", "eng-nld.tei", "lat-deu.tei"}) {
    const QString path = data + "/tei/" + name;
    QProcess lint;
    lint.start(xmllint, {"--noout", "--schema", xsdPath, path});
    ASSERT_TRUE(lint.waitForFinished(gs::test::KEventWaitMs));
    const QString report = QString::fromUtf8(lint.readAllStandardError());
    const QRegularExpressionMatch first =
        QRegularExpression(QRegularExpression::escape(path) + ":(\\d+): .*Schemas validity error : (.*)")
            .match(report);
    ASSERT_TRUE(first.hasMatch()) << report.left(500).toStdString();
    const std::string result = X_ValidTei(gs::test::ReadFile(path).toStdString(), schema, line, pos);
    EXPECT_EQ(line, first.captured(1).toInt()) << name << ": " << result;
    const std::string expectedReason =
        first.captured(2).remove("{http://www.tei-c.org/ns/1.0}").toStdString();
    EXPECT_EQ(result.substr(0, expectedReason.size()), expectedReason) << name;
  }
}

// A document is TEI by its root element's namespace, or by the names TEI
// and teiCorpus when it has none; the start of a large file is enough.
TEST(ValidTei, RootIsTeiByTheRootElement) {
  const struct {
    const char* start;
    bool tei;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader>", true},
      {"<!-- vim -->\n<?xml-stylesheet href=\"a.css\"?>\n<!DOCTYPE TEI SYSTEM \"freedict-P5.dtd\">\n<TEI>\n<text", true},
      {"<teiCorpus><TEI>", true},
      {"<tei:entry xmlns:tei=\"http://www.tei-c.org/ns/1.0\"><tei:form>", true},
      {"<TEI xmlns=\"http://www.w3.org/1999/xhtml\">", false},
      {"<html><body><TEI/>", false},
      {"<!-- <TEI> -->\n<dictionary>", false},
      {"", false},
      {"not xml", false},
  };
  for (const auto& c : cases) EXPECT_EQ(gs::RootIsTei(c.start), c.tei) << c.start;
}

// A compiled schema file that is given back is compiled again when next
// needed, with the same results.
TEST(ValidTei, AReleasedSchemaIsCompiledAgainWhenNeeded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"mini_tei.xsd", "mini_xml.xsd"})
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Fixture(name)), dir.filePath(name)));
  const std::string path = dir.filePath("mini_tei.xsd").toStdString();
  const gs::XmlDocument schema = X_CreateDoc_FN(path);
  const std::string entry = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form><orth>a</orth></form></entry>";
  int32_t line = 0, pos = 0;
  gs::StartCompilingSchemaFile(path);
  EXPECT_TRUE(gs::SchemaFileCompiledOrUnderWay(path));
  EXPECT_EQ(X_ValidTei(entry, schema, line, pos), "Valid");
  EXPECT_TRUE(gs::SchemaFileCompiled(path));
  gs::ReleaseCompiledSchemaFiles();
  EXPECT_FALSE(gs::SchemaFileCompiledOrUnderWay(path));
  EXPECT_EQ(X_ValidTei(entry, schema, line, pos), "Valid");
  EXPECT_TRUE(gs::SchemaFileCompiled(path));
}

TEST(IndentXml, IndentsByNesting) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"<a>\n<b>x</b>\n<c>\n<d/>\n</c>\n</a>", "<a>\r\n   <b>x</b>\r\n   <c>\r\n      <d/>\r\n   </c>\r\n</a>\r\n"},
      // Blank lines become empty; lines are trimmed of blanks and tabs.
      {"<a>\r\n   \r\n\t<b>\r\n  </b></a>", "<a>\r\n\r\n   <b>\r\n   </b></a>\r\n"},
      // A line that opens two elements raises the next line by two levels.
      {"<a><b>\rx\r</b>\r</a>", "<a><b>\r\n      x\r\n   </b>\r\n</a>\r\n"},
      // More end tags than open elements: nothing to pop, no indentation.
      {"</x>\n</y>\n<z>\ny", "</x>\r\n</y>\r\n<z>\r\n   y\r\n"},
      // Comments, processing instructions and empty tags open nothing, and
      // markup inside a comment is not counted.
      {"<?pi x?>\n<!-- <a> -->\n<e/>\nz", "<?pi x?>\r\n<!-- <a> -->\r\n<e/>\r\nz\r\n"},
      {"<a><b/></a>", "<a><b/></a>\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IndentXML(c.in), c.out) << c.in;
}

class FormatDictEntryTest : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    installStylesheet(gs::test::ReadFile(QString(GS_SOURCE_DIR) + "/resources/xsl/format_dict_entry.xsl"));
  }
  void installStylesheet(const QByteArray& text) { writeProgramFile("xsl/format_dict_entry.xsl", text); }
};

TEST_F(FormatDictEntryTest, LaysOutTheEntry) {
  const std::string entry =
      "<entry xml:id=\"e1\">\r\n  <form type=\"lemma\"><orth>house</orth></form>\r\n"
      "\t<sense><def>a <hi>big</hi>  house</def></sense></entry>";
  EXPECT_EQ(FormatDictEntry(entry),
            "<entry xml:id=\"e1\">\r\n"
            "   <form type=\"lemma\">\r\n"
            "      <orth>house</orth>\r\n"
            "   </form>\r\n"
            "   <sense>\r\n"
            "      <def>a <hi>big</hi> house</def>\r\n"
            "   </sense>\r\n"
            "</entry>\r\n");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(FormatDictEntryTest, TouchesOnlyWhatItAdded) {
  // entryFree is not entry; an xml:space of the entry's own stays.
  EXPECT_EQ(FormatDictEntry("<entryFree><form><orth>x</orth></form></entryFree>"),
            "<entryFree>\r\n   <form>\r\n      <orth>x</orth>\r\n   </form>\r\n</entryFree>\r\n");
  EXPECT_EQ(FormatDictEntry("<entry><form><orth xml:space=\"preserve\">x</orth></form></entry>"),
            "<entry>\r\n   <form>\r\n      <orth xml:space=\"preserve\">x</orth>\r\n   </form>\r\n</entry>\r\n");
  EXPECT_EQ(FormatDictEntry("<entry xml:space=\"preserve\"><form><orth>x</orth></form></entry>"),
            "<entry xml:space=\"preserve\">\r\n   <form>\r\n      <orth>x</orth>\r\n   </form>\r\n</entry>\r\n");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(FormatDictEntryTest, FailuresLeaveTheTextUnchanged) {
  const std::string entry = "<entry>  <form/></entry>";
  // The result of the stylesheet is not well-formed.
  installStylesheet(QByteArray::fromStdString(
      Stylesheet("<xsl:output method=\"text\"/><xsl:template match=\"/\">&lt;open&gt;</xsl:template>")));
  EXPECT_EQ(FormatDictEntry(entry), entry);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().contains(QRegularExpression(" :\\d+ : \\d+$"))) << dialogs.lastMessage().toStdString();

  installStylesheet("<xsl:stylesheet");
  EXPECT_EQ(FormatDictEntry(entry), entry);
  EXPECT_EQ(dialogs.messages.size(), 2);

  QFile::remove(programPath("xsl/format_dict_entry.xsl"));
  EXPECT_EQ(FormatDictEntry(entry), entry);
  ASSERT_EQ(dialogs.messages.size(), 3);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Could not find: ")) << dialogs.lastMessage().toStdString();
}
