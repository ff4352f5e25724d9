#include "unitcolor.h"

TfrColor* frColor = nullptr;

TfrColor::TfrColor() : TForm("frColor", "Color") {}
