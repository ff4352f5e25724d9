// What a parse may read and how far it may go: nothing but the document is
// opened, entity expansion and nesting are capped, and the streaming
// well-formedness check agrees with the tree parse.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <fcntl.h>
#include <future>
#include <unistd.h>

#include "lz_synedit_xml.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "lz_xslt.h"

using gs::XmlDocument;
using gs::XmlNode;

namespace {

// On failure the ASSERT returns only from this helper, not from the calling test, which then goes
// on to parse whatever the file holds.
void WriteFile(const std::string& path, const std::string& content) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content.data(), static_cast<qint64>(content.size()));
}

// Runs parse on another thread; a parse that opens the FIFO would wait for
// a writer for ever, so after a generous wait the test reports the hang and
// opens and closes the writing end until the parse has ended (each time
// ending a read that waits).
void ExpectReturnsWithoutOpening(const std::string& fifo, const std::string& what, const std::function<void()>& parse) {
  // The future that std::async with launch::async returns waits for the task in its destructor, so
  // returning while the parse still blocks would hang the whole test; the loop below prevents
  // that.
  auto done = std::async(std::launch::async, parse);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return;
  ADD_FAILURE() << what << ": the parse opened " << fifo;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    // A non-blocking open for writing fails while no reader holds the FIFO open, so the loop only
    // connects once the parse is waiting on it, and closing at once gives that reader end of file.
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }
}

// Nested(2) gives <e n="0"><e n="1">x</e></e>; each element carries its depth index, so a query
// can pick the innermost one, and Nested(0) is just "x".
std::string Nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<e n=\"" + std::to_string(i) + "\">";
  s += "x";
  for (int i = 0; i < depth; ++i) s += "</e>";
  return s;
}

}  // namespace

TEST(XmlLimits, NothingOutsideTheDocumentIsOpened) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string fifo = folder + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The FIFO is named in five places a parser could follow: the external DTD subset, a public
  // identifier with a system literal, a parameter entity, an external general entity used in
  // content, and one given as a file URL and used in an attribute value.
  const std::string documents[] = {
      "<!DOCTYPE a SYSTEM \"" + fifo + "\"><a/>",
      "<!DOCTYPE a PUBLIC \"-//x//y\" \"" + fifo + "\"><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + fifo + "\"> %p;]><a/>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + fifo + "\">]><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + fifo + "\">]><a b=\"&e;\"/>",
  };
  for (const std::string& text : documents) {
    const std::string file = folder + "/doc.xml";
    WriteFile(file, text);
    // The same text goes through the tree parse from text, the tree parse from the file written
    // just above, and the streaming check, so any of the three opening the FIFO is caught.
    ExpectReturnsWithoutOpening(fifo, text, [&] {
      (void)X_CreateDoc_TX(text).xml();
      (void)X_CreateDoc_FN(file).text();
      (void)gs::CheckWellFormedText(text);
    });
  }
}

TEST(XmlLimits, ALocalDtdBesideTheFileChangesNothing) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string file = folder + "/lat-deu.tei";
  // The DOCTYPE names a DTD by a relative name, which a resolver would look for beside the file,
  // and &leak; is declared nowhere in the document itself.
  const std::string text =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE TEI SYSTEM \"freedict-P5.dtd\">\n<TEI><w>&leak;</w><w>a</w></TEI>";
  WriteFile(file, text);
  const struct {
    const char* what;
    std::string dtd;
  } dtds[] = {
      {"none", ""},
      {"broken", "this is no DTD <!ELEMENT"},
      {"declaring an entity", "<!ENTITY leak \"TOPSECRET\">"},
  };
  for (const auto& d : dtds) {
    const std::string dtd = folder + "/freedict-P5.dtd";
    QFile::remove(QString::fromStdString(dtd));
    // The empty case leaves no DTD at all, since the file from the previous pass was just removed.
    if (!d.dtd.empty()) WriteFile(dtd, d.dtd);
    const XmlDocument doc = X_CreateDoc_FN(file);
    // The document loads although &leak; is undeclared; in all three DTD states the reference
    // contributes no text, so only the second w counts.
    ASSERT_TRUE(X_IsLoaded(doc)) << d.what << ": " << doc.parseError().reason;
    EXPECT_EQ(doc.text(), "a") << d.what << ": the reference stays unexpanded";
    EXPECT_NE(doc.xml().find("<w>&leak;</w>"), std::string::npos) << d.what;
    EXPECT_NE(X_LoadDoc(file, true).find("&leak;"), std::string::npos) << d.what;
    EXPECT_EQ(gs::CheckWellFormedText(text).errorCode, 0) << d.what;
  }
  // A file named as the DTD never shows up in a message about the document.
  const std::string secret = folder + "/secret.txt";
  WriteFile(secret, "root:SECRETLINE\n");
  for (const std::string& broken : {"<!DOCTYPE a SYSTEM \"" + secret + "\"><a><b></a>",
                                    "<!DOCTYPE a SYSTEM \"" + secret + "\"><a>&x;</a><c/>"}) {
    const gs::XmlParseError fromTree = X_CreateDoc_TX(broken).parseError();
    const gs::XmlParseError fromCheck = gs::CheckWellFormedText(broken);
    for (const gs::XmlParseError& pe : {fromTree, fromCheck}) {
      EXPECT_NE(pe.errorCode, 0) << broken;
      // Reason and source text are joined so that one search covers both fields of each error.
      EXPECT_EQ((pe.reason + pe.srcText).find("SECRETLINE"), std::string::npos) << pe.reason;
    }
  }
}

