#pragma once

#include "lz_widgets_app.h"

class TfrExer : public TForm {
  Q_OBJECT
 public:
  TfrExer();
  ~TfrExer() override;
  void FormDestroy();
};

extern TfrExer* frExer;
