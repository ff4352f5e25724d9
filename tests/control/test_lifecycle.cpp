// The control window's life cycle: creation state, first showing with the
// splash window, the close query over the editor registry, the bounds of
// the window set.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "control_fixture.h"
#include "lz_globals.h"
#include "lz_time.h"
#include "unitexercises.h"
#include "unitmacros.h"
#include "unitprot.h"
#include "unitseceditor.h"
#include "unitsplash.h"
#include "unitstructure.h"
#include "windowset.h"

namespace {

// Stands in for an editor window: agrees to close or refuses, and counts
// its destructions.
class FakeEditor : public TForm {
 public:
  // The referenced counter must outlive the fake, since the destructor writes to it.
  FakeEditor(bool agrees, int& destroyed) : TForm("editor", "EDITOR: x.xml"), agrees_(agrees), destroyed_(destroyed) {}
  ~FakeEditor() override { ++destroyed_; }
  int asked = 0;

 protected:
  // Each close request is counted, and accepting it or not depends only on agrees_.
  void closeEvent(QCloseEvent* event) override {
    ++asked;
    event->setAccepted(agrees_);
  }

 private:
  bool agrees_;
  int& destroyed_;
};

// Counts the times a window is shown.
class ShowCounter : public QObject {
 public:
  int shows = 0;
  // Returning false lets every event, the Show events too, go on to the window.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) ++shows;
    return false;
  }
};

}  // namespace

class Lifecycle : public ControlWindowTest {};

TEST_F(Lifecycle, CreationHidesDeveloperControlsAndSlotButtonsAndShowsTheVersion) {
  // The pinned clock fixes the date part of the version label.
  gs::PinClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  createControlWindow();
  EXPECT_TRUE(Form1->Edit1->isHidden());
  EXPECT_TRUE(Form1->btGlobalStop->isHidden());
  // Slots run from 1 to KMaxEditors; 11 and 12 map to Button16 and Button17, and 13 is past the
  // end.
  for (int n = 1; n <= TForm1::KMaxEditors; ++n) {
    EXPECT_TRUE(Form1->SlotButton(n)->isHidden()) << n;
    EXPECT_TRUE(Form1->EditorForms[n].isNull()) << n;
  }
  EXPECT_EQ(Form1->SlotButton(11)->objectName(), "Button16");
  EXPECT_EQ(Form1->SlotButton(12)->objectName(), "Button17");
  EXPECT_EQ(Form1->SlotButton(13), nullptr);
  EXPECT_EQ(Form1->Label5->text(), "Version: 1.1.12\r\nCompiled on 2024-03-05");
  EXPECT_FALSE(Form1->PageControl1->isTabVisible(Form1->PageControl1->indexOf(Form1->tsDebug)));
  EXPECT_FALSE(Form1->PageControl1->isTabVisible(Form1->PageControl1->indexOf(Form1->tsProfile)));
  // The panel stops 2 pixels above the style box.
  EXPECT_EQ(Form1->Panel7->height(), Form1->cbPreviewStyle->y() - 2) << "the style box stays below the panel's edge";
  EXPECT_TRUE(Form1->FirstShow);
  EXPECT_FALSE(Form1->SmTranslationKeysChanged);
}

TEST_F(Lifecycle, SplashShowsOnTheFirstShowingOnly) {
  gs::PinClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  gs::CreateWindowSet();
  ShowCounter counter;
  frSplash->installEventFilter(&counter);
  // The counter is installed before the first show, so it sees the splash every time it appears.
  EXPECT_TRUE(AfterSplash);

  Form1->show();
  EXPECT_EQ(counter.shows, 1);
  EXPECT_TRUE(frSplash->isHidden());
  EXPECT_FALSE(Form1->FirstShow);
  EXPECT_TRUE(frSplash->Label2->text().startsWith("Experimental\r\n   Free-of-charge\r\n      Easy-to-use\r\n"));
  EXPECT_TRUE(frSplash->Label2->text().endsWith("And lots of fun\r\n" + QString(104, '_')));
  EXPECT_EQ(frSplash->Label1->text(), "1.1.12\r\n2024-03-05");

  // Minimising, restoring, hiding and showing again do not bring the splash back, because
  // FirstShow is already false.
  Form1->showMinimized();
  Form1->showNormal();
  Form1->hide();
  Form1->show();
  EXPECT_EQ(counter.shows, 1);
  frSplash->removeEventFilter(&counter);
  gs::DestroyWindowSet();
}

TEST_F(Lifecycle, CloseQueryFreesAgreeingEditorsAndStaysOpenWhenOneRefuses) {
  createControlWindow();
  int destroyed = 0;
  // Index 0 is left empty so that entries 1 to 3 line up with slotOf, placing the fakes in slots
  // 1, 5 and 12.
  FakeEditor* editors[4] = {nullptr, new FakeEditor(true, destroyed), new FakeEditor(false, destroyed),
                            new FakeEditor(true, destroyed)};
  const int slotOf[4] = {0, 1, 5, 12};
  for (int i = 1; i <= 3; ++i) {
    Form1->EditorForms[slotOf[i]] = editors[i];
    Form1->SlotButton(slotOf[i])->show();
  }
  QPointer<FakeEditor> refusing = editors[2];

  bool canClose = true;
  // Every editor is asked. The two that agree are destroyed and their slots emptied and buttons
  // hidden. The refusing one keeps slot 5 and its button, so canClose ends false.
  Form1->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(Form1->EditorForms[1].isNull());
  EXPECT_TRUE(Form1->EditorForms[12].isNull());
  EXPECT_EQ(Form1->EditorForms[5], refusing.data());
  EXPECT_TRUE(Form1->SlotButton(1)->isHidden());
  EXPECT_TRUE(Form1->SlotButton(12)->isHidden());
  EXPECT_FALSE(Form1->SlotButton(5)->isHidden());
  EXPECT_EQ(refusing->asked, 1);

  QCloseEvent event;
  // A real close event runs the same query again. The refusal keeps the window open, and nothing
  // more is destroyed.
  QCoreApplication::sendEvent(Form1, &event);
  EXPECT_FALSE(event.isAccepted()) << "the control window stays open while an editor refuses";
  EXPECT_EQ(refusing->asked, 2);
  EXPECT_EQ(destroyed, 2);
  // The slots hold guarded pointers, so deleting the window outside the registry leaves slot 5
  // null.
  delete refusing.data();
  EXPECT_TRUE(Form1->EditorForms[5].isNull()) << "a window freed elsewhere empties its slot";
}

