// side_bench suggest FILE ELEMENTS VALUE: in a fresh process, the
// suggestion pop-up's value list of FILE (the nodes ELEMENTS selects, each
// valued by VALUE) built and shown as a user waits for it, then the same
// call again, which shows the kept list. Prints "<seconds first> <seconds
// again> <rows>".
// side_bench outline FILE XSL: the structure window's outline of FILE's
// text through the stylesheet XSL (the transformation the user waits for
// before the page is drawn). Prints "<seconds> <bytes of outline>".
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <cstdio>
#include <cstring>
#include <string>

#include "lz_files.h"
#include "lz_lbs.h"
#include "lz_start.h"
#include "lz_widgets_app.h"
#include "lz_xslt.h"
#include "unitsuggest.h"

namespace {

double seconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

bool readText(const char* file, std::string& text) { return gs::ReadFileBytes(QString::fromLocal8Bit(file), text); }

}  // namespace

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  const bool suggest = argc == 5 && strcmp(argv[1], "suggest") == 0;
  const bool outline = argc == 4 && strcmp(argv[1], "outline") == 0;
  if (!suggest && !outline) {
    fprintf(stderr, "usage: side_bench suggest FILE ELEMENTS VALUE | outline FILE XSL\n");
    return 2;
  }
  if (outline) {
    std::string xml, xsl;
    if (!readText(argv[2], xml) || !readText(argv[3], xsl)) return 1;
    QElapsedTimer timer;
    timer.start();
    const std::string out = X_Transform_Text(xml, xsl);
    const double s = seconds(timer);
    if (out.compare(0, 5, "<html") != 0) return 1;
    printf("%.6f %zu\n", s, out.size());
    return 0;
  }

  qputenv("QT_QPA_PLATFORM", "offscreen");
  gs::Application app(argc, argv);
  frSuggest = new TfrSuggest();
  const std::string file = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath().toStdString();
  QCoreApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  frSuggest->ShowSuggestList(file, "", argv[3], argv[4], "", "", "", "", "");
  QCoreApplication::processEvents();
  const double first = seconds(timer);
  timer.restart();
  frSuggest->ShowSuggestList(file, "", argv[3], argv[4], "", "", "", "", "");
  QCoreApplication::processEvents();
  const double again = seconds(timer);
  const int rows = frSuggest->lbSuggest->count();
  delete frSuggest;
  if (rows == 0) return 1;
  printf("%.6f %.6f %d\n", first, again, rows);
  return 0;
}
