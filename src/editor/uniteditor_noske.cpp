// The NoSketchEngine export of the "Ling. funcs." page: the document through
// the export stylesheet into a vertical text file, and the keys of the
// export and statistics fields.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "control_hooks.h"
#include "lz_dialogs.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xslt.h"
#include "noske_export.h"
#include "uniteditor.h"

namespace {

// The match-strings list that F2 proposes for the word-form statistics.
std::string defaultMatchStringsPath() { return MakeApplicationPath({"data", "match_strings.txt"}); }

// The output pattern that F2 proposes for the word-form statistics.
constexpr const char* KDefaultStatFormat = "{lem} ({freq}\\),";

}  // namespace

// The checks run in order, and each failure shows a message and stops before anything is written:
// a refused output path, a missing or empty export stylesheet, then a document that is not
// well-formed.
void TfrEditor::Button26Click() {
  const std::string output = gs::TrimBlanks(edNoskeExportPath->text().toStdString());
  // The document's own path goes along with the output path. A non-empty result is the refusal
  // message to show.
  if (const std::string refusal = gs::noske::RefusedOutput(output, edXMLFN->text().toStdString());
      !refusal.empty()) {
    MessBox(refusal);
    return;
  }
  const std::string stylesheetPath = gs::noske::StylesheetPath();
  // A missing stylesheet file and one that loads as empty give the same message.
  const std::string stylesheet = FileExists_(stylesheetPath) ? X_LoadDoc(stylesheetPath) : std::string();
  if (stylesheet.empty()) {
    MessBox("Could not find " + stylesheetPath);
    return;
  }
  const std::string& text = GetFullText(true);
  // An errorCode of 0 means well-formed; anything else stops the export before the stylesheet is
  // applied.
  if (const gs::XmlParseError error = gs::CheckWellFormedText(text); error.errorCode != 0) {
    MessBox("Not wellformed: " + gs::TrimBlanks(error.reason) + " (line=" + std::to_string(error.line) +
            "  pos=" + std::to_string(error.linepos) + ")");
    return;
  }
  const std::string vertical =
      gs::noske::VerticalText(X_Transform_Text(text, stylesheet), ExtractFileName_(output));
  // The output's folders are created before the write, so a new export folder works.
  EnsureDirectories(output);
  QString error;
  // On failure the write fills error, which is shown with the path.
  if (!gs::WriteFileAtomically(QString::fromStdString(output), vertical, &error)) {
    MessBox("Could not write " + QString::fromStdString(output) + ": " + error);
    return;
  }
  MessBox("Saved to\r\n   " + output);
}

void TfrEditor::ConnectNoskeControls() {
  connect(Button26, &QPushButton::clicked, this, [this] { Button26Click(); });
  gs::OnDoubleClick(edNoskeExportPath, [this] {
    gs::FileDialogRequest request;
    request.caption = "Export folder";
    request.folder = edNoskeExportPath->text();
    const QString folder = gs::dialogs().directory(request);
    // Cancelling the folder dialog leaves the field as it was; a chosen folder gets the file name
    // outFile.xml added.
    if (!folder.isEmpty()) edNoskeExportPath->setText(folder + "/outFile.xml");
  });
  gs::OnKeyDown(edNoskeExportPath, [this](QKeyEvent* key) {
    // Only F2 is handled and accepted here; every other key is left to the field.
    if (key->key() != Qt::Key_F2) return;
    key->accept();
    // F2 proposes an export path derived from the current document's file name.
    edNoskeExportPath->setText(
        QString::fromStdString(gs::noske::ExportPathForDocument(edXMLFN->text().toStdString())));
  });
  gs::OnKeyDown(edMatchStrings, [this](QKeyEvent* key) {
    if (key->key() != Qt::Key_F2) return;
    key->accept();
    edMatchStrings->setText(QString::fromStdString(defaultMatchStringsPath()));
  });
  gs::OnKeyDown(edStatFormat, [this](QKeyEvent* key) {
    if (key->key() != Qt::Key_F2) return;
    key->accept();
    edStatFormat->setText(KDefaultStatFormat);
  });
}
