#pragma once

#include "lz_widgets_app.h"

class TfrBrowser : public TForm {
  Q_OBJECT
 public:
  TfrBrowser();
  ~TfrBrowser() override;
  void FormDestroy();
};

extern TfrBrowser* frBrowser;
