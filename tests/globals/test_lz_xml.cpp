// Documents, nodes and node lists: parsing, the serialiser, text, XPath,
// parse errors, ownership across documents and safe parsing.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gs_test.h"
#include "lz_xml.h"
#include "lz_xml_selector.h"

using gs::XmlDocument;
using gs::XmlNode;

namespace {

const std::string kTei = "xmlns=\"http://www.tei-c.org/ns/1.0\"";

std::string Reserialised(const std::string& text) {
  const XmlDocument doc = X_CreateDoc_TX(text);
  EXPECT_TRUE(X_IsLoaded(doc)) << text << ": " << doc.parseError().reason;
  return doc.xml();
}

}  // namespace

TEST(XmlParse, DocumentXmlAsTheProgramExpectsIt) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      // whitespace-only text goes, other text stays whole
      {"<a>\n  <b> </b>\n  <c>x <d/> y</c>\n</a>", "<a><b/><c>x <d/> y</c></a>\r\n"},
      {"<a></a>", "<a/>\r\n"},
      // whitespace that starts or ends a text node around references stays with it
      {"<a> &amp;<b/>&#32;&lt; </a>", "<a> &amp;<b/> &lt; </a>\r\n"},
      {"<a> <!--c--> <?p?>&#32;</a>", "<a><!--c--><?p?></a>\r\n"},
      {"<a>x&amp; <b/> </a>", "<a>x&amp; <b/></a>\r\n"},
      // xml:space: kept under preserve, dropped again under default
      {"<a xml:space=\"preserve\"> <b> </b><c xml:space=\"default\"> <d> </d> </c></a>",
       "<a xml:space=\"preserve\"> <b> </b><c xml:space=\"default\"><d/></c></a>\r\n"},
      // declaration: version only (text is UTF-8 whatever it declares), standalone kept
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xC3\xA4</a>", "<?xml version=\"1.0\"?>\r\n<a>\xC3\xA4</a>\r\n"},
      {"<?xml version='1.0' standalone='yes'?><a/>", "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<a/>\r\n"},
      // characters: non-ASCII as itself, references resolved, markup characters escaped
      {"<a>&#xE4;&#x1F600;&lt;&amp;&gt;\"'</a>", "<a>\xC3\xA4\xF0\x9F\x98\x80&lt;&amp;&gt;\"'</a>\r\n"},
      {"<a>x&#13;y</a>", "<a>x&#13;y</a>\r\n"},
      // attributes: double quotes, whitespace references survive normalisation
      {"<a b='say \"hi\"' c=\"&#9;&#10;&#13;\" d=\"&lt;&amp;\"/>",
       "<a b=\"say &quot;hi&quot;\" c=\"&#9;&#10;&#13;\" d=\"&lt;&amp;\"/>\r\n"},
      // top-level comments, processing instructions and the document type, each on its line
      {"<!--c--><?pi  data ?><!DOCTYPE a SYSTEM \"x.dtd\"><a><![CDATA[<x> ]]><?p?></a>",
       "<!--c-->\r\n<?pi data ?>\r\n<!DOCTYPE a SYSTEM \"x.dtd\">\r\n<a><![CDATA[<x> ]]><?p?></a>\r\n"},
      // namespaces as declared
      {"<a xmlns=\"u\" xmlns:p=\"v\"><p:b p:c=\"1\"/><d xmlns=\"\"/></a>",
       "<a xmlns=\"u\" xmlns:p=\"v\"><p:b p:c=\"1\"/><d xmlns=\"\"/></a>\r\n"},
      // markup characters in a namespace name survive the round trip
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a xmlns=\"u&amp;v&e;\"/>",
       "<!DOCTYPE a [\n<!ENTITY e \"x\">\n]>\r\n<a xmlns=\"u&#38;v&e;\"/>\r\n"},
      // an internal entity stays a reference
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a> &e; </a>", "<!DOCTYPE a [\n<!ENTITY e \"x\">\n]>\r\n<a>&e;</a>\r\n"},
  };
  for (const Case& c : cases) {
    const std::string once = Reserialised(c.in);
    EXPECT_EQ(once, c.out) << c.in;
    EXPECT_EQ(Reserialised(once), once) << "not stable: " << c.in;
  }
}

