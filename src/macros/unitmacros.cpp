#include "unitmacros.h"

#include "lz_widgets_conf.h"

TfrMacros* frMacros = nullptr;

TfrMacros::TfrMacros() : TForm("frMacros", "Macros") {}

TfrMacros::~TfrMacros() { FormDestroy(); }

void TfrMacros::FormDestroy() {
  WriteFormVals(this, false);
}
