// The X_ routines as windows call them, with the mended failure cases.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_clipboard.h"
#include "lz_xml.h"

using gs::XmlDocument;
using gs::XmlNode;
using gs::test::ReadFile;

namespace {

// Serialized TEI nodes carry exactly this default declaration, so expected strings are built from
// it.
const std::string kTeiDecl = "xmlns=\"http://www.tei-c.org/ns/1.0\"";
// The w elements are in the TEI namespace through the default declaration, so queries reach them
// only through the tei prefix.
const std::string kSentence = "<s " + kTeiDecl + "><w>a</w><w>b</w></s>";

// Files go into the fixture's program folder; path and write only turn its QString results into
// std::string, and tests read the fixture's folder and the messages and questions its dialogs
// record.
class XmlFileRoutines : public gs::test::ProgramFolderTest {
 protected:
  std::string path(const char* relative) const { return programPath(relative).toStdString(); }
  std::string write(const char* relative, const QByteArray& content) const {
    return writeProgramFile(relative, content).toStdString();
  }
};

}  // namespace

TEST_F(XmlFileRoutines, LoadDocGivesTheParsedTextOrNothing) {
  // The file starts with extra bytes before the declaration and uses LF breaks and indentation;
  // the loaded text drops those bytes and the whitespace-only text, and ends both the declaration
  // and the document with CRLF.
  const std::string good = write("good.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a>\n  <b>x</b>\n</a>\n");
  const std::string bad = write("bad.xml", "<a><b></a>");
  EXPECT_EQ(X_LoadDoc(good), "<?xml version=\"1.0\"?>\r\n<a><b>x</b></a>\r\n");
  EXPECT_EQ(X_LoadDoc(bad), "");
  // A missing file, a relative path and a folder all give empty text, the same as text that does
  // not parse.
  EXPECT_EQ(X_LoadDoc(path("missing.xml")), "");
  EXPECT_EQ(X_LoadDoc("good.xml"), "") << "a relative path is never loaded";
  EXPECT_EQ(X_LoadDoc(folder.path().toStdString()), "") << "a folder is no file";
  EXPECT_TRUE(X_CreateDoc_FN(path("missing.xml")).isNull());
  const XmlDocument broken = X_CreateDoc_FN(bad);
  ASSERT_FALSE(broken.isNull());
  EXPECT_FALSE(X_IsLoaded(broken));
  EXPECT_EQ(broken.parseError().line, 1);
}

TEST_F(XmlFileRoutines, SaveDocRefusesTextThatDoesNotParse) {
  // The message appears whichever value show has: two passes of two calls give the four messages,
  // and an empty text is refused like broken text.
  for (bool show : {true, false}) {
    EXPECT_FALSE(X_SaveDoc("<a><b></a>", path("sub/x.xml"), show));
    EXPECT_FALSE(X_SaveDoc("", path("sub/x.xml"), show, KWarnOverwrite));
  }
  EXPECT_EQ(dialogs.messages, QStringList(4, "Input is not wellformed."));
  EXPECT_FALSE(QFileInfo::exists(programPath("sub"))) << "no folder is made for text that does not parse";
}

