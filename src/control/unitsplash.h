// The splash window shown on the control window's first showing.
#pragma once

#include "lz_widgets_app.h"

class QLabel;

class TfrSplash : public TForm {
  Q_OBJECT
 public:
  TfrSplash();
  void FormCreate();

  QLabel* Image1 = nullptr;  // the picture behind the texts
  QLabel* Label2 = nullptr;  // large purple text
  QLabel* Label1 = nullptr;  // small grey text
};

extern TfrSplash* frSplash;
