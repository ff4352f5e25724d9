// The log window: one time-stamped line per step of longer work, newest
// first, written to a dated file when the program ends.
#pragma once

#include "lz_widgets_app.h"

class QFrame;
class QListWidget;
class QMenu;
class QPushButton;
class TStatusBar;

class TfrProt : public TForm {
  Q_OBJECT
 public:
  TfrProt();
  ~TfrProt() override;

  // Puts "<date> <time>: S" on top; blank texts are dropped. The window is
  // neither shown nor scrolled.
  void AddItem(const QString& S);
  void AddItem(const std::string& S) { AddItem(QString::fromStdString(S)); }
  void AddItem(const char* S) { AddItem(QString::fromUtf8(S)); }

  // The path a log line names after the marker file: "...", or empty.
  static QString LoggedFilePath(const QString& Line);

  void FormCreate();
  void FormDestroy();
  void btStopClick();
  void Button1Click();
  // Opens the file that the selected line names in an editor window.
  void lbProtDblClick();
  void MenuItem1Click();
  void MenuItem2Click();

  QFrame* Panel1 = nullptr;
  QPushButton* btStop = nullptr;
  QPushButton* Button1 = nullptr;
  QListWidget* lbProt = nullptr;
  QMenu* pmLbProt = nullptr;
  TStatusBar* sb1 = nullptr;  // its first panel shows progress texts

 private:
  void WriteLogFile();
};

extern TfrProt* frProt;
