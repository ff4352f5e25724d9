// The Unicode chart: its block table, paging, the cell forms, what it
// refuses, and the inserts into an editor page and the key table.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "../editor/editor_fixture.h"
#include "lz_clipboard.h"
#include "lz_strings.h"
#include "lz_widgets_statusbar.h"
#include "unitunicode.h"

namespace {

// Each test gets its own chart; tests that need an editor open one themselves.
class UnicodeChart : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    frUnicode = new TfrUnicode();
  }
  void TearDown() override {
    delete frUnicode;
    frUnicode = nullptr;
    EditorTest::TearDown();
  }
  static QString panel(TStatusBar* bar, int i) { return bar->Panel(i)->text(); }
  static QString cell(int row, int column) { return frUnicode->sg1->item(row, column)->text(); }
  // Returns "" when no block is current or the current one is not selected, as happens after
  // paging to an offset where no block starts.
  static QString selectedBlock() {
    const QListWidgetItem* item = frUnicode->lbBlocks->currentItem();
    return item && item->isSelected() ? item->text() : QString();
  }
  static void chooseBlock(const QString& name) {
    const QList<QListWidgetItem*> found = frUnicode->lbBlocks->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    frUnicode->lbBlocks->setCurrentItem(found.front());
  }
  static void chooseCell(int row, int column) {
    frUnicode->sg1->setCurrentCell(row, column);
    // setCurrentCell does not act as a click, so the click handler is called to refresh the
    // character and form panels.
    frUnicode->sg1Click();
  }
  // A code point above U+FFFF becomes a surrogate pair, two UTF-16 units.
  static QString character(char32_t cp) { return QString::fromUcs4(&cp, 1); }
};

}  // namespace

TEST_F(UnicodeChart, BlockTableHoldsTheListedBlocksOfUnicode13) {
  const auto blocks = TfrUnicode::Blocks();
  ASSERT_EQ(blocks.size(), 274u);
  // 126 of the 274 blocks lie beyond the Basic Multilingual Plane.
  EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.First > 0xFFFF; }), 126);
  EXPECT_STREQ(blocks.front().Name, "Basic Latin");
  EXPECT_EQ(blocks.front().First, 0u);
  EXPECT_EQ(blocks.front().Last, 127u);
  EXPECT_STREQ(blocks.back().Name, "Variation Selectors Supplement");
  EXPECT_EQ(blocks.back().First, 917760u);
  EXPECT_EQ(blocks.back().Last, 917999u);
  // Blocks run upwards without overlapping.
  for (size_t i = 1; i < blocks.size(); ++i) EXPECT_GT(blocks[i].First, blocks[i - 1].Last) << blocks[i].Name;
  // These block names must not appear in the list at all.
  for (const char* left : {"Armenian", "Low Surrogates", "Tags", "Gothic", "Arabic Extended-A",
                           "Supplementary Private Use Area-B", "Arabic Extended-B", "Kawi"})
    EXPECT_TRUE(frUnicode->lbBlocks->findItems(left, Qt::MatchExactly).isEmpty()) << left;
  ASSERT_EQ(frUnicode->lbBlocks->count(), 274);
  for (int i = 0; i < 274; ++i) ASSERT_EQ(frUnicode->lbBlocks->item(i)->text(), blocks[i].Name);
  // Exact matching keeps "Arabic" apart from the Arabic extension blocks.
  EXPECT_EQ(frUnicode->lbBlocks->findItems("Arabic", Qt::MatchExactly).size(), 1);
}

TEST_F(UnicodeChart, RangesAndBlockStartsByExactName) {
  const struct {
    const char* name;
    const char* low;
    const char* high;
  } ranges[] = {
      {"Basic Latin", "0", "127"},      {"Old Italic", "66304", "66351"}, {"Arabic", "1536", "1791"},
      {"basic latin", "keep", "keep"},  {"Basic Latin ", "keep", "keep"}, {"", "keep", "keep"},
  };
  for (const auto& r : ranges) {
    std::string low = "keep", high = "keep";
    TfrUnicode::GetRange(r.name, low, high);
    EXPECT_EQ(low, r.low) << r.name;
    EXPECT_EQ(high, r.high) << r.name;
  }
  EXPECT_EQ(TfrUnicode::BlockFromOffset(0), "Basic Latin");
  EXPECT_EQ(TfrUnicode::BlockFromOffset(128), "Latin-1 Supplement");
  // Only a block's first code point gives a name: 1008 and 129 fall inside blocks (880–1023 and
  // 128–255) but start none.
  EXPECT_EQ(TfrUnicode::BlockFromOffset(1008), "");
  EXPECT_EQ(TfrUnicode::BlockFromOffset(129), "");
  EXPECT_EQ(TfrUnicode::BlockFromOffset(-1), "");
}

