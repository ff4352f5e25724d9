// What the benchmarks of the windows share: a control window over a fresh
// program folder, a document opened in an editor window as the control
// window opens it, dialogs answered at once, the process's memory.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lz_dialogs.h"
#include "lz_globals.h"
#include "uniteditor.h"
#include "unitmain.h"

namespace gs::bench {

// Every message is dropped and every question answered no or cancelled:
// a benchmark never waits for a dialog.
class QuietDialogs : public gs::DialogPort {
 public:
  void message(const QString&) override {}
  bool yesNo(const QString&) override { return false; }
  TModalResult yesNoAbort(const QString&) override { return mrNo; }
  bool inputQuery(const QString&, const QString&, QString&) override { return false; }
  QString openFileName(const gs::FileDialogRequest&) override { return {}; }
  QString saveFileName(const gs::FileDialogRequest&) override { return {}; }
  QString directory(const gs::FileDialogRequest&) override { return {}; }
};

// The process's resident memory in MB: now ("VmRSS:") or at its peak
// ("VmHWM:").
inline double ResidentMegabytes(const char* field) {
  FILE* status = fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  double kb = 0;
  while (fgets(line, sizeof line, status))
    if (strncmp(line, field, strlen(field)) == 0) kb = atof(line + strlen(field));
  fclose(status);
  return kb / 1024.0;
}

// The control window, with the program folder in folder.
inline void StartControlWindow(const QTemporaryDir& folder) {
  gs::SetProgramFolder(folder.path());
  QDir().mkpath(folder.path() + "/conf/globs");
  QFile store(folder.path() + "/conf/globs/globs.cnf");
  store.open(QIODevice::WriteOnly);
  store.write("Form1.edSplitPos=4000\r\n");
  store.close();
  TForm1::SplashPauseMs = 0;
  Form1 = new TForm1();
}

// Documents open by their extension: the file gets a .xml name by a hard
// link (copied across file systems). A symbolic link would lead out of the
// document's folder, which a confined Saxon run refuses.
inline TfrEditor* OpenInEditor(const QTemporaryDir& folder, const char* file) {
  const QString link = folder.path() + "/doc.xml";
  if (!QFileInfo::exists(link) && ::link(file, QFile::encodeName(link).constData()) != 0)
    QFile::copy(QString::fromLocal8Bit(file), link);
  const int slot = Form1->FindFreeEditor();
  Form1->OpenFileFromFN(link.toStdString(), std::string(), std::string());
  return Form1->EditorForm(slot);
}

// Runs work with a 1 ms ticker; returns seconds and, in longestPause, the
// longest time in milliseconds the event loop went without a tick.
inline double Timed(const std::function<void()>& work, qint64& longestPause) {
  QElapsedTimer sinceTick;
  longestPause = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
  ticker.start();
  sinceTick.start();
  QElapsedTimer clock;
  clock.start();
  work();
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  longestPause = std::max(longestPause, sinceTick.elapsed());
  return seconds;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Focuses Page with its caret before the first end tag of a line from the
// middle on (text between tags, where a typed key changes a text node);
// false when no line there holds one.
inline bool CaretBeforeAnEndTagMidway(TSynEdit* Page) {
  int line = Page->Lines().Count() / 2;
  for (; line < Page->Lines().Count(); ++line)
    if (Page->Lines()[line].find("</") != std::string::npos) break;
  if (line >= Page->Lines().Count()) return false;
  const std::string text = Page->Lines()[line];
  Page->setFocus();
  Page->SetCaretXY(static_cast<int>(QString::fromStdString(text.substr(0, text.find("</"))).size()) + 1, line + 1);
  return true;
}

}  // namespace gs::bench
