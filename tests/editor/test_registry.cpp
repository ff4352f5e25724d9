// The control window's registry of editor windows: slots and their
// buttons, opening, finding, stepping, the deferred close and second
// dictionary displays.
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <Qsci/qscilexer.h>

#include <unistd.h>

#include <cstdio>

#include "editor_fixture.h"
#include "lz_globals.h"
#include "lz_lbs.h"
#include "lz_tso.h"

class Registry : public EditorTest {};

// Twelve empty windows fill every slot, so FindFreeEditor gives -1. Opening a file then returns
// nullptr with a message, and the window count and the open-file lookup stay unchanged.
TEST_F(Registry, ThirteenthDocumentFindsNoSlot) {
  const QString path = writeDoc("a.xml", "<a/>");
  for (int i = 0; i < 12; ++i) openEmpty();
  EXPECT_EQ(Form1->EditorNumber(), 12);
  EXPECT_EQ(Form1->FindFreeEditor(), -1);
  EXPECT_EQ(openFile(path), nullptr);
  EXPECT_EQ(dialogs.lastMessage(), "Max editors reached ...");
  EXPECT_EQ(Form1->EditorNumber(), 12);
  EXPECT_EQ(Form1->FileIsOpen(path.toStdString()), nullptr);
}

TEST_F(Registry, FreedSlotIsTakenAgainUnderItsName) {
  for (int i = 0; i < 5; ++i) openEmpty();
  // Closing only marks the window; the timer run frees it and hides its slot button. The next
  // window takes slot 3 and the name "editor3", while an unused name gives 0.
  TfrEditor* third = Form1->EditorForm(3);
  third->close();
  Form1->Timer1Timer();
  EXPECT_EQ(Form1->EditorForm(3), nullptr);
  EXPECT_TRUE(Form1->SlotButton(3)->isHidden());
  TfrEditor* next = openFile(writeDoc("n.xml", "<n/>"));
  EXPECT_EQ(next, Form1->EditorForm(3));
  EXPECT_EQ(next->objectName(), "editor3");
  EXPECT_EQ(Form1->EditorFormFromName("editor3"), 3);
  EXPECT_EQ(Form1->EditorFormFromName("editor9"), 0);
}

TEST_F(Registry, OtherWindowButtonsShowTheWindowsOpenNow) {
  TfrEditor* alpha = openFile(writeDoc("alpha.xml", "<a/>"));
  TfrEditor* beta = openFile(writeDoc("beta.xml", "<b/>"));
  TfrEditor* gamma = openFile(writeDoc("gamma.xml", "<c/>"));
  ASSERT_NE(gamma, nullptr);
  // Collects, in button order, the captions of the buttons visible within the window.
  const auto shown = [](const TfrEditor* editor) {
    QStringList captions;
    for (const QPushButton* button : editor->OtherFormButtons)
      if (button->isVisibleTo(editor)) captions << button->text();
    return captions;
  };
  EXPECT_EQ(shown(alpha), QStringList({"beta.xml", "gamma.xml"}));
  gamma->close();
  // Closing takes effect only at the timer run, after which both remaining windows drop gamma's
  // button.
  Form1->Timer1Timer();
  ASSERT_EQ(Form1->EditorNumber(), 2);
  EXPECT_EQ(shown(alpha), QStringList({"beta.xml"}));
  EXPECT_EQ(shown(beta), QStringList({"alpha.xml"}));
}

TEST_F(Registry, AClosedWindowFreesWhatItsListBoxesOwn) {
  // A list item that counts its own destructions. Three items are added across two list boxes,
  // next to one entry without an object.
  struct Counted : tListItem {
    explicit Counted(int& freed) : freed_(freed) {}
    ~Counted() override { ++freed_; }
    int& freed_;
  };
  int freed = 0;
  TfrEditor* editor = openEmpty();
  ASSERT_NE(editor, nullptr);
  LB_AddObject(editor->lbAnnotations, "anid_1", new Counted(freed));
  LB_AddObject(editor->lbAnnotations, "anid_2", new Counted(freed));
  LB_AddObject(editor->lbAnnotations, "no object", nullptr);
  LB_AddObject(editor->lbJQuery, "$(x).on(", new Counted(freed));
  editor->close();
  Form1->Timer1Timer();
  ASSERT_EQ(Form1->EditorForm(1), nullptr);
  // After the close and the timer run, the count of 3 shows that both list boxes deleted their
  // items.
  EXPECT_EQ(freed, 3);
}

