#include "unitquery.h"

#include "lz_widgets_conf.h"

TfrQuery1* frQuery1 = nullptr;

TfrQuery1::TfrQuery1() : TForm("frQuery1", "Query") {}

TfrQuery1::~TfrQuery1() { FormDestroy(); }

void TfrQuery1::FormDestroy() {
  WriteFormVals(this, false);
}
