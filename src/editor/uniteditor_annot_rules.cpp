// The rules pane of the page "Annotations": a rule line gives runs of
// tokens with given texts their ana values over the whole document.
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QElapsedTimer>

#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_synedit_xml.h"
#include "lz_widgets_statusbar.h"
#include "uniteditor.h"
#include "uniteditor_annot_text.h"

void TfrEditor::ApplyRule2WS(const std::string& S) {
  const QScopedValueRollback<bool> busy(commandRunning_, true);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const std::unique_ptr<void, void (*)(void*)> cursor(this, [](void*) { QGuiApplication::restoreOverrideCursor(); });

  const gs::annot::Rule rule = gs::annot::ParseRule(S);
  const std::string text = GetFullText(false, true);
  // The progress is drawn a few times a second; the windows in between
  // run at full speed.
  QElapsedTimer shown;
  shown.start();
  auto progress = [this, &shown](int i, int count) {
    if (shown.elapsed() < 100 && i + 1 < count) return;
    shown.restart();
    pb1->setRange(0, count);
    pb1->setValue(i);
    SetText(sb5->Panel(1), QString("%1:%2 (%3%)").arg(i).arg(count).arg(count > 0 ? 100 * i / count : 0));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  std::string error;
  const std::string result = gs::annot::ApplyRule(text, rule, error, progress);
  if (!error.empty()) {
    MessBox(StrHasStr(error, "Line: ") ? "Not wellformed: " + error : error);
    return;
  }
  if (result != text) SetFullText(result, std::string(), false);
}

void TfrEditor::smRulesKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift) {
  if (Key == 'S' && (Shift & ssCtrl)) {
    SaveXmlPane(Sender, edRulesPath->text().toStdString(), true);
    Key = 0;
  } else if (Key == 116) {  // F5
    ApplyRule2WS(Sender->LineText());
    Key = 0;
  }
}