TEST_F(UnicodeChart, FirstShowingShowsBasicLatinWithTheLetterA) {
  // Use IsFirstShow as it stands: false before the first show and true after it.
  EXPECT_FALSE(frUnicode->IsFirstShow);
  frUnicode->show();
  EXPECT_TRUE(frUnicode->IsFirstShow);
  EXPECT_EQ(selectedBlock(), "Basic Latin");
  EXPECT_EQ(panel(frUnicode->sb1, 0), "0");
  // Row 1 and column 4 hold 0 + 4 × 16 + 1 = 65, the letter A.
  EXPECT_EQ(frUnicode->sg1->currentRow(), 1);
  EXPECT_EQ(frUnicode->sg1->currentColumn(), 4);
  // A column holds 16 consecutive code points.
  EXPECT_EQ(cell(1, 4), "A");
  // Cell (0, 3) is 3 × 16 = 48, the digit zero; cell (15, 7) is 7 × 16 + 15 = 127, the last of the
  // page.
  EXPECT_EQ(cell(0, 3), "0");
  EXPECT_EQ(cell(15, 7), "\x7F");
  EXPECT_EQ(frUnicode->Panel4->text(), "A");
  EXPECT_EQ(panel(frUnicode->sbJavaStyle, 0), "\\u41;");
  EXPECT_EQ(panel(frUnicode->sbHexVal, 0), "&#x41;");
  EXPECT_EQ(panel(frUnicode->sbDecVal, 0), "&#65;");
  // Row and column of the cell, then its decimal code.
  EXPECT_EQ(panel(frUnicode->sb1, 1), "1:4    >65");

  // A later showing leaves the chart as the user left it.
  chooseBlock("Arabic");
  frUnicode->hide();
  frUnicode->show();
  EXPECT_EQ(selectedBlock(), "Arabic");
  EXPECT_EQ(panel(frUnicode->sb1, 0), "1536");
  // Choosing a block shows its first and last code points in the second panel.
  EXPECT_EQ(panel(frUnicode->sb1, 1), "1536 1791");
  EXPECT_EQ(cell(0, 0), QString::fromUtf8("\xD8\x80"));  // U+0600
}

TEST_F(UnicodeChart, PagingStepsBy128AndFollowsTheBlockStarts) {
  frUnicode->show();
  const struct {
    const char* start;  // block chosen first, or "" to go on
    QPushButton* TfrUnicode::*button;
    const char* page;
    const char* block;
  } steps[] = {
      {"Basic Latin", &TfrUnicode::Button2, "128", "Latin-1 Supplement"},
      {"", &TfrUnicode::Button1, "0", "Basic Latin"},
      {"", &TfrUnicode::Button1, "0", "Basic Latin"},  // no page before 0
      {"Greek and Coptic", &TfrUnicode::Button2, "1008", ""},
      {"", &TfrUnicode::Button1, "880", "Greek and Coptic"},
      {"Variation Selectors Supplement", &TfrUnicode::Button2, "917888", ""},
  };
  for (const auto& s : steps) {
    if (*s.start) chooseBlock(s.start);
    (frUnicode->*s.button)->click();
    EXPECT_EQ(panel(frUnicode->sb1, 0), s.page) << s.start;
    EXPECT_EQ(selectedBlock(), s.block) << s.page;
  }
  EXPECT_EQ(cell(0, 0), character(917888));

  // "+" stops at the page that ends with U+10FFFF.
  SetText(frUnicode->sb1->Panel(0), QString::number(0x10FF00));
  frUnicode->Button2Click();
  // 0x10FF00 + 128 = 0x10FF80, whose last cell is 0x10FF80 + 127 = 0x10FFFF.
  EXPECT_EQ(panel(frUnicode->sb1, 0), QString::number(0x10FF80));
  EXPECT_EQ(cell(15, 7), character(0x10FFFF));
  frUnicode->Button2Click();
  EXPECT_EQ(panel(frUnicode->sb1, 0), QString::number(0x10FF80));
}