TEST(XmlLimits, EntityExpansionIsCappedAtParseTime) {
  // One MiB, 1,048,576 bytes: 60 references to an entity holding it expand to 60 MiB and pass, 70
  // expand to 70 MiB and are refused, so the cap lies between.
  const std::string mb(1 << 20, 'x');
  auto refs = [](const std::string& ref, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += ref;
    return s;
  };
  // One reference expands e3 to 5 MB.
  const std::string declarations = "<!ENTITY e1 \"" + std::string(1 << 17, 'y') + "\"><!ENTITY e2 \"" +
                                   refs("&e1;", 4) + "\"><!ENTITY e3 \"" + refs("&e2;", 10) + "\">";
  const std::string nested = "<!DOCTYPE a [" + declarations + "]>";
  // The attribute-value case expands 35 elements with two references each, 70 MiB; the nested
  // cases expand 11 or 14 references to e3, 55 or 70 MiB; the attribute-default case gives each of
  // 70 b elements 1 MiB; lol expands to 10^8 copies of a three-letter string.
  const struct {
    const char* what;
    std::string text;
    bool refused;
  } cases[] = {
      {"content, 60 MB", "<!DOCTYPE a [<!ENTITY m \"" + mb + "\">]><a>" + refs("&m;", 60) + "</a>", false},
      {"content, 70 MB", "<!DOCTYPE a [<!ENTITY m \"" + mb + "\">]><a>" + refs("&m;", 70) + "</a>", true},
      {"attribute values", "<!DOCTYPE a [<!ENTITY m \"" + mb + "\">]><a>" + refs("<b v=\"&m;&m;\"/>", 35) + "</a>",
       true},
      {"nested, 58 MB", nested + "<a>" + refs("&e3;", 11) + "</a>", false},
      {"nested, 73 MB", nested + "<a>" + refs("&e3;", 14) + "</a>", true},
      {"attribute defaults",
       "<!DOCTYPE a [" + declarations + "<!ATTLIST b v CDATA \"&e2;&e2;\">]><a>" + refs("<b/>", 70) + "</a>", true},
      {"lol", "<!DOCTYPE z [<!ENTITY l0 \"lol\"><!ENTITY l1 \"" + refs("&l0;", 10) + "\"><!ENTITY l2 \"" +
                  refs("&l1;", 10) + "\"><!ENTITY l3 \"" + refs("&l2;", 10) + "\"><!ENTITY l4 \"" + refs("&l3;", 10) +
                  "\"><!ENTITY l5 \"" + refs("&l4;", 10) + "\"><!ENTITY l6 \"" + refs("&l5;", 10) +
                  "\"><!ENTITY l7 \"" + refs("&l6;", 10) + "\"><!ENTITY l8 \"" + refs("&l7;", 10) + "\">]><z>&l8;</z>",
       true},
  };
  for (const auto& c : cases) {
    const std::string& text = c.text;
    const XmlDocument doc = X_CreateDoc_TX(text);
    const gs::XmlParseError check = gs::CheckWellFormedText(text);
    // A case must be refused or accepted alike by the tree parse and the streaming check.
    EXPECT_EQ(!X_IsLoaded(doc), c.refused) << c.what << ": " << doc.parseError().reason;
    EXPECT_EQ(check.errorCode != 0, c.refused) << c.what << ": " << check.reason;
    if (!c.refused) continue;
    // A refusal must name expansion in its reason, and both paths must word it identically.
    EXPECT_NE(doc.parseError().reason.find("expand"), std::string::npos) << c.what << ": " << doc.parseError().reason;
    EXPECT_EQ(check.reason, doc.parseError().reason) << c.what;
  }
  // A large document may expand to ten times its size.
  const std::string filler = "<f>" + std::string(8 << 20, 'z') + "</f>";
  // The 8 MiB filler and the 1 MiB declaration make a document of about 9 MiB, so its 75 MiB of
  // expansion stays under ten times the input, while 70 MiB from a 1 MiB document was refused
  // above.
  const std::string big = "<!DOCTYPE a [<!ENTITY m \"" + mb + "\">]><a>" + filler + refs("&m;", 75) + "</a>";
  EXPECT_TRUE(X_IsLoaded(X_CreateDoc_TX(big)));
}

