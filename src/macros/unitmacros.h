#pragma once

#include <string>

#include "lz_widgets_app.h"

class TfrMacros : public TForm {
  Q_OBJECT
 public:
  TfrMacros();
  ~TfrMacros() override;
  void FormDestroy();

  // The command-name table (unitmacros_funcs.cpp); no window state, so the
  // control window can use them before this window exists.
  // The id of the command named before the first "(" of S, -1 when none.
  static int Func2ID(const std::string& S);
  // The names offered to the user, one a line, CR LF between them.
  static std::string ListOfFuncs();
};

extern TfrMacros* frMacros;
