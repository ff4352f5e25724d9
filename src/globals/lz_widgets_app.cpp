/*
 * The Application sets font substitutions and a clipboard writer once at start. It then runs every
 * event delivery inside a try block, so exceptions show as messages. QtDialogs answers the
 * DialogPort with QMessageBox, QInputDialog and QFileDialog, each parented to the active window.
 * TForm sets the object name and title its subclasses read back.
 */
#include "lz_widgets_app.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFont>
#include <QInputDialog>
#include <QMessageBox>

#include "lz_clipboard.h"
#include "lz_strings.h"

namespace gs {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // The fonts the stored settings name, mapped to what Debian ships.
  QFont::insertSubstitution("Courier New", "DejaVu Sans Mono");
  QFont::insertSubstitution("Segoe UI", "DejaVu Sans");
  // The writer puts text on the system clipboard through Qt.
  setClipboardWriter([](const QString& text) { QGuiApplication::clipboard()->setText(text); });
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    if (event->type() == QEvent::Paint) {
      // The PaintScope lives exactly as long as the paint event's delivery and ends when notify
      // returns or throws.
      const PaintScope painting;
      return QApplication::notify(receiver, event);
    }
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    MessBox(QString::fromUtf8(e.what()));
  }
  // Reached only after a caught exception; the event then counts as not handled.
  return false;
}

void QtDialogs::message(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, "Message", text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

void QtDialogs::notice(const QString& text) {
  // Unlike message, this box does not block: it returns at once and deletes itself when closed.
  auto* box = new QMessageBox(QMessageBox::NoIcon, "Message", text, QMessageBox::Ok, QApplication::activeWindow());
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

bool QtDialogs::yesNo(const QString& text) {
  QMessageBox box(QMessageBox::Question, "Confirm", text, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  return box.exec() == QMessageBox::Yes;
}

TModalResult QtDialogs::yesNoAbort(const QString& text) {
  QMessageBox box(QMessageBox::Question, "Confirm", text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort, QApplication::activeWindow());
  switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    // Abort and any other way of closing the box give mrAbort.
    default: return mrAbort;
  }
}

bool QtDialogs::inputQuery(const QString& caption, const QString& prompt, QString& value) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
  // On cancel, value keeps the text it came in with.
  if (ok) value = answer;
  return ok;
}

namespace {
QString startPath(const FileDialogRequest& r) {
  // For example, folder "/a" with file "b.xml" gives "/a/b.xml"; an empty file name gives "/a"; an
  // empty folder gives "b.xml".
  if (r.fileName.isEmpty()) return r.folder;
  return r.folder.isEmpty() ? r.fileName : r.folder + "/" + r.fileName;
}
}  // namespace

QString QtDialogs::openFileName(const FileDialogRequest& r) {
  // Qt returns an empty string when the user cancels.
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.caption, startPath(r), r.filter);
}

QString QtDialogs::saveFileName(const FileDialogRequest& r) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), r.caption, startPath(r), r.filter);
}

QString QtDialogs::directory(const FileDialogRequest& r) {
  // Only caption and folder are used; fileName and filter play no part in choosing a directory.
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), r.caption, r.folder);
}

}  // namespace gs

TForm::TForm(const QString& name, const QString& caption, QWidget* parent) : QMainWindow(parent) {
  setObjectName(name);
  setWindowTitle(caption);
}
