#include "unitunicode.h"

#include "lz_widgets_conf.h"

TfrUnicode* frUnicode = nullptr;

TfrUnicode::TfrUnicode() : TForm("frUnicode", "Unicode charts") {}

TfrUnicode::~TfrUnicode() { FormDestroy(); }

void TfrUnicode::FormDestroy() {
  WriteFormVals(this, false);
}
