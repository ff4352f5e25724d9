// The control window with editor windows, the query window, the inspector
// and the log window in a fresh program folder.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "../editor/editor_fixture.h"
#include "lz_lbs.h"
#include "lz_tso.h"
#include "lz_widgets_statusbar.h"
#include "unitpreview.h"
#include "unitprot.h"
#include "unitquery.h"

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class QueryWindowTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    frProt = new TfrProt();
    frPreview = new TfrPreview();
    frQuery1 = new TfrQuery1();
  }
  void TearDown() override {
    delete frQuery1;
    frQuery1 = nullptr;
    delete frPreview;
    frPreview = nullptr;
    delete frProt;
    frProt = nullptr;
    EditorTest::TearDown();
  }

  // A document window whose pages hold PageLines lines each.
  TfrEditor* openDocument(const QString& name, const std::string& text, const std::string& pageLines = "3") {
    TfrEditor* editor = openFile(writeDoc(name, QByteArray::fromStdString(text)));
    if (editor) editor->LoadFullText(text, pageLines, false);
    return editor;
  }
  void query(const QString& target, const QString& text) {
    frQuery1->cbTargetForms->setEditText(target);
    frQuery1->edQuery->setText(text);
    frQuery1->ExecQuery(false);
  }
  // Each row as text | file | I1 line | I2 editor | I3 window | I4 side text.
  static QStringList rows() {
    QStringList out;
    for (int i = 0; i < frQuery1->lbRes->count(); ++i) {
      const auto* hit = dynamic_cast<const tListItem*>(LB_Object(frQuery1->lbRes, i));
      out << QString("%1|%2|%3|%4|%5|%6")
                 .arg(frQuery1->lbRes->item(i)->text(), QString::fromStdString(hit ? hit->S1 : "?"))
                 .arg(hit ? hit->I1 : -9)
                 .arg(hit ? hit->I2 : -9)
                 .arg(hit ? hit->I3 : -9)
                 .arg(hit ? hit->I4 : -9);
    }
    return out;
  }
  static QString panel(int i) { return frQuery1->sb1->Panel(i)->text(); }
  static QStringList paneLines(const TSynEdit* pane) {
    QStringList lines;
    for (int i = 0; i < pane->Lines().Count(); ++i) lines << pane->Lines().WideStrings(i);
    return lines;
  }
};