TEST_F(Lifecycle, CloseQueryWithAllEditorsAgreeingFreesEachOnce) {
  createControlWindow();
  int destroyed = 0;
  for (int n : {2, 3, 7}) Form1->EditorForms[n] = new FakeEditor(true, destroyed);
  bool canClose = false;
  // canClose starts false, so the query must set it to true itself.
  Form1->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(destroyed, 3);
  // The freed editors are not freed again when the control window goes, so the count stays at 3.
  destroyControlWindow();
  EXPECT_EQ(destroyed, 3);
}

TEST_F(Lifecycle, AdjustFormSizesAppliesDefaultsStoredBoundsAndCorrections) {
  // frStructure keeps its stored position, but its width of 50 and height of 60 are too small and
  // fall back to 500 and 600. frSecEditor keeps its width of 320, while the left of 0, the top of
  // -20 and the height "abc" fall back to defaults. Windows with no stored values get their own
  // defaults.
  writeStore({"frStructure.left=200", "frStructure.top=210", "frStructure.width=50", "frStructure.height=60",
              "frSecEditor.left=0", "frSecEditor.top=-20", "frSecEditor.width=320", "frSecEditor.height=abc"});
  gs::CreateWindowSet();
  Form1->AdjustFormSizes();
  const struct {
    QWidget* window;
    QRect bounds;
  } cases[] = {
      {frStructure, QRect(200, 210, 500, 600)},  // too narrow and too low: the defaults
      {frSecEditor, QRect(100, 100, 320, 500)},  // non-positive and non-numeric values: the defaults
      {Form1, QRect(100, 100, 700, 600)},
      {frExer, QRect(100, 100, 400, 500)},
      {frMacros, QRect(10, 10, 800, 700)},
      {frProt, QRect(10, 10, 800, 700)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window->objectName().toStdString());
    EXPECT_EQ(QRect(c.window->pos(), c.window->size()), c.bounds);
  }
  gs::DestroyWindowSet();
}

TEST_F(Lifecycle, AMousePressOnTheWindowStoresItsBoundsAtOnce) {
  writeStore({"Form1.edSplitPos=100"});
  createControlWindow();
  Form1->move(150, 160);
  Form1->resize(640, 480);
  // A press anywhere on the window writes the current position and size to the store without
  // waiting for the window to close.
  QTest::mousePress(Form1, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(storedValue("Form1.left"), "150");
  EXPECT_EQ(storedValue("Form1.height"), "480");
}

// On a small screen the window shrinks to 600x500; a page that does not
// fit scrolls, so each of its controls can be brought into view.
TEST_F(Lifecycle, TheWindowShrinksTo600x500AndPagesThatDoNotFitScroll) {
  createControlWindow();
  Form1->show();
  // Events are processed so that the resize and the layout settle before any geometry is read.
  Form1->resize(600, 500);
  QApplication::processEvents();
  EXPECT_EQ(Form1->size(), QSize(600, 500));
  QTabWidget* pages = Form1->PageControl1;
  int scrolled = 0;
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    QApplication::processEvents();
    QWidget* page = pages->currentWidget();
    auto* area = page->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : page->findChildren<QWidget*>()) {
      // A focusPolicy of zero is Qt::NoFocus, so only controls a user can reach are checked. The
      // scroll area itself is skipped.
      if (!control->isVisibleTo(Form1) || !control->focusPolicy() || control == area) continue;
      if (area && area->widget()->isAncestorOf(control)) {
        // Controls inside the page's scroll area are scrolled into view first. Each one that needs
        // a nonzero vertical offset counts towards scrolled.
        area->ensureWidgetVisible(control, 0, 0);
        scrolled += area->verticalScrollBar()->value() > 0;
      }
      const QRect shown(control->mapTo(page, QPoint(0, 0)), control->size());
      // After any scrolling, each control must overlap the page's own rectangle, or it could not
      // be seen.
      EXPECT_TRUE(page->rect().intersects(shown))
          << page->objectName().toStdString() << " " << control->objectName().toStdString();
    }
  }
  EXPECT_GT(scrolled, 0) << "some page needed its scroll bar";
}

TEST_F(Lifecycle, EveryPageIsReachableAtTheFirstStartSize) {
  createControlWindow();
  Form1->resize(700, 600);
  Form1->show();
  QTabWidget* pages = Form1->PageControl1;
  // Each visible tab is made current and the events are processed before every shown tab in the
  // window is checked for reachability.
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    pages->setCurrentIndex(i);
    QApplication::processEvents();
    gs::test::ExpectEveryShownTabReachable(Form1);
  }
}
