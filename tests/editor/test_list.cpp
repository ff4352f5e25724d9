// The List tab: display strings from a template, lines from the document
// or from the files of the folder view, the engine's refusals, the line's
// XML pane, prefix search, clipboard copies, look-ups from other windows
// and the macro host's calls.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include "editor_fixture.h"
#include "list_lines.h"
#include "lz_xml_selector.h"
#include "lz_clipboard.h"
#include "lz_lbs.h"
#include "lz_lbs_shell.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "lz_xml.h"
#include "unitmacros.h"
#include "unitmacros_host.h"

namespace {

// Two entries that the expectations below rely on: the first has xml:id e1, n="3" and a reference
// whose target ends in ABCD1234, and the second has a non-Latin orth and two hi elements with a
// blank between them. Every line ends in CRLF.
const std::string kDictionary =
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>\r\n"
    "<entry xml:id=\"e1\" n=\"3\"><form><orth>Haus</orth></form>\r\n"
    "  <note><ref target=\"http://zotero.org/users/1/items/ABCD1234\"/></note></entry>\r\n"
    "<entry xml:id=\"e2\"><form><orth>کتاب</orth></form> <sense><hi>a</hi> <hi>b</hi></sense></entry>\r\n"
    "</body></text></TEI>\r\n";

// This function-local static is parsed on the first call and then shared by every test in this
// file, so the tests here only read it.
gs::XmlDocument& dictionary() {
  static gs::XmlDocument doc = X_CreateDoc_TX(kDictionary, true);
  return doc;
}

// This returns the first entry in document order, e1, so the display strings expected in
// DisplayStringsFromTemplates come from e1's values.
gs::XmlNode firstEntry() { return dictionary().selectSingleNode("//tei:entry"); }

// sendEvent delivers the event synchronously, so the widget's handler has finished when this
// returns. No key release is sent.
void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent event(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

// A brace term that selects nothing, such as {@nothing}, stays in the output as written, while its
// neighbour {@n} still becomes 3. The reference target is cut down to its last segment.
TEST(ListLines, DisplayStringsFromTemplates) {
  struct Case {
    std::string templ, display;
  } cases[] = {
      {"no terms here", "no terms here"},
      {"{tei:form/tei:orth} {@xml:id}", "Haus e1"},
      // Inner blanks: evaluated as @n, but "{@n}" does not occur.
      {"{ @n }", "{ @n }"},
      {"{@nothing} {@n}", "{@nothing} 3"},
      {"{tei:note/tei:ref/@target}", "ABCD1234"},
  };
  gs::XmlNodeSelector selector(dictionary());
  // The template is passed twice, once as text and once as the terms TemplateTerms parsed from it.
  // The streamed template names the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(gs::list::DisplayString(firstEntry(), c.templ, gs::list::TemplateTerms(c.templ), selector), c.display)
        << c.templ;
  // A URL that is not an item reference comes back unchanged.
  EXPECT_EQ(gs::list::ShortenReferenceItem("http://example.org/a/b"), "http://example.org/a/b");
}

TEST(ListLines, LinesOfAText) {
  // The two trailing fields are empty here. FilterItemsAreTrimmedAndBlankOnesMatchNothing uses
  // them as a filter path and filter items.
  const gs::list::ListRequest request{"//tei:entry", "{tei:form/tei:orth}", "", {}};
  std::vector<gs::list::ListLine> lines;
  gs::list::AppendLinesOfText(kDictionary, request, gs::list::TemplateTerms(request.contentNodes), lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].display, "کتاب");
  // The line keeps the blanks between inline elements.
  EXPECT_NE(lines[1].xml.find("<hi>a</hi> <hi>b</hi>"), std::string::npos) << lines[1].xml;

  // Lines are appended to the vector. Text that does not parse adds none and raises nothing, so
  // the count stays at 2. An XPath the engine refuses throws gs::Error instead.
  gs::list::AppendLinesOfText("<not well-formed", request, {}, lines);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_THROW(gs::list::AppendLinesOfText(kDictionary, {"//tei:entry[", "", "", {}}, {}, lines), gs::Error);
}

TEST(ListLines, FilterItemsAreTrimmedAndBlankOnesMatchNothing) {
  // Items are trimmed before matching, so " See " matches. Blank items are skipped. "see" fails
  // against "See", so the match is case-sensitive.
  EXPECT_TRUE(gs::list::MatchesFilterItems("Haus am See", {"  ", " See "}));
  EXPECT_FALSE(gs::list::MatchesFilterItems("Haus am See", {"", "  ", "see"}));
  // The filter path picks each entry's orth and tests it against the items. The blank item is
  // ignored and the other matches only the second entry, leaving the single line e2.
  const gs::list::ListRequest request{"//tei:entry", "{@xml:id}", ".//tei:orth", {"", "کت"}};
  std::vector<gs::list::ListLine> lines;
  gs::list::AppendLinesOfText(kDictionary, request, gs::list::TemplateTerms("{@xml:id}"), lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].display, "e2");
}

