#pragma once

#include "lz_widgets_app.h"

class TfrSuggest : public TForm {
  Q_OBJECT
 public:
  TfrSuggest();
  ~TfrSuggest() override;
  void FormDestroy();
};

extern TfrSuggest* frSuggest;
