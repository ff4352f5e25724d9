// Answers of a web page's engine (its text, a script's value), waited for
// as events. The answer lands in memory the call owns together with the
// engine's callback, so an answer that comes after the wait gave up (or as
// the page is torn down) writes into nothing that is gone.
#pragma once

#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <memory>

#include "gs_test.h"

namespace gs::test {

// The text the page shows; an empty text when no answer came.
inline QString PagePlainText(QWebEnginePage* Page) {
  struct Answer {
    bool done = false;
    QString text;
  };
  auto answer = std::make_shared<Answer>();
  Page->toPlainText([answer](const QString& text) {
    answer->text = text;
    answer->done = true;
  });
  WaitUntil([&] { return answer->done; });
  return answer->text;
}

// The value of Script run in the page; an invalid value when no answer came.
inline QVariant PageScriptValue(QWebEnginePage* Page, const QString& Script) {
  struct Answer {
    bool done = false;
    QVariant value;
  };
  auto answer = std::make_shared<Answer>();
  Page->runJavaScript(Script, [answer](const QVariant& value) {
    answer->value = value;
    answer->done = true;
  });
  WaitUntil([&] { return answer->done; });
  return answer->value;
}

}  // namespace gs::test
