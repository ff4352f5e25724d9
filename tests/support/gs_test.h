// Shared test harness: scripted dialogs and a fresh program folder.
#pragma once

#include <QString>
#include <QWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "lz_dialogs.h"

namespace gs::test {

// Records every message and answers every question from a script. A
// question with no scripted answer fails the running test.
class ScriptedDialogs : public DialogPort {
 public:
  QStringList messages;   // every MessBox text, in order
  QStringList questions;  // every question asked, in order
  // The folder and proposed name of the last file or folder dialog.
  FileDialogRequest lastFileDialog;

  void answerYes() { answers.push_back(Answer{mrYes, {}}); }
  void answerNo() { answers.push_back(Answer{mrNo, {}}); }
  void answerAbort() { answers.push_back(Answer{mrAbort, {}}); }
  // An input question or file dialog confirmed with text (an empty text
  // cancels a file dialog).
  void answerText(const QString& text) { answers.push_back(Answer{mrOk, text}); }
  void answerCancel() { answers.push_back(Answer{mrCancel, {}}); }
  size_t pendingAnswers() const { return answers.size(); }
  QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last(); }

  void message(const QString& text) override;
  bool yesNo(const QString& text) override;
  TModalResult yesNoAbort(const QString& text) override;
  bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
  QString openFileName(const FileDialogRequest& request) override;
  QString saveFileName(const FileDialogRequest& request) override;
  QString directory(const FileDialogRequest& request) override;

 private:
  struct Answer {
    TModalResult result;
    QString text;
  };
  std::optional<Answer> next(const QString& question);
  std::deque<Answer> answers;
};

// Each test runs with the program folder pointed at a fresh temporary folder
// and with scripted dialogs installed; unused scripted answers fail it.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Absolute path of a file under the program folder.
  QString programPath(const QString& relative) const;
  // Writes text (UTF-8) to a file under the program folder; returns its path.
  QString writeProgramFile(const QString& relative, const QByteArray& content) const;

  QTemporaryDir folder;
  ScriptedDialogs dialogs;

 private:
  DialogPort* previousPort = nullptr;
};

// How long a test waits for something to happen before it gives up. It
// guards against a hang only: tests wait for events, and a busy machine is
// slower, never this much slower. No verdict rests on how soon an event
// comes; speed is measured in bench/.
inline constexpr int KEventWaitMs = 300000;
// Handles events until Condition holds; false only when it did not within
// KEventWaitMs.
bool WaitUntil(const std::function<bool()>& Condition);

// The folder of real TEI dictionaries and schemas, or an empty string when
// it is not on this machine (tests that need it skip themselves).
QString SharedDataDir();
// tests/fixtures/<name>
QString FixturePath(const QString& name);
QByteArray ReadFile(const QString& path);
// Every tab bar of the window that shows now brings its last shown tab
// into view by its right scroll arrow (each failure names the bar).
void ExpectEveryShownTabReachable(const QWidget* window);
// Runs Write while no file may grow past Limit bytes: the system refuses
// such a write as a full disk does (the limit binds the superuser too).
void WithFileSizeLimit(long Limit, const std::function<void()>& Write);

}  // namespace gs::test
