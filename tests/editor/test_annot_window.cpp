// The editor window's annotations: the block held apart and put back, the
// stand-off file, links from tokens, "Create annotations", the feature
// panel and its refresh of the list, the token query and navigation, the
// caret context through the query and browser windows, and the rules.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "editor_fixture.h"
#include "lz_clipboard.h"
#include "lz_lbs.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "unitbrowser.h"
#include "unitquery.h"

namespace {

// Drives the editor window's annotation commands through its widgets and methods, then checks the
// result in the pages, in the whole text, in the list rows, in the messages the user is shown and
// in files read back from disk. Documents are built from the corpus, fs and KStandOff helpers and
// opened through the Annotations fixture. SetUp gives the global Form1 the annotation XPath, the
// display XPath and the feature-structure template before any document opens, so every test loads
// with the same settings. SetUp also creates a query window, which TearDown deletes before the
// base teardown runs.
const std::string TEI = "http://www.tei-c.org/ns/1.0";
// Fills the {id} and {trans} placeholders with CR LF between lines; SetUp installs it as Form1's
// template, and AnEmptyTemplateMakesNoAnnotationAndSaysSo empties it again to check the refusal.
const std::string KTemplate =
    "<fs xml:id=\"{id}\">\r\n   <f name=\"trans\">\r\n      <string>{trans}</string>\r\n   </f>\r\n</fs>";

// pos defaults to "N". For example, fs("anid_2", "magna", "ADJ") gives one line: the namespace,
// xml:id="anid_2", a trans feature with the string magna and a pos feature with the string ADJ.
// The list rows show the trans value.
std::string fs(const std::string& id, const std::string& trans, const std::string& pos = "N") {
  return "<fs xmlns=\"" + TEI + "\" xml:id=\"" + id + "\"><f name=\"trans\"><string>" + trans +
         "</string></f><f name=\"pos\"><string>" + pos + "</string></f></fs>";
}

// A tokenised text, its lines CR LF; Block goes after </text>.
std::string corpus(const std::string& block = std::string()) {
  // Only w2 has no ana pointer, so several tests link it; seg s1 holds a single preserved space.
  // With the default empty block the document holds no structures at all.
  return "<TEI xmlns=\"" + TEI +
         "\">\r\n<text>\r\n<body>\r\n<p>\r\n"
         "<w xml:id=\"w1\" ana=\"#anid_1\">Roma</w>\r\n"
         "<seg xml:id=\"s1\" xml:space=\"preserve\"> </seg>\r\n"
         "<w xml:id=\"w2\">est</w>\r\n"
         "<w xml:id=\"w3\" ana=\"#anid_2\">magna</w>\r\n"
         "<pc xml:id=\"p1\">.</pc>\r\n"
         "</p>\r\n</body>\r\n</text>\r\n" +
         block + "</TEI>\r\n";
}

// The empty line after <standOff> is part of the expected bytes when a stand-off file is saved.
// The two ids match the ana pointers on w1 and w3 in corpus.
const std::string KStandOff = "<standOff>\r\n\r\n" + fs("anid_1", "Roma") + "\r\n" + fs("anid_2", "magna", "ADJ") +
                              "\r\n</standOff>\r\n";

// dynamic_cast gives nullptr when the row's object is not a tListItem, so a test that dereferences
// the result on such a row fails at once.
tListItem* entry(const QListWidget* list, int row) { return dynamic_cast<tListItem*>(LB_Object(list, row)); }

// Row texts in list order, empty when the list is; tests compare it whole against an expected
// QStringList.
QStringList texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

}  // namespace

// Every test here opens its documents through open() so the annotation editor box is set before
// the load.
class Annotations : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The union finds structures in either block form: a standOff child or a div of type
    // annotations. BlockIsHeldApartAndComesBackInItsOwnForm needs both forms.
    Form1->edAnnotXPath->setText("//tei:standOff/tei:fs | //tei:div[@type='annotations']/tei:fs");
    // With two string features in a structure, the tests expect the row to show the trans value,
    // which comes first.
    Form1->edAnnotDisplayXPath->setText(".//tei:string");
    Form1->smFeatureStructureTempl->SetText(KTemplate);
    // frQuery1 is global; QueryWindowJumpShowsTheAnnotation checks that closing an editor clears
    // this window's target.
    frQuery1 = new TfrQuery1();
  }
  void TearDown() override {
    // Reset to nullptr after the delete so the global holds no freed pointer once the test ends.
    delete frQuery1;
    frQuery1 = nullptr;
    EditorTest::TearDown();
  }
  // A document opened with the annotation editor on or off.
  TfrEditor* open(const std::string& text, bool annotator, const QString& name = "doc.xml") {
    // Set before the file is read because the load decides whether a block is held apart from the
    // pages. Tests pass distinct names so that each document gets its own file.
    Form1->cbAnnotationEditor->setChecked(annotator);
    return openFile(writeDoc(name, QByteArray::fromStdString(text)));
  }
  // Returns a 1-based line number for the first line of page 0 that contains part, or -1. It is
  // 1-based to match SetCaretXY and CaretY, so SetString(lineOf(...) - 1, ...) converts back to a
  // 0-based index.
  static int lineOf(const TfrEditor* editor, const std::string& part) {
    const TSynEdit* page = editor->GetEditor(0);
    for (int i = 0; i < page->Lines().Count(); ++i)
      if (page->Lines()[i].find(part) != std::string::npos) return i + 1;
    return -1;
  }
};