TEST(XmlParse, PreserveWhiteSpaceSwitchKeepsEveryTextNode) {
  const XmlDocument doc = X_CreateDoc();
  doc.setPreserveWhiteSpace(true);
  ASSERT_TRUE(doc.loadXML("<a>\n <b> </b>\n</a>"));
  EXPECT_EQ(doc.xml(), "<a>\n <b> </b>\n</a>\r\n");
  // CR LF and a lone CR read as LF, in text and attribute values alike; a
  // CR written as a reference stays.
  ASSERT_TRUE(doc.loadXML("<a>\r\n <b c=\"x\r\ny\ry\"> </b>\r&#13;\r\n</a>"));
  EXPECT_EQ(doc.xml(), "<a>\n <b c=\"x y y\"> </b>\n&#13;\n</a>\r\n");
}

TEST(XmlParse, ErrorsCarryReasonLinePositionAndSourceLine) {
  struct Case {
    std::string in;
    int32_t line;
    std::string source;
  } cases[] = {
      {"<a>\n  <b>x</c>\n</a>", 2, "  <b>x</c>"},
      {"<a>\n<x:b/>\n</a>", 2, "<x:b/>"},  // an undeclared prefix is not well-formed
      {"<a/><b/>", 1, "<a/><b/>"},
      {"<a b=\"1\" b=\"2\"/>", 1, "<a b=\"1\" b=\"2\"/>"},
      {"<a>\xC3</a>", 1, ""},  // broken UTF-8; its line is not valid text either
      {"", 1, ""},
      {"text", 1, "text"},
      // Line ends of every kind, the error far past the parser's first reads.
      {"<a>\r\n" + std::string(3000, ' ') + "\r\n<b>x</c>\r\n</a>", 3, "<b>x</c>"},
      {"<a>\r\n" + [] { std::string s; for (int i = 0; i < 3000; ++i) s += "<p/>\r\n"; return s; }() + "<b>x</c>\r</a>",
       3002, "<b>x</c>"},
      {"<a>\r<b>x</c>\r</a>", 2, "<b>x</c>"},
  };
  for (const Case& c : cases) {
    const XmlDocument doc = X_CreateDoc_TX(c.in);
    EXPECT_FALSE(X_IsLoaded(doc)) << c.in;
    const gs::XmlParseError pe = doc.parseError();
    EXPECT_NE(pe.errorCode, 0) << c.in;
    EXPECT_FALSE(pe.reason.empty()) << c.in;
    EXPECT_EQ(pe.line, c.line) << c.in;
    EXPECT_GE(pe.linepos, 1) << c.in;
    if (!c.source.empty()) EXPECT_EQ(pe.srcText, c.source) << c.in;
    EXPECT_TRUE(doc.documentElement().isNull()) << "a failed parse leaves the document empty";
    EXPECT_EQ(doc.xml(), "");
  }
  const gs::XmlParseError pe = X_CreateDoc_TX("<a>\n<x:b/>\n</a>").parseError();
  EXPECT_NE(pe.reason.find("x"), std::string::npos) << pe.reason;
  EXPECT_GE(pe.linepos, 2) << "the position points into the tag";
  EXPECT_LE(pe.linepos, 7);
}

TEST(XmlParse, SourceLineOfALongLineIsCut) {
  const std::string longLine = "<a>" + std::string(100000, 'x') + "</b>";
  const gs::XmlParseError pe = X_CreateDoc_TX(longLine).parseError();
  EXPECT_NE(pe.errorCode, 0);
  EXPECT_LE(pe.srcText.size(), 2100u);
  EXPECT_NE(pe.srcText.find("</b"), std::string::npos) << "the excerpt holds the error position";
}

