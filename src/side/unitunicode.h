#pragma once

#include "lz_widgets_app.h"

class TfrUnicode : public TForm {
  Q_OBJECT
 public:
  TfrUnicode();
  ~TfrUnicode() override;
  void FormDestroy();
};

extern TfrUnicode* frUnicode;
