/*
 * Declares the dictionary window, with only a constructor, and its global pointer.
 */
#pragma once

#include "lz_widgets_app.h"

class TfrDict : public TForm {
  Q_OBJECT
 public:
  TfrDict();
};

extern TfrDict* frDict;
