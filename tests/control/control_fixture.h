// A fresh program folder with the control window created in it.
#pragma once

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QString>

#include "gs_test.h"
#include "lz_sls.h"
#include "lz_widgets_statusbar.h"
#include "unitmain.h"

class ControlWindowTest : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    TForm1::SplashPauseMs = 0;
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    ProgramFolderTest::TearDown();
  }
  // Writes the settings store file, one line per entry, CR LF after each.
  void writeStore(const QStringList& lines) {
    QByteArray text;
    for (const QString& line : lines) text += line.toUtf8() + "\r\n";
    writeProgramFile("conf/globs/globs.cnf", text);
  }
  TForm1* createControlWindow() {
    Form1 = new TForm1();
    return Form1;
  }
  // The control window saves the store when it is destroyed.
  void destroyControlWindow() {
    delete Form1;
    Form1 = nullptr;
  }
  static QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  static QString panel0(const TStatusBar* bar) { return bar->Panel(0)->text(); }
  // The action of a menu with the given text; fails the test when missing.
  static QAction* action(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
      if (a->text() == text) return a;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
  }
  // The value of key in the store file, or a null string when it is missing.
  QString storedValue(const QString& key) const {
    TStringList store;
    store.LoadFromFile(programPath("conf/globs/globs.cnf"));
    for (int i = 0; i < store.Count(); ++i) {
      const QString line = QString::fromStdString(store[i]);
      if (line.startsWith(key + "=")) return line.mid(key.size() + 1);
    }
    return QString();
  }
};
