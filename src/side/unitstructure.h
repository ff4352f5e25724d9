#pragma once

#include "lz_widgets_app.h"

class TfrStructure : public TForm {
  Q_OBJECT
 public:
  TfrStructure();
  ~TfrStructure() override;
  void FormDestroy();
};

extern TfrStructure* frStructure;