TEST_F(Registry, OpenedDocumentShowsItsSlotButtonAndCaption) {
  for (int i = 0; i < 10; ++i) openEmpty();
  // Windows without a file have no visible button.
  EXPECT_TRUE(Form1->SlotButton(1)->isHidden());
  TfrEditor* eleventh = openFile(writeDoc("eleven.xml", "<a/>"));
  TfrEditor* twelfth = openFile(writeDoc("twelve.xml", "<a/>"));
  // The buttons of slots 11 and 12 carry the object names Button16 and Button17.
  EXPECT_EQ(Form1->SlotButton(11)->objectName(), "Button16");
  EXPECT_EQ(Form1->SlotButton(12)->objectName(), "Button17");
  EXPECT_FALSE(Form1->SlotButton(11)->isHidden());
  EXPECT_EQ(Form1->SlotButton(11)->text(), "eleven.xml");
  EXPECT_EQ(twelfth->Caption(), "EDITOR: twelve.xml");
  // A new name in the file field re-captions the same button.
  eleventh->edXMLFN->setText(programPath("docs/renamed.xml"));
  EXPECT_EQ(Form1->SlotButton(11)->text(), "renamed.xml");
  EXPECT_EQ(Form1->ListEditorCaptions().count("EDITOR:"), 2);
}

TEST_F(Registry, OpenFileThatIsOpenAlreadyAsksForASecondWindow) {
  const QString path = writeDoc("a.xml", "<a/>");
  TfrEditor* first = openFile(path);
  // The first window is hidden, so the check after No shows that answering brought it forward.
  first->hide();
  dialogs.answerNo();
  EXPECT_EQ(openFile(path), nullptr);
  EXPECT_EQ(dialogs.questions.last(), "This document is already open.\r\n    Do you want to continue?");
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(Form1->EditorNumber(), 1);
  dialogs.answerYes();
  // Yes opens a second window with the same caption. FindFormNumFromCaption still gives slot 1,
  // the first match.
  TfrEditor* second = openFile(path);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Caption(), first->Caption());
  EXPECT_EQ(Form1->FindFormNumFromCaption("EDITOR: a.xml"), 1);
}

