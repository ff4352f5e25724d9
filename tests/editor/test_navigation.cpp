// Moves between windows: the window kept in step, the next differing line,
// the side editors and the commands that run these moves from keys.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "editor_fixture.h"
#include "lz_widgets_splitter.h"
#include "uniteditor_keys.h"

namespace {

// Ends every line with CRLF, the last line included. For example, {"a", "b"} becomes "a\r\nb\r\n".
std::string lines(const std::vector<std::string>& texts) {
  std::string text;
  for (const std::string& line : texts) text += line + "\r\n";
  return text;
}

}  // namespace

class Navigation : public EditorTest {
 protected:
  // Every test starts with two windows. Mine names other's caption as the window it keeps in step,
  // so SynchroniseForms has a target.
  void SetUp() override {
    EditorTest::SetUp();
    mine = openEmpty();
    mine->setWindowTitle("EDITOR: a.xml");
    other = openEmpty();
    other->setWindowTitle("EDITOR: b.xml");
    mine->cbSynchronisedForm->setEditText("EDITOR: b.xml");
  }
  // Gives the caret's line in the whole document, whichever editor page is active. Windows paged
  // differently can then be compared line for line.
  static int caretLine(TfrEditor* window) {
    return window->GetCurrAbsoluteLineNumber(window->GetEditor(window->FindActiveEditorNumber()));
  }
  TfrEditor* mine = nullptr;
  TfrEditor* other = nullptr;
};

TEST_F(Navigation, AbsoluteSynchronisationCountsThePagesBefore) {
  // Mine is split into pages of 10 lines. Other uses pages of 30, so its 30 lines fit on one page
  // and the synchronised line needs no page change there.
  mine->LoadFullText(numberedLines(30), "10", false);
  other->LoadFullText(numberedLines(30), "30", false);
  mine->rbAbsoluteSynch->setChecked(true);
  // Line 4 of the second page is the document's line 14.
  mine->SwichToEditor(1, KMakeActive);
  mine->GetEditor(1)->SetCaretXY(1, 4);
  mine->SynchroniseForms(mine->GetEditor(1), 0);
  EXPECT_EQ(caretLine(other), 14);
}

TEST_F(Navigation, RelativeSynchronisationFollowsTheArrowKeysOnly) {
  mine->LoadFullText(numberedLines(5), "", false);
  other->LoadFullText(numberedLines(30), "", false);
  mine->cbRelativeSynch->setChecked(true);
  other->GotoAbsoluteLine(10);
  struct Step {
    uint16_t key;
    int line;
  } steps[] = {{vk::Up, 9}, {vk::Up, 8}, {vk::Down, 9}, {0, 9}, {vk::Return, 9}};
  for (const Step& step : steps) {
    mine->SynchroniseForms(mine->GetEditor(0), step.key);
    EXPECT_EQ(caretLine(other), step.line) << step.key;
  }
  // A window that names itself or no open window moves nothing.
  mine->cbSynchronisedForm->setEditText("EDITOR: none");
  mine->SynchroniseForms(mine->GetEditor(0), vk::Up);
  EXPECT_EQ(caretLine(other), 9);
}

TEST_F(Navigation, NextDifferentLineStopsAboveThePairAndShowsBoth) {
  mine->LoadFullText(lines({"<a>", "same", "x", "كتاب", "tail"}), "2", false);
  other->LoadFullText(lines({"<a>", "same", "x", "کتاب", "tail"}), "", false);
  mine->FindNextDifferentLine();
  EXPECT_EQ(caretLine(mine), 3);
  EXPECT_EQ(caretLine(other), 3);
  ASSERT_EQ(dialogs.messages.size(), 1);
  // The message holds the two differing lines, then each line's character codes, separated by
  // CRLF.
  EXPECT_EQ(dialogs.messages[0], "كتاب\r\nکتاب\r\n 1603 1578 1575 1576\r\n 1705 1578 1575 1576");
  // From there on the documents agree up to the shorter one's end.
  mine->GotoAbsoluteLine(4);
  other->GotoAbsoluteLine(4);
  mine->FindNextDifferentLine();
  EXPECT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(caretLine(mine), 4);
}

