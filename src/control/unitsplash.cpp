#include "unitsplash.h"

TfrSplash* frSplash = nullptr;

TfrSplash::TfrSplash() : TForm("frSplash", "Splash") {}
