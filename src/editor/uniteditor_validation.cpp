// Validation of an editor window's document against the control window's
// TEI schema.
#include <QCoreApplication>
#include <QLineEdit>

#include "lz_strings.h"
#include "lz_synedit.h"
#include "uniteditor.h"
#include "unitmain.h"

void TfrEditor::DoValidation(const std::string& XML, int32_t& Line, int32_t& LinePos) {
  Line = -1;
  LinePos = -1;
  if (!Form1) return;
  // An entry of a local dictionary is validated against the dictionary's
  // own schema, which the dictionary tools hold.
  if (DocType == 0 || DocType == 1) {
    DoDictValidation();
    return;
  }
  if (NotStrExists(Form1->edSchemaPath->text())) {
    Form1->AskForSchemaPath();
    return;
  }
  TSynEdit* page = GetEditor(FindActiveEditorNumber());
  // The page shows that the validation is at work.
  if (page) page->SetColor(QColor(239, 207, 254));
  QCoreApplication::processEvents();
  const std::string result = Form1->Validate(XML, Line, LinePos, true);
  MessBox(result);
  if (page) page->SetColor(Qt::white);
  // The configured background comes back where there is one.
  AdjustFonts();
}
