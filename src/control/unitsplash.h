#pragma once

#include "lz_widgets_app.h"

class TfrSplash : public TForm {
  Q_OBJECT
 public:
  TfrSplash();
};

extern TfrSplash* frSplash;
