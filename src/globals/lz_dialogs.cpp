/*
 * A fallback port for runs with no installed one: it prints messages and questions to standard
 * error, answers questions with No or Abort, and gives false or empty for input and file requests;
 * setDialogPort swaps the installed pointer and returns the old one.
 */
#include "lz_dialogs.h"

#include <cstdio>

namespace gs {
namespace {

class ConsoleDialogs : public DialogPort {
 public:
  void message(const QString& text) override { std::fprintf(stderr, "Message: %s\n", qPrintable(text)); }
  bool yesNo(const QString& text) override {
    std::fprintf(stderr, "Question (answered No): %s\n", qPrintable(text));
    return false;
  }
  TModalResult yesNoAbort(const QString& text) override {
    std::fprintf(stderr, "Question (answered Abort): %s\n", qPrintable(text));
    return mrAbort;
  }
  bool inputQuery(const QString&, const QString&, QString&) override { return false; }
  QString openFileName(const FileDialogRequest&) override { return {}; }
  QString saveFileName(const FileDialogRequest&) override { return {}; }
  QString directory(const FileDialogRequest&) override { return {}; }
};

// A static instance, so dialogs() has a port to return before any is installed or after nullptr is
// set.
ConsoleDialogs consoleDialogs;
DialogPort* installed = nullptr;

}  // namespace

DialogPort& dialogs() { return installed ? *installed : consoleDialogs; }

DialogPort* setDialogPort(DialogPort* port) {
  DialogPort* previous = installed;
  installed = port;
  return previous;
}

}  // namespace gs