TEST_F(XmlFileRoutines, SaveDocMakesTheFolderWritesAndConfirms) {
  const std::string target = path("new/deeper/out.xml");
  // The missing folders new and deeper are made, and whitespace-only text between elements is
  // dropped from the written file.
  EXPECT_TRUE(X_SaveDoc("<?xml version=\"1.0\"?><a>\n <b>\xC3\xA4</b>\n</a>", target, KDontShowMessage));
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(ReadFile(QString::fromStdString(target)), "<?xml version=\"1.0\"?>\r\n<a><b>\xC3\xA4</b></a>\r\n");
  EXPECT_TRUE(X_SaveDoc("<c/>", target, KShowMessage));
  EXPECT_EQ(dialogs.messages, QStringList{QString::fromStdString("Saved to " + target)});
  EXPECT_EQ(ReadFile(QString::fromStdString(target)), "<c/>\r\n");
  EXPECT_TRUE(dialogs.questions.isEmpty()) << "the three-argument form never asks";
  // The file is written in the encoding the text declares.
  EXPECT_TRUE(X_SaveDoc("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA4</a>", target, KDontShowMessage));
  EXPECT_EQ(ReadFile(QString::fromStdString(target)),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\xE4</a>\r\n");
  // An unknown encoding name throws gs::Error instead of returning false, and no confirmation is
  // added, so the count stays at the one from the earlier save.
  EXPECT_THROW(X_SaveDoc("<?xml version=\"1.0\" encoding=\"no-such-charset\"?><a/>", target, KShowMessage),
               gs::Error);
  EXPECT_EQ(dialogs.messages.size(), 1) << "no confirmation for a failed write";
}

TEST_F(XmlFileRoutines, SaveDocAsksBeforeOverwritingOnlyWhenTheFileExists) {
  const std::string target = path("out.xml");
  // The target does not exist yet, so KWarnOverwrite asks nothing.
  EXPECT_TRUE(X_SaveDoc("<a/>", target, KDontShowMessage, KWarnOverwrite));
  EXPECT_TRUE(dialogs.questions.isEmpty());
  // The recorded dialogs answer No to the next question, so the save returns false and leaves the
  // file as it was.
  dialogs.answerNo();
  EXPECT_FALSE(X_SaveDoc("<b/>", target, KShowMessage, KWarnOverwrite));
  EXPECT_EQ(dialogs.questions, QStringList{"File exists. Do you want to overwrite?"});
  EXPECT_TRUE(dialogs.messages.isEmpty()) << "No writes nothing and says nothing";
  EXPECT_EQ(ReadFile(QString::fromStdString(target)), "<a/>\r\n");
  dialogs.answerYes();
  EXPECT_TRUE(X_SaveDoc("<b/>", target, KShowMessage, KWarnOverwrite));
  EXPECT_EQ(ReadFile(QString::fromStdString(target)), "<b/>\r\n");
  EXPECT_EQ(dialogs.lastMessage(), QString::fromStdString("Saved to " + target));
}

TEST(XmlRoutines, SelectingTextAndXmlOfNodes) {
  // The separator goes in front of each node's text; with a blank separator the leading blank is
  // dropped, so " a b" becomes "a b".
  EXPECT_EQ(X_SelectTextNodes(kSentence, "//tei:w", " "), "a b") << "a blank separator disappears in front";
  EXPECT_EQ(X_SelectTextNodes(kSentence, "//tei:w", ";"), ";a;b");
  // Each node's xml carries the default namespace declaration, since the node is serialized on its
  // own.
  EXPECT_EQ(X_SelectXmlNodes(kSentence, "//tei:w", "|"),
            "|<w " + kTeiDecl + ">a</w>|<w " + kTeiDecl + ">b</w>");
  // No match and unparsable text both give empty text, and X_SelectNodes on unparsable text gives
  // a null list.
  EXPECT_EQ(X_SelectTextNodes(kSentence, "//tei:x", ";"), "");
  EXPECT_EQ(X_SelectTextNodes("<broken", "//tei:w", ";"), "");
  EXPECT_TRUE(X_SelectNodes("<broken", "//tei:w").isNull());
  EXPECT_EQ(X_SelectNodes(kSentence, "//tei:w").length(), 2);

  // KVal gives an element nothing; it reads attribute values, as the lemma case below shows.
  EXPECT_EQ(X_SelectNode(kSentence, "//tei:w[2]", KTxt), "b");
  EXPECT_EQ(X_SelectNode(kSentence, "//tei:w[2]", KXml), "<w " + kTeiDecl + ">b</w>");
  EXPECT_EQ(X_SelectNode(kSentence, "//tei:w[2]", KVal), "");
  EXPECT_EQ(X_SelectNode(kSentence, "//tei:nothing", KTxt), "");
  EXPECT_EQ(X_SelectNode("<broken", "//tei:w", KTxt), "");
  // A malformed XPath throws rather than returning empty text.
  EXPECT_THROW(X_SelectNode(kSentence, "//tei:w[", KTxt), gs::Error);
}

TEST(XmlRoutines, SelectSingleNodeFromTextAndFromNodes) {
  const std::string entry = "<entry " + kTeiDecl + " xml:id=\"e1\"><form type=\"lemma\"><orth>dom</orth></form></entry>";
  // In this form the tei prefix is bound and the path is evaluated from the root element, so
  // tei:form needs no leading slashes.
  EXPECT_EQ(X_SelectSingleNode(entry, "tei:form/tei:orth", KTxt), "dom") << "relative to the root element";
  EXPECT_EQ(X_SelectSingleNode(entry, "tei:form/@type", KVal), "lemma");
  EXPECT_EQ(X_SelectSingleNode("<broken", "x", KTxt), "");
  // Without a namespace declaration no prefix is bound, not even tei.
  EXPECT_THROW(X_SelectSingleNode(entry, "tei:form", "", KTxt), gs::Error);
  EXPECT_EQ(X_SelectSingleNode(entry, "t:form/t:orth", "xmlns:t=\"http://www.tei-c.org/ns/1.0\"", KTxt), "dom");
  EXPECT_EQ(X_SelectSingleNode("<a><b>x</b></a>", "b", "", KXml), "<b>x</b>");

  // The node overload takes the type as a lower-case word or an int; the words are case-sensitive,
  // so "TXT" gives empty text, as do the unknown number 7 and a null node.
  const XmlNode root = X_CreateDoc_TX(entry, true).documentElement();
  struct Case {
    std::string xpath, type, expected;
  } cases[] = {
      {"tei:form/@type", "val", "lemma"},
      {"tei:form", "txt", "dom"},
      {"tei:form/tei:orth", "xml", "<orth " + kTeiDecl + ">dom</orth>"},
      {"tei:form", "TXT", ""},
      {"tei:none", "txt", ""},
      {"@xml:id", "val", "e1"},
  };
  for (const Case& c : cases) EXPECT_EQ(X_SelectSingleNode(root, c.xpath, c.type), c.expected) << c.xpath << " " << c.type;
  EXPECT_EQ(X_SelectSingleNode(root, "tei:form", int32_t{7}), "");
  EXPECT_EQ(X_SelectSingleNode(XmlNode(), "tei:form", int32_t{KTxt}), "");

  // The qualified name xml:id is matched as given; a missing attribute and a null node both give
  // empty text.
  EXPECT_EQ(X_SelectAttribute(root, "xml:id"), "e1");
  EXPECT_EQ(X_SelectAttribute(root, "missing"), "");
  EXPECT_EQ(X_SelectAttribute(XmlNode(), "xml:id"), "") << "no node gives an empty text";
}

TEST(XmlRoutines, AttributesSetChangedAndRemoved) {
  const XmlDocument doc = X_CreateDoc_TX("<a n=\"1\"/>");
  const XmlNode a = doc.documentElement();
  X_SetAttVal(a, "n", "2");
  X_SetAttVal(a, "xml:id", "x1");
  // The ampersand and angle brackets are escaped on serialization, and a reparse of the document
  // gives the value back unescaped.
  X_SetAttVal(a, "type", "t & <q>");
  EXPECT_EQ(a.xml(), "<a n=\"2\" xml:id=\"x1\" type=\"t &amp; &lt;q&gt;\"/>");
  // Setting an empty value removes the attribute, so n disappears; an empty value for an absent
  // attribute, removing an absent attribute and removing from a null node all change nothing.
  X_SetAttVal(a, "n", "");
  X_SetAttVal(a, "absent", "");
  X_RemoveAttr(a, "xml:id");
  X_RemoveAttr(a, "absent");
  X_RemoveAttr(XmlNode(), "n");
  EXPECT_EQ(a.xml(), "<a type=\"t &amp; &lt;q&gt;\"/>");
  EXPECT_EQ(X_CreateDoc_TX(doc.xml()).documentElement().getAttribute("type"), "t & <q>");
}

TEST(XmlRoutines, TeiFragments) {
  // Only the first top-level node of the fragment comes back, placed in the TEI namespace; the
  // trailing next element is dropped.
  const XmlNode entry = X_CreateTeiFragment("<entry><form/></entry><next/>");
  ASSERT_FALSE(entry.isNull());
  EXPECT_EQ(entry.nodeName(), "entry");
  EXPECT_EQ(entry.namespaceURI(), TEI_NAMESPACE);
  EXPECT_EQ(entry.xml(), "<entry " + kTeiDecl + "><form/></entry>");
  // When the fragment starts with text, that text node comes back alone, without the element after
  // it.
  const XmlNode text = X_CreateTeiFragment("words <hi>x</hi>");
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(text.nodeType(), gs::XmlNodeType::Text);
  EXPECT_EQ(text.nodeValue(), "words ");
  // Empty text, an unclosed element and an unbound prefix each give a null node.
  EXPECT_TRUE(X_CreateTeiFragment("").isNull());
  EXPECT_TRUE(X_CreateTeiFragment("<entry>").isNull());
  EXPECT_TRUE(X_CreateTeiFragment("<x:entry/>").isNull());
}

TEST(XmlRoutines, WellFormednessTests) {
  std::string msg = "kept";
  // The sentinel values show that on success the outputs are left as they were; only a failure
  // writes message, line and position.
  int32_t line = -7, pos = -7;
  EXPECT_TRUE(X_IsWellFormed("<a/>", msg, line, pos));
  EXPECT_EQ(msg, "kept");
  EXPECT_EQ(line, -7);
  EXPECT_FALSE(X_IsWellFormed("<a>\n<b></c></a>", msg, line, pos));
  EXPECT_NE(msg, "kept");
  EXPECT_EQ(line, 2);
  EXPECT_GT(pos, 0);

  // A null node counts as not well formed.
  EXPECT_FALSE(X_IsWellFormed(XmlNode()));
  const XmlDocument doc = X_CreateDoc_TX("<a xmlns:p=\"u\"><p:b/></a>");
  EXPECT_TRUE(X_IsWellFormed(doc.documentElement().firstChild())) << "the node's xml carries its prefix";
  EXPECT_TRUE(X_IsWellFormed(doc));
  EXPECT_FALSE(X_IsWellFormed(doc.createTextNode("text alone"))) << "text is no document";

  // A default error has errorCode 0 and sets result to true; a nonzero code sets it to false and
  // copies reason, line and linepos into the outputs. The braces give errorCode, reason, line,
  // linepos and srcText in that order.
  bool result = false;
  gs::XmlParseError pe;
  X_DealWithError(pe, result, msg, line, pos);
  EXPECT_TRUE(result);
  pe = {5, "reason", 3, 4, "src"};
  X_DealWithError(pe, result, msg, line, pos);
  EXPECT_FALSE(result);
  EXPECT_EQ(msg, "reason");
  EXPECT_EQ(line, 3);
  EXPECT_EQ(pos, 4);
}

TEST(XmlRoutines, SetIDsNumbersSelectedNodes) {
  // In each case start is the first number and zeros the digit width: "3" pads 1 to 001, an empty
  // width pads nothing, an empty start counts from 0, and start 9 with width 2 gives 09, 10, 11.
  const std::string text = "<p " + kTeiDecl + "><s/><s/><s/></p>";
  struct Case {
    const char* start;
    const char* zeros;
    const char* ids[3];
  } cases[] = {
      {"1", "3", {"s001", "s002", "s003"}},
      {"1", "", {"s1", "s2", "s3"}},
      {"", "", {"s0", "s1", "s2"}},
      {"9", "2", {"s09", "s10", "s11"}},
  };
  for (const Case& c : cases) {
    const std::string out = X_SetIDs(text, "//tei:s", "s", c.start, c.zeros);
    const XmlDocument doc = X_CreateDoc_TX(out, true);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(X_SelectAttribute(doc.selectNodes("//tei:s").item(i), "xml:id"), c.ids[i]) << c.start << c.zeros;
  }
  // An existing identifier is replaced, not doubled.
  EXPECT_EQ(X_SetIDs("<a><b xml:id=\"old\"/></a>", "//b", "n", "5", ""), "<a><b xml:id=\"n5\"/></a>\r\n");
}

TEST_F(XmlFileRoutines, SetIDsHandsBackTextThatDoesNotParse) {
  // The broken text comes back unchanged and is also put on the clipboard, and one message
  // starting with the not-wellformed notice is shown.
  const std::string broken = "<p><s></p> keep me";
  EXPECT_EQ(X_SetIDs(broken, "//s", "s", "1", "3"), broken);
  EXPECT_EQ(gs::clipboardText(), QString::fromStdString(broken));
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].startsWith("Input is not wellformed.")) << dialogs.messages[0].toStdString();
}