TEST_F(UnicodeChart, SupplementaryPlaneCharactersAndTheirForms) {
  frUnicode->show();
  chooseBlock("Old Italic");
  EXPECT_EQ(cell(0, 0), character(0x10300));
  EXPECT_EQ(cell(0, 0).size(), 2) << "a surrogate pair";
  chooseCell(0, 0);
  EXPECT_EQ(frUnicode->Panel4->text(), character(0x10300));
  EXPECT_EQ(panel(frUnicode->sbHexVal, 0), "&#x10300;");
  EXPECT_EQ(panel(frUnicode->sbDecVal, 0), "&#66304;");
  EXPECT_EQ(panel(frUnicode->sbJavaStyle, 0), "\\u10300;");

  // Copies: the character, and the forms of the current cell.
  frUnicode->MenuItem1->trigger();
  EXPECT_EQ(gs::clipboardText(), character(0x10300));
  // The current cell moves to U+10301 without a click; the menu items copy that cell's forms.
  frUnicode->sg1->setCurrentCell(1, 0);
  frUnicode->MenuItem2->trigger();
  EXPECT_EQ(gs::clipboardText(), "&#66305;");
  frUnicode->MenuItem3->trigger();
  EXPECT_EQ(gs::clipboardText(), "&#x10301;");
  frUnicode->MenuItem4->trigger();
  EXPECT_EQ(gs::clipboardText(), "\\u10301;");
  // Clicking the decimal panel copies the current cell's decimal form.
  QTest::mouseClick(frUnicode->sbDecVal->Panel(0), Qt::LeftButton);
  EXPECT_EQ(gs::clipboardText(), "&#66305;");
  EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(UnicodeChart, WhatUtf8OrXmlCannotHoldIsDrawnEmptyAndRefused) {
  const struct {
    int64_t cp;
    bool refused;
  } cases[] = {{0x00, true},  {0x01, true},  {0x08, true},   {0x09, false},  {0x0A, false},
               {0x0D, false}, {0x1F, true},  {0x20, false},  {0xD7FF, false}, {0xD800, true},
               {0xDBFF, true}, {0xDFFF, true}, {0xE000, false}, {0xFFFD, false}, {0xFFFE, true},
               {0xFFFF, true}, {0x10000, false}};
  for (const auto& c : cases) EXPECT_EQ(StrExists(TfrUnicode::RefusalOf(c.cp)), c.refused) << std::hex << c.cp;

  frUnicode->show();
  chooseBlock("High Surrogates");
  for (int r = 0; r < 16; ++r) EXPECT_EQ(cell(r, 0), "") << r;
  chooseCell(0, 0);
  EXPECT_EQ(frUnicode->Panel4->text(), "");
  // The hex form is still shown for a refused code point; only the character is left out.
  EXPECT_EQ(panel(frUnicode->sbHexVal, 0), "&#xD800;");
  gs::setClipboardText("before");
  frUnicode->MenuItem1->trigger();
  frUnicode->MenuItem3->trigger();
  QTest::mouseClick(frUnicode->sbHexVal->Panel(0), Qt::LeftButton);
  // Each of the three copies is refused, so the clipboard keeps its earlier text and three dialogs
  // are raised.
  EXPECT_EQ(gs::clipboardText(), "before");
  ASSERT_EQ(dialogs.messages.size(), 3);
  EXPECT_TRUE(dialogs.messages[0].startsWith("U+D800 ")) << dialogs.messages[0].toStdString();

  TfrEditor* editor = openEmpty();
  editor->GoToUnicodeTable();
  // The current cell is still U+D800, so the insert is refused with a fourth dialog.
  QTest::keyClick(frUnicode->sg1, Qt::Key_Return);
  EXPECT_EQ(editor->GetEditor(0)->Text(), "");
  EXPECT_EQ(dialogs.messages.size(), 4);

  chooseBlock("Basic Latin");
  EXPECT_EQ(cell(1, 0), "");   // U+0001
  EXPECT_EQ(cell(9, 0), "\t");
  // Row 9 of column 0 is the tab and cell (0, 2) is 32, the space.
  EXPECT_EQ(cell(0, 2), " ");
}

TEST_F(UnicodeChart, EnterInsertsIntoThePageThatOpenedTheChart) {
  TfrEditor* editor = openEmpty();
  TSynEdit* page = editor->GetEditor(0);
  page->SetText("<orth></orth>");
  // Column 7 lies between the two tags, after the six characters of "<orth>".
  page->SetCaretXY(7, 1);
  editor->GoToUnicodeTable();
  EXPECT_TRUE(frUnicode->isVisible());
  // Opening from an editor records the editor and its page as the insert target.
  EXPECT_EQ(Form1->LastEditorForm.data(), editor);
  EXPECT_EQ(Form1->LastSynEdit.data(), page);

  chooseBlock("Latin-1 Supplement");
  chooseCell(9, 6);  // 128 + 6 * 16 + 9 = U+00E9
  EXPECT_EQ(frUnicode->Panel4->text(), QString::fromUtf8("é"));
  QTest::keyClick(frUnicode->sg1, Qt::Key_Return);
  // Enter hides the chart and writes the character at the page's caret.
  EXPECT_FALSE(frUnicode->isVisible());
  EXPECT_EQ(page->WideText(), QString::fromUtf8("<orth>é</orth>"));

  // Arabic goes in the same way; each insert is one undo step.
  frUnicode->show();
  chooseBlock("Arabic");
  chooseCell(8, 2);  // U+0628 BEH
  // Keypad Enter inserts just as Return does.
  QTest::keyClick(frUnicode->sg1, Qt::Key_Enter);
  EXPECT_EQ(page->WideText(), QString::fromUtf8("<orth>éب</orth>"));
  page->undo();
  // Undo takes back only the second insert.
  EXPECT_EQ(page->WideText(), QString::fromUtf8("<orth>é</orth>"));

  // Ctrl+I appends the character and a line break at the key table's caret.
  Form1->smTranslationKeys->SetText("//xml:lang=ar\r\nb=");
  Form1->smTranslationKeys->SetCaretXY(3, 2);
  QTest::keyClick(frUnicode->sg1, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(Form1->smTranslationKeys->WideText(), QString::fromUtf8("//xml:lang=ar\r\nb=ب\r\n"));
  frUnicode->MenuItem5->trigger();
  EXPECT_EQ(Form1->smTranslationKeys->WideText(), QString::fromUtf8("//xml:lang=ar\r\nb=ب\r\nب\r\n"));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
}

TEST_F(UnicodeChart, EnterWithoutAnEditorSaysSo) {
  frUnicode->show();
  QTest::keyClick(frUnicode->sg1, Qt::Key_Return);
  // With no editor recorded, Enter shows the message and still hides the chart.
  EXPECT_EQ(dialogs.messages, QStringList({"No editor found"}));
  EXPECT_FALSE(frUnicode->isVisible());

  // A closed editor is no editor.
  TfrEditor* editor = openEmpty();
  editor->GoToUnicodeTable();
  // Deleting the editor after it opened the chart must not leave it as a target.
  delete editor;
  QTest::keyClick(frUnicode->sg1, Qt::Key_Return);
  EXPECT_EQ(dialogs.messages, QStringList({"No editor found", "No editor found"}));
}

TEST_F(UnicodeChart, KeyTableCommandOpensTheChartForThePage) {
  TfrEditor* editor = openEmpty();
  TSynEdit* page = editor->GetEditor(0);
  Form1->smShortCuts->SetWideText("ALT+U = goToUnicodeTable");
  QTest::keyClick(page, Qt::Key_U, Qt::AltModifier);
  EXPECT_TRUE(frUnicode->isVisible());
  // The key table command also records the page that had the key.
  EXPECT_EQ(Form1->LastSynEdit.data(), page);
}

TEST_F(UnicodeChart, FontsComeFromTheConfigPage) {
  frUnicode->edFontSize->setText("22");
  // The size box sets the grid's point size.
  EXPECT_EQ(frUnicode->sg1->font().pointSize(), 22);
  frUnicode->cbFonts->setCurrentText("DejaVu Serif");
  EXPECT_EQ(frUnicode->sg1->font().family(), "DejaVu Serif");
  // The chosen family applies to the grid and to the large character panel.
  EXPECT_EQ(frUnicode->Panel4->font().family(), "DejaVu Serif");
  EXPECT_GT(frUnicode->cbFonts->count(), 0) << "the screen fonts";
  frUnicode->edFontSize->setText("x");
  // A size that is not a number leaves the point size as it was.
  EXPECT_EQ(frUnicode->sg1->font().pointSize(), 22);
}