// The value comes back trimmed (" v " gives "v"), and the message stays empty on success. With
// "isZoteroID", the item key after /items/ gets the prefix "zotID:".
TEST(ListLines, ValueFromAListItem) {
  struct Case {
    std::string xml, xpath, special, value, message;
  } cases[] = {
      {"  ", "//x", "", "", "Input is empty ..."},
      {"<a><b/></a>", "//c", "", "", "Nothing found ..."},
      {"<a><b> v </b></a>", "//b", "", "v", ""},
      {"<a>https://any.host/items/ABCD1234</a>", "/a", "isZoteroID", "zotID:ABCD1234", ""},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_EQ(gs::list::ValueFromListItem(c.xml, c.xpath, c.special, message), c.value) << c.xml;
    EXPECT_EQ(message, c.message) << c.xml;
  }
}

// Each test starts with one window titled "EDITOR: dict.xml", the caption other windows and the
// macro host use to find it, and loads kDictionary into it.
class ListTab : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    editor = openEmpty();
    editor->setWindowTitle("EDITOR: dict.xml");
    editor->LoadFullText(kDictionary, "", false);
  }
  void TearDown() override {
    // Only TheMacroHostBuildsAndReadsTheList creates this window. Deleting it here stops it
    // reaching the next test, and deleting a null pointer does nothing for the other tests.
    delete frMacros;
    frMacros = nullptr;
    EditorTest::TearDown();
  }
  void build(const QString& node, const QString& templ) {
    editor->edListNode->setText(node);
    editor->cbContentNodes->setEditText(templ);
    // Button4 is what builds the list from the two fields.
    editor->Button4->click();
  }
  static tListItem* line(TfrEditor* window, int row) {
    // The row's object, cast to tListItem (null if it is not one). S1 holds the line's XML, and S2
    // holds the path of the file it came from, empty for the open document.
    return dynamic_cast<tListItem*>(LB_Object(window->lbList, row));
  }
  TfrEditor* editor = nullptr;
};

TEST_F(ListTab, BuildsFromTheDocumentAndRemembersTheTemplate) {
  // The test starts on another tab, so the check below shows that building switches to tsList.
  editor->PageControl2->setCurrentWidget(editor->tsParallel);
  build("//tei:entry", "{tei:form/tei:orth} ({@xml:id})");
  ASSERT_EQ(editor->lbList->count(), 2);
  EXPECT_EQ(editor->lbList->item(1)->text(), "کتاب (e2)");
  EXPECT_EQ(line(editor, 0)->S2, "");
  EXPECT_EQ(editor->PageControl2->currentWidget(), editor->tsList);
  EXPECT_EQ(editor->sbListLength->Panel(0)->text(), "2");
  EXPECT_GE(editor->cbContentNodes->findText("{tei:form/tei:orth} ({@xml:id})"), 0);
  // Enter in the fields builds the list as well.
  for (QWidget* field : std::initializer_list<QWidget*>{editor->edListNode, editor->cbContentNodes}) {
    editor->cbContentNodes->setEditText("{@xml:id}");
    press(field, Qt::Key_Return);
    EXPECT_EQ(editor->lbList->item(1)->text(), "e2") << field->objectName().toStdString();
    // The template "x" has no terms, so after this build every row reads "x". The next pass can
    // only see "e2" if its own field's Return rebuilt the list.
    editor->cbContentNodes->setEditText("x");
    press(field, Qt::Key_Return);
  }
}