TEST(XmlRoutines, ReplacingNodes) {
  const XmlDocument doc = X_CreateDoc_TX("<TEI " + kTeiDecl + "><entry n=\"1\"/><entry n=\"2\"/></TEI>", true);
  // Text that does not parse throws before anything changes.
  const std::string before = doc.xml();
  EXPECT_THROW(X_ReplaceNode_Text(doc, "//tei:entry[1]", "<entry><broken></entry>"), gs::Error);
  EXPECT_EQ(doc.xml(), before);
  // On success the routine returns the same document it was given.
  EXPECT_EQ(X_ReplaceNode_Text(doc, "//tei:entry[1]", "<entry n=\"new\"><sense/></entry>"), doc);
  EXPECT_EQ(doc.xml(), "<TEI " + kTeiDecl + "><entry xmlns=\"\" n=\"new\"><sense/></entry><entry n=\"2\"/></TEI>\r\n")
      << "the replacement keeps its own (empty) namespace";
  // A path that matches nothing and a null node both leave the document unchanged, so the one TEI
  // entry and the unprefixed replacement still make two.
  X_ReplaceNode_Text(doc, "//tei:nothing", "<x/>");
  X_ReplaceNode_Text(doc, XmlNode(), "<x/>");
  EXPECT_EQ(doc.selectNodes("//tei:entry | //entry").length(), 2);

  const XmlNode second = doc.selectSingleNode("//tei:entry[@n='2']");
  // The replaced node is detached and keeps no parent, so replacing it again below does nothing.
  X_ReplaceNode(second, X_CreateTeiFragment("<superEntry/>"));
  EXPECT_EQ(doc.selectNodes("//tei:superEntry").length(), 1);
  EXPECT_TRUE(second.parentNode().isNull());
  X_ReplaceNode(XmlNode(), X_CreateTeiFragment("<x/>"));
  X_ReplaceNode(second, X_CreateTeiFragment("<x/>"));  // second has no parent now: nothing happens
  EXPECT_EQ(doc.selectNodes("//tei:x").length(), 0);

  // The text is stored as given, not parsed, so its ampersand is escaped again on output.
  X_AssignText(doc, "//tei:superEntry", "a&amp;b");
  EXPECT_EQ(doc.selectSingleNode("//tei:superEntry").xml(), "<superEntry " + kTeiDecl + ">a&amp;amp;b</superEntry>");
  X_AssignText(doc, "//tei:nothing", "x");

  // A record that declares the namespace already in scope does not repeat
  // the declaration in the document; one that declares another keeps it.
  X_ReplaceNode_Text(doc, "//tei:superEntry", "<superEntry " + kTeiDecl + " n=\"3\"><sense/></superEntry>");
  EXPECT_NE(doc.xml().find("<superEntry n=\"3\"><sense/></superEntry>"), std::string::npos) << doc.xml();
  X_ReplaceNode_Text(doc, "//entry[@n='new']", "<entry xmlns=\"urn:other\"/>");
  EXPECT_NE(doc.xml().find("<entry xmlns=\"urn:other\"/>"), std::string::npos) << doc.xml();
}

