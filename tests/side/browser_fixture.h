// The browser window in a fresh program folder that holds the program's own
// templates and map page, with helpers to wait for its engine.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include "gs_test.h"
#include "lz_browser.h"
#include "page_answers.h"
#include "unitbrowser.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class BrowserTest : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    for (const char* folder : {"templates", "data"}) stage(folder);
    frBrowser = new TfrBrowser();
  }
  void TearDown() override {
    delete frBrowser;
    frBrowser = nullptr;
    ProgramFolderTest::TearDown();
  }

  // Copies a folder of the built program folder into the test's one.
  void stage(const QString& relative) {
    const QString from = QString(GS_PROGRAM_DIR) + "/" + relative;
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      const QString to = programPath(relative + file.mid(from.size()));
      QDir().mkpath(QFileInfo(to).path());
      QFile::copy(file, to);
    }
  }

  // Waits until a load of view ends well (a load cut short by the next
  // one does not count); false after ms without one.
  static bool loaded(QWebEngineView* view, int ms = gs::test::KEventWaitMs) {
    QSignalSpy spy(view, &QWebEngineView::loadFinished);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      if (!spy.isEmpty() && spy.last().at(0).toBool()) return true;
      spy.wait(static_cast<int>(ms - clock.elapsed()));
    }
    return !spy.isEmpty() && spy.last().at(0).toBool();
  }
  // The value of a script run in the view's page.
  static QVariant js(QWebEngineView* view, const QString& script) {
    return gs::test::PageScriptValue(view->page(), script);
  }
  QString fileUrl(const QString& relative) const { return QUrl::fromLocalFile(programPath(relative)).toString(); }
};
