// The program as the window benchmarks start it: a fresh program folder
// with a settings store, and the control window.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lz_globals.h"
#include "unitmain.h"

// Points the program folder at Folder, writes its settings store and makes
// the control window (Form1).
inline void StartBenchProgram(const QTemporaryDir& Folder) {
  gs::SetProgramFolder(Folder.path());
  QDir().mkpath(Folder.path() + "/conf/globs");
  QFile store(Folder.path() + "/conf/globs/globs.cnf");
  store.open(QIODevice::WriteOnly);
  store.write("Form1.edSplitPos=4000\r\n");
  store.close();
  TForm1::SplashPauseMs = 0;
  Form1 = new TForm1();
}
