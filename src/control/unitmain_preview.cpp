// The file preview of the control window: the preview switch, the style
// box and the rules by which clicks and keys in the file view and the two
// file lists hand a file to the inspector.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "control_hooks.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_lbs_shell.h"
#include "lz_strings.h"
#include "unitmain.h"
#include "unitpreview.h"

void TForm1::ConnectPreviewHandlers() {
  connect(cbPreview, &QCheckBox::toggled, this, [this] { cbPreviewClick(); });
  // The box's own list upkeep is the one of its key handler.
  cbPreviewStyle->setInsertPolicy(QComboBox::NoInsert);
  gs::OnKeyDown(cbPreviewStyle, [this](QKeyEvent* key) { cbPreviewStyleKeyDown(key); });
  gs::OnDoubleClick(cbPreviewStyle->lineEdit(), [this] { cbPreviewStyleDblClick(); });

  // Lists: the selected item is previewed; the list keeps the keyboard and
  // the control window stays in front of the inspector.
  for (QListWidget* list : {lbFileList, lbFileList2}) {
    connect(list, &QListWidget::clicked, this, [this, list] {
      const int row = SelectedRow(list);
      if (!cbPreview->isChecked() || row < 0) return;
      PreviewFile(list->item(row)->text());
      list->setFocus();
      activateWindow();
      raise();
    });
  }
  gs::OnKeyUp(lbFileList, [this](QKeyEvent*) {
    const int row = SelectedRow(lbFileList);
    if (!cbPreview->isChecked() || row < 0) return;
    PreviewFile(lbFileList->item(row)->text());
    lbFileList->setFocus();
    activateWindow();
    raise();
  });
  connect(lbFileList, &QListWidget::doubleClicked, this, [this] {
    const int row = SelectedRow(lbFileList);
    if (row < 0 || !frPreview) return;
    frPreview->show();
    frPreview->PageControl1->setCurrentWidget(frPreview->tsText1);
    PreviewFile(lbFileList->item(row)->text());
  });

  // File view
  connect(ShellListView1, &QTreeWidget::currentItemChanged, this, [this] {
    if (!cbPreview->isChecked() || ShellListView1->ItemIndex() < 0) return;
    PreviewFile(SelectedFileViewPath());
    ShellListView1->setFocus();
  });
  // A double-click opens the file in an editor window, unless the preview
  // is on: then the click only previews it.
  connect(ShellListView1, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (cbPreview->isChecked()) {
      QCoreApplication::processEvents();
      return;
    }
    if (ShellListView1->ItemIndex() >= 0)
      OpenFileFromFN(SelectedFileViewPath().toStdString(), edSplitPos->text().toStdString(), std::string());
  });
  connect(ShellListView1, &QTreeWidget::itemClicked, this, [this] {
    if (!cbPreview->isChecked() || ShellListView1->ItemIndex() < 0) return;
    const QString path = SelectedFileViewPath();
    if (FileExists_(path))
      PreviewFile(path);
    else
      MessBox(path + " not found");
    ShellListView1->setFocus();
    activateWindow();
    raise();
  });
}

void TForm1::PreviewFile(const QString& Path) {
  if (frPreview) frPreview->PreviewLoad(Path.toStdString(), cbPreviewStyle->currentText().toStdString(), "{txt1}", -1);
}

void TForm1::cbPreviewClick() {
  if (cbPreview->isChecked()) {
    if (frPreview) frPreview->show();
    Panel7->setFixedHeight(cbPreviewStyle->geometry().bottom() + 1 + 5);
  } else {
    Panel7->setFixedHeight(cbAnnotationEditor->geometry().bottom() + 1 + 5);
  }
}

void TForm1::cbPreviewStyleDblClick() {
  const std::string folder = ExtractFileDirectory_(cbPreviewStyle->currentText().toStdString());
  const QString chosen = QString::fromStdString(OpenDialog2Str(folder, "xsl"));
  if (chosen.isEmpty() || !FileExists_(chosen)) return;
  cbPreviewStyle->setCurrentText(chosen);
  if (cbPreviewStyle->findText(chosen) < 0) cbPreviewStyle->addItem(chosen);
}

void TForm1::cbPreviewStyleKeyDown(QKeyEvent* Key) {
  if (gs::IsEnter(Key)) {
    Key->accept();
    const QString text = cbPreviewStyle->currentText();
    if (cbPreviewStyle->findText(text) < 0) cbPreviewStyle->addItem(text);
  } else if (Key->key() == Qt::Key_Delete) {
    Key->accept();
    const int shown = cbPreviewStyle->findText(cbPreviewStyle->currentText());
    if (shown >= 0) cbPreviewStyle->removeItem(shown);
  }
}
