/*
 * Restores the window's bounds on creation, at 100,100 and 400×500 when none are stored, and
 * writes them back on destruction.
 */
#include "unitexercises.h"

#include "lz_widgets_conf.h"

TfrExer* frExer = nullptr;

TfrExer::TfrExer() : TForm("frExer", "Exercises") { FormCreate(); }

TfrExer::~TfrExer() { FormDestroy(); }

void TfrExer::FormCreate() { ReadFormVals(this, 100, 100, 400, 500); }

void TfrExer::FormDestroy() { WriteFormVals(this, false); }
