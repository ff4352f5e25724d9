#include "unitprot.h"

#include "lz_widgets_conf.h"

TfrProt* frProt = nullptr;

TfrProt::TfrProt() : TForm("frProt", "Logs") {}

TfrProt::~TfrProt() { FormDestroy(); }

void TfrProt::FormDestroy() {
  WriteFormVals(this, false);
}
