// Window, web and outside-program operations: the control window's folder
// view and file lists, window places, screenshots, the browser window, web
// pages, outside programs, HTML Tidy and pauses.
//
// Outside programs run from argument lists, never through a shell: a
// quote in a script's text cannot add an argument or a command.
//
// Programs, web requests and pauses that run to their end keep the window
// answering: they wait in short slices and let the window handle its
// events between them, so it repaints and its Stop button is seen at once.
// Stop, and for programs a time-out, kill the program with a log line.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "lz_background.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_http.h"
#include "lz_strings.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The longest wait between two looks at the window's events.
constexpr int KSliceMs = 20;

// How long an outside program may run, in milliseconds.
qint64 programTimeoutMs() {
  bool ok = false;
  const double seconds = QString::fromStdString(TrimBlanks(GetConfVal(KMacroProgramTimeoutKey))).toDouble(&ok);
  return static_cast<qint64>((ok && seconds > 0 ? seconds : KMacroProgramTimeoutSeconds) * 1000);
}

std::string secondsText(qint64 ms) { return QString::number(static_cast<double>(ms) / 1000, 'g', 6).toStdString(); }

enum class ProgramEnd { Finished, NotStarted, Stopped, TimedOut };

// Starts Process (set up by the caller) and waits for its end in slices,
// the window handling its events between them. Stop or the time-out kills
// the program, with a log line naming it by What.
ProgramEnd runToEnd(MacroEngine& engine, QProcess& process, const std::string& what) {
  process.start();
  if (!process.waitForStarted(-1)) return ProgramEnd::NotStarted;
  const qint64 limit = programTimeoutMs();
  QElapsedTimer clock;
  clock.start();
  while (process.state() != QProcess::NotRunning && !process.waitForFinished(KSliceMs)) {
    if (process.state() == QProcess::NotRunning) break;
    engine.Host().Pump();
    const bool stopped = engine.State().globalStop;
    if (!stopped && clock.elapsed() < limit) continue;
    process.kill();
    process.waitForFinished(-1);
    if (stopped) {
      engine.LogFor("stopped " + what);
      return ProgramEnd::Stopped;
    }
    engine.LogFor(what + " ran past the time-out of " + secondsText(limit) + " s and was stopped");
    return ProgramEnd::TimedOut;
  }
  return ProgramEnd::Finished;
}

// A program that ran past its time-out ends the run: what follows may
// need its work.
void endRunAfterTimeOut(MacroEngine& engine, ProgramEnd end) {
  if (end == ProgramEnd::TimedOut) engine.State().globalStop = true;
}

void setRootPath(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string folder = DoPathReplacements(engine.State(), a[0]), &opts = a[2];
  if (!DE_(folder)) {
    engine.LogFor("no folder " + folder);
    return;
  }
  MacroHost& host = engine.Host();
  host.SetRootPath(folder, a[1]);
  if (!CheckParameterOptions(opts, "{setPreview},{copyToFileList1},{copyToFileList2}")) MessBox("Error in opts");
  if (HasOption(opts, "{setPreview}")) host.SetFilePreview();
  if (HasOption(opts, "{copyToFileList1}")) host.CopyFolderViewToFileList(1);
  if (HasOption(opts, "{copyToFileList2}")) host.CopyFolderViewToFileList(2);
}

void doScreenShot(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string file = ScriptPath(R_("{progDir}", MakeApplicationPath({}), a[1]));
  engine.Host().DoScreenshot(a[0], file, a[2], a[3], a[4]);
}

void showForm(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &form = a[0], &opts = a[5];
  MacroHost& host = engine.Host();
  if (host.ShowWindow(form)) {
    MacroRect bounds = host.WindowBounds(form);
    if (STI(a[1]) != -1)
      bounds = {static_cast<int>(STI(a[1])), static_cast<int>(STI(a[2])), static_cast<int>(STI(a[3])),
                static_cast<int>(STI(a[4]))};
    // A window placed beyond the screen comes back into view.
    if (!HasOption(opts, "anyDimension")) {
      const MacroRect screen = host.ScreenBounds(form);
      if (bounds.left > screen.width) bounds.left = 10;
      if (bounds.top > screen.height) bounds.top = 10;
    }
    host.SetWindowBounds(form, bounds);
  } else {
    engine.LogFor("no window \"" + form + "\"");
  }
  host.FocusScript();
}

// Starts Program with Arguments on its own, without waiting; a program that
// cannot be started is logged.
void startDetached(MacroEngine& engine, const std::string& program, const QStringList& arguments) {
  if (!QProcess::startDetached(q(program), arguments))
    engine.LogFor("could not start " + program);
}

void navigBrowser(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  std::string src = DoPlaceholderReplacements(engine.State(), a[0]);
  if (!StrHasStr(src, "://")) src = ScriptPath(src);
  MacroHost& host = engine.Host();
  if (HasOption(a[1], "chrome")) {
    const std::string browser = TrimBlanks(host.ExternalProgramPath("Chrome"));
    if (browser.empty())
      engine.LogFor("No browser found for Chrome");
    else
      startDetached(engine, browser, {q(src)});
  } else {
    host.NavigateBrowser(R_("{appPath}", MakeApplicationPath({}), src));
  }
  host.FocusScript();
}

// The user agent and redirect chain the web requests of scripts use.
constexpr const char* KMacroUserAgent = "Mozilla/3.0 (compatible)";
constexpr long KMacroMaxRedirects = 10;