TEST_F(Registry, MissingFileStillOpensAnEmptyWindow) {
  // A missing file still opens a window, with the default split size of 4000. It gets no visible
  // button because it has no file.
  TfrEditor* editor = openFile(programPath("docs/missing.xml"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(dialogs.lastMessage(), "Could not find file: " + programPath("docs/missing.xml"));
  EXPECT_EQ(editor->InitialSplitSize, 4000);
  EXPECT_TRUE(Form1->SlotButton(1)->isHidden());
}

TEST_F(Registry, PictureGoesToTheBrowserNotToAnEditor) {
  // An image file opens no editor window.
  openFile(writeDoc("map.jpg", "jpg"));
  EXPECT_EQ(Form1->EditorNumber(), 0);
}

TEST_F(Registry, FindsWindowsByTheirCaptionInAnySpelling) {
  openFile(writeDoc("x.xml", "<a/>"));
  openFile(writeDoc("dict.xml", "<a/>"));
  // Yes to the duplicate question puts dict.xml in slots 2 and 3.
  dialogs.answerYes();
  openFile(programPath("docs/dict.xml"));
  // The bare name and the "EDITOR:" prefix in either case, with or without the space, all find
  // slot 2, the first match. FindFormNumFromCaption, however, gives -1 for the bare name.
  for (const char* request : {"dict.xml", "editor:dict.xml", "editor: dict.xml", "EDITOR:dict.xml", "EDITOR: dict.xml"})
    EXPECT_EQ(Form1->FindFormFromCaption(request), Form1->EditorForm(2)) << request;
  EXPECT_EQ(Form1->FindFormFromCaption("other.xml"), nullptr);
  EXPECT_EQ(Form1->FindFormNumFromCaption("dict.xml"), -1);
}

TEST_F(Registry, NextWindowWrapsFromTheLastSlotToTheFirst) {
  // Closing all but slots 2, 7 and 12 leaves gaps on both sides, so the steps must skip freed
  // slots.
  for (int i = 0; i < 12; ++i) openEmpty();
  for (int n = 1; n <= 12; ++n)
    if (n != 2 && n != 7 && n != 12) Form1->EditorForm(n)->close();
  Form1->Timer1Timer();
  ASSERT_EQ(Form1->EditorNumber(), 3);
  for (int n : {2, 7, 12}) Form1->EditorForm(n)->hide();
  // From slot 12 the next window wraps to slot 2.
  Form1->ActivateNextEditorForm("editor12", 0);
  EXPECT_TRUE(Form1->EditorForm(2)->isVisible());
  // With 3 as the second argument, slot 7 shows its XSL page. Slot 12 stays hidden, so one call
  // brings forward one window.
  Form1->ActivateNextEditorForm("editor2", 3);
  EXPECT_TRUE(Form1->EditorForm(7)->isVisible());
  EXPECT_EQ(Form1->EditorForm(7)->PageControl1->currentWidget(), Form1->EditorForm(7)->tsXSL);
  EXPECT_TRUE(Form1->EditorForm(12)->isHidden());
}

TEST_F(Registry, DeferredCloseFreesOnlyTheWindowThatAsked) {
  TfrEditor* first = openFile(writeProgramFile("one/same.xml", "<a/>"));
  TfrEditor* second = openFile(writeProgramFile("two/same.xml", "<a/>"));
  // Both windows show same.xml from different folders, so they have the same caption. Freeing must
  // go by window, not by caption.
  ASSERT_EQ(first->Caption(), second->Caption());
  second->close();
  // The close starts the timer. Its run frees slot 2 only, stops the timer, and asks nothing
  // because nothing was changed.
  EXPECT_TRUE(Form1->Timer1->isActive());
  Form1->Timer1Timer();
  EXPECT_EQ(Form1->EditorForm(1), first);
  EXPECT_EQ(Form1->EditorForm(2), nullptr);
  EXPECT_FALSE(Form1->Timer1->isActive());
  EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(Registry, CloseRequestedWithoutAQueryAsksOnTheTimer) {
  TfrEditor* editor = openFile(writeDoc("a.xml", "<a/>"));
  editor->smHTMLChanged = true;
  // SetToBeClosed skips the window's own close query, so the changed HTML flag is asked about at
  // the timer run. Answering No still frees the window.
  Form1->SetToBeClosed(editor);
  dialogs.answerNo();
  Form1->Timer1Timer();
  EXPECT_EQ(dialogs.questions, QStringList{"Data in HTML editor has been changed. Do you want to save?"});
  EXPECT_EQ(Form1->EditorNumber(), 0);
}

TEST_F(Registry, DeferredCloseWaitsWhileANestedEventLoopRuns) {
  TfrEditor* editor = openFile(writeDoc("a.xml", "<a/>"));
  editor->close();
  bool freedInside = true;
  QEventLoop program;
  QTimer::singleShot(0, &program, [&] {
    // A message box that some handler has open runs an event loop of its
    // own, and the handler may still use the window afterwards.
    QEventLoop messageBox;
    QTimer::singleShot(0, &messageBox, [&] {
      // The timer runs inside an event loop nested in another. The window must survive this run
      // and the timer must stay active.
      Form1->Timer1Timer();
      freedInside = Form1->EditorForm(1) == nullptr;
      messageBox.quit();
    });
    messageBox.exec();
    program.quit();
  });
  program.exec();
  EXPECT_FALSE(freedInside);
  EXPECT_TRUE(Form1->Timer1->isActive());
  // Back at the outer level, the next run frees the window.
  Form1->Timer1Timer();
  EXPECT_EQ(Form1->EditorForm(1), nullptr);
}

TEST_F(Registry, SecondDictionaryDisplayCopiesTheMainWindowsTextsReadOnly) {
  TfrEditor* main = openFile(writeDoc("dict.xml", "<a/>"));
  main->cbQueryTemplates->addItems({"lemma", "sense"});
  main->cbQueryTemplates->setCurrentText("sense");
  main->smEntryTemplates->SetText("<entry/>");
  main->smXSL->SetText("<xsl/>");
  openEmpty();
  openEmpty();
  // Slots 2 and 3 are taken, so the second display lands in slot 4, and its caption gains "(4)".
  Form1->OpenEmptyEditor(std::string(), main);
  TfrEditor* second = Form1->EditorForm(4);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Caption(), "EDITOR: dict.xml (4)");
  EXPECT_EQ(second->DocType, 1);
  EXPECT_EQ(Form1->SlotButton(4)->text(), "EDITOR: dict.xml (4)");
  EXPECT_EQ(second->cbQueryTemplates->count(), 2);
  EXPECT_EQ(second->cbQueryTemplates->currentText(), "sense");
  EXPECT_FALSE(second->cbQueryTemplates->isEnabled());
  EXPECT_EQ(second->smEntryTemplates->Text(), "<entry/>");
  EXPECT_TRUE(second->smEntryTemplates->isReadOnly());
  // The copies are read-only: the template choice is disabled and the entry templates get a tinted
  // paper.
  EXPECT_EQ(second->smEntryTemplates->lexer()->defaultPaper(), QColor(255, 242, 255));
  EXPECT_TRUE(second->smXSL->isReadOnly());
  // Closing the second displays frees slot 4 and keeps the main window in slot 1.
  Form1->CloseSecDictEditors(main);
  EXPECT_EQ(Form1->EditorForm(4), nullptr);
  EXPECT_EQ(Form1->EditorForm(1), main);
}

namespace {

// The process's resident memory in MB.
double residentMegabytes() {
  FILE* statm = fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (statm) {
    // The second field of statm is the resident size in pages. If the file cannot be opened or
    // parsed, the result is 0.
    if (fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(statm);
  }
  // Pages times page size, divided by 1024 × 1024. For example, 25600 pages of 4096 bytes give 100
  // MB.
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

// A large document's memory goes back to the system when its window
// closes: the allocator would otherwise keep it for the process's life.
TEST_F(Registry, ClosingALargeDocumentGivesItsMemoryBack) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in its own quarantine; the release is measured without it";
#endif
  std::string entries = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n<text><body>\n";
  // Entries with ids e0, e1 and so on are added until the text holds at least 40,000,000 bytes.
  for (int i = 0; entries.size() < 40'000'000; ++i)
    entries += "  <entry xml:id=\"e" + std::to_string(i) + "\">\n    <form><orth>word " + std::to_string(i) +
               "</orth></form>\n    <sense><cit type=\"trans\"><quote>\xD9\x83\xD9\x84\xD9\x85\xD8\xA9</quote></cit></sense>\n"
               "  </entry>\n";
  entries += "</body></text>\n</TEI>\n";
  const QString path = writeDoc("large.xml", QByteArray::fromStdString(entries));
  // The built string is dropped and freed memory returned before the baseline is read, so the
  // builder's buffer is not counted.
  entries = std::string();
  gs::ReturnFreedMemory();
  const double before = residentMegabytes();

  TfrEditor* editor = openFile(path);
  ASSERT_NE(editor, nullptr);
  const double open = residentMegabytes();
  // The open document must add more than 60 MB. After the close and the timer run, resident memory
  // must come back within 100 MB of the baseline.
  EXPECT_GT(open - before, 60) << "the open document holds its text";
  editor->close();
  Form1->Timer1Timer();
  ASSERT_EQ(Form1->EditorNumber(), 0);
  EXPECT_LT(residentMegabytes() - before, 100) << "before " << before << " MB, open " << open << " MB";
}