TEST(XmlParse, ExternalEntitiesAndDtdsAreNeverLoaded) {
  QTemporaryDir dir;
  const std::string secret = dir.path().toStdString() + "/secret.txt";
  const std::string dtd = dir.path().toStdString() + "/evil.dtd";
  QFile f(QString::fromStdString(secret));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("TOPSECRET");
  f.close();
  QFile d(QString::fromStdString(dtd));
  ASSERT_TRUE(d.open(QIODevice::WriteOnly));
  d.write("<!ENTITY leak SYSTEM \"" + QByteArray::fromStdString(secret) + "\">");
  d.close();
  const std::string inputs[] = {
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + secret + "\">]><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secret + "\">]><a b=\"x\">&e;</a>",
      "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p;]><a>&leak;</a>",
      "<!DOCTYPE a SYSTEM \"" + dtd + "\"><a>&leak;</a>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"http://127.0.0.1:9/x\">]><a>&e;</a>",
  };
  for (const std::string& in : inputs) {
    const XmlDocument doc = X_CreateDoc_TX(in);
    // Whether or not it counts as well-formed, the file's content never appears.
    EXPECT_EQ(doc.xml().find("TOPSECRET"), std::string::npos) << in;
    EXPECT_EQ(doc.text().find("TOPSECRET"), std::string::npos) << in;
    EXPECT_EQ(X_SelectNode(in, "/*", KTxt).find("TOPSECRET"), std::string::npos) << in;
  }
  // The document type of a real dictionary names a DTD that is not there: it parses.
  EXPECT_TRUE(X_IsLoaded(X_CreateDoc_TX("<!DOCTYPE TEI SYSTEM \"freedict-P5.dtd\"><TEI/>")));
}

TEST(XmlParse, EntityExpansionBombIsRefused) {
  std::string bomb = "<!DOCTYPE z [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    bomb += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) bomb += "&l" + std::to_string(i - 1) + ";";
    bomb += "\">";
  }
  bomb += "]><z>&l9;</z>";
  EXPECT_FALSE(X_IsLoaded(X_CreateDoc_TX(bomb)));
}

TEST(XmlNodeXml, ASelectedNodeCarriesTheDeclarationsItNeeds) {
  const XmlDocument doc = X_CreateDoc_TX(
      "<TEI " + kTei + " xmlns:x=\"urn:x\" xmlns:unused=\"urn:u\"><text><w x:n=\"1\">a</w><x:q/><p xmlns=\"\"><r/></p>"
      "<s xml:id=\"s1\"/></text></TEI>",
      true);
  struct Case {
    const char* xpath;
    const char* xml;
  } cases[] = {
      {"//tei:w", "<w xmlns=\"http://www.tei-c.org/ns/1.0\" xmlns:x=\"urn:x\" x:n=\"1\">a</w>"},
      {"//x:q", "<x:q xmlns:x=\"urn:x\"/>"},
      {"//p", "<p xmlns=\"\"><r/></p>"},
      {"//p/r", "<r/>"},
      {"//tei:s", "<s xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"s1\"/>"},
      {"//tei:w/@x:n", "x:n=\"1\""},
      {"//tei:w/text()", "a"},
  };
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES + " xmlns:x='urn:x'");
  for (const Case& c : cases) {
    const XmlNode n = doc.selectSingleNode(c.xpath);
    ASSERT_FALSE(n.isNull()) << c.xpath;
    EXPECT_EQ(n.xml(), c.xml) << c.xpath;
  }
  // A no-namespace element put under a default namespace says so.
  const XmlNode ptr = doc.createElement("ptr");
  doc.selectSingleNode("//tei:text").appendChild(ptr);
  EXPECT_NE(doc.xml().find("<ptr xmlns=\"\"/>"), std::string::npos) << doc.xml();
  EXPECT_EQ(X_CreateDoc_TX(doc.xml(), true).selectNodes("//ptr").length(), 1);
  // A new element in a namespace declares it only where its place does not.
  const XmlNode text = doc.selectSingleNode("//tei:text");
  const XmlNode entry = text.appendChild(doc.createElementNS(TEI_NAMESPACE, "entry"));
  const XmlNode q = text.appendChild(doc.createElementNS("urn:y", "y:q"));
  EXPECT_EQ(entry.xml(), "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"/>");
  const std::string all = doc.xml();
  EXPECT_NE(all.find("<ptr xmlns=\"\"/><entry/><y:q xmlns:y=\"urn:y\"/></text>"), std::string::npos) << all;
  EXPECT_EQ(q.namespaceURI(), "urn:y");
}