void getUrl(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  // The transfer owns what it uses: after a Stop it is cancelled and ends
  // unwatched.
  auto result = std::make_shared<HttpResult>();
  auto client = std::make_shared<HttpClient>();
  client->SetFollowRedirects(KMacroMaxRedirects);
  client->SetUserAgent(KMacroUserAgent);
  const bool finished = RunBesidePumpUntil([result, client, url = a[0]] { *result = client->Get(url); },
                                           [&engine] { engine.Host().Pump(); },
                                           [&engine] { return engine.State().globalStop; });
  if (!finished) {
    // The transfer ends within a tenth of a second, not at its time-out.
    client->Cancel();
    engine.LogFor("stopped " + a[0]);
    return;
  }
  // A failed request ends the run with the client's reason.
  if (!result->ok) throw Error("getUrl " + a[0] + ": " + result->error);
  Res2Target(engine, result->body, a[1], a[2], std::string());
}

void runCommandLine(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const QStringList command = QProcess::splitCommand(q(a[0]));
  if (command.isEmpty()) {
    engine.LogFor("no command given");
    return;
  }
  const std::string folder = ScriptPath(a[1]);
  QProcess process;
  process.setProgram(command.first());
  process.setArguments(command.mid(1));
  if (!folder.empty()) process.setWorkingDirectory(q(folder));
  // Its output is not used.
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  const ProgramEnd end = runToEnd(engine, process, command.join(' ').toStdString());
  if (end == ProgramEnd::NotStarted)
    engine.LogFor("could not run " + command.first().toStdString() + (folder.empty() ? "" : " in " + folder));
  endRunAfterTimeOut(engine, end);
}

// A program file, or a program found on the PATH by a bare name.
std::string executablePath(const std::string& name) {
  const QFileInfo info(q(name));
  if (info.isFile()) return info.isExecutable() ? name : std::string();
  if (name.find('/') != std::string::npos) return {};
  return QStandardPaths::findExecutable(q(name)).toStdString();
}

void shellExecute(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string target = StrHasStr(a[0], "://") ? a[0] : ScriptPath(a[0]);
  if (target.empty()) {
    engine.LogFor("nothing to open");
    return;
  }
  if (const std::string program = executablePath(target); !program.empty()) {
    startDetached(engine, program, QProcess::splitCommand(q(a[1])));
    return;
  }
  if (!engine.Host().OpenWithAssociatedProgram(target)) engine.LogFor("no program opens " + target);
}

// HTML Tidy: a copy in the program folder first, else the one on the PATH.
std::string tidyProgram() {
  const std::string own = MakeApplicationPath({"tidy"});
  if (QFileInfo(q(own)).isExecutable()) return own;
  return QStandardPaths::findExecutable("tidy").toStdString();
}

// Runs HTML Tidy with the arguments TidyArgs over the text of Src, both its
// outputs joined, and puts what it printed into Trg. The text goes to a
// fresh temporary file of its own.
void DoTidy(MacroEngine& engine, const std::string& Src, const std::string& Trg, const std::string& TidyArgs) {
  const std::string tidy = tidyProgram();
  if (tidy.empty()) throw Error("tidyFile: HTML Tidy (tidy) is neither in the program folder nor on the PATH");
  const MacroSource source = GetSourceText(engine, Src);
  if (source.failed) return;
  QTemporaryFile input(QDir::tempPath() + "/glossmith-tidy-XXXXXX.html");
  if (!input.open() || input.write(source.text.data(), static_cast<qint64>(source.text.size())) < 0 ||
      !input.flush())
    throw Error("tidyFile: could not write the temporary file: " + input.errorString().toStdString());
  input.close();
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setProgram(q(tidy));
  process.setArguments(QProcess::splitCommand(q(TidyArgs)) << input.fileName());
  const ProgramEnd end = runToEnd(engine, process, tidy);
  if (end == ProgramEnd::NotStarted)
    throw Error("tidyFile: could not start " + tidy + ": " + process.errorString().toStdString());
  // A stopped Tidy leaves the target as it was.
  endRunAfterTimeOut(engine, end);
  if (end != ProgramEnd::Finished) return;
  const std::string output = process.readAll().toStdString();
  Res2Target(engine, JoinLinesCrLf(TextLines(output)), Trg, std::string(), std::string());
}

void tidyFile(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  DoTidy(engine, a[0], a[1], a[2]);
}

void wait(MacroEngine& engine, const std::string& argText) {
  const int64_t interval = STI(ReadAttributes(argText)[0]);
  if (interval < 0) return;
  // In slices, so that the window repaints and Stop ends the pause.
  QElapsedTimer clock;
  clock.start();
  for (qint64 left = interval; left > 0 && !engine.State().globalStop; left = interval - clock.elapsed()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<qint64>(left, KSliceMs)));
    engine.Host().Pump();
  }
}

}  // namespace

void RegisterWindowOperations(MacroOperationTable& Table) {
  Table.ops[11] = doScreenShot;
  Table.ops[21] = navigBrowser;
  Table.ops[33] = setRootPath;
  Table.ops[35] = showForm;
  Table.ops[37] = tidyFile;
  Table.ops[46] = getUrl;
  Table.ops[47] = wait;
  Table.ops[108] = shellExecute;
  Table.ops[109] = runCommandLine;
}

}  // namespace gs
