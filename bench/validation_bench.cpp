// validation_bench SCHEMA FILE: the session's first validation of FILE
// against the TEI schema SCHEMA, as a user waits for it. The program starts
// (offscreen), FILE's text is read as the editor reads it, and the control
// window's Validate runs at once: it compiles the schema first, as nothing
// compiles it before it is needed. Then the same validation again. Prints
// "<seconds from start-up to the first result> <longest event-loop pause
// during the first validation, ms> <seconds of the repeated validation>
// <first result line>"; a 1 ms ticker measures the pause.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "bench_window.h"
#include "lz_doctext.h"
#include "lz_start.h"

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  if (argc < 3) {
    fprintf(stderr, "usage: validation_bench SCHEMA FILE\n");
    return 2;
  }
  QElapsedTimer sinceStart;
  sinceStart.start();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  gs::bench::StartControlWindow(folder);
  Form1->edSchemaPath->setText(QString::fromLocal8Bit(argv[1]));

  std::string text, error;
  gs::DocumentFormat format;
  if (!gs::ReadDocumentText(argv[2], true, text, format, error)) {
    fprintf(stderr, "validation_bench: %s\n", error.c_str());
    return 1;
  }
  int32_t line = 0, pos = 0;
  std::string first;
  qint64 pause = 0;
  gs::bench::Timed([&] { first = Form1->Validate(text, line, pos, true); }, pause);
  const double firstSeconds = static_cast<double>(sinceStart.nsecsElapsed()) / 1e9;
  qint64 unused = 0;
  const double again = gs::bench::Timed([&] { Form1->Validate(text, line, pos, true); }, unused);
  printf("%.6f %lld %.6f %s\n", firstSeconds, static_cast<long long>(pause), again,
         first.substr(0, first.find('\r')).c_str());
  delete Form1;
  Form1 = nullptr;
  return 0;
}
