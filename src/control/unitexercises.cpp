#include "unitexercises.h"

#include "lz_widgets_conf.h"

TfrExer* frExer = nullptr;

TfrExer::TfrExer() : TForm("frExer", "Exercises") {}

TfrExer::~TfrExer() { FormDestroy(); }

void TfrExer::FormDestroy() {
  WriteFormVals(this, false);
}
