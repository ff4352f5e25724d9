#include "unitseceditor.h"

#include "lz_widgets_conf.h"

TfrSecEditor* frSecEditor = nullptr;

TfrSecEditor::TfrSecEditor() : TForm("frSecEditor", "Second editor") {}

TfrSecEditor::~TfrSecEditor() { FormDestroy(); }

void TfrSecEditor::FormDestroy() {
  WriteFormVals(this, false);
}