TEST_F(Annotations, BlockIsHeldApartAndComesBackInItsOwnForm) {
  // The older form is a div of type annotations placed before </body> instead of after </text>.
  const std::string older = "<div type=\"annotations\">\r\n" + fs("anid_1", "Roma") + "\r\n" +
                            fs("anid_2", "magna", "ADJ") + "\r\n</div>\r\n";
  struct Case {
    std::string text;
  } const cases[] = {
      {corpus(KStandOff)},
      // The older block stands before </body>.
      {[&] {
        std::string t = corpus();
        t.insert(t.find("</body>"), older);
        return t;
      }()},
  };
  // Numbers the files doc1.xml and doc2.xml so the second open does not reuse the first document.
  int n = 0;
  for (const Case& c : cases) {
    TfrEditor* editor = open(c.text, true, QString("doc%1.xml").arg(++n));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(texts(editor->lbAnnotations), (QStringList{"Roma", "magna"}));
    EXPECT_EQ(editor->sbAnnotationsNumber->Panel(1)->text(), "2:0");
    const std::string pages = pagesText(editor);
    // This substring occurs only inside a structure; the token w1 keeps ana="#anid_1">Roma. Its
    // absence shows that the structures left the pages while the links stayed.
    EXPECT_EQ(pages.find("anid_1\"><f"), std::string::npos) << pages;
    // corpus has no div of its own, so any </div> would be the older block left in the pages.
    EXPECT_EQ(pages.find("</div>"), std::string::npos) << pages;
    // The whole text gives the block back once, where and as it was.
    EXPECT_EQ(editor->GetFullText(true), c.text);
  }
  // Neither form may cause a message.
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

// Open with the annotation editor and save without an edit: the file is
// written as it was read, whatever its blocks hold and wherever they stand.
TEST_F(Annotations, OpenAndSaveWithoutAnEditChangesNoByte) {
  const std::string sorani = "\u0647\u06D5\u0648\u0644\u06CE\u0631";  // Hewlêr
  const std::string lf = "<TEI xmlns=\"" + TEI +
                         "\">\n<teiHeader/>\n<text>\n<body>\n<p>\n<w xml:id=\"w1\" ana=\"#anid_1\">Roma</w>\n</p>\n"
                         "</body>\n</text>\n";
  // Single-quoted id, an extra attribute and indentation over several lines: a rewrite that
  // normalised any of these would change bytes.
  const std::string fs1 = "  <fs xml:id='anid_1' type=\"word\">\n    <f name=\"trans\"><string>Roma</string></f>\n  </fs>\n";
  // The character reference must come back as written, not as the character a parser gives for it.
  const std::string fs2 = "  <fs xml:id=\"anid_2\"><f name=\"trans\"><string>" + sorani + "&#x200C;</string></f></fs>\n";
  struct Case {
    const char* name;
    std::string text;
  } const cases[] = {
      {"plain", lf + "<standOff>\n" + fs1 + fs2 + "</standOff>\n</TEI>\n"},
      {"attributes and other children",
       lf + "  <standOff xml:id=\"so1\" type=\"places\">\n    <listPlace>\n      <place><placeName>" + sorani +
           "</placeName></place>\n    </listPlace>\n" + fs1 + "    <listPerson/>\n" + fs2 + "  </standOff>\n</TEI>\n"},
      {"comment", lf + "<standOff>\n  <!-- <fs xml:id=\"anid_9\"/> kept as a comment -->\n" + fs1 + fs2 +
                      "</standOff>\n</TEI>\n"},
      {"block before the text",
       "<TEI xmlns=\"" + TEI + "\">\n<teiHeader/>\n<standOff>\n" + fs1 + "</standOff>\n<text>\n<body>\n<p>\n"
           "<w xml:id=\"w1\" ana=\"#anid_1\">Roma</w>\n</p>\n</body>\n</text>\n<standOff type=\"second\">\n" + fs2 +
           "</standOff>\n</TEI>\n"},
      {"two blocks", lf + "<standOff>\n" + fs1 + "</standOff>\n<standOff xml:id=\"b\">\n" + fs2 + "</standOff>\n</TEI>\n"},
      {"CR LF", gs::WithLineBreaks(lf + "<standOff>\n" + fs1 + "<listPlace/>\n" + fs2 + "</standOff>\n</TEI>\n", "\r\n")},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The path is kept so the saved file can be read back; open writes the same bytes again under
    // the same name.
    const QString path = writeDoc(QString("rt%1.xml").arg(++n), QByteArray::fromStdString(c.text));
    TfrEditor* editor = open(c.text, true, QString("rt%1.xml").arg(n));
    ASSERT_NE(editor, nullptr) << c.name;
    EXPECT_EQ(editor->lbAnnotations->count(), 2) << c.name;
    // "standOff" is missing from the pages in every case, including a block before the text and
    // two blocks, so all blocks are held apart.
    EXPECT_EQ(pagesText(editor).find("standOff"), std::string::npos) << c.name;
    // Showing an entry is no edit of it.
    editor->ShowAnnotation(editor->lbAnnotations, 1, false, false);
    editor->saveDocument("");
    // A byte-for-byte compare of the file as saved with the text as written.
    EXPECT_EQ(gs::test::ReadFile(path).toStdString(), c.text) << c.name;
  }
}

// A previous round kept as a comment before the live block stays as it
// was: an edit and a delete reach the live structures only.
TEST_F(Annotations, EditsAndDeletesReachTheLiveBlockNotACommentedOldOne) {
  const std::string sorani = "\u062E\u0648\u06CE\u0646\u062F\u0646";  // xwêndin
  // Builds the live block. The first argument is the trans of anid_1; the second argument keeps or
  // drops the line of anid_2.
  const auto live = [&](const std::string& first, bool second) {
    return "<standOff xml:id=\"so\">\n  <fs xml:id=\"anid_1\"><f name=\"trans\"><string>" + first +
           "</string></f></fs>\n" +
           (second ? "  <fs xml:id=\"anid_2\"><f name=\"trans\"><string>" + sorani + "</string></f></fs>\n" : "") +
           "</standOff>\n";
  };
  // The comment holds the same two ids as the live block, so the expected bytes show that the edit
  // and the delete found the live structures and left the commented ones alone.
  const std::string head = "<TEI xmlns=\"" + TEI +
                           "\">\n<text>\n<body>\n<p>\n<w xml:id=\"w1\" ana=\"#anid_1\">Roma</w>\n"
                           "<w xml:id=\"w2\" ana=\"#anid_2\">" + sorani + "</w>\n</p>\n</body>\n</text>\n"
                           "<!-- old: <standOff xml:id=\"so-old\"><fs xml:id=\"anid_1\"><f name=\"trans\"><string>Roma"
                           "</string></f></fs><fs xml:id=\"anid_2\"><f name=\"trans\"><string>old</string></f></fs>"
                           "</standOff> -->\n";
  const std::string text = head + live("Roma", true) + "</TEI>\n";
  const QString path = writeDoc("old.xml", QByteArray::fromStdString(text));
  TfrEditor* editor = open(text, true, "old.xml");
  // The list holds the live anid_2, not the commented one whose trans is "old".
  ASSERT_EQ(texts(editor->lbAnnotations), (QStringList{"Roma", QString::fromStdString(sorani)}));
  // The comment is text of the pages like any other.
  EXPECT_NE(pagesText(editor).find("<!-- old: <standOff"), std::string::npos);

  // Edit row 0 through the panel, then delete row 1.
  editor->ShowAnnotation(editor->lbAnnotations, 0, false, false);
  editor->edFeatSruct[0]->setText("Rome");
  editor->lbAnnotations->setCurrentRow(1);
  editor->MenuItem21Click();
  editor->saveDocument("");
  EXPECT_EQ(gs::test::ReadFile(path).toStdString(), head + live("Rome", false) + "</TEI>\n");
}

// Only the block's own characters are held apart: a header comment that
// names the element, markup on the block's lines and a document written on
// one line all stay in the pages, and open + save changes no byte.
TEST_F(Annotations, NoTextIsHiddenBesideTheBlock) {
  // The block is one line with no line breaks, so whatever shares a line with it has to be cut by
  // characters.
  const std::string block = "<standOff>" + fs("anid_1", "Roma") + fs("anid_2", "magna", "ADJ") + "</standOff>";
  const std::string header = "<teiHeader><fileDesc><titleStmt><title>Roma</title></titleStmt>"
                             "<publicationStmt><p>pub</p></publicationStmt><sourceDesc><p>src</p></sourceDesc>"
                             "</fileDesc></teiHeader>";
  const std::string body = "<text><body><p><w xml:id=\"w1\" ana=\"#anid_1\">Roma</w></p></body></text>";
  struct Case {
    const char* name;
    std::string text;
    // Each must show up as a whole line of the pages, which proves the text around the block was
    // kept.
    std::vector<std::string> seen;  // lines the pages show
  } const cases[] = {
      {"header comment naming the block",
       "<TEI xmlns=\"" + TEI + "\">\n<teiHeader>\n<!-- the annotations stand in a <standOff> after the text -->\n"
           "<fileDesc>\n<publicationStmt><p>pub</p></publicationStmt>\n<sourceDesc><p>src</p></sourceDesc>\n"
           "</fileDesc>\n</teiHeader>\n" + body + "\n" + block + "\n</TEI>\n",
       {"<publicationStmt><p>pub</p></publicationStmt>", "<sourceDesc><p>src</p></sourceDesc>", "</teiHeader>"}},
      {"</text><standOff> on one line",
       "<TEI xmlns=\"" + TEI + "\">\n" + header + "\n<text>\n<body>\n<p>Roma</p>\n</body>\n</text>" + block + "\n</TEI>\n",
       {"</text>", "</TEI>"}},
      {"a one-line document", "<TEI xmlns=\"" + TEI + "\">" + header + body + block + "</TEI>",
       {"<TEI xmlns=\"" + TEI + "\">" + header + body, "</TEI>"}},
      {"a one-line document in CR LF", "<TEI xmlns=\"" + TEI + "\">" + header + body + block + "</TEI>\r\n",
       {"<TEI xmlns=\"" + TEI + "\">" + header + body, "</TEI>"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString name = QString("shape%1.xml").arg(++n);
    const QString path = writeDoc(name, QByteArray::fromStdString(c.text));
    TfrEditor* editor = open(c.text, true, name);
    ASSERT_NE(editor, nullptr) << c.name;
    EXPECT_EQ(texts(editor->lbAnnotations), (QStringList{"Roma", "magna"})) << c.name;
    const std::string pages = pagesText(editor);
    // Compared by exact lines, so any extra characters left by the block would fail the find.
    const std::vector<std::string_view> lines = gs::TextLines(pages);
    for (const std::string& line : c.seen)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << c.name << ": " << line;
    EXPECT_EQ(pages.find("anid_1\"><f"), std::string::npos) << c.name;
    editor->saveDocument("");
    EXPECT_EQ(gs::test::ReadFile(path).toStdString(), c.text) << c.name;
  }
}

// An edited structure of several lines keeps the block's own indentation.
TEST_F(Annotations, AnEditedStructureKeepsTheBlocksIndentation) {
  // Four spaces of indentation, one string per line, and a pos feature that uses symbol rather
  // than string.
  const auto structure = [](const std::string& trans) {
    return "    <fs xml:id=\"anid_1\">\n      <f name=\"trans\">\n        <string>" + trans +
           "</string>\n      </f>\n      <f name=\"pos\"><symbol value=\"PROPN\"/></f>\n    </fs>\n";
  };
  // The block itself is indented by two spaces.
  const auto text = [&](const std::string& trans) {
    return "<TEI xmlns=\"" + TEI + "\">\n<text>\n<p><w ana=\"#anid_1\">Roma</w></p>\n</text>\n  <standOff>\n" +
           structure(trans) + "  </standOff>\n</TEI>\n";
  };
  const QString path = writeDoc("indent.xml", QByteArray::fromStdString(text("Roma")));
  TfrEditor* editor = open(text("Roma"), true, "indent.xml");
  editor->ShowAnnotation(editor->lbAnnotations, 0, false, false);
  editor->edFeatSruct[0]->setText("Rome");
  editor->saveDocument("");
  // Only the string differs from the original bytes, so the indentation and the symbol feature
  // survived the rewrite of the structure.
  EXPECT_EQ(gs::test::ReadFile(path).toStdString(), text("Rome"));
}

// The list's structures are written back in place; what it does not hold
// stays; a removed one leaves its line; a new one follows the last.
TEST_F(Annotations, ListEditsAreWrittenInPlace) {
  // Beside the two structures, the block holds an attribute, a listPlace and a comment that the
  // list does not hold.
  const std::string text = corpus("  <standOff type=\"x\">\r\n    <listPlace/>\r\n    " + fs("anid_1", "Roma") +
                                  "\r\n    " + fs("anid_2", "magna", "ADJ") + "\r\n    <!-- c -->\r\n  </standOff>\r\n");
  TfrEditor* editor = open(text, true);
  // The first row changes outside the panel; the expected text shows it written back in its place.
  entry(editor->lbAnnotations, 0)->S1 = fs("anid_1", "Rome");
  editor->lbAnnotations->setCurrentRow(1);
  // Deletes row 1 (anid_2), then adds a new entry.
  editor->MenuItem21Click();
  editor->MenuItem53Click();
  // Read back from the list because its id and content come from the numbering and the template;
  // after the delete it is row 1.
  const std::string added = entry(editor->lbAnnotations, 1)->S1;
  // The anid_2 line is gone, the new structure follows the Rome line, and listPlace and the
  // comment stay where they were.
  EXPECT_EQ(editor->GetFullText(true),
            corpus("  <standOff type=\"x\">\r\n    <listPlace/>\r\n    " + fs("anid_1", "Rome") + "\r\n    " + added +
                   "\r\n    <!-- c -->\r\n  </standOff>\r\n"));
}

// An error inside the held-apart block is told as such, with its place in
// the block; an error after it by its line in the pages.
TEST_F(Annotations, WellFormednessErrorInTheHeldBlock) {
  TfrEditor* editor = open(corpus(KStandOff), true);
  const std::string path = editor->edXMLFN->text().toStdString();
  // An unclosed element inside a structure held apart from the pages.
  entry(editor->lbAnnotations, 0)->S1 = "<fs xml:id=\"anid_1\"><f>";
  editor->CheckWellformedness();
  EXPECT_TRUE(dialogs.lastMessage().contains("in the annotation block held apart from the pages: its line"))
      << dialogs.lastMessage().toStdString();
  // The save's refusal says it the same way.
  const QString check = dialogs.lastMessage();
  editor->saveDocument("");
  EXPECT_EQ(dialogs.lastMessage(), "Not wellformed. \r\n" + check);
  // The refused save leaves the file as it was.
  EXPECT_EQ(gs::test::ReadFile(QString::fromStdString(path)).toStdString(), corpus(KStandOff));
}

TEST_F(Annotations, ListFromATextAndItsFailures) {
  TfrEditor* editor = openEmpty();
  editor->Annotations2LB(corpus(KStandOff));
  ASSERT_EQ(editor->lbAnnotations->count(), 2);
  EXPECT_EQ(entry(editor->lbAnnotations, 1)->S2, "anid_2");

  // A text that does not parse empties the list without a word.
  editor->Annotations2LB("<TEI><standOff>");
  EXPECT_EQ(editor->lbAnnotations->count(), 0);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  // An XPath of only spaces counts as none: the list is emptied and one message is given.
  Form1->edAnnotXPath->setText("  ");
  editor->Annotations2LB(corpus(KStandOff));
  EXPECT_EQ(editor->lbAnnotations->count(), 0);
  EXPECT_EQ(dialogs.messages, QStringList{"No xPath in config."});
}

TEST_F(Annotations, DocumentWithoutEntriesGetsNoBlock) {
  TfrEditor* editor = open(corpus(), true);
  // With no structures, no empty block is added to the whole text.
  EXPECT_EQ(editor->GetFullText(true), corpus());
  // A stylesheet opened as a document is left alone.
  TfrEditor* other = open("<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\"/>\r\n",
                          true, "s.xml");
  // Called only to check that it gives no message on a file that is not TEI.
  other->GetFullText(true);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(Annotations, StandOffFileIsLoadedEditedAndSavedToItself) {
  const QString file = writeDoc("ann.xml", QByteArray::fromStdString(corpus(KStandOff)));
  TfrEditor* editor = open(corpus(), false, "text.xml");
  editor->edAnnotationPath->setText(file);  // loads it
  // Loaded a second time on purpose; find and rfind of "<TEI" agree only if the source is held
  // once.
  editor->LoadStandOffFile(file.toStdString());
  // Loaded twice, the source is there once.
  const std::string source = editor->smAnnotationsSource->Text();
  EXPECT_EQ(source.find("<TEI"), source.rfind("<TEI"));
  EXPECT_NE(source.find("</TEI>"), std::string::npos);
  // The structures are held in the list, not in the source text.
  EXPECT_EQ(source.find("standOff"), std::string::npos);
  EXPECT_EQ(texts(editor->lbAnnotations), (QStringList{"Roma", "magna"}));
  // Its entries never go into the document.
  EXPECT_EQ(editor->GetFullText(true), corpus());

  entry(editor->lbAnnotations, 0)->S1 = fs("anid_1", "Rome");
  dialogs.answerYes();
  editor->SaveAnnotations(file.toStdString());
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The structure is written in its place; the rest of the file as it was.
  const std::string expected =
      corpus("<standOff>\r\n\r\n" + fs("anid_1", "Rome") + "\r\n" + fs("anid_2", "magna", "ADJ") + "\r\n</standOff>\r\n");
  std::string written = saved.readAll().toStdString();
  while (!written.empty() && (written.back() == '\n' || written.back() == '\r')) written.pop_back();
  EXPECT_EQ(written + "\r\n", expected);
  EXPECT_EQ(dialogs.lastMessage(), "Saved to " + file);
}

// A stand-off file never takes the place of the document's own block, and
// its own attributes and other children are saved with it.
TEST_F(Annotations, StandOffFileKeepsApartFromTheDocumentsOwnBlock) {
  const std::string own = corpus(KStandOff);
  // The file's block has its own attributes and a listPerson, and its anid_1 carries PROPN where
  // the document's anid_1 carries N.
  const QString file = writeDoc(
      "ann.xml", QByteArray::fromStdString(corpus("<standOff xml:id=\"so\" type=\"lex\">\r\n  <listPerson/>\r\n  " +
                                                  fs("anid_1", "Roma", "PROPN") + "\r\n</standOff>\r\n")));
  TfrEditor* editor = open(own, true, "text.xml");
  editor->edAnnotationPath->setText(file);
  // The file's single entry replaces the list view; PROPN shows that the entry came from the file.
  EXPECT_EQ(texts(editor->lbAnnotations), QStringList{"Roma"});
  EXPECT_NE(entry(editor->lbAnnotations, 0)->S1.find("PROPN"), std::string::npos);
  // The status panel says the document keeps its own two entries, and the next check confirms it.
  EXPECT_TRUE(editor->sbMainEditorMessages->Panel(0)->text().contains("the document keeps its own 2"));
  EXPECT_EQ(editor->GetFullText(true), own);

  entry(editor->lbAnnotations, 0)->S1 = fs("anid_1", "Roma", "NOUN");
  dialogs.answerYes();
  // The expected file keeps the attributes and listPerson and carries NOUN.
  editor->SaveAnnotations(file.toStdString());
  EXPECT_EQ(gs::test::ReadFile(file).toStdString(),
            corpus("<standOff xml:id=\"so\" type=\"lex\">\r\n  <listPerson/>\r\n  " + fs("anid_1", "Roma", "NOUN") +
                   "\r\n</standOff>\r\n"));
  // No file: the document's own entries are back in the list.
  editor->edAnnotationPath->setText(programPath("docs/none.xml"));
  editor->LoadStandOffFile(programPath("docs/none.xml").toStdString());
  EXPECT_EQ(texts(editor->lbAnnotations), (QStringList{"Roma", "magna"}));
  editor->saveDocument("");
  // Saving the document writes its own block unchanged.
  EXPECT_EQ(gs::test::ReadFile(programPath("docs/text.xml")).toStdString(), own);
}

TEST_F(Annotations, StandOffSaveRefusesWhatWouldLoseTheAnnotations) {
  const QString file = writeDoc("ann.xml", QByteArray::fromStdString(corpus(KStandOff)));
  TfrEditor* editor = open(corpus(), false, "text.xml");
  editor->LoadStandOffFile(file.toStdString());

  // A source without </TEI> is refused with a message.
  editor->smAnnotationsSource->SetText("<TEI/>");
  editor->SaveAnnotations(file.toStdString());
  EXPECT_TRUE(dialogs.lastMessage().startsWith("The source has no </TEI>")) << dialogs.lastMessage().toStdString();

  editor->smAnnotationsSource->SetText("<TEI>\r\n</TEI>");
  // A well-formed source, but an ill-formed structure: the save refuses, puts the data on the
  // clipboard and leaves the file unchanged.
  entry(editor->lbAnnotations, 0)->S1 = "<fs><f>";
  editor->SaveAnnotations(file.toStdString());
  EXPECT_TRUE(dialogs.lastMessage().endsWith("Data is in clipboard.")) << dialogs.lastMessage().toStdString();
  EXPECT_TRUE(gs::clipboardText().contains("<fs><f>"));
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll().toStdString(), corpus(KStandOff));

  // A missing file leaves the list empty.
  editor->LoadStandOffFile(programPath("docs/none.xml").toStdString());
  EXPECT_EQ(editor->lbAnnotations->count(), 0);
  EXPECT_EQ(editor->smAnnotationsSource->Text(), "");
}

TEST_F(Annotations, TokenInLineGetsTheAnnotationOfItsText) {
  TfrEditor* editor = open(corpus(KStandOff), true);
  TSynEdit* page = editor->GetEditor(0);

  // A new number comes after the largest in the list and in the text.
  page->Lines().SetString(lineOf(editor, "\"w1\"") - 1, "<w xml:id=\"w1\" ana=\"#anid_7\">Roma</w>");
  page->SetCaretXY(1, lineOf(editor, "\"w2\""));
  editor->AssignNewAnnotationToToken();
  // ana is written before xml:id.
  EXPECT_EQ(page->LineText(), "<w ana=\"#anid_8\" xml:id=\"w2\">est</w>");
  // The new row shows the token's text.
  EXPECT_EQ(texts(editor->lbAnnotations).last(), "est");
  EXPECT_NE(entry(editor->lbAnnotations, 2)->S1.find("<fs xmlns=\"" + TEI + "\" xml:id=\"anid_8\">"), std::string::npos);
  // One Ctrl+Z takes the link back.
  page->undo();
  EXPECT_EQ(page->LineText(), "<w xml:id=\"w2\">est</w>");

  // The same text takes the same annotation.
  page->Lines().Insert(page->CaretY(), "<w xml:id=\"w9\">magna</w>");
  page->SetCaretXY(1, page->CaretY() + 1);
  editor->AssignNewAnnotationToToken();
  // magna already has anid_2 in the list, so that id is reused and no new entry is made.
  EXPECT_EQ(page->LineText(), "<w ana=\"#anid_2\" xml:id=\"w9\">magna</w>");
  editor->AssignNewAnnotationToToken();
  // Exactly one message: the two earlier links gave none.
  EXPECT_EQ(dialogs.messages, QStringList{"Line already contains @ana"});
}

// With an empty template (a fresh start before F2) no pointer is made to a
// structure that is not there: the commands say which template is empty.
TEST_F(Annotations, AnEmptyTemplateMakesNoAnnotationAndSaysSo) {
  TfrEditor* editor = open(corpus(KStandOff), true);
  Form1->smFeatureStructureTempl->SetText("");
  TSynEdit* page = editor->GetEditor(0);
  // Puts page 0 forward so that the commands act on its caret.
  editor->SwichToEditor(0, KMakeActive);
  page->SetCaretXY(1, lineOf(editor, "\"w2\""));
  const std::string before = editor->GetFullText(true);
  editor->AssignNewAnnotationToToken();
  editor->MenuItem53Click();
  // Three commands, one message each, and neither the text nor the list changes.
  editor->Button9->click();
  EXPECT_EQ(dialogs.messages.size(), 3);
  for (const QString& message : dialogs.messages)
    EXPECT_TRUE(message.startsWith("The feature-structure template is empty")) << message.toStdString();
  EXPECT_EQ(editor->GetFullText(true), before);
  EXPECT_EQ(editor->lbAnnotations->count(), 2);
  // A token whose text has its entry already needs no template.
  page->Lines().Insert(page->CaretY(), "<w xml:id=\"w9\">magna</w>");
  page->SetCaretXY(1, page->CaretY() + 1);
  editor->AssignNewAnnotationToToken();
  EXPECT_EQ(page->LineText(), "<w ana=\"#anid_2\" xml:id=\"w9\">magna</w>");
}

// A token written with "&#x200C;" and the same word written with the
// character take one entry, which shows the character.
TEST_F(Annotations, ATokenWithAReferenceTakesTheEntryOfItsCharacter) {
  const std::string sorani = "\u0645\u06CC\u200C\u062E\u0648\u06CE\u0646\u0645";
  const std::string written = "\u0645\u06CC&#x200C;\u062E\u0648\u06CE\u0646\u0645";
  // Empty list and no pointers, so numbering starts at anid_0.
  TfrEditor* editor = openEmpty();
  editor->LoadFullText("<p>\r\n<w xml:id=\"w1\">" + written + "</w>\r\n<w xml:id=\"w2\">" + sorani + "</w>\r\n</p>\r\n",
                       std::string(), false);
  TSynEdit* page = editor->GetEditor(0);
  editor->SwichToEditor(0, KMakeActive);
  page->SetCaretXY(1, 2);
  editor->AssignNewAnnotationToToken();
  page->SetCaretXY(1, 3);
  editor->AssignNewAnnotationToToken();
  EXPECT_EQ(texts(editor->lbAnnotations), QStringList{QString::fromStdString(sorani)});
  // The token keeps the reference as written; only ana is added.
  EXPECT_EQ(page->Lines()[1], "<w ana=\"#anid_0\" xml:id=\"w1\">" + written + "</w>");
  EXPECT_EQ(page->Lines()[2], "<w ana=\"#anid_0\" xml:id=\"w2\">" + sorani + "</w>");
  EXPECT_NE(entry(editor->lbAnnotations, 0)->S1.find("<string>" + sorani + "</string>"), std::string::npos);
}

TEST_F(Annotations, PhraseTakesTheTextOfItsTokens) {
  TfrEditor* editor = openEmpty();
  editor->LoadFullText("<phr xml:id=\"ph1\">\r\n<w>New</w>\r\n<seg xml:space=\"preserve\"> </seg>\r\n<w>York</w>\r\n"
                       "</phr>\r\n<phr xml:id=\"ph2\">\r\n<w>open</w>\r\n",
                       std::string(), false);
  TSynEdit* page = editor->GetEditor(0);
  editor->SwichToEditor(0, KMakeActive);
  // The caret is on the phr start tag; its text joins New and York with the space of the seg
  // between them.
  page->SetCaretXY(1, 1);
  editor->AssignNewAnnotationToToken();
  EXPECT_EQ(page->Lines()[0], "<phr ana=\"#anid_0\" xml:id=\"ph1\">");
  EXPECT_EQ(texts(editor->lbAnnotations), QStringList{"New York"});
  // Without an end tag nothing is linked.
  page->SetCaretXY(1, 6);
  editor->AssignNewAnnotationToToken();
  EXPECT_EQ(page->Lines()[5], "<phr xml:id=\"ph2\">");
  // One message for the refused link.
  EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(Annotations, AddAndDeleteKeepNumbersTaken) {
  TfrEditor* editor = open(corpus(KStandOff), true);
  editor->MenuItem53Click();
  // With anid_1 and anid_2 taken, the added entry is anid_3; its row text is empty.
  EXPECT_EQ(entry(editor->lbAnnotations, 2)->S2, "anid_3");
  EXPECT_EQ(editor->lbAnnotations->item(2)->text(), "");
  editor->lbAnnotations->setCurrentRow(1);
  editor->MenuItem21Click();
  // Row 1 is selected again because the first delete moved anid_3 up into it.
  editor->lbAnnotations->setCurrentRow(1);
  editor->MenuItem21Click();
  // anid_2 is gone from the list but a token still points to it.
  EXPECT_EQ(editor->GetNewAnnotationID(), "anid_3");
}

// After "Delete this annotation" the panel and the query's hits show the
// entries as they now are: an edit lands in the entry the list selects.
TEST_F(Annotations, ADeleteLeavesNoEditToTheWrongEntry) {
  TfrEditor* editor = open(corpus(KStandOff), true);
  editor->edTokenQuery->setText("a");
  // Return in the query edit runs the query; "a" matches both token texts.
  QTest::keyClick(editor->edTokenQuery, Qt::Key_Return);
  ASSERT_EQ(texts(editor->lbTokenQueries), (QStringList{"Roma", "magna"}));
  // The tokens tab is brought forward so that panel edits go to the list row, as
  // TokenQueryAndItsRefresh shows for the other tab.
  editor->PageControl8->setCurrentWidget(editor->tsTokens);
  editor->ShowAnnotation(editor->lbAnnotations, 0, false, false);
  editor->MenuItem21Click();
  ASSERT_EQ(texts(editor->lbAnnotations), QStringList{"magna"});
  // The hits are run again after the delete, so the remaining hit refers to the row magna now
  // holds.
  EXPECT_EQ(texts(editor->lbTokenQueries), QStringList{"magna"});
  EXPECT_EQ(entry(editor->lbTokenQueries, 0)->I1, 0);
  editor->edFeatSruct[0]->setText("magnus");
  const std::string s1 = entry(editor->lbAnnotations, 0)->S1;
  // The edit reaches anid_2, the row the list now selects, not the deleted Roma.
  EXPECT_NE(s1.find("anid_2"), std::string::npos) << s1;
  EXPECT_NE(s1.find("<string>magnus</string>"), std::string::npos) << s1;
  editor->MenuItem21Click();
  // Deleting the last entry empties the panel and the hits.
  EXPECT_EQ(editor->smAnnotations->Text(), "");
  EXPECT_EQ(editor->lbTokenQueries->count(), 0);
}

TEST_F(Annotations, CreateAnnotationsIntoTheListOrTheDocument) {
  const std::string persian = "\u0631\u0648\u0645\u200C\u0647\u0627";
  std::string text = corpus(KStandOff);
  // Adds a fifth token, w4, before </p>.
  text.insert(text.find("</p>"), "<w xml:id=\"w4\">" + persian + "</w>\r\n");
  TfrEditor* editor = open(text, true, "roma.xml");
  editor->rbToLB->setChecked(true);
  editor->CreateAnnotations();
  // The filename is changed to a _tok name so the source file is not overwritten, and the user is
  // told.
  EXPECT_EQ(dialogs.messages, QStringList{"Filename was changed. You might want to save."});
  EXPECT_TRUE(editor->edXMLFN->text().endsWith("/docs/roma_tok.xml"));
  // One entry per distinct token text, in this order; the ids follow the order from anid_1, so est
  // is anid_2 and the added token is anid_5.
  EXPECT_EQ(texts(editor->lbAnnotations), (QStringList{".", "est", "magna", "Roma", QString::fromStdString(persian)}));
  const std::string pages = pagesText(editor);
  EXPECT_NE(pages.find("<w ana=\"#anid_2\" xml:id=\"w2\">est</w>"), std::string::npos) << pages;
  EXPECT_NE(pages.find("<w ana=\"#anid_5\" xml:id=\"w4\">" + persian + "</w>"), std::string::npos) << pages;
  // Created into the list, the structures stay out of the pages.
  EXPECT_EQ(pages.find("standOff"), std::string::npos);

  dialogs.messages.clear();
  editor->rbToDocument->setChecked(true);
  editor->rbStandoff->setChecked(true);
  // Created into the document as a stand-off block: the list empties and the text gets one block
  // after </text>.
  editor->CreateAnnotations();
  EXPECT_EQ(editor->lbAnnotations->count(), 0);
  const std::string whole = editor->GetFullText(true);
  // One block, after </text>, the old one gone.
  EXPECT_EQ(whole.find("<standOff>"), whole.rfind("<standOff>"));
  EXPECT_NE(whole.find("</text>\r\n<standOff>\r\n<fs xml:id=\"anid_4\">"), std::string::npos) << whole;
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Ctrl+Z and Ctrl+Y in the text take back and do again the pages and the
// list together, for every command that changes the list.
TEST_F(Annotations, UndoTakesBackTextAndListTogether) {
  const std::string original = corpus("<standOff type=\"t\">\r\n<listPlace/>\r\n" + fs("anid_1", "Roma") + "\r\n" +
                                      fs("anid_2", "magna", "ADJ") + "\r\n</standOff>\r\n");
  TfrEditor* editor = open(original, true);
  const std::string path = editor->edXMLFN->text().toStdString();
  TSynEdit* page = editor->GetEditor(0);
  const QStringList before = texts(editor->lbAnnotations);
  // Joins every row's structure with "|", so the compare covers the structures and not only the
  // row texts.
  const auto listXml = [&] {
    std::string all;
    for (int i = 0; i < editor->lbAnnotations->count(); ++i) all += entry(editor->lbAnnotations, i)->S1 + "|";
    return all;
  };
  const std::string xmlBefore = listXml();

  editor->rbToLB->setChecked(true);
  editor->CreateAnnotations();
  const std::string created = editor->GetFullText(true);
  const QStringList createdList = texts(editor->lbAnnotations);
  // The four distinct token texts of corpus: ".", est, magna and Roma.
  ASSERT_EQ(createdList.size(), 4);
  // A hand edit in the feature panel.
  editor->ShowAnnotation(editor->lbAnnotations, 1, false, false);
  editor->edFeatSruct[0]->setText("es");
  // Two changes in a row; the first Ctrl+Z below expects them taken back as one step.
  editor->edFeatSruct[0]->setText("esse");
  const std::string edited = editor->GetFullText(true);
  ASSERT_NE(edited.find("<string>esse</string>"), std::string::npos) << edited;

  // Focus on the page so the key clicks reach its undo and redo.
  page->setFocus();
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->GetFullText(true), created) << "the hand edit is one step";
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
  // The second undo also brings back the original list, row texts and structures included.
  EXPECT_EQ(editor->GetFullText(true), original);
  EXPECT_EQ(texts(editor->lbAnnotations), before);
  EXPECT_EQ(listXml(), xmlBefore);
  QTest::keyClick(page, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(editor->GetFullText(true), created);
  EXPECT_EQ(texts(editor->lbAnnotations), createdList);
  QTest::keyClick(page, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(editor->GetFullText(true), edited);
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->GetFullText(true), original);

  // A token linked to a new entry: one Ctrl+Z takes back both.
  page->SetCaretXY(1, lineOf(editor, "\"w2\""));
  // The link and its new entry form one undo step.
  editor->AssignNewAnnotationToToken();
  ASSERT_EQ(editor->lbAnnotations->count(), 3);
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->lbAnnotations->count(), 2);
  EXPECT_EQ(editor->GetFullText(true), original);
  // A load is never taken back.
  editor->LoadFile(path, "", true);
  QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editor->GetFullText(true), original);
}

TEST_F(Annotations, FeaturePanelShowsAndEditsTheStructure) {
  std::string eight = "<fs xml:id=\"anid_1\">";
  for (int i = 1; i <= 8; ++i)
    eight += "<f name=\"f" + std::to_string(i) + "\"><string>v" + std::to_string(i) + "</string></f>";
  eight += "</fs>";
  TfrEditor* editor = open(corpus("<standOff>\r\n" + eight + "\r\n" + fs("anid_2", "magna", "ADJ") + "\r\n</standOff>\r\n"), true);
  editor->ShowAnnotation(editor->lbAnnotations, 0, false, false);
  // Each label is the feature name followed by a space.
  EXPECT_EQ(editor->featLabels[5]->text(), "f6 ");
  EXPECT_EQ(editor->edFeatSruct[5]->text(), "v6");
  EXPECT_EQ(editor->GetEdit("f3"), editor->edFeatSruct[2]);
  // f7 has no edit, so the seventh and eighth features can only be reached through the XML.
  EXPECT_EQ(editor->GetEdit("f7"), nullptr);

  // FS6 writes the sixth value; the seventh and eighth stay.
  editor->edFeatSruct[5]->setText("six");
  const std::string s1 = entry(editor->lbAnnotations, 0)->S1;
  EXPECT_NE(s1.find("<string>six</string>"), std::string::npos) << s1;
  EXPECT_NE(s1.find("<string>v7</string>"), std::string::npos);
  // FS1 holds the value the list shows.
  editor->edFeatSruct[0]->setText("first");
  // The first edit holds the trans value, so the row text follows it.
  EXPECT_EQ(editor->lbAnnotations->item(0)->text(), "first");

  // A structure with two features clears the edits beyond them.
  editor->ShowAnnotation(editor->lbAnnotations, 1, false, false);
  EXPECT_EQ(editor->featLabels[1]->text(), "pos ");
  EXPECT_EQ(editor->edFeatSruct[2]->text(), "");
  // Labels past the structure's features go back to FS3, FS4 and so on, and their edits are
  // emptied.
  EXPECT_EQ(editor->featLabels[2]->text(), "FS3 ");
  editor->edFeatSruct[3]->setText("nothing to write");
  // Typing into an edit with no feature behind it writes nothing to the structure.
  EXPECT_EQ(entry(editor->lbAnnotations, 1)->S1.find("nothing"), std::string::npos);

  // Typed into ill-formed XML: kept, said, the item shows its identifier.
  editor->smAnnotations->SetText("<fs xml:id=\"anid_2\"><f name=\"trans\"><string>magna</string>");
  EXPECT_EQ(entry(editor->lbAnnotations, 1)->S1, "<fs xml:id=\"anid_2\"><f name=\"trans\"><string>magna</string>");
  EXPECT_EQ(editor->lbAnnotations->item(1)->text(), "anid_2");
  EXPECT_TRUE(editor->sb5->Panel(0)->text().startsWith("Not well-formed")) << editor->sb5->Panel(0)->text().toStdString();
}

TEST_F(Annotations, ClosedValueLists) {
  // Four structures with pos values n, ADJ and N, and one with no features.
  TfrEditor* editor = open(corpus("<standOff>\r\n" + fs("anid_1", "Roma", "n") + "\r\n" + fs("anid_2", "magna", "ADJ") +
                                  "\r\n" + fs("anid_3", "est", "N") + "\r\n<fs xml:id=\"anid_4\"/>\r\n</standOff>\r\n"),
                           true);
  editor->FillClosedList(editor->closedLists[1], "pos");
  // The filled list starts with an empty row.
  EXPECT_EQ(texts(editor->closedLists[1]), (QStringList{"", "ADJ", "n"}));
  editor->ShowAnnotation(editor->lbAnnotations, 0, false, false);
  // The edit's text names the feature that the closed list fills.
  editor->edFNClosedList[1]->setText("pos");
  editor->closedLists[1]->setCurrentRow(1);
  // The list's double-click fills the edit labelled by its feature name.
  emit editor->closedLists[1]->itemDoubleClicked(editor->closedLists[1]->item(1));
  EXPECT_EQ(editor->edFeatSruct[1]->text(), "ADJ");
  EXPECT_NE(entry(editor->lbAnnotations, 0)->S1.find("<string>ADJ</string>"), std::string::npos);
}

TEST_F(Annotations, TokenQueryAndItsRefresh) {
  TfrEditor* editor = open(corpus(KStandOff), true);
  editor->edTokenQuery->setText("^ma");
  editor->rbInTokens->setChecked(true);
  editor->TokenQuery();
  EXPECT_EQ(texts(editor->lbTokenQueries), QStringList{"magna"});
  // The query was marked as matching token texts, and it finds only magna.
  EXPECT_EQ(entry(editor->lbTokenQueries, 0)->I1, 1);
  EXPECT_EQ(editor->PageControl8->currentWidget(), editor->tsTokenQuery);

  // An edit of the shown hit renews the hit and the annotation it stands for.
  editor->ShowAnnotation(editor->lbTokenQueries, 0, false, false);
  editor->edFeatSruct[0]->setText("magnus");
  EXPECT_EQ(editor->lbAnnotations->item(1)->text(), "magnus");
  EXPECT_EQ(editor->lbTokenQueries->item(0)->text(), "magnus");
  // Showing an annotation of the list brings its own tab forward, so its
  // edits never reach the hit.
  editor->ShowAnnotation(editor->lbAnnotations, 0, false, false);
  EXPECT_EQ(editor->PageControl8->currentWidget(), editor->tsTokens);
  EXPECT_EQ(editor->lbAnnotations->item(1)->text(), "magnus");

  // The pattern's quotes and angle brackets match ADJ in markup, either as an attribute value or
  // as element text.
  editor->RadioButton2->setChecked(true);
  editor->edTokenQuery->setText("\"ADJ\"|>ADJ<");
  editor->TokenQuery();
  EXPECT_EQ(texts(editor->lbTokenQueries), QStringList{"magnus"});
  editor->edTokenQuery->setText("(");
  // An invalid pattern empties the hits and gives a message.
  editor->TokenQuery();
  EXPECT_EQ(editor->lbTokenQueries->count(), 0);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Not a valid regular expression")) << dialogs.lastMessage().toStdString();
}

TEST_F(Annotations, TokenNavigationStaysOnThePage) {
  TfrEditor* editor = open(corpus(KStandOff), true);
  TSynEdit* page = editor->GetEditor(0);
  page->SetCaretXY(1, 1);
  editor->FindNextToken(nullptr);
  EXPECT_EQ(page->CaretY(), lineOf(editor, "\"w1\""));
  // The caret line's annotation is shown.
  EXPECT_EQ(editor->lbAnnotations->currentRow(), 0);
  editor->FindNextToken(nullptr);
  // seg s1 lies between w1 and w2 but is not stopped at.
  EXPECT_EQ(page->CaretY(), lineOf(editor, "\"w2\""));
  editor->FindNextToken(nullptr);
  editor->FindNextToken(nullptr);  // pc is no stop
  EXPECT_EQ(page->CaretY(), lineOf(editor, "\"w3\""));
  EXPECT_EQ(editor->lbAnnotations->currentRow(), 1);
  editor->FindPrevToken(nullptr);
  EXPECT_EQ(page->CaretY(), lineOf(editor, "\"w2\""));
  page->SetCaretXY(1, 1);
  editor->FindPrevToken(nullptr);
  EXPECT_EQ(page->CaretY(), 1);
}

TEST_F(Annotations, CaretLineShowsItsAnnotationWithTheQueryHits) {
  TfrEditor* editor = open(corpus(KStandOff), true);
  TSynEdit* page = editor->GetEditor(0);
  page->SetCaretXY(1, lineOf(editor, "\"w3\""));
  editor->CheckForAnnotationLink(page, true);
  EXPECT_EQ(editor->lbAnnotations->currentRow(), 1);
  // The caret line's pointer, quoted, is put into the query edit and run, giving one hit.
  EXPECT_EQ(editor->edQuery->text(), "\"#anid_2\"");
  EXPECT_EQ(editor->lbQueryResults->count(), 1);
  EXPECT_NE(editor->smAnnotations->Text().find("<string>magna</string>"), std::string::npos);
  // The panel shows the structure without the xmlns attribute that the stored entry carries.
  EXPECT_EQ(editor->smAnnotations->Text().find("xmlns="), std::string::npos);
  EXPECT_EQ(editor->sb5->Panel(1)->text(), "2:1");

  // A click shows it once the caret rests.
  page->SetCaretXY(1, lineOf(editor, "\"w1\""));
  editor->smEditor001Click(page);
  // The selection follows the click later, so the test waits for it rather than checking at once.
  EXPECT_TRUE(gs::test::WaitUntil([&] { return editor->lbAnnotations->currentRow() == 0; }));
}

TEST_F(Annotations, QueryWindowJumpShowsTheAnnotation) {
  TfrEditor* editor = open(corpus(KStandOff), true);
  // The query window picks its target editor by caption.
  frQuery1->cbTargetForms->setEditText(editor->Caption());
  frQuery1->edQuery->setText("magna");
  frQuery1->ExecQuery(false);
  ASSERT_GE(frQuery1->lbRes->count(), 1);
  frQuery1->lbRes->setCurrentRow(0);
  frQuery1->GotoResult();
  EXPECT_EQ(editor->lbAnnotations->currentRow(), 1);
  EXPECT_NE(editor->smAnnotations->Text().find("magna"), std::string::npos);

  // The window closes: the query window targets it no more.
  const QString caption = editor->Caption();
  // Makes the query window target this editor, which the next line checks before the close.
  editor->CheckForAnnotationLink(editor->GetEditor(0), true);
  ASSERT_EQ(frQuery1->TargetForm, editor);
  editor->close();
  // Closing clears the target, drops the caption from the choice and empties the results.
  EXPECT_EQ(frQuery1->TargetForm, nullptr);
  EXPECT_NE(frQuery1->cbTargetForms->currentText(), caption);
  EXPECT_EQ(frQuery1->lbRes->count(), 0);
}

TEST_F(Annotations, TokensAroundTheCaretReachTheBrowser) {
  QFile xsl(QString(GS_PROGRAM_DIR) + "/xsl/display_s_w_trans_v001.xsl");
  ASSERT_TRUE(xsl.open(QIODevice::ReadOnly));
  // Copied from the program directory into the test's program files, where the browser display
  // looks for it.
  writeProgramFile("xsl/display_s_w_trans_v001.xsl", xsl.readAll());
  frBrowser = new TfrBrowser();
  TfrEditor* editor = open(corpus(KStandOff), true);
  TSynEdit* page = editor->GetEditor(0);
  page->SetCaretXY(1, lineOf(editor, "\"w3\""));
  editor->cbDisplayTokensVertically->setChecked(true);
  editor->DisplayTokensInBrowser(page);
  const std::string html = frBrowser->smHTML->Text();
  delete frBrowser;
  // Deleted right after its HTML is read, so a failed check below still leaves no global window
  // behind.
  frBrowser = nullptr;
  // The token at the caret gets the high class and its pointer as title.
  EXPECT_NE(html.find("class=\"w high\" title=\"#anid_2\">magna</span>"), std::string::npos) << html;
  // The whitespace token keeps the words apart.
  EXPECT_NE(html.find(">Roma</span> <span"), std::string::npos) << html;
}

TEST_F(Annotations, RuleInLineIsApplied) {
  TfrEditor* editor = open("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + corpus(), false);
  editor->smRules->SetText("<rules>\r\nRoma,\\b,est\xCB\x83place_B,,place_I,place_I\r\n</rules>");
  editor->smRules->SetCaretXY(1, 2);
  uint16_t f5 = 116;
  editor->smRulesKeyDown(editor->smRules, f5, {});
  const std::string text = editor->GetFullText(false);
  EXPECT_NE(text.find("<w xml:id=\"w1\" ana=\"place_B\">Roma</w>"), std::string::npos) << text;
  EXPECT_NE(text.find("<seg xml:id=\"s1\" xml:space=\"preserve\" ana=\"place_I\"> </seg>"), std::string::npos) << text;
  EXPECT_NE(text.find("<w xml:id=\"w2\" ana=\"place_I\">est</w>"), std::string::npos) << text;
  // rfind with position 0 checks only the start, so the XML declaration must still open the text.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);

  // Ctrl+S writes the rules file.
  editor->edRulesPath->setText(programPath("rules.xml"));
  uint16_t s = 'S';
  // Saves the rules to the path in edRulesPath.
  editor->smRulesKeyDown(editor->smRules, s, ssCtrl);
  EXPECT_EQ(dialogs.lastMessage(), "Saved to " + programPath("rules.xml"));
  // An ill-formed rules file loads as it is written.
  writeProgramFile("broken.xml", "<rules>\r\nRoma\xCB\x83x\r\n");
  dialogs.messages.clear();
  editor->edRulesPath->setText(programPath("broken.xml"));
  EXPECT_NE(editor->smRules->Text().find("Roma\xCB\x83x"), std::string::npos);
  EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(Annotations, CtrlWheelKeepsTheFontSizeInRange) {
  TfrEditor* editor = openEmpty();
  struct Case {
    QString before;
    bool up;
    QString after;
  } const cases[] = {{"12", true, "13"}, {"12", false, "11"}, {"72", true, "72"}, {"6", false, "6"}, {"", true, "6"}};
  for (const Case& c : cases) {
    Form1->edFontsize->setText(c.before);
    editor->smEditor001MouseWheel(c.up, Qt::ControlModifier);
    EXPECT_EQ(Form1->edFontsize->text(), c.after) << c.before.toStdString();
  }
  Form1->edFontsize->setText("12");
  // Without Ctrl the wheel leaves the size alone.
  editor->smEditor001MouseWheel(true, Qt::NoModifier);
  EXPECT_EQ(Form1->edFontsize->text(), "12");
}

TEST_F(Annotations, ReferencedElementsOfTheValueAtTheCaret) {
  TfrEditor* editor = openEmpty();
  // The target names a, b'x and #a; the pointer #a names the same element as a.
  editor->LoadFullText("<TEI>\r\n<p xml:id=\"a\">A</p>\r\n<p xml:id=\"b'x\">B</p>\r\n<ref target=\"a b'x #a\"/>\r\n</TEI>\r\n",
                       std::string(), false);
  editor->SwichToEditor(0, KMakeActive);
  editor->GetEditor(0)->SetCaretXY(15, 4);
  editor->ShowReferencedElements(std::string());
  // Each element appears once and in order, though a is named twice, and the quote inside b'x does
  // not stop the lookup.
  EXPECT_EQ(dialogs.lastMessage(), "<p xml:id=\"a\">A</p><p xml:id=\"b'x\">B</p>");
}