TEST_F(Navigation, KeyCommandsReachTheirPanes) {
  // Each case pairs a command id with member pointers to the page and the tab control it must
  // show. One loop can then check pages in both tab controls.
  struct Case {
    int id;
    QWidget* TfrEditor::*page;
    QTabWidget* TfrEditor::*tabs;
  } cases[] = {
      {61, &TfrEditor::tsCSS, &TfrEditor::PageControl1},
      {62, &TfrEditor::tsJS, &TfrEditor::PageControl1},
      {119, &TfrEditor::tsDict, &TfrEditor::PageControl2},
  };
  for (const Case& c : cases) {
    gs::TFuncArgs args;
    gs::EditorCommands().at(c.id).Run({*mine, nullptr, mine->GetEditor(0), args});
    EXPECT_EQ((mine->*c.tabs)->currentWidget(), mine->*c.page) << c.id;
  }
  // goToDictText acts in dictionaries only.
  mine->PageControl2->setCurrentWidget(mine->tsList);
  gs::TFuncArgs args;
  gs::EditorCommands().at(139).Run({*mine, nullptr, mine->GetEditor(0), args});
  EXPECT_EQ(mine->PageControl2->currentWidget(), mine->tsList);
  // These ids are only checked to be registered; they are not run.
  for (int id : {11, 59, 60, 64, 65, 81}) EXPECT_TRUE(gs::EditorCommands().count(id)) << id;
}

TEST_F(Navigation, QueryListOpensTheOtherWindowsListWithTheSelection) {
  mine->LoadFullText("سلام\r\n", "", false);
  mine->GetEditor(0)->selectAll();
  // The argument names other's caption. The command runs in mine with its selection, and must open
  // other's list page with the selected text as the query. It must also record mine's caption as
  // other's corresponding window.
  gs::TFuncArgs args{"EDITOR: b.xml"};
  gs::EditorCommands().at(64).Run({*mine, nullptr, mine->GetEditor(0), args});
  EXPECT_EQ(other->PageControl2->currentWidget(), other->tsList);
  EXPECT_EQ(other->edManualListQuery->text(), "سلام");
  EXPECT_EQ(other->CorrespondingFormCaption, "EDITOR: a.xml");
}

// "Panel width" on the Config page is the width of the main panel, the
// document with its side texts; the side pages beside it take the rest.
class PanelWidth : public EditorTest {
 protected:
  // Settings file read by the program: the stored panel width of 700 is what the first check
  // expects to see restored.
  void prepareProgramFolder() override {
    writeProgramFile("conf/globs/globs.cnf",
                     "Form1.edSplitPos=4000\r\neditor1.width=1300\r\neditor1.edPanelWidth=700\r\n");
  }
};

TEST_F(PanelWidth, TheStoredWidthIsRestoredTypedWidthsApplyAndTheSplitterRecordsIt) {
  TfrEditor* editor = openEmpty();
  ASSERT_TRUE(editor);
  // Letting pending events run settles the layout before any width is read.
  QTest::qWait(0);
  EXPECT_EQ(editor->PageControl1->width(), 700) << "restored from the settings";
  const int windowWidth = editor->width();

  editor->PageControl2->setCurrentWidget(editor->tsXMLConfig);
  ASSERT_TRUE(editor->edPanelWidth->isVisibleTo(editor));
  const auto type = [&](const char* text) {
    editor->edPanelWidth->selectAll();
    QTest::keyClicks(editor->edPanelWidth, text);
    QTest::qWait(0);
  };
  type("600");
  EXPECT_EQ(editor->PageControl1->width(), 600);
  // Each of these entries leaves the panel at 600: two numbers, a word and an empty field. After
  // all of them the window's own width is checked unchanged.
  for (const char* ignored : {"150", "200", "wide", ""}) {
    type(ignored);
    EXPECT_EQ(editor->PageControl1->width(), 600) << ignored;
  }
  EXPECT_EQ(editor->width(), windowWidth);

  // Dragging the bar between the main panel and the side pages.
  const QPoint grip(2, editor->Splitter2->height() / 2);
  QTest::mousePress(editor->Splitter2, Qt::LeftButton, {}, grip);
  QTest::mouseMove(editor->Splitter2, grip - QPoint(80, 0));
  QTest::mouseRelease(editor->Splitter2, Qt::LeftButton, {}, grip - QPoint(80, 0));
  QTest::qWait(0);
  EXPECT_EQ(editor->PageControl1->width(), 520);
  EXPECT_EQ(editor->edPanelWidth->text(), "520");
}
