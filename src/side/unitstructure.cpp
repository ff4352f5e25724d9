#include "unitstructure.h"

#include "lz_widgets_conf.h"

TfrStructure* frStructure = nullptr;

TfrStructure::TfrStructure() : TForm("frStructure", "Structure") {}

TfrStructure::~TfrStructure() { FormDestroy(); }

void TfrStructure::FormDestroy() {
  WriteFormVals(this, false);
}
