#pragma once

#include "lz_widgets_app.h"

class TfrMacros : public TForm {
  Q_OBJECT
 public:
  TfrMacros();
  ~TfrMacros() override;
  void FormDestroy();
};

extern TfrMacros* frMacros;