TEST(XmlLimits, NestingUpTo2048LevelsParsesAndWorks) {
  const std::string deep = Nested(2048);
  const XmlDocument doc = X_CreateDoc_TX(deep);
  ASSERT_TRUE(X_IsLoaded(doc)) << doc.parseError().reason;
  EXPECT_EQ(gs::CheckWellFormedText(deep).errorCode, 0);
  // The document's xml() ends with CRLF, while the cloned element's xml() below has none.
  EXPECT_EQ(doc.xml(), deep + "\r\n");
  EXPECT_EQ(doc.text(), "x");
  EXPECT_EQ(doc.selectNodes("//e").length(), 2048);
  EXPECT_EQ(doc.selectSingleNode("//e[@n='2047']").text(), "x");
  const XmlNode copy = doc.documentElement().cloneNode(true);
  EXPECT_EQ(copy.xml(), deep);
  // The separator goes in front of each selected text, giving ",x" for the single innermost
  // element.
  EXPECT_EQ(X_SelectTextNodes(deep, "//e[@n='2047']", ","), ",x");
  EXPECT_NE(X_SetIDs(deep, "//e", "e", "1", ""), "");
  EXPECT_NE(X_DelElements(deep, "//e[@n='1000']"), "");
  EXPECT_EQ(X_Transform_Text(deep, "<xsl:stylesheet version=\"1.0\" "
                                   "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"text\"/>"
                                   "<xsl:template match=\"@*|node()\"><xsl:apply-templates select=\"@*|node()\"/>"
                                   "</xsl:template><xsl:template match=\"text()\"><xsl:value-of select=\".\"/>"
                                   "</xsl:template></xsl:stylesheet>"),
            "x");
  const std::string indented = IndentXML(deep);
  EXPECT_TRUE(X_IsLoaded(X_CreateDoc_TX(indented)));
  EXPECT_EQ(DelAllTags(deep), "x");
  // The path to the x is 2048 one-letter names joined by 2047 slashes, 4095 characters in all.
  EXPECT_EQ(GetXPath_(deep, static_cast<int>(deep.find('x')), 0, false).size(), 2048 * 2 - 1) << "e/e/.../e";
  QTemporaryDir dir;
  const std::string file = dir.path().toStdString() + "/deep.xml";
  // Saving and reloading put the 2048 levels through the file writer and loader too.
  doc.save(file);
  EXPECT_EQ(X_LoadDoc(file), deep + "\r\n");
}

TEST(XmlLimits, NestingBeyond2048LevelsIsRefusedInPlainWords) {
  const std::string deeper = Nested(2049);
  const gs::XmlParseError tree = X_CreateDoc_TX(deeper).parseError();
  const gs::XmlParseError check = gs::CheckWellFormedText(deeper);
  EXPECT_EQ(tree.reason, "The elements are nested too deeply: more than 2048 levels");
  EXPECT_EQ(check.reason, tree.reason);
  EXPECT_EQ(check.line, 1);
  EXPECT_GT(check.linepos, 2048 * 10);
}

