#pragma once

#include "lz_widgets_app.h"

class TfrColor : public TForm {
  Q_OBJECT
 public:
  TfrColor();
};

extern TfrColor* frColor;
