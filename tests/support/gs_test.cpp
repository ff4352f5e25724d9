/*
 * Provides the test harness. ScriptedDialogs stands in for the dialog port: it logs messages and
 * answers each question from a queue of scripted answers, failing the test when a question comes
 * with none left. ProgramFolderTest points the program folder at a fresh temporary folder and
 * installs those dialogs for each test, restoring the previous port afterwards. Free helpers wait
 * for events, locate fixtures and shared data, read files, check tab bars and run code under a
 * file size limit.
 */
#include "gs_test.h"

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "lz_globals.h"
#include "lz_time.h"

namespace gs::test {

void ScriptedDialogs::message(const QString& text) { messages << text; }

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::next(const QString& question) {
  // The question is logged first, so an unexpected one still appears in questions.
  questions << question;
  if (answers.empty()) {
    ADD_FAILURE() << "Unexpected question: " << question.toStdString();
    return std::nullopt;
  }
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

bool ScriptedDialogs::yesNo(const QString& text) {
  const auto a = next(text);
  // A missing answer counts as No here, and as Abort in yesNoAbort.
  return a && a->result == mrYes;
}

TModalResult ScriptedDialogs::yesNoAbort(const QString& text) {
  const auto a = next(text);
  return a ? a->result : mrAbort;
}

bool ScriptedDialogs::inputQuery(const QString& caption, const QString& prompt, QString& value) {
  // value is left untouched unless the answer is mrOk.
  const auto a = next(caption + ": " + prompt);
  if (!a || a->result != mrOk) return false;
  value = a->text;
  return true;
}

QString ScriptedDialogs::openFileName(const FileDialogRequest& request) {
  lastFileDialog = request;
  const auto a = next("open file: " + request.caption);
  // An empty path stands for cancel, returned for any answer but mrOk.
  return a && a->result == mrOk ? a->text : QString();
}

QString ScriptedDialogs::saveFileName(const FileDialogRequest& request) {
  lastFileDialog = request;
  const auto a = next("save file: " + request.caption);
  return a && a->result == mrOk ? a->text : QString();
}

QString ScriptedDialogs::directory(const FileDialogRequest& request) {
  lastFileDialog = request;
  const auto a = next("directory: " + request.caption);
  return a && a->result == mrOk ? a->text : QString();
}

void ProgramFolderTest::SetUp() {
  ASSERT_TRUE(folder.isValid());
  SetProgramFolder(folder.path());
  // The previous port is kept so TearDown can put it back.
  previousPort = setDialogPort(&dialogs);
}

void ProgramFolderTest::TearDown() {
  // Checked before the dialogs are uninstalled.
  EXPECT_EQ(dialogs.pendingAnswers(), 0u) << "scripted answers left unused";
  setDialogPort(previousPort);
  SetProgramFolder(QString());
  PinClock(QDateTime());
}

QString ProgramFolderTest::programPath(const QString& relative) const { return folder.path() + "/" + relative; }

QString ProgramFolderTest::writeProgramFile(const QString& relative, const QByteArray& content) const {
  const QString path = programPath(relative);
  // Parent folders are made first. A failed open is reported, but the path is still returned.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << path.toStdString();
  f.write(content);
  return path;
}

bool WaitUntil(const std::function<bool()>& Condition) { return QTest::qWaitFor(Condition, KEventWaitMs); }

QString SharedDataDir() {
  const QString dir = QDir::cleanPath(QStringLiteral(GS_SOURCE_DIR) + "/../shared/data");
  return QFileInfo(dir + "/tei").isDir() ? dir : QString();
}

QString FixturePath(const QString& name) { return QStringLiteral(GS_SOURCE_DIR) + "/tests/fixtures/" + name; }

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ExpectEveryShownTabReachable(const QWidget* window) {
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    if (!tabs->isVisible()) continue;
    QTabBar* bar = tabs->tabBar();
    int last = -1;
    for (int i = 0; i < bar->count(); ++i)
      if (bar->isTabVisible(i)) last = i;
    if (last < 0) continue;
    QToolButton* right = nullptr;
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
      if (arrow->arrowType() == Qt::RightArrow) right = arrow;
    // Scrolls to the end with at most 50 clicks, stopping once the arrow is disabled or hidden.
    for (int clicks = 0; right && right->isVisible() && right->isEnabled() && clicks < 50; ++clicks) right->click();
    // The last tab's right edge must lie left of the arrow when it shows, else within the bar.
    const int room = right && right->isVisible() ? right->x() : bar->width();
    EXPECT_LE(bar->tabRect(last).right(), room)
        << tabs->objectName().toStdString() << ": " << bar->tabText(last).toStdString();
  }
}

void WithFileSizeLimit(long Limit, const std::function<void()>& Write) {
  struct rlimit before {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // Ignoring SIGXFSZ makes an oversized write fail with an error instead of ending the process.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be restored.
  small.rlim_cur = static_cast<rlim_t>(Limit);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Write();
  // The limit and the handler are restored in reverse order after Write returns.
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
}

}  // namespace gs::test
