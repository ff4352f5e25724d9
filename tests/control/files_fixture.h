// The control window over a small folder of files, with the inspector.
#pragma once

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "control_fixture.h"
#include "lz_lbs_shell.h"
#include "lz_widgets_statusbar.h"
#include "unitpreview.h"

class FilesPageTest : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    createControlWindow();
    frPreview = new TfrPreview();
    data = QDir(folder.path()).canonicalPath() + "/data/";
    // Empty files with lower-, upper- and mixed-case extensions, non-XML files, nested folders and
    // a dot folder.
    for (const char* name : {"a.xml", "B.XML", "c.txt", "sub/d.xml", "sub/deeper/e.Xml", "sub/f.txt", ".git/g.xml"})
      touch(data + name);
    // Messages raised while the windows were made are dropped, so each test sees only its own.
    dialogs.messages.clear();
    // The filter is set before SetPath, which lists the folder.
    Form1->FilterComboBox1->setCurrentText("*.xml");
    Form1->ShellTreeView1->SetPath(data);
  }
  void TearDown() override {
    delete frPreview;
    frPreview = nullptr;
    ControlWindowTest::TearDown();
  }

  static void touch(const QString& path, const QByteArray& content = QByteArray()) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // An ASSERT in this void helper returns from touch only, not from the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  static void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, key, modifiers);
  }
  void selectFile(const QString& caption) {
    const int row = SLV_FindItem(Form1->ShellListView1, caption);
    // On failure only selectFile returns; the caller keeps running.
    ASSERT_GE(row, 0) << caption.toStdString();
    Form1->ShellListView1->SetItemIndex(row);
  }

  QString data;  // the browsed folder, with a trailing "/"
};