TEST(XmlLimits, StreamingCheckReportsWhatTheTreeParseReports) {
  // The cases cover mismatched and unclosed tags, unbound prefixes, duplicate attributes plain and
  // namespaced, malformed bytes, empty input, a declared encoding, entities with balanced and
  // unbalanced replacement text, undeclared and unparsed entities, a prefix declared only by an
  // attribute default, malformed comments and processing instructions, and errors after
  // 100,000-character lines.
  const std::string cases[] = {
      "<a>\n  <b>x</c>\n</a>",
      "<a>\n<x:b/>\n</a>",
      "<a xmlns:x=\"u\"><x:b x:c=\"1\" c=\"2\"/></a>",
      "<a b=\"1\" b=\"2\"/>",
      "<a>\xC3</a>",
      "",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA4</a>",
      "<!DOCTYPE a [<!ENTITY e \"<b>x</b>\">]><a>&e;&e;</a>",
      "<!DOCTYPE a [<!ENTITY e \"<b>x\">]><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&f;</a>",
      "<!DOCTYPE a SYSTEM \"a.dtd\"><a>&f;</a>",
      "<!DOCTYPE a [<!ENTITY u SYSTEM \"u.gif\" NDATA gif>]><a>&u;</a>",
      "<!DOCTYPE a [<!ATTLIST a xmlns:p CDATA \"urn:p\">]><a><p:b/></a>",
      "<a>\xD8\xA7\xD9\x84\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8 <b>\xDA\xA9\xD8\xAA\xD8\xA7\xD8\xA8</b></a>",
      "<a><b></a>\n</b>",
      "\xEF\xBB\xBF<a/>",
      "<a><!-- a -- b --></a>",
      "<a><?pi never ends</a>",
      "\xEF\xBB\xBF<a>\n<b></a>",
      "<a>\n" + std::string(100000, 'x') + "</b>\n</a>",
      "<a>\n" + std::string(100000, 'x') + "\n<b></a>\n</b>",
  };
  for (const std::string& text : cases) {
    const gs::XmlParseError tree = X_CreateDoc_TX(text).parseError();
    const gs::XmlParseError check = gs::CheckWellFormedText(text);
    // All five fields must match, positions and source text included, so a message from either
    // path points to the same place in the text.
    EXPECT_EQ(check.errorCode, tree.errorCode) << text;
    EXPECT_EQ(check.reason, tree.reason) << text;
    EXPECT_EQ(check.line, tree.line) << text;
    EXPECT_EQ(check.linepos, tree.linepos) << text;
    EXPECT_EQ(check.srcText, tree.srcText) << text;
  }
}

// libxml2 by itself refuses one attribute value or text node over 10 MB; a
// user's well-formed document holding one is read, checked alike by the
// streaming check and the tree, and saved under its own name (the entity
// cap still holds: EntityExpansionIsCappedAtParseTime).
TEST(XmlLimits, AValueOrTextOverTenMegabytesIsWellFormedAndSaves) {
  // 11 MiB is over the 10 MB limit named in the comment above.
  const std::string big(11 << 20, 'v');
  struct Case {
    std::string text, bigOne;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEI>\r\n<p n=\"" + big + "\">\u0633\u0644\u0627\u0645</p>\r\n</TEI>",
       "//p/@n"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEI>\r\n<p>" + big + "</p>\r\n</TEI>", "//p"},
  };
  QTemporaryDir dir;
  const std::string file = dir.path().toStdString() + "/big.xml";
  // One case puts the big value in an attribute, the other in a text node, and bigOne selects the
  // node that holds it.
  for (const Case& c : cases) {
    const std::string& text = c.text;
    EXPECT_EQ(gs::CheckWellFormedText(text).errorCode, 0) << gs::CheckWellFormedText(text).reason;
    const XmlDocument doc = X_CreateDoc_TX(text);
    ASSERT_TRUE(X_IsLoaded(doc)) << doc.parseError().reason;
    EXPECT_EQ(doc.selectSingleNode(c.bigOne).text().size(), big.size());
    // CRLF breaks with no final break match the input, which uses CRLF and ends right after
    // </TEI>, so the saved file can be compared byte for byte with the text.
    gs::DocumentFormat format;
    format.lineBreak = "\r\n";
    format.finalLineBreak = false;
    ASSERT_TRUE(SaveDocumentFile(text, format, true, file, std::nullopt));
    QFile saved(QString::fromStdString(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().toStdString() == text);
  }
}
