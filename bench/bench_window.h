// What the benchmarks of the editor window share: a control window over a
// fresh program folder, and a document opened in an editor window as the
// control window opens it.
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
#include <string>

#include "lz_globals.h"
#include "uniteditor.h"
#include "unitmain.h"

namespace gs::bench {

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

// Documents open by their extension: the file is linked under a .xml name.
inline TfrEditor* OpenInEditor(const QTemporaryDir& folder, const char* file) {
  const QString link = folder.path() + "/doc.xml";
  if (!QFileInfo::exists(link)) QFile::link(QFileInfo(QString::fromLocal8Bit(file)).absoluteFilePath(), link);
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

}  // namespace gs::bench