TEST(XmlNodeText, TrimmedDescendantTextWithoutCommentsAndLiteralWrites) {
  const XmlDocument doc = X_CreateDoc_TX(
      "<s xml:space=\"preserve\"> <w>a</w> <!--no--><?pi no?><w><![CDATA[b]]></w> &amp; <x a=\" v \"/></s>");
  const XmlNode s = doc.documentElement();
  EXPECT_EQ(s.text(), "a b &");
  EXPECT_EQ(s.selectSingleNode("x/@a").text(), "v");
  EXPECT_EQ(s.selectSingleNode("x/@a").nodeValue(), " v ");
  EXPECT_EQ(s.selectSingleNode("comment()").nodeValue(), "no");
  // Writing text never parses it.
  const XmlNode w = s.selectSingleNode("w");
  w.setText("&amp; <b>");
  EXPECT_EQ(w.xml(), "<w>&amp;amp; &lt;b&gt;</w>");
  EXPECT_EQ(w.text(), "&amp; <b>");
  w.setText("");
  EXPECT_EQ(w.xml(), "<w/>");
  const XmlNode a = s.selectSingleNode("x/@a");
  a.setNodeValue("&lt;\"");
  EXPECT_EQ(s.selectSingleNode("x").xml(), "<x a=\"&amp;lt;&quot;\"/>");
  EXPECT_THROW(s.setNodeValue("x"), gs::Error);
}

TEST(XmlXPath, SelectionNamespacesAndErrors) {
  const std::string tei = "<TEI " + kTei + "><w>a</w><w>b</w></TEI>";
  EXPECT_EQ(X_CreateDoc_TX(tei, true).selectNodes("//tei:w").length(), 2);
  EXPECT_EQ(X_CreateDoc_TX(tei, true).selectNodes("//w").length(), 0) << "unprefixed names mean no namespace";
  // Without the binding, a tei: prefix is an error that reaches the caller.
  EXPECT_THROW(X_CreateDoc_TX(tei).selectNodes("//tei:w"), gs::Error);
  for (const char* bad : {"//w[", "", "count(//w)", "//@@x"})
    EXPECT_THROW(X_CreateDoc_TX(tei, true).selectNodes(bad), gs::Error) << bad;
  // The message gives libxml2's reason and where in the expression it
  // stopped (characters, not bytes).
  const struct {
    const char* xpath;
    const char* message;
  } reasons[] = {
      {"//tei:orth[@x=", "XPath error: invalid expression at the end: //tei:orth[@x="},
      {"//foo:orth", "XPath error: undefined namespace prefix at the end: //foo:orth"},
      {"//tei:w]", "XPath error: invalid expression at character 8: //tei:w]"},
      {"//tei:w[@x=\"ä\" and ]/y", "XPath error: invalid expression at character 20: //tei:w[@x=\"ä\" and ]/y"},
      {"//tei:w[@x='y", "XPath error: a quoted text is not closed at the end: //tei:w[@x='y"},
      {"count(//tei:w, 1)", "XPath error: wrong number of arguments at the end: count(//tei:w, 1)"},
      {"nosuch(//tei:w)", "XPath error: unknown function at the end: nosuch(//tei:w)"},
  };
  for (const auto& r : reasons) {
    try {
      X_CreateDoc_TX(tei, true).selectNodes(r.xpath);
      ADD_FAILURE() << r.xpath << " is accepted";
    } catch (const gs::Error& e) {
      EXPECT_EQ(std::string(e.what()), r.message);
    }
  }
  // A selector that evaluates from node after node finds what
  // selectSingleNode finds and stops with the same reasons, also for an
  // expression it has seen before.
  const XmlDocument words = X_CreateDoc_TX(tei, true);
  gs::XmlNodeSelector selector(words);
  const XmlNode root = words.documentElement();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(selector.selectSingleNode(root, "tei:w[2]").text(), "b");
    EXPECT_EQ(selector.selectSingleNode(root.firstChild(), "following-sibling::tei:w").text(), "b");
    EXPECT_TRUE(selector.selectSingleNode(root, "tei:x").isNull());
    for (const auto& r : reasons) {
      try {
        selector.selectSingleNode(root, r.xpath);
        ADD_FAILURE() << r.xpath << " is accepted by the selector";
      } catch (const gs::Error& e) {
        EXPECT_EQ(std::string(e.what()), r.message) << "round " << round;
      }
    }
    EXPECT_THROW(selector.selectSingleNode(root, "count(tei:w)"), gs::Error);
  }
  const XmlDocument doc = X_CreateDoc();
  for (const char* bad : {"xmlns:tei", "xmlns:tei=\"u", "foo=\"u\"", "xmlns:=\"u\""})
    EXPECT_THROW(doc.setProperty("SelectionNamespaces", bad), gs::Error) << bad;
  EXPECT_THROW(doc.setProperty("NoSuchProperty", "x"), gs::Error);
  // Relative paths start at the node; results come in document order.
  const XmlDocument d2 = X_CreateDoc_TX("<a><b n=\"1\"><c n=\"2\"/></b><c n=\"3\"/></a>");
  const XmlNode b = d2.selectSingleNode("/a/b");
  EXPECT_EQ(b.selectNodes("c").length(), 1);
  std::string order;
  for (const XmlNode& n : d2.selectNodes("//c | //b")) order += n.getAttribute("n");
  EXPECT_EQ(order, "123");
}