// A shown list shows each row in full: the widest row can be scrolled to
// its end (also when many rows have more, narrower characters), and a row
// of two lines is two lines high.
TEST_F(ListTab, ShownRowsKeepTheirWholeText) {
  const QString arabic = QString("كتاب ").repeated(80).trimmed();
  const QString capitals = QString("W").repeated(60);
  const struct {
    std::string middle;  // the second row's text
    int narrowRows;      // rows of more characters, narrower, after it
  } cases[] = {{arabic.toStdString(), 0}, {capitals.toStdString(), 400}, {"first line\nsecond line", 0}};
  for (const auto& c : cases) {
    std::string document = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>\n";
    for (const std::string& orth : {std::string("a"), c.middle, std::string("b")})
      document += "<entry><form><orth>" + orth + "</orth></form></entry>\n";
    // These 400 rows have more characters than the 60 capitals but are narrower in pixels, so the
    // width check fails if the widest row is judged by its character count.
    for (int i = 0; i < c.narrowRows; ++i) document += "<entry><form><orth>" + std::string(70, 'i') + "</orth></form></entry>\n";
    editor->LoadFullText(document + "</body></text></TEI>\n", "", false);
    // Item rectangles and the scroll range are checked on a shown widget, as the visibility
    // assertion below requires.
    editor->show();
    build("//tei:entry", "{tei:form/tei:orth}");
    QListWidget* list = editor->lbList;
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 3 + c.narrowRows);
    const QString middle = QString::fromStdString(c.middle);
    const int lineHeight = list->fontMetrics().height();
    const int wide = list->fontMetrics().horizontalAdvance(middle);
    // The window waits for input a little while.
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    const QRect first = list->visualItemRect(list->item(0));
    const QRect shown = list->visualItemRect(list->item(1));
    // A two-line row must be at least two font lines high while a one-line row stays below that. A
    // one-line row keeps the first row's height, and its full pixel width must fit both its
    // rectangle and the scroll range plus viewport.
    if (middle.contains('\n')) {
      EXPECT_GE(shown.height(), 2 * lineHeight);
      EXPECT_LT(first.height(), 2 * lineHeight);
    } else {
      EXPECT_EQ(shown.height(), first.height()) << c.narrowRows;
      EXPECT_GE(shown.width(), wide) << c.narrowRows;
      EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), wide) << c.narrowRows;
    }
  }
}

TEST_F(ListTab, AnExpressionTheEngineRefusesIsShownAndTheListIsEmptied) {
  // The first build fills the list, so the emptying done by the refused expression can be seen.
  build("//tei:entry", "{@xml:id}");
  build("//tei:entry[", "{@xml:id}");
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_FALSE(dialogs.messages[0].isEmpty());
  EXPECT_EQ(editor->lbList->count(), 0);
  EXPECT_EQ(editor->sbListLength->Panel(0)->text(), "0");
}

