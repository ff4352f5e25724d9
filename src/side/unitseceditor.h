#pragma once

#include "lz_widgets_app.h"

class TfrSecEditor : public TForm {
  Q_OBJECT
 public:
  TfrSecEditor();
  ~TfrSecEditor() override;
  void FormDestroy();
};

extern TfrSecEditor* frSecEditor;
