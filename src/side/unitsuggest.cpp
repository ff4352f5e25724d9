#include "unitsuggest.h"

#include "lz_widgets_conf.h"

TfrSuggest* frSuggest = nullptr;

TfrSuggest::TfrSuggest() : TForm("frSuggest", "Suggest") {}

TfrSuggest::~TfrSuggest() { FormDestroy(); }

void TfrSuggest::FormDestroy() {
  WriteFormVals(this, false);
}
