// The control window: the program's main window.
#pragma once

#include "lz_widgets_app.h"

class TForm1 : public TForm {
  Q_OBJECT
 public:
  TForm1();
  ~TForm1() override;

  void FormCreate();
  void FormCloseQuery(bool& CanClose);
  void FormDestroy();
  // Restores the bounds of the eleven windows that remember theirs.
  void AdjustFormSizes();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

extern TForm1* Form1;
