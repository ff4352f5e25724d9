// The application object, the Qt dialogs behind the dialog port, and the
// base class of every window.
#pragma once

#include <QApplication>
#include <QMainWindow>

#include "lz_dialogs.h"

namespace gs {

// Delivers every event inside a guard: a gs::Error (or any other exception)
// raised by a handler is shown with MessBox and never escapes into Qt.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Modal Qt dialogs: "Message" boxes with one OK button, Yes/No and
// Yes/No/Abort questions, input questions and file dialogs.
class QtDialogs : public DialogPort {
 public:
  void message(const QString& text) override;
  void notice(const QString& text) override;
  bool yesNo(const QString& text) override;
  TModalResult yesNoAbort(const QString& text) override;
  bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
  QString openFileName(const FileDialogRequest& request) override;
  QString saveFileName(const FileDialogRequest& request) override;
  QString directory(const FileDialogRequest& request) override;
};

}  // namespace gs

// Base of every window: a top-level main window whose objectName is the
// window's name (the first part of its settings keys) and whose title is
// its caption.
class TForm : public QMainWindow {
  Q_OBJECT
 public:
  TForm(const QString& name, const QString& caption, QWidget* parent = nullptr);
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
};
