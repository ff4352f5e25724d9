// The one replaceable port through which every message box, question, input
// question and file dialog of the program goes. The program installs the Qt
// dialogs; tests install a scripted responder.
#pragma once

#include <QString>
#include <QStringList>

#include "lz_types.h"

namespace gs {

struct FileDialogRequest {
  QString caption;
  QString folder;       // initial folder
  QString fileName;     // proposed name (save) or current name
  QString filter;       // "XML files (*.xml);;All files (*)"
};

class DialogPort {
 public:
  virtual ~DialogPort() = default;
  virtual void message(const QString& text) = 0;
  // A message that does not wait for its OK: work that runs with the
  // window answering goes on under it. Ports that cannot show one so give
  // it as a message.
  virtual void notice(const QString& text) { message(text); }
  virtual bool yesNo(const QString& text) = 0;
  // mrYes, mrNo or mrAbort.
  virtual TModalResult yesNoAbort(const QString& text) = 0;
  // True when the user confirmed; value holds the proposal and the answer.
  virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  // Chosen path, or empty when cancelled.
  virtual QString openFileName(const FileDialogRequest& request) = 0;
  virtual QString saveFileName(const FileDialogRequest& request) = 0;
  virtual QString directory(const FileDialogRequest& request) = 0;
};

// The installed port; without one, a console port that prints messages to
// standard error and answers every question with No / cancel.
DialogPort& dialogs();
// Installs port (not owned); nullptr restores the console port. Returns the
// previous port.
DialogPort* setDialogPort(DialogPort* port);

}  // namespace gs
