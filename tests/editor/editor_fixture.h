// A fresh program folder with the control window, and editor windows made
// through its registry.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <string>

#include "gs_test.h"
#include "lz_synedit.h"
#include "uniteditor.h"
#include "uniteditor_layout.h"
#include "unitmain.h"

class EditorTest : public gs::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    TForm1::SplashPauseMs = 0;
    writeProgramFile("conf/globs/globs.cnf", "Form1.edSplitPos=4000\r\n");
    prepareProgramFolder();
    Form1 = new TForm1();
    // The control window's own start-up messages are not these tests' business.
    dialogs.messages.clear();
  }
  // Puts files into the program folder before the control window starts.
  virtual void prepareProgramFolder() {}
  void TearDown() override {
    // Every name a layout or caption routine asked for is a control of
    // the window.
    EXPECT_EQ(gs::MissingLayoutControls(), QStringList());
    gs::MissingLayoutControls().clear();
    delete Form1;
    Form1 = nullptr;
    ProgramFolderTest::TearDown();
  }

  // An empty editor window in the first free slot.
  TfrEditor* openEmpty() {
    const int slot = Form1->FindFreeEditor();
    Form1->OpenEmptyEditor(std::string(), nullptr);
    return Form1->EditorForm(slot);
  }
  // A document opened through the registry; nullptr when no window was made.
  TfrEditor* openFile(const QString& path) {
    const int slot = Form1->FindFreeEditor();
    Form1->OpenFileFromFN(path.toStdString(), std::string(), std::string());
    return slot < 0 ? nullptr : Form1->EditorForm(slot);
  }
  // Writes a document file under a "docs" folder of the program folder.
  QString writeDoc(const QString& name, const QByteArray& content) {
    return writeProgramFile("docs/" + name, content);
  }
  // The document's text as the pages hold it.
  static std::string pagesText(const TfrEditor* editor) { return editor->GetFullText(false); }
  // Line counts of the twelve pages.
  static std::vector<int> pageLines(const TfrEditor* editor) {
    std::vector<int> counts;
    for (int i = 0; i < TfrEditor::KPageCount; ++i) counts.push_back(editor->GetEditor(i)->Lines().Count());
    return counts;
  }
  // n lines "line 0" .. "line n-1", each ended by CR LF.
  static std::string numberedLines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
  }
};
