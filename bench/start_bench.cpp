// start_bench FOLDER SCHEMA: the program's own start, made as
// src/app/main.cpp makes it (offscreen, over the program folder FOLDER, the
// splash's pause left out), each step's end written as seconds since the
// epoch, so that the caller can hold them against the moment it started
// the process. Prints one line:
//   <first main> <main> <application> <window set> <shown> <first idle>
//   <schema compiled> <resident MB at the first idle> <resident MB with the
//   schema compiled> <the splash's pause, ms>
// and a second line with the seconds each window of the set took to make
// ("Form1 0.412 frSplash 0.003 ...").
// "first main" is main entered before the process restarts itself for its
// allocator setting (equal to "main" when the setting was in the
// environment already, as glossmith sets it); "main" is main entered in
// the process that goes on. After the first idle the schema (SCHEMA, set
// as the user's schema path) compiles beside the windows, as the program
// starts it once the first TEI document opens.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "bench_window.h"
#include "lz_dialogs.h"
#include "lz_globals.h"
#include "lz_start.h"
#include "lz_widgets_app.h"
#include "lz_xslt.h"
#include "unitmain.h"
#include "windowset.h"

namespace {

constexpr char KFirstMain[] = "GS_START_BENCH_FIRST_MAIN";

double Now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv(KFirstMain)) setenv(KFirstMain, std::to_string(Now()).c_str(), 1);
  gs::StartAsTheProgram(argv);
  const double mainEntered = Now();
  if (argc != 3) {
    fprintf(stderr, "usage: start_bench FOLDER SCHEMA\n");
    return 2;
  }
  const double firstMain = atof(getenv(KFirstMain));
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  // A first start's "Config not found" is dropped, not shown.
  gs::bench::QuietDialogs quiet;
  gs::setDialogPort(&quiet);
  gs::SetProgramFolder(QString::fromLocal8Bit(argv[1]));
  const double application = Now();

  const int splashMs = TForm1::SplashPauseMs;
  TForm1::SplashPauseMs = 0;
  std::string perWindow;
  double last = application;
  gs::CreateWindowSet([&](const QString&, const QString& window) {
    const double now = Now();
    perWindow += window.toStdString() + " " + std::to_string(now - last) + " ";
    last = now;
  });
  const double windows = Now();
  Form1->AdjustFormSizes();
  Form1->show();
  const double shown = Now();
  Form1->edSchemaPath->setText(QString::fromLocal8Bit(argv[2]));

  // The first time the event loop has nothing left to do: what the window
  // set asked for at its show (the first activation among them) is done.
  QTimer::singleShot(0, &app, [&app] { QTimer::singleShot(0, &app, [&app] { app.quit(); }); });
  app.exec();
  const double idle = Now();
  const double idleMegabytes = gs::bench::ResidentMegabytes("VmRSS:");
  Form1->StartPreparingTEISchema();

  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, &app, [&] {
    if (gs::SchemaFileCompiled(argv[2])) app.quit();
  });
  if (!QFileInfo::exists(QString::fromLocal8Bit(argv[2]))) return 1;
  poll.start();
  app.exec();
  const double schema = Now();
  printf("%.6f %.6f %.6f %.6f %.6f %.6f %.6f %.1f %.1f %d\n", firstMain, mainEntered, application, windows, shown, idle, schema,
         idleMegabytes, gs::bench::ResidentMegabytes("VmRSS:"), splashMs);
  printf("%s\n", perWindow.c_str());
  gs::DestroyWindowSet();
  gs::setDialogPort(nullptr);
  return 0;
}
