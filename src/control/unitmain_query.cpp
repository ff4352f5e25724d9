// The control window opens the query window for an editor window, its side
// texts or the files of the folder view.
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "lz_synedit.h"
#include "uniteditor.h"
#include "unitmain.h"
#include "unitquery.h"

namespace {

// Shows the query window in front with page Page and the focus in Field.
void showQueryPage(QWidget* Page, QLineEdit* Field) {
  frQuery1->show();
  frQuery1->raise();
  frQuery1->activateWindow();
  frQuery1->PageControl1->setCurrentWidget(Page);
  Field->setFocus();
}

}  // namespace

void TForm1::ShowQuery(const QString& FormCaption, const QString& Type, const QString& SelText, int SubType) {
  if (!frQuery1) return;
  const bool query = Type == "query", replace = Type == "replace";
  if (query) {
    showQueryPage(frQuery1->tsQuery, frQuery1->edQuery);
    if (!SelText.isEmpty()) frQuery1->edQuery->setText(SelText);
    frQuery1->edQuery->selectAll();
  } else if (replace) {
    showQueryPage(frQuery1->tsReplace, frQuery1->edX);
    if (!SelText.isEmpty()) frQuery1->edX->setText(SelText);
  } else {
    frQuery1->show();
    frQuery1->raise();
  }
  if (query || replace) frQuery1->FillTargetForms(FormCaption);
  frQuery1->TargetForm = FindFormFromCaption(FormCaption);
  if (TfrEditor* target = frQuery1->TargetForm) {
    const int page = target->FindActiveEditorNumber();
    if (page > -1) frQuery1->TargetEditor = target->GetEditor(page);
  }
  frQuery1->iSubType = SubType;
  if (query && !SelText.isEmpty()) frQuery1->ExecQuery(true);
}

void TForm1::ShowQueryForFiles(bool Replace) {
  if (!frQuery1) return;
  frQuery1->FillTargetForms("(files)");
  if (Replace) {
    frQuery1->TargetForm = nullptr;
    showQueryPage(frQuery1->tsReplace, frQuery1->edX);
  } else {
    showQueryPage(frQuery1->tsQuery, frQuery1->edQuery);
  }
}
