/*
 * Defines the dictionary window, which has only its name and title.
 */
#include "unitdict.h"

TfrDict* frDict = nullptr;

TfrDict::TfrDict() : TForm("frDict", "Dict") {}
