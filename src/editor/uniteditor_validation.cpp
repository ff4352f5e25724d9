// Validation of an editor window's document against the control window's
// TEI schema, and of a dictionary entry against the dictionary's own
// schema.
#include <QCoreApplication>
#include <QLineEdit>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_xslt.h"
#include "uniteditor.h"
#include "unitmain.h"

void TfrEditor::DoValidation(const std::string& XML, int32_t& Line, int32_t& LinePos) {
  Line = -1;
  LinePos = -1;
  if (DocType == 0 || DocType == 1) {
    DoDictValidation();
    return;
  }
  if (!Form1) return;
  if (NotStrExists(Form1->edSchemaPath->text())) {
    Form1->AskForSchemaPath();
    return;
  }
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  // The page shows that the validation is at work.
  if (page) page->SetColor(QColor(239, 207, 254));
  // The session's first validation may wait for the rest of the schema's
  // compile: the message line says so.
  const bool compiling = !gs::SchemaFileCompiled(Form1->edSchemaPath->text().toStdString());
  if (compiling) SbMessage(QString::fromUtf8(TForm1::KPreparingSchema));
  QCoreApplication::processEvents();
  const std::string result = Form1->Validate(XML, Line, LinePos, true);
  if (compiling) SbMessage(QString());
  MessBox(result);
  if (page) page->SetColor(Qt::white);
  // The configured background comes back where there is one.
  AdjustFonts();
}

void TfrEditor::DoDictValidation() {
  const std::string path = edDictSchemaPath->text().toStdString();
  if (NotStrExists(path)) return;
  // A relative path, a bare file name too, lies beside the profile.
  const std::string schema =
      FileExists_(path) ? path : MkPath_({ExtractFileDirectory_(edDictProfileFN->text().toStdString()), path});
  if (!FileExists_(schema)) {
    MessBox("No schema found (" + schema + ")");
    return;
  }
  LoadDictSchema(schema);
  int32_t line = -1, pos = -1;
  const std::string result = X_ValidTei(GetFullText(false), DictSchema, line, pos);
  MessBox(result + "\r\n\r\nLine: " + std::to_string(line) + "   x: " + std::to_string(pos));
  if (line > -1 && pos > -1) {
    TSynEdit* entry = GetEditor(0);
    entry->SetCaretXY(pos, line);
    entry->setFocus();
  }
}

void TfrEditor::LoadDictSchema(const std::string& FN) {
  // Made anew each time, so that edits to the schema file count at once;
  // imports resolve beside the file and never over the network.
  DictSchema = X_CreateDoc();
  DictSchema.load(FN);
  DictSchema.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  DictSchema.setProperty("SelectionNamespaces", "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"");
}