TEST(XmlTree, EditsFollowTheDom) {
  const XmlDocument doc = X_CreateDoc_TX("<a><b/><c/></a>");
  const XmlNode a = doc.documentElement();
  const XmlNode b = a.firstChild();
  const XmlNode c = a.lastChild();
  EXPECT_EQ(b.nextSibling(), c);
  EXPECT_EQ(c.previousSibling(), b);
  EXPECT_EQ(b.parentNode(), a);
  EXPECT_EQ(a.parentNode(), doc);
  EXPECT_EQ(b.ownerDocument(), doc);
  // Two text nodes side by side stay two nodes (the DOM does not merge them).
  const XmlNode t1 = a.insertBefore(doc.createTextNode("x"), c);
  const XmlNode t2 = a.insertBefore(doc.createTextNode("y"), c);
  EXPECT_EQ(t1.nextSibling(), t2);
  EXPECT_EQ(a.xml(), "<a><b/>xy<c/></a>");
  a.appendChild(b);  // a node in the tree moves
  EXPECT_EQ(a.xml(), "<a>xy<c/><b/></a>");
  a.replaceChild(doc.createComment("k"), c);
  EXPECT_EQ(a.xml(), "<a>xy<!--k--><b/></a>");
  EXPECT_TRUE(c.parentNode().isNull());
  EXPECT_EQ(c.xml(), "<c/>") << "a removed node stays usable";
  b.setAttribute("xml:id", "i1");
  b.setAttribute("n", "2");
  b.setAttribute("n", "3");
  EXPECT_EQ(b.xml(), "<b xml:id=\"i1\" n=\"3\"/>");
  EXPECT_EQ(b.getAttributeNode("xml:id").namespaceURI(), "http://www.w3.org/XML/1998/namespace");
  b.removeAttribute("xml:id");
  b.removeAttribute("missing");
  EXPECT_EQ(b.xml(), "<b n=\"3\"/>");
  const XmlNode copy = b.cloneNode(true);
  copy.setAttribute("n", "4");
  EXPECT_EQ(b.getAttribute("n"), "3");
  EXPECT_EQ(a.childNodes().length(), 4);
  // Wrong insertions throw and change nothing.
  EXPECT_THROW(b.appendChild(a), gs::Error);
  EXPECT_THROW(a.appendChild(a), gs::Error);
  EXPECT_THROW(a.appendChild(doc), gs::Error);
  EXPECT_THROW(a.appendChild(b.getAttributeNode("n")), gs::Error);
  EXPECT_THROW(doc.appendChild(doc.createElement("second")), gs::Error);
  EXPECT_THROW(a.removeChild(copy), gs::Error);
  EXPECT_THROW(b.insertBefore(copy, c), gs::Error);
  EXPECT_EQ(doc.xml(), "<a>xy<!--k--><b n=\"3\"/></a>\r\n");
}

TEST(XmlTree, DeclarationsAreNoChildren) {
  // Entity declarations are shared by every reference: neither the document
  // type nor a reference offers them as children to edit.
  const std::string text = "<!DOCTYPE a [<!ENTITY e \"<b>x</b>\">]><a>&e;<c/></a>";
  const XmlDocument doc = X_CreateDoc_TX(text);
  const XmlNode doctype = doc.firstChild();
  EXPECT_EQ(doctype.nodeType(), gs::XmlNodeType::DocumentType);
  EXPECT_FALSE(doctype.hasChildNodes());
  EXPECT_EQ(doctype.childNodes().length(), 0);
  const XmlNode reference = doc.documentElement().firstChild();
  EXPECT_EQ(reference.nodeType(), gs::XmlNodeType::EntityReference);
  EXPECT_FALSE(reference.hasChildNodes());
  EXPECT_EQ(reference.text(), "x");
  EXPECT_EQ(doc.documentElement().text(), "x");
  EXPECT_TRUE(doc.selectSingleNode("//b").isNull());
  EXPECT_THROW(doctype.appendChild(doc.createElement("d")), gs::Error);
  EXPECT_EQ(X_DelElements(text, "//b"), doc.xml());
}

