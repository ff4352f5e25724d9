// The suggestion pop-up: value lists built by XPath and kept in slots, the
// find box, the four kinds of insert and the editor's showSuggestList key.
#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "../editor/editor_fixture.h"
#include "lz_lbs.h"
#include "lz_sls.h"
#include "lz_widgets_statusbar.h"
#include "unitprot.h"
#include "unitsuggest.h"

namespace {

// A small TEI value list: entries with an identifier, a headword and a
// definition; one entry has no headword and is left out.
const QByteArray kValues = R"(<?xml version="1.0" encoding="UTF-8"?>
<TEI xmlns="http://www.tei-c.org/ns/1.0"><text><body>
<entry xml:id="e_hab"><form><orth>habitus</orth></form><sense><def>state,
 condition</def></sense></entry>
<entry xml:id="e_abc"><form><orth>abc</orth></form><sense><def>letters</def></sense></entry>
<entry xml:id="e_Hal"><form><orth>Halt</orth></form></entry>
<entry xml:id="e_kitab"><form><orth>كتاب</orth></form><sense><def>book\nbound</def></sense></entry>
<entry xml:id="e_none"><form><orth>  </orth></form></entry>
</body></text></TEI>
)";

// Element XPath: each node it selects from the value file is one candidate entry, evaluated with
// the tei prefix bound to the TEI namespace.
constexpr const char* kEntries = "//tei:entry";
// Value XPath, evaluated relative to each entry; an entry whose result is blank, such as e_none,
// gives no row.
constexpr const char* kOrth = "tei:form/tei:orth";
// Used as a value or as an alternate, so the row shows the headword while Enter inserts the
// identifier.
constexpr const char* kId = "@xml:id";
// Explanation template: each braced XPath is filled from the entry;
// ExplanationsFillTheirPlaceholders traces the rules.
constexpr const char* kDef = "{tei:sense/tei:def}";

// Each test gets a fresh log window and pop-up, an empty editor page and the written value file;
// TearDown frees them in the reverse order of creation.
class Suggest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    frProt = new TfrProt();
    frSuggest = new TfrSuggest();
    editor = openEmpty();
    page = editor->GetEditor(0);
    // Keeps the full path writeDoc returns, since the pop-up's status panel and the log lines name
    // the file by that exact string.
    values = writeDoc("values.xml", kValues).toStdString();
    // The control window logs some of its start-up once the events run.
    QCoreApplication::processEvents();
    // Cleared only after the events have run, so each test's log holds just the lines its own
    // calls write.
    frProt->lbProt->clear();
  }
  void TearDown() override {
    delete frSuggest;
    frSuggest = nullptr;
    delete frProt;
    frProt = nullptr;
    EditorTest::TearDown();
  }
  // A value list of the file with the editor as target.
  void show(const std::string& fn, const std::string& value = kOrth, const std::string& alternate = "",
            const std::string& explanation = kDef, const std::string& prefix = "", const std::string& hash = "",
            const std::string& attrValue = "") {
    // The second argument carries inline XML and only matters with TfrSuggest::KSelf. TargetForm
    // is set after the call so Enter writes into this fixture's editor.
    frSuggest->ShowSuggestList(fn, "", kEntries, value, alternate, explanation, prefix, hash, attrValue);
    frSuggest->TargetForm = editor;
  }
  // Row texts top to bottom, as the list shows them after sorting.
  static QStringList rows() {
    QStringList texts;
    for (int i = 0; i < frSuggest->lbSuggest->count(); ++i) texts << frSuggest->lbSuggest->item(i)->text();
    return texts;
  }
  // The log lines, oldest first, without their time stamps, one a line.
  static QString log() { return logLines().join("\n"); }
  // The log list holds the newest line at row 0, so the loop runs from the last row up. Each line
  // loses everything up to and including its first ": ", so "t: loadSugList (fn): x" becomes
  // "loadSugList (fn): x".
  static QStringList logLines() {
    QStringList lines;
    for (int i = frProt->lbProt->count() - 1; i >= 0; --i) {
      const QString line = frProt->lbProt->item(i)->text();
      lines << line.mid(line.indexOf(": ") + 2);
    }
    return lines;
  }
  // The first status panel, where a file-built list shows its source path.
  static QString status() { return frSuggest->sb1->Panel(0)->text(); }
  // Requires exactly one row with this text; the ASSERT leaves only this helper, but the test is
  // still marked failed.
  static void selectRow(const QString& text) {
    const QList<QListWidgetItem*> found = frSuggest->lbSuggest->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    frSuggest->lbSuggest->setCurrentItem(found.front());
  }
  // Return on the list commits the current row to the target editor and hides the pop-up.
  static void enter() { QTest::keyClick(frSuggest->lbSuggest, Qt::Key_Return); }

  TfrEditor* editor = nullptr;
  TSynEdit* page = nullptr;
  std::string values;
};

}  // namespace

