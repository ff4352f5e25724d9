#include "unitpreview.h"

#include "lz_widgets_conf.h"

TfrPreview* frPreview = nullptr;

TfrPreview::TfrPreview() : TForm("frPreview", "Inspector") {}

TfrPreview::~TfrPreview() { FormDestroy(); }

void TfrPreview::FormDestroy() {
  WriteFormVals(this, false);
}