TEST(XmlOwnership, NodesKeepTheirDocumentsAliveAcrossMoves) {
  XmlNode entry;
  XmlNode moved;
  {
    const XmlDocument dict = X_CreateDoc_TX("<TEI " + kTei + "><body><entry n=\"1\"/></body></TEI>", true);
    entry = dict.selectSingleNode("//tei:entry");
    {
      const XmlNode fragment = X_CreateTeiFragment("<entry n=\"2\"><form><orth>b</orth></form></entry>");
      ASSERT_FALSE(fragment.isNull());
      X_ReplaceNode(entry, fragment);
      moved = fragment;
    }
    EXPECT_EQ(dict.xml(),
              "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><body><entry n=\"2\"><form><orth>b</orth></form></entry>"
              "</body></TEI>\r\n");
  }
  // Both documents are gone as handles; the nodes still work.
  EXPECT_EQ(entry.xml(), "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" n=\"1\"/>");
  EXPECT_EQ(moved.parentNode().nodeName(), "body");
  EXPECT_EQ(moved.ownerDocument().documentElement().nodeName(), "TEI");
  EXPECT_EQ(moved.selectSingleNode("tei:form/tei:orth").text(), "b") << "moved nodes use their new document's binding";
  EXPECT_EQ(moved.namespaceURI(), TEI_NAMESPACE);
}

TEST(XmlOwnership, NodesMovedBackAndForthAndReloadedDocuments) {
  // Exchanging nodes both ways between two documents, then dropping handles
  // in any order, must neither leak nor free twice (run under sanitizers).
  XmlNode keep;
  {
    const XmlDocument one = X_CreateDoc_TX("<a xmlns:p=\"urn:p\"><p:x><y/></p:x></a>");
    const XmlDocument two = X_CreateDoc_TX("<b><z/></b>");
    const XmlNode x = one.documentElement().firstChild();
    const XmlNode z = two.documentElement().firstChild();
    two.documentElement().appendChild(x);
    one.documentElement().appendChild(z);
    EXPECT_EQ(two.xml(), "<b><p:x xmlns:p=\"urn:p\"><y/></p:x></b>\r\n");
    EXPECT_EQ(one.xml(), "<a xmlns:p=\"urn:p\"><z/></a>\r\n");
    keep = x.firstChild();
    one.loadXML("<fresh/>");
    EXPECT_EQ(one.xml(), "<fresh/>\r\n");
    EXPECT_EQ(z.xml(), "<z/>") << "nodes of the replaced tree stay valid";
  }
  EXPECT_EQ(keep.xml(), "<y/>");
}

TEST(XmlFiles, LoadReadsTheDeclaredEncodingAndSaveWritesIt) {
  QTemporaryDir dir;
  const std::string latin = dir.path().toStdString() + "/latin.xml";
  QFile f(QString::fromStdString(latin));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xE4\xF6</a>\n");
  f.close();
  const XmlDocument doc = X_CreateDoc_FN(latin);
  ASSERT_TRUE(X_IsLoaded(doc));
  EXPECT_EQ(doc.xml(), "<?xml version=\"1.0\"?>\r\n<a>\xC3\xA4\xC3\xB6</a>\r\n");
  doc.documentElement().setText("\xC3\xA4\xE2\x82\xAC");  // a-umlaut and the euro sign
  const std::string out = dir.path().toStdString() + "/out.xml";
  doc.save(out);
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(out)),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\xE4&#8364;</a>\r\n");
  const XmlDocument missing = X_CreateDoc();
  EXPECT_FALSE(missing.load(dir.path().toStdString() + "/none.xml"));
  EXPECT_NE(missing.parseError().errorCode, 0);
  EXPECT_THROW(doc.save(dir.path().toStdString() + "/no/such/folder/x.xml"), gs::Error);
}
