#include <gtest/gtest.h>

#include <QTimer>

#include "gs_test.h"
#include "lz_globals.h"
#include "unitmain.h"
#include "unitprot.h"
#include "windowset.h"

using gs::test::ReadFile;

class WindowSet : public gs::test::ProgramFolderTest {};

TEST_F(WindowSet, CreatedInOrderDestroyedInReverseAndBoundsKept) {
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

  Form1->AdjustFormSizes();
  EXPECT_EQ(Form1->x(), 120);
  EXPECT_EQ(Form1->width(), 640);
  EXPECT_EQ(Form1->height(), 600) << "a missing height takes the default";
  Form1->resize(700, 500);

  events.clear();
  gs::DestroyWindowSet(record);
  expected.clear();
  for (auto it = order.rbegin(); it != order.rend(); ++it) expected << "destroy " + *it;
  EXPECT_EQ(events, expected);
  EXPECT_EQ(Form1, nullptr);

  const QByteArray store = ReadFile(programPath("conf/globs/globs.cnf"));
  EXPECT_TRUE(store.contains("Form1.left=120\r\n"));
  EXPECT_TRUE(store.contains("Form1.width=700\r\n"));
  EXPECT_TRUE(store.contains("Form1.height=500\r\n"));
  EXPECT_TRUE(store.contains("frProt.width=800\r\n")) << "every window but colour, splash and dict writes its bounds";
  EXPECT_FALSE(store.contains("frColor.")) << store.toStdString();
}

TEST_F(WindowSet, ClosingTheControlWindowEndsTheProgramWhileOtherWindowsAreVisible) {
  TForm1::SplashPauseMs = 0;
  gs::CreateWindowSet();
  Form1->show();
  frProt->show();
  QTimer::singleShot(0, Form1, [] { Form1->close(); });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(10000);
  EXPECT_EQ(QCoreApplication::exec(), 0) << "the event loop ended through the control window";
  EXPECT_TRUE(frProt->isVisible());
  gs::DestroyWindowSet();
}
