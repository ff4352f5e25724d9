/*
 * Keeps the last text in a file-scope variable, which is set even when no writer is installed to
 * receive it.
 */
#include "lz_clipboard.h"

namespace gs {
namespace {

ClipboardWriter installedWriter = nullptr;
QString lastText;

}  // namespace

void setClipboardText(const QString& text) {
  lastText = text;
  if (installedWriter) installedWriter(text);
}

QString clipboardText() { return lastText; }

void setClipboardWriter(ClipboardWriter writer) { installedWriter = writer; }

}  // namespace gs