TEST(XmlRoutines, XmlSpaceOnTheRootOrOnElements) {
  const std::string text = "<TEI " + kTeiDecl + "><s>a</s><s xml:space=\"preserve\">b</s></TEI>";
  // The name {documentElement} selects the root element; other strings are evaluated as XPath with
  // the tei prefix bound, so tei:s reaches both s elements, and the one already carrying the
  // attribute still has one copy.
  EXPECT_EQ(X_SetXMLSpace(text, "{documentElement}", KXmlSpacePreserve),
            "<TEI " + kTeiDecl + " xml:space=\"preserve\"><s>a</s><s xml:space=\"preserve\">b</s></TEI>\r\n");
  EXPECT_EQ(X_SetXMLSpace(text, "tei:s", KXmlSpacePreserve),
            "<TEI " + kTeiDecl + "><s xml:space=\"preserve\">a</s><s xml:space=\"preserve\">b</s></TEI>\r\n");
  // Removal clears the attribute from every selected element.
  EXPECT_EQ(X_SetXMLSpace(text, "tei:s", KNoXmlSpacePreserve), "<TEI " + kTeiDecl + "><s>a</s><s>b</s></TEI>\r\n");
  EXPECT_EQ(X_SetXMLSpace("<broken", "tei:s", true), "");
}

