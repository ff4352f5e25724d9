// The exercises window: an empty window that keeps its position and size.
#pragma once

#include "lz_widgets_app.h"

class TfrExer : public TForm {
  Q_OBJECT
 public:
  TfrExer();
  ~TfrExer() override;
  void FormCreate();
  void FormDestroy();
};

extern TfrExer* frExer;
