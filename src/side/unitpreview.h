#pragma once

#include "lz_widgets_app.h"

class TfrPreview : public TForm {
  Q_OBJECT
 public:
  TfrPreview();
  ~TfrPreview() override;
  void FormDestroy();
};

extern TfrPreview* frPreview;