TEST(XmlRoutines, DeletingCommentsAndElements) {
  // Comments before the root are removed too, and c, left empty, is written as <c/>.
  EXPECT_EQ(X_DelComments("<!--top--><a><!--x-->b<c><!--y--></c></a>"), "<a>b<c/></a>\r\n");
  const std::string broken = "<a><!--x--><b></a>";
  EXPECT_EQ(X_DelComments(broken), broken) << "text that does not parse comes back unchanged";

  // Nested selections: an element inside one removed before is removed from it.
  EXPECT_EQ(X_DelElements("<a><x><x><x/></x></x><y/><z>k</z></a>", "//x, ,//z"), "<a><y/></a>\r\n");
  EXPECT_EQ(X_DelElements("<a><b n=\"1\"/></a>", "//@n"), "<a><b n=\"1\"/></a>\r\n") << "attributes have no parent";
  EXPECT_EQ(X_DelElements("<a xmlns=\"u\"><b/></a>", "//b"), "<a xmlns=\"u\"><b/></a>\r\n")
      << "unprefixed names match only elements without namespace";
  EXPECT_THROW(X_DelElements("<a/>", "//tei:b"), gs::Error) << "no prefix is bound here";
  EXPECT_EQ(X_DelElements("<broken", "//b"), "");
}

// The routine works on the text, not on a parse: it drops prefixed declarations that follow a
// space, whatever their URI, on any element, and keeps the default one, while one in single quotes
// or after a line break stays, and a trailing "xmlns:" with nothing after it still ends.
TEST(XmlRoutines, RemovingPrefixedNamespaceDeclarations) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<TEI xmlns=\"d\" xmlns:tei=\"t\" xmlns:x=\"u\"><x:a/></TEI>", "<TEI xmlns=\"d\"><x:a/></TEI>"},
      {"<a xmlns:p=\"u\"/><b xmlns:p=\"u\"/><c xmlns:p=\"other\"/>", "<a/><b/><c/>"},
      // left where the routine cannot see them, and it still ends
      {"<a xmlns:p='u'>xmlns:q is text</a>", "<a xmlns:p='u'>xmlns:q is text</a>"},
      {"<a\nxmlns:p=\"u\" xmlns:q=\"v\"/>", "<a\nxmlns:p=\"u\"/>"},
      {"xmlns:", "xmlns:"},
      {"<a/>", "<a/>"},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveNamespaceDecls(c.in), c.out) << c.in;
}
