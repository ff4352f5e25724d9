// The control window with its log window over a folder of small files,
// for the batch runs over the file lists and the file view.
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "control_fixture.h"
#include "lz_lbs_shell.h"
#include "lz_synedit.h"
#include "lz_widgets_statusbar.h"
#include "unitprot.h"

// A TEI document around Body.
inline QByteArray tei(const QByteArray& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>" + body +
         "</body></text></TEI>\n";
}

class BatchTest : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    createControlWindow();
    frProt = new TfrProt();
    // Lines the control window wrote while it was made arrive now, not in
    // the middle of a test's run.
    QCoreApplication::processEvents();
    frProt->lbProt->clear();
    work = QDir(folder.path()).canonicalPath() + "/work/";
    QDir().mkpath(work);
    dialogs.messages.clear();
  }
  void TearDown() override {
    delete frProt;
    frProt = nullptr;
    ControlWindowTest::TearDown();
  }

  // Writes bytes to work/<name> (folders made); returns the full path.
  QString write(const QString& name, const QByteArray& content) const {
    const QString path = work + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    return path;
  }
  static QByteArray read(const QString& path) { return gs::test::ReadFile(path); }
  void setList1(const QStringList& paths) const {
    Form1->lbFileList->clear();
    Form1->lbFileList->addItems(paths);
  }
  // The log's messages, oldest first, without their time stamps.
  static QStringList logged() {
    QStringList lines;
    for (int i = frProt->lbProt->count() - 1; i >= 0; --i) lines << frProt->lbProt->item(i)->text().section(": ", 1);
    return lines;
  }
  static QStringList actionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << a->text();
    return texts;
  }

  QString work;  // a folder for the test's files, with a trailing "/"
};