TEST_F(Suggest, AFileListIsBuiltOnceAndShownSortedWithoutRegardToCase) {
  show(values);
  EXPECT_TRUE(frSuggest->isVisible());
  EXPECT_EQ(frSuggest->Caption(), "Suggest");
  // Five entries give four rows because the blank headword is dropped; "habitus" precedes "Halt"
  // since case is ignored, and the Arabic headword sorts last.
  EXPECT_EQ(rows(), QStringList({"abc", "habitus", "Halt", QString::fromUtf8("كتاب")}));
  EXPECT_EQ(frSuggest->lbSuggest->currentRow(), 0);
  // The first row is current, so its entry's definition fills the explanation box.
  EXPECT_EQ(frSuggest->meExplanation->toPlainText(), "letters");
  EXPECT_EQ(status().toStdString(), values);
  EXPECT_EQ(frSuggest->cbSlots->currentText(), "0");
  // A first build writes three lines: the request, the file read and the element XPath used.
  EXPECT_EQ(log().toStdString(), "showSuggestList: " + values + "\nloadSugList (fn): " + values +
                                    "\nloadSugList (xPath): //tei:entry");

  // Asked again, the kept list comes back at once, even after the file changed.
  writeDoc("values.xml", "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><entry><form><orth>new</orth></form></entry></TEI>");
  // Log and rows are both emptied, so the four rows and the single log line below can come only
  // from the kept slot.
  frProt->lbProt->clear();
  frSuggest->lbSuggest->clear();
  show(values);
  EXPECT_EQ(rows().size(), 4);
  EXPECT_EQ(log().toStdString(), "showSuggestList: " + values);
  // Slot 0 still holds the list, so the first free slot is 1.
  EXPECT_EQ(frSuggest->FindFreeSlot(), 1);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(Suggest, AListOfManyValuesHoldsEveryValueInOrderAndEachRowItsOwnEntry) {
  // More headwords than the list takes at a time, written from the last
  // to the first, in upper and lower case by turns.
  constexpr int kCount = 12000;
  QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>\n";
  QStringList expected;
  // Five-digit zero padding makes a case-blind sort equal the numeric order, while alternating
  // "w"/"W" checks that case is ignored: i = 0 gives "w00000" and i = 1 gives "W00001".
  for (int i = 0; i < kCount; ++i) expected << QString("%1%2").arg(i % 2 ? "W" : "w").arg(i, 5, 10, QChar('0'));
  // Written in reverse so the rows come out right only if the list sorts them.
  for (int i = kCount - 1; i >= 0; --i)
    file += "<entry><form><orth>" + expected[i].toUtf8() + "</orth></form><sense><def>d" + QByteArray::number(i) +
            "</def></sense></entry>\n";
  file += "</body></text></TEI>\n";
  const std::string many = writeDoc("many.xml", file).toStdString();
  // The definition is the alternate, so Enter inserts "d<i>" rather than the headword; hash
  // "false" keeps "#" out of the insert.
  show(many, kOrth, "tei:sense/tei:def", "", "", "false");
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(frSuggest->lbSuggest->currentRow(), 0);
  EXPECT_EQ(frSuggest->meExplanation->toPlainText(), "d0");
  EXPECT_EQ(status().toStdString(), many);
  // After sorting, each row must still point at its own entry: row 7777 must insert "d7777", not
  // the definition of whatever entry sat at that position in the file.
  for (const int row : {kCount - 1, 7777}) {
    // Enter hides the pop-up, so the page is emptied and the list shown again before each pick.
    page->SetText("");
    show(many, kOrth, "tei:sense/tei:def", "", "", "false");
    frSuggest->lbSuggest->setCurrentRow(row);
    enter();
    EXPECT_EQ(page->Text(), "d" + std::to_string(row));
  }
}

TEST_F(Suggest, SlotsAreKeyedByEveryArgumentThatShapesTheList) {
  show(values);
  show(values, kId);  // another value XPath
  show(values, kOrth, "", "", "lex_");  // another template and prefix
  show(values, kOrth, "", kDef, "lex_");
  // Four distinct combinations take slots 0 to 3.
  EXPECT_EQ(frSuggest->FindFreeSlot(), 4);
  // Arguments run file, element XPath, value XPath, alternate, explanation, prefix.
  EXPECT_EQ(frSuggest->FindSlotWithFN(values, kEntries, kId, "", kDef, ""), 1);
  EXPECT_EQ(frSuggest->FindSlotWithFN(values, kEntries, kOrth, "", kDef, "lex_"), 3);
  // "lex" and "lex_" are different keys: the prefix must match exactly.
  EXPECT_EQ(frSuggest->FindSlotWithFN(values, kEntries, kOrth, "", kDef, "lex"), -1);

  // Each slot inserts its own values.
  frSuggest->cbEnsureHashPrefix->setChecked(false);
  show(values, kId);
  selectRow("e_abc");
  enter();
  show(values, kOrth, "", kDef, "lex_");
  selectRow("abc");
  enter();
  // "e_abc" from the identifier slot, then "lex_abc" from the prefixed headword slot, both
  // inserted at the caret one after the other.
  EXPECT_EQ(page->Text(), "e_abclex_abc");
  // Reopening kept combinations adds no entries to the slot combo box.
  EXPECT_EQ(frSuggest->cbSlots->count(), 4);
}

TEST_F(Suggest, TheDocumentsOwnListIsBuiltAfreshEachTime) {
  const std::string first = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><entry><form><orth>one</orth></form></entry></TEI>";
  // With KSelf, the second argument is parsed as the document itself.
  frSuggest->ShowSuggestList(TfrSuggest::KSelf, first, kEntries, kOrth, "", "", "", "", "");
  EXPECT_EQ(rows(), QStringList({"one"}));
  std::string second = first;
  // Only the XML content changes, not any argument that keys a slot.
  second.replace(second.find("one"), 3, "two");
  frSuggest->ShowSuggestList(TfrSuggest::KSelf, second, kEntries, kOrth, "", "", "", "", "");
  EXPECT_EQ(rows(), QStringList({"two"}));
  // The two builds together leave just one slot taken.
  EXPECT_EQ(frSuggest->FindFreeSlot(), 1);
}

TEST_F(Suggest, TheTwentySecondListFindsNoSlot) {
  // Each distinct prefix takes a new slot until all TfrSuggest::KSlots are filled.
  for (int i = 0; i < TfrSuggest::KSlots; ++i) show(values, kOrth, "", kDef, "p" + std::to_string(i));
  EXPECT_EQ(frSuggest->FindFreeSlot(), -1);
  // The combo box has one entry per filled slot, numbered from "0", so its last entry is "20".
  EXPECT_EQ(frSuggest->cbSlots->count(), 21);
  EXPECT_EQ(frSuggest->cbSlots->itemText(20), "20");
  frProt->lbProt->clear();
  // A new prefix is a new combination, and no slot is left for it.
  show(values, kOrth, "", kDef, "one too many");
  EXPECT_EQ(rows(), QStringList());
  EXPECT_EQ(logLines().last(), "no free slot");
  // A kept combination still opens.
  show(values, kOrth, "", kDef, "p7");
  EXPECT_EQ(rows().size(), 4);
}

// Unreadable sources build no rows and take no slot. Missing files, relative paths and an empty
// name are only logged; malformed XML, from a file or inline, raises one dialog instead.
TEST_F(Suggest, SourcesThatCannotBeReadLeaveTheSlotFree) {
  const struct {
    std::string fn;
    std::string xml;
    const char* logged;  // the last log line, or nullptr for a message
  } cases[] = {
      {programPath("docs/missing.xml").toStdString(), "", "file not found: "},
      {"docs/values.xml", "", "file not found: "},  // relative
      {"", "", "file not found: "},
      {writeDoc("broken.xml", "<TEI><entry></TEI>").toStdString(), "", nullptr},
      {TfrSuggest::KSelf, "plain text, no markup", nullptr},
  };
  // Messages are cleared per case so each case's dialog count stands alone.
  for (const auto& c : cases) {
    dialogs.messages.clear();
    frSuggest->ShowSuggestList(c.fn, c.xml, kEntries, kOrth, "", "", "", "", "");
    EXPECT_EQ(rows(), QStringList()) << c.fn;
    EXPECT_EQ(frSuggest->FindFreeSlot(), 0) << c.fn;
    if (c.logged) {
      // Prepending const char* to std::string yields a std::string, e.g. "file not found: "
      // followed by the name.
      EXPECT_EQ(logLines().last().toStdString(), c.logged + c.fn);
      EXPECT_TRUE(dialogs.messages.isEmpty()) << c.fn;
    } else {
      ASSERT_EQ(dialogs.messages.size(), 1) << c.fn;
      EXPECT_TRUE(dialogs.messages[0].contains("is not wellformed")) << dialogs.messages[0].toStdString();
    }
  }
  // Fixed, the file opens: a failed build was not kept.
  const std::string broken = programPath("docs/broken.xml").toStdString();
  // Rewritten with valid content; since the failed build kept nothing, the next call reads the
  // file afresh.
  writeDoc("broken.xml", kValues);
  frSuggest->ShowSuggestList(broken, "", kEntries, kOrth, "", "", "", "", "");
  EXPECT_EQ(rows().size(), 4);
}

TEST_F(Suggest, RejectedXPathsAreNamedAndBuildNothing) {
  // An unclosed predicate, an undeclared prefix, a syntax error in the value path and a value path
  // that yields a number, not nodes: each must raise one "XPath error" dialog and keep no slot.
  for (const auto& [elements, value] : {std::pair<const char*, const char*>{"//tei:entry[", kOrth},
                                        {"//undeclared:entry", kOrth},
                                        {kEntries, "tei:form/(("},
                                        {kEntries, "count(tei:form)"}}) {
    dialogs.messages.clear();
    frSuggest->ShowSuggestList(values, "", elements, value, "", "", "", "", "");
    EXPECT_EQ(rows(), QStringList()) << elements << " " << value;
    EXPECT_EQ(frSuggest->FindFreeSlot(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1) << elements << " " << value;
    EXPECT_TRUE(dialogs.messages[0].startsWith("XPath error")) << dialogs.messages[0].toStdString();
  }
}

TEST_F(Suggest, ExplanationsFillTheirPlaceholders) {
  // Parsed with the same call the pop-up uses, so the tei prefix resolves in the node XPaths
  // below.
  const gs::XmlDocument doc = X_CreateDoc_TX(kValues.toStdString(), true);
  const gs::XmlNode hab = doc.selectSingleNode("//tei:entry[@xml:id='e_hab']");
  const gs::XmlNode kitab = doc.selectSingleNode("//tei:entry[@xml:id='e_kitab']");
  const struct {
    const gs::XmlNode* node;
    const char* templ;
    std::string expected;
  } cases[] = {
      {&hab, "{tei:form/tei:orth}: {tei:sense/tei:def}", "habitus: state, condition"},
      {&hab, "{@xml:id}\\r\\n{@xml:id}", "e_hab\r\ne_hab"},
      {&hab, "no braces", "no braces"},
      {&hab, "{tei:note} stays", "{tei:note} stays"},
      {&hab, "{tei:form[} stays", "{tei:form[} stays"},
      {&hab, "{undeclared:x} and {@xml:id}", "{undeclared:x} and e_hab"},
      {&hab, "a\r\nb  c", "a b c"},
      {&kitab, "{tei:form/tei:orth} = {tei:sense/tei:def}", "كتاب = book\nbound"},
      {&hab, "", ""},
  };
  // FillExplanation is static and needs only an entry node, no pop-up state.
  for (const auto& c : cases) EXPECT_EQ(TfrSuggest::FillExplanation(*c.node, c.templ), c.expected) << c.templ;
}

TEST_F(Suggest, EnterInsertsTheValueWithItsPrefix) {
  const struct {
    const char* hash;
    const char* alternate;
    std::string inserted;
  } cases[] = {
      {"true", "", "#lex_abc"},
      {"false", "", "lex_abc"},
      {"", "", "lex_abc"},  // the option stays as it was
      {"true", kId, "#lex_e_abc"},
  };
  for (const auto& c : cases) {
    page->SetText("x");
    // Column 2 is just after the single character "x", since columns count from 1.
    page->SetCaretXY(2, 1);
    show(values, kOrth, c.alternate, kDef, "lex_", c.hash);
    selectRow("abc");
    enter();
    EXPECT_EQ(page->Text(), "x" + c.inserted) << c.hash << c.alternate;
    EXPECT_FALSE(frSuggest->isVisible());
  }
  // A value with a hash of its own still gets one.
  page->SetText("");
  // The inline list has one row, current by default, so Enter needs no selectRow.
  frSuggest->ShowSuggestList(TfrSuggest::KSelf, "<list><item>#abc</item></list>", "//item", ".", "", "", "", "true",
                             "");
  enter();
  // A "#" is added even when the value already starts with one.
  EXPECT_EQ(page->Text(), "##abc");
}

TEST_F(Suggest, AnAttributeValueIsReplacedInTheCaretLineOnly) {
  page->SetText("<ref target=\"old\" n=\"old\">\"old\"</ref>\r\n<ref target=\"old\"/>");
  page->SetCaretXY(14, 1);
  // attrValue "old" switches Enter from inserting at the caret to replacing that value.
  show(values, kOrth, "", kDef, "", "true", "old");
  selectRow("Halt");
  enter();
  EXPECT_EQ(page->Text(), "<ref target=\"#Halt\" n=\"#Halt\">\"#Halt\"</ref>\r\n<ref target=\"old\"/>");
  // The caret keeps its column even though the line grew.
  EXPECT_EQ(page->CaretXY(), QPoint(14, 1));
  page->undo();
  // One undo brings back the whole line, so the three replacements form a single step.
  EXPECT_EQ(page->Text(), "<ref target=\"old\" n=\"old\">\"old\"</ref>\r\n<ref target=\"old\"/>");
}

TEST_F(Suggest, TheFindBoxSelectsTheFirstMatchingRow) {
  show(values);
  frSuggest->Edit1->setFocus();
  const struct {
    bool regex;
    const char* typed;
    const char* selected;
  } cases[] = {
      {false, "ha", "habitus"}, {false, "HAL", "Halt"},  {false, "x", "Halt"},  // no match keeps the row
      {false, "", "Halt"},      {true, "b.t", "habitus"}, {true, "^a", "abc"},
      {true, "(", "abc"},       {true, "ت", "كتاب"},
  };
  for (const auto& c : cases) {
    (c.regex ? frSuggest->rbRegex : frSuggest->rbInitial)->setChecked(true);
    frSuggest->Edit1->setText(QString::fromUtf8(c.typed));
    // setText sends no key event, so the key-up handler is called directly.
    frSuggest->Edit1KeyUp();
    EXPECT_EQ(frSuggest->lbSuggest->currentItem()->text(), QString::fromUtf8(c.selected)) << c.typed;
  }
  // Enter in the find box inserts the row it found.
  frSuggest->rbInitial->setChecked(true);
  frSuggest->Edit1->clear();
  // Typed key by key, so the find box's own key handling runs.
  QTest::keyClicks(frSuggest->Edit1, "ab");
  QTest::keyClick(frSuggest->Edit1, Qt::Key_Return);
  // The hash option is still on by default, so the found "abc" goes in as "#abc".
  EXPECT_EQ(page->Text(), "#abc");
  EXPECT_FALSE(frSuggest->isVisible());
}

TEST_F(Suggest, ValuesAttributesAndElementsFromTheEditor) {
  frSuggest->TargetForm = editor;
  frSuggest->show();
  // Stands in for the editor: the caption picks the insert mode and rows are added directly.
  const auto fill = [](const char* caption, const QStringList& items) {
    frSuggest->SetCaption(caption);
    frSuggest->lbSuggest->clear();
    frSuggest->lbSuggest->addItems(items);
    frSuggest->lbSuggest->setCurrentRow(0);
  };
  // The editor's lines are sorted too, and carry no value record.
  fill("VALUES", {"fs_b", "FS_a", "fs_c"});
  EXPECT_EQ(rows(), QStringList({"FS_a", "fs_b", "fs_c"}));
  // Rows added straight to the list carry no value record, so Enter inserts the row text alone.
  EXPECT_EQ(frSuggest->RowRecord(0), nullptr);
  page->SetText("<w ana=\"\"/>");
  // Column 9 lies between the two quotes, so the value lands inside them, with no hash.
  page->SetCaretXY(9, 1);
  enter();
  EXPECT_EQ(page->Text(), "<w ana=\"FS_a\"/>");

  const struct {
    const char* line;
    int column;
    const char* result;
  } attributes[] = {{"<p>", 3, "<p type=\"\">"}, {"<p >", 4, "<p type=\"\">"}};
  for (const auto& a : attributes) {
    page->SetText(a.line);
    page->SetCaretXY(a.column, 1);
    fill("ATTRIBUTES", {"type"});
    enter();
    EXPECT_EQ(page->Text(), a.result) << a.line;
  }

  page->SetText("say abc now");
  // Columns 5 to 8 select "abc", the end being exclusive.
  page->SetSelection(5, 8);
  fill("ELEMENTS", {"p"});
  enter();
  EXPECT_EQ(page->Text(), "say <p>abc</p> now");
  // Column 11 is just after "abc", inside the new element: "say <p>abc" is ten characters.
  EXPECT_EQ(page->CaretXY(), QPoint(11, 1));
  page->undo();
  EXPECT_EQ(page->Text(), "say abc now");

  // A "<" the user typed just before the caret is not written again.
  const struct {
    const char* text;
    QPoint caret;
    const char* result;
    QPoint after;
  } elements[] = {
      {"x <", {4, 1}, "x <hi></hi>", {7, 1}},
      {"x ", {3, 1}, "x <hi></hi>", {7, 1}},
  };
  for (const auto& e : elements) {
    page->SetText(e.text);
    page->SetCaretXY(e.caret);
    fill("", {"hi"});
    enter();
    EXPECT_EQ(page->Text(), e.result) << e.text;
    EXPECT_EQ(page->CaretXY(), e.after) << e.text;
  }
}

TEST_F(Suggest, ExplanationsOfAttributesAndElementsComeFromTheSchema) {
  frSuggest->show();
  frSuggest->SetCaption("ELEMENTS");
  frSuggest->lbSuggest->addItems({"entry", "p"});
  frSuggest->lbSuggest->setCurrentRow(1);
  EXPECT_EQ(frSuggest->meExplanation->toPlainText(), "") << "no schema, no explanation";
  frSuggest->ActSchema =
      Form1->LoadTEISchema(gs::XmlDocument(), std::string(GS_SOURCE_DIR) + "/resources/xsd/tei_all.xsd", true);
  // The explanation changes on a row change, so the row is moved away and back after the schema
  // loads.
  frSuggest->lbSuggest->setCurrentRow(0);
  frSuggest->lbSuggest->setCurrentRow(1);
  // With the TEI schema, the documentation for "p" mentions "paragraph".
  EXPECT_TRUE(frSuggest->meExplanation->toPlainText().contains("paragraph"));
  frSuggest->SetCaption("ATTRIBUTES");
  frSuggest->lbSuggest->clear();
  frSuggest->lbSuggest->addItems({"type", "n"});
  frSuggest->lbSuggest->setCurrentRow(1);
  EXPECT_FALSE(frSuggest->meExplanation->toPlainText().isEmpty());
}

TEST_F(Suggest, EscapeHidesAndAKeptListShowsValuesAgainAfterAnotherMode) {
  show(values);
  QTest::keyClick(frSuggest->lbSuggest, Qt::Key_Escape);
  EXPECT_FALSE(frSuggest->isVisible());
  EXPECT_EQ(page->Text(), "");
  // The editor used the pop-up for elements in between.
  frSuggest->SetCaption("ELEMENTS");
  frSuggest->lbSuggest->clear();
  frSuggest->lbSuggest->addItems({"p"});
  show(values);
  EXPECT_EQ(frSuggest->Caption(), "Suggest");
  selectRow("abc");
  enter();
  // Back in value mode, the hash option applies again and "abc" goes in as "#abc".
  EXPECT_EQ(page->Text(), "#abc");
  // Choosing a kept slot shows its list.
  show(values, kId);
  frSuggest->cbSlots->setCurrentIndex(0);
  // setCurrentIndex alone is not relied on to call the change handler, so it is called directly.
  frSuggest->cbSlotsChange();
  // Slot 0 is the headword list, not the identifier list just shown.
  EXPECT_EQ(rows().first(), "abc");
}

TEST_F(Suggest, TheShowSuggestListKeyOpensTheListForTheWindow) {
  // Blank arguments are dropped: every argument up to the last one given
  // is written out.
  Form1->smShortCuts->SetWideText(QString::fromStdString("ALT+S = showSuggestList(" + values +
                                                         ", //tei:entry, tei:form/tei:orth, tei:form/tei:orth, "
                                                         "{tei:sense/tei:def}, lex_, true)\r\n"
                                                         "ALT+D = showSuggestList({self}, //p, ., ., ., x_, false)"));
  QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
  ASSERT_TRUE(frSuggest->isVisible());
  // The editor whose page received the key becomes the insert target.
  EXPECT_EQ(frSuggest->TargetForm.data(), editor);
  EXPECT_EQ(rows().size(), 4);
  selectRow("Halt");
  enter();
  // The hash "true" from the key table gives "#", and the prefix gives "lex_".
  EXPECT_EQ(page->Text(), "#lex_Halt");

  page->SetText("<doc><p>zwei</p><p>eins</p></doc>");
  QTest::keyClick(page, Qt::Key_D, Qt::AltModifier);
  // {self} builds from this page's text; "zwei" and "eins" come back sorted.
  EXPECT_EQ(rows(), QStringList({"eins", "zwei"}));
  // The key table's "false" unchecks the hash option.
  EXPECT_FALSE(frSuggest->cbEnsureHashPrefix->isChecked());

  // The Forms menu item shows the pop-up at 100, 100.
  frSuggest->hide();
  // Hidden first, so showing it again is visible in the test.
  editor->findChild<QAction*>("MenuItem8")->trigger();
  EXPECT_TRUE(frSuggest->isVisible());
  EXPECT_EQ(frSuggest->pos(), QPoint(100, 100));
}

TEST(SortedListBox, KeepsRowsInOrderHoweverTheyCome) {
  TSortedListBox list;
  list.addItems({"b", "A", "c"});
  list.addItem("a");
  // The index is ignored: "Z" sorts last.
  list.insertItem(0, "Z");
  list.addItem("d");
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  // Order ignores case; here "A", added first, stays before "a".
  EXPECT_EQ(texts, QStringList({"A", "a", "b", "c", "d", "Z"}));
}
