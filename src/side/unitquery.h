#pragma once

#include "lz_widgets_app.h"

class TfrQuery1 : public TForm {
  Q_OBJECT
 public:
  TfrQuery1();
  ~TfrQuery1() override;
  void FormDestroy();
};

extern TfrQuery1* frQuery1;
