#pragma once

#include "lz_widgets_app.h"

class TfrProt : public TForm {
  Q_OBJECT
 public:
  TfrProt();
  ~TfrProt() override;
  void FormDestroy();
};

extern TfrProt* frProt;
