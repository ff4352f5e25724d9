// The clipboard as seen from the GUI-free library: the application object
// installs the writer that reaches the system clipboard.
#pragma once

#include <QString>

namespace gs {

using ClipboardWriter = void (*)(const QString& text);

// Puts text on the clipboard through the installed writer; without one it
// is only remembered (clipboardText).
void setClipboardText(const QString& text);
// The last text put on the clipboard through setClipboardText.
QString clipboardText();
// Installs writer (nullptr removes it).
void setClipboardWriter(ClipboardWriter writer);

}  // namespace gs