TEST_F(ListTab, FilesOfTheFolderViewSkipWhatIsNoXml) {
  const QString good = writeDoc("a.xml", QByteArray::fromStdString(kDictionary));
  writeDoc("b.xml", "<TEI><entry xml:id=\"broken\">");
  writeDoc("c.bin", QByteArray("\xff\xfe\x00\x01\x02", 5));
  // With the source set to "(files)", the build reads each file of this folder view. The broken
  // and binary files add no rows and no message.
  Form1->ShellListView1->SetRoot(programPath("docs"));
  editor->edListSource->setText("(files)");
  build("//tei:entry", "{@xml:id}");
  ASSERT_EQ(editor->lbList->count(), 2);
  EXPECT_EQ(line(editor, 1)->S2, good.toStdString());
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(ListTab, TheLinePaneShowsAndTakesBackTheFieldItShows) {
  build("//tei:entry", "{@xml:id}");
  // With two rows and index 1 selected, panel 1 reads "2:1".
  editor->lbList->setCurrentRow(1);
  EXPECT_EQ(editor->smList->Text(), line(editor, 1)->S1);
  EXPECT_EQ(editor->sbListLength->Panel(1)->text(), "2:1");
  editor->smList->SetText("<entry xml:id=\"changed\"/>");
  EXPECT_EQ(line(editor, 1)->S1, "<entry xml:id=\"changed\"/>");

  // A line whose U1 another part has set shows U1, and edits go there.
  line(editor, 0)->U1 = "<u/>";
  editor->lbList->setCurrentRow(0);
  EXPECT_EQ(editor->smList->Text(), "<u/>");
  editor->smList->SetText("<u2/>");
  EXPECT_EQ(line(editor, 0)->U1, "<u2/>");
  EXPECT_NE(line(editor, 0)->S1, "<u2/>");
  // The filter pane's edits never reach the line.
  editor->smListFilter->SetText("<filter/>");
  EXPECT_EQ(line(editor, 0)->U1, "<u2/>");
}

TEST_F(ListTab, PrefixSearchAndListSourceToggle) {
  build("//tei:entry", "{tei:form/tei:orth}");
  editor->lbList->setCurrentRow(1);
  // For a hit, the current row is first set to the other row so the move can be seen. "hau" finds
  // "Haus", so the prefix search ignores case. An empty query and the unmatched "zzz" leave the
  // row where it was.
  for (const auto& [query, row] : std::vector<std::pair<QString, int>>{{"hau", 0}, {"", 0}, {"zzz", 0}, {"کت", 1}}) {
    editor->lbList->setCurrentRow(query.isEmpty() || query == "zzz" ? 0 : 1 - row);
    const int before = editor->lbList->currentRow();
    editor->edManualListQuery->setText(query);
    press(editor->edManualListQuery, Qt::Key_Return);
    EXPECT_EQ(editor->lbList->currentRow(), query == "" || query == "zzz" ? before : row) << query.toStdString();
  }
  for (const QString& expected : {"(files)", ""}) {
    // F2 toggles the source field between "(files)" and empty, starting from the empty field.
    press(editor->edListSource, Qt::Key_F2);
    EXPECT_EQ(editor->edListSource->text(), expected);
  }
}

TEST_F(ListTab, ClipboardCopies) {
  build("//tei:entry", "{@xml:id}");
  // Each row is written after a CRLF, so the copied text starts with one. MenuItem52 copies the
  // display strings, and MenuItem51 copies the line XML.
  editor->MenuItem52->trigger();
  EXPECT_EQ(gs::clipboardText(), "\r\ne1\r\ne2");
  editor->MenuItem51->trigger();
  EXPECT_EQ(gs::clipboardText().toStdString(), "\r\n" + line(editor, 0)->S1 + "\r\n" + line(editor, 1)->S1);
  // A node path that matches nothing leaves the list empty, and copying it yields an empty
  // clipboard.
  build("//tei:nothing", "{@xml:id}");
  editor->MenuItem51->trigger();
  EXPECT_EQ(gs::clipboardText(), "");
}

TEST_F(ListTab, AnotherWindowTakesValuesAndComesBack) {
  build("//tei:entry", "{tei:form/tei:orth}");
  TfrEditor* writer = openEmpty();
  writer->setWindowTitle("EDITOR: notes.xml");
  writer->LoadFullText("<p>ref: </p>\r\n", "", false);
  writer->GetEditor(0)->SetCaretXY(9, 1);

  // Nothing shown yet in the list's pane.
  writer->GetXPathFromListItem("EDITOR: dict.xml", "//@xml:id", "");
  EXPECT_EQ(dialogs.lastMessage(), "Input is empty ...");

  writer->GetEditor(0)->selectAll();
  writer->GetEditor(0)->SetSelText("کتاب");
  // The search selects row 1 in the list window and remembers the caller's caption there. Panel 1
  // then names the caller's file, and the pane shows e2's XML.
  writer->QueryInList("zotID:" + writer->GetEditor(0)->Text(), "EDITOR: dict.xml", "ssos");
  EXPECT_EQ(editor->lbList->currentRow(), 1);
  EXPECT_EQ(editor->CorrespondingFormCaption, "EDITOR: notes.xml");
  EXPECT_EQ(editor->sbListLength->Panel(1)->text(), "notes.xml");
  EXPECT_NE(editor->smList->Text().find("e2"), std::string::npos);

  writer->GetEditor(0)->selectAll();
  // The XPath is evaluated on the list window's pane, and its value replaces the caller's
  // selection.
  writer->GetXPathFromListItem("EDITOR: dict.xml", "//@xml:id", "");
  EXPECT_EQ(writer->GetEditor(0)->Text(), "e2");
  writer->GetXPathFromListItem("EDITOR: dict.xml", "//tei:nothing", "");
  EXPECT_EQ(dialogs.lastMessage(), "Nothing found ...");

  // An unknown caption is reported by name.
  writer->QueryInList("x", "EDITOR: gone.xml", "ssos");
  EXPECT_EQ(dialogs.lastMessage(), "Could not find EDITOR: gone.xml");

  // F5 in the list goes back to the window that looked the line up.
  editor->CorrespondingFormCaption.clear();
  press(editor->lbList, Qt::Key_F5);
  EXPECT_EQ(dialogs.lastMessage(), "No return form");
}

TEST_F(ListTab, TheMacroHostBuildsAndReadsTheList) {
  frMacros = new TfrMacros();
  gs::QtMacroHost host(*frMacros);
  // The macro window's lines become the filter items. " کتاب " is trimmed and the blank line
  // matches nothing, so only e2 passes the orth filter.
  frMacros->smItemList->SetText(" کتاب \r\n\r\n");
  editor->edListSource->setText("");
  host.CreateListInEditor("EDITOR: dict.xml", "//tei:entry", "{@xml:id}", ".//tei:orth", "(files)");
  ASSERT_EQ(editor->lbList->count(), 1);
  line(editor, 0)->U1 = "<shown/>";
  // Rows come back as (display, pane text) pairs, so U1 appears in place of S1 once set. An
  // unknown caption gives an empty result.
  const auto items = host.EditorListItems("EDITOR: dict.xml");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0], std::make_pair(std::string("e2"), std::string("<shown/>")));
  EXPECT_TRUE(host.EditorListItems("EDITOR: none").empty());
}
