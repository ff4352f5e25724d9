// Finding an editor window's controls by name, as the layout and caption
// routines do. Every name they use is one the window must have: a name it
// lacks is a defect of the window's design, logged and remembered so that
// tests fail on it.
#pragma once

#include <QStringList>

class QObject;

namespace gs {

// The window's control (widget, tab page or menu item) of that name, or
// nullptr after reporting the missing name.
QObject* LayoutControl(const QObject* window, const char* name);
// Names asked for and not found, in the order asked, since last cleared.
QStringList& MissingLayoutControls();
// The command whose key the text caption rows write into the control's
// caption; empty for a control of no row.
QString TextCaptionCommand(const QString& ControlName);

}  // namespace gs
