/*
 * Tests the whole window set of the program in a fresh program folder. CreateWindowSet makes the
 * windows in a fixed order and DestroyWindowSet removes them in reverse, reporting each step to an
 * optional callback. The control window's bounds are read from conf/globs/globs.cnf and written
 * back on destruction. Further tests check that closing the control window ends the event loop
 * while another window stays visible. They also check that the program starts from a partial
 * settings file and still takes focus and answers clicks.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "gs_test.h"
#include "lz_globals.h"
#include "unitmain.h"
#include "lz_lbs_shell.h"
#include "unitprot.h"
#include "windowset.h"

using gs::test::ReadFile;

class WindowSet : public gs::test::ProgramFolderTest {};

TEST_F(WindowSet, CreatedInOrderDestroyedInReverseAndBoundsKept) {
  // Left, top and width only: the height is missing, so the default applies.
  writeProgramFile("conf/globs/globs.cnf", "Form1.left=120\r\nForm1.top=130\r\nForm1.width=640\r\n");
  QStringList events;
  auto record = [&](const QString& event, const QString& name) { events << event + " " + name; };
  gs::CreateWindowSet(record);
  const QStringList order = {"Form1",     "frSplash",    "frStructure", "frSuggest", "frColor",
                             "frExer",    "frQuery1",    "frBrowser",   "frSecEditor", "frPreview",
                             "frMacros",  "frProt",      "frUnicode",   "frDict"};
  QStringList expected;
  for (const QString& name : order) expected << "create " + name;
  EXPECT_EQ(events, expected);
  ASSERT_NE(Form1, nullptr);
  EXPECT_EQ(Form1->windowTitle(), "Control Form");

  // Applies the stored bounds; before this call the window has its built-in geometry.
  Form1->AdjustFormSizes();
  EXPECT_EQ(Form1->x(), 120);
  EXPECT_EQ(Form1->width(), 640);
  EXPECT_EQ(Form1->height(), 600) << "a missing height takes the default";
  // The new size must reach the store when the set is destroyed (checked below).
  Form1->resize(700, 500);

  events.clear();
  gs::DestroyWindowSet(record);
  expected.clear();
  for (auto it = order.rbegin(); it != order.rend(); ++it) expected << "destroy " + *it;
  EXPECT_EQ(events, expected);
  // Destruction also resets the global control-window pointer.
  EXPECT_EQ(Form1, nullptr);

  const QByteArray store = ReadFile(programPath("conf/globs/globs.cnf"));
  EXPECT_TRUE(store.contains("Form1.left=120\r\n"));
  EXPECT_TRUE(store.contains("Form1.width=700\r\n"));
  EXPECT_TRUE(store.contains("Form1.height=500\r\n"));
  // frProt writes its own default width of 800 even though the store had no entry for it.
  EXPECT_TRUE(store.contains("frProt.width=800\r\n")) << "every window but colour, splash and dict writes its bounds";
  EXPECT_FALSE(store.contains("frColor.")) << store.toStdString();
}

TEST_F(WindowSet, ClosingTheControlWindowEndsTheProgramWhileOtherWindowsAreVisible) {
  // No splash pause, so the run does not wait on the splash window.
  TForm1::SplashPauseMs = 0;
  gs::CreateWindowSet();
  Form1->show();
  frProt->show();
  // Queued so the close happens once exec has started the loop.
  QTimer::singleShot(0, Form1, [] { Form1->close(); });
  QTimer guard;
  guard.setSingleShot(true);
  // If the loop is still running after KEventWaitMs, exec returns 1 and the expectation fails
  // instead of the test hanging.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(gs::test::KEventWaitMs);
  EXPECT_EQ(QCoreApplication::exec(), 0) << "the event loop ended through the control window";
  // frProt is still visible, so the loop ended because of the control window, not because no
  // window was left.
  EXPECT_TRUE(frProt->isVisible());
  gs::DestroyWindowSet();
}

namespace {

// Activates a window the way the window system does (a focus change that
// the toolkit processes itself) and waits until it is the active one.
bool ActivateLikeAUser(QWidget* window) {
  // Goes through the window system instead of setting focus directly, so the toolkit's own
  // activation handling runs.
  window->windowHandle()->requestActivate();
  return QTest::qWaitForWindowActive(window, gs::test::KEventWaitMs);
}

void ClickVisible(QWidget* widget, QPoint at = {}) {
  ASSERT_TRUE(widget->isVisibleTo(widget->window())) << widget->objectName().toStdString();
  QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

}  // namespace

// Settings as a user or an older version may leave them: a few keys only.
// Starting from them, focusing the control window (which makes its bookmark
// page on the first activation) and clicking around must work, also when a
// second window takes the focus and gives it back.
TEST_F(WindowSet, StartsFromPartialSettingsAndTakesFocusAndClicks) {
  const QString schema =
      writeProgramFile("xsd/tei_all.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
  const QStringList keys = {"Form1.edSplitPos=4000", "Form1.edAnnotXPath=//tei:standOff/tei:fs",
                            "Form1.edAnnotDisplayXPath=.//tei:string", "Form1.cbAnnotationEditor=true",
                            "Form1.edSchemaPath=" + schema};
  QList<QStringList> settings;
  for (const QString& key : keys) settings << QStringList{key};
  // Five runs with one key each, then one run with all five keys.
  settings << keys;
  TForm1::SplashPauseMs = 0;
  for (const QStringList& lines : settings) {
    SCOPED_TRACE(lines.join(" | ").toStdString());
    // Each run rewrites the store before the window set is created.
    writeProgramFile("conf/globs/globs.cnf", (lines.join("\r\n") + "\r\n").toUtf8());
    gs::CreateWindowSet();
    Form1->AdjustFormSizes();
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1, gs::test::KEventWaitMs));
    ASSERT_TRUE(ActivateLikeAUser(Form1));
    EXPECT_TRUE(gs::test::WaitUntil([] { return Form1->btLoadLastFile->hasFocus(); }))
        << "activation focuses the load-last-file button";
    EXPECT_TRUE(gs::test::WaitUntil([] { return Form1->findChild<QWidget*>("Chromium1") != nullptr; }))
        << "the first activation makes the bookmark page";

    ClickVisible(Form1->cbPreview);
    EXPECT_TRUE(Form1->cbPreview->isChecked());
    ClickVisible(Form1->cbPreview);
    ClickVisible(Form1->ShellTreeView1->viewport());
    QTabBar* pages = Form1->PageControl1->tabBar();
    ClickVisible(pages, pages->tabRect(Form1->PageControl1->indexOf(Form1->tsConfig)).center());
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsConfig);

    frProt->show();
    // Focus moves to frProt and back, so the control window is activated a second time.
    ASSERT_TRUE(ActivateLikeAUser(frProt));
    ASSERT_TRUE(ActivateLikeAUser(Form1));
    ClickVisible(pages, pages->tabRect(Form1->PageControl1->indexOf(Form1->tsFiles)).center());
    EXPECT_EQ(Form1->PageControl1->currentWidget(), Form1->tsFiles);
    // The annotation-editor box is checked only in the runs whose settings hold that key.
    EXPECT_EQ(Form1->cbAnnotationEditor->isChecked(), lines.contains("Form1.cbAnnotationEditor=true"));
    // Each run destroys the set, so the next run creates all windows afresh from its own store.
    gs::DestroyWindowSet();
  }
}
