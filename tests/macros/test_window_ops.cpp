// Window, web and outside-program operations against the recording host,
// with real outside programs (sh, tidy) and a real web server on 127.0.0.1.
#include <QDir>
#include <QFile>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>

#include "dict_test_server.h"
#include "fake_host.h"
#include "lz_globals.h"

using gs::test::MacroTest;
using gs::test::ReadFile;

namespace {

std::string contents(const std::string& path) { return ReadFile(QString::fromStdString(path)).toStdString(); }

// Waits until a file a detached program writes holds Expected.
bool comesToHold(const std::string& path, const std::string& expected) {
  // Programs started detached may write after the run has returned, so the file is polled rather
  // than read at once.
  return gs::test::WaitUntil([&] { return contents(path) == expected; });
}

}  // namespace

TEST_F(MacroTest, ShowFormPlacesWindowsAndKeepsThemOnTheScreen) {
  // Each window's starting bounds, as left, top, width, height.
  host.windows = {{"{inspector}", {1, 2, 3, 4}}, {"{browser}", {0, 0, 10, 10}}, {"EDITOR: /a.xml", {5, 5, 5, 5}}};
  struct Case {
    const char* statement;
    const char* window;
    gs::MacroRect bounds;
  } cases[] = {
      {"showForm({inspector}, 100, 100, 400, 300, );", "{inspector}", {100, 100, 400, 300}},
      {"showForm({inspector}, , , , , );", "{inspector}", {100, 100, 400, 300}},
      {"showForm({browser}, 5000, 10, 800, 600, );", "{browser}", {10, 10, 800, 600}},
      {"showForm({browser}, 5000, 900, 800, 600, anyDimension);", "{browser}", {5000, 900, 800, 600}},
      {"showForm({browser}, x, 1, 2, 3, anyDimension);", "{browser}", {5000, 900, 800, 600}},
      {"showForm(EDITOR: /a.xml, 20, 30, 40, 50, );", "EDITOR: /a.xml", {20, 30, 40, 50}},
  };
  for (const Case& c : cases) {
    // The flag is reset before each case, so each showForm must hand focus back to the script on
    // its own.
    host.scriptFocused = false;
    run(c.statement);
    const gs::MacroRect b = host.windows[c.window];
    EXPECT_EQ(std::vector<int>({b.left, b.top, b.width, b.height}),
              std::vector<int>({c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height}))
        << c.statement;
    EXPECT_TRUE(host.scriptFocused) << c.statement;
  }
  host.scriptFocused = false;
  // An editor caption that names no open window is logged, and focus still returns to the script.
  run("showForm(EDITOR: /none.xml, 1, 1, 1, 1, );");
  EXPECT_TRUE(host.loggedContaining("no window"));
  EXPECT_TRUE(host.scriptFocused);
}

TEST_F(MacroTest, SetRootPathShowsAnExistingFolderAndChecksItsOptions) {
  file("data/a.xml", "<a/>");
  run("setRootPath({progDir}data, *.xml, {copyToFileList1});");
  EXPECT_EQ(host.rootPath, path("data"));
  EXPECT_EQ(host.rootFilter, "*.xml");
  EXPECT_EQ(host.copiedToLists, std::vector<int>{1});
  EXPECT_TRUE(dialogs.messages.isEmpty());

  // The escaped comma separates two options. The lowercase {copytofilelist2} is accepted too.
  run("setRootPath(" + path("data") + ", *.txt, {setPreview}\\,{copytofilelist2});");
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_TRUE(host.filePreview);
  run("setRootPath(" + path("data") + ", *.tei, {copyToFileList3});");
  // {copyToFileList3} raises "Error in opts", yet the filter is still set.
  EXPECT_EQ(dialogs.messages, QStringList{"Error in opts"});
  EXPECT_EQ(host.rootFilter, "*.tei");

  // A missing folder leaves the filter as it was.
  run("setRootPath({progDir}missing, *.xml, );");
  EXPECT_EQ(host.rootFilter, "*.tei");
}

TEST_F(MacroTest, ScreenshotAndBrowserCallsGoToTheirWindows) {
  run("doScreenShot({controlForm}, {progDir}shots\\a.png, 800, 600, 0);");
  // {progDir} and the backslashes become the path inside the program folder.
  EXPECT_EQ(host.calls, std::vector<std::string>{"screenshot {controlForm} " + path("shots/a.png") + " 800x600 0"});
  state.v1 = "page";
  // {v1} is substituted into the URL, and the double slash is kept.
  run("navigBrowser({appPath}docu\\html\\index.html, );navigBrowser(https://example.org//a/{v1}, );");
  EXPECT_EQ(host.navigations,
            (std::vector<std::string>{path("docu/html/index.html"), "https://example.org//a/page"}));
}

TEST_F(MacroTest, OutsideProgramsGetTheirArgumentsAsWritten) {
  // A program in a folder with a blank that writes its arguments, one a
  // line, into its working folder.
  const std::string program = file("bin dir/args.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > args.txt\n");
  QFile::setPermissions(QString::fromStdString(program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const std::string work = path("work");
  QDir().mkpath(QString::fromStdString(work));
  // Per the expected output, the quoted "a b" stays one argument, $(touch pwned) is split at its
  // blank and is never run, \59 arrives as ";", and x\"y arrives as xy.
  run("runCommandLine('\"" + program + "\" \"a b\" $(touch pwned)\\59 x\\\"y', " + work + ");");
  EXPECT_EQ(contents(work + "/args.txt"), "a b\n$(touch\npwned);\nxy\n");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(work + "/pwned")));

  // A missing program is logged, not thrown.
  run("runCommandLine(" + path("none/prog") + ", );");
  EXPECT_TRUE(host.loggedContaining("could not run"));

  // shellExecute starts a program on its own and opens anything else; so
  // does navigBrowser with the outside browser.
  const std::string detached =
      file("bin dir/detached.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/out.txt\"\n");
  QFile::setPermissions(QString::fromStdString(detached), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const std::string out = path("bin dir/out.txt");
  run("shellExecute(" + detached + ", 'one \"two three\"');");
  EXPECT_TRUE(comesToHold(out, "one\ntwo three\n")) << contents(out);
  const std::string document = file("doc.xml", "<a/>");
  // A file that is not a program goes to the host's associated open.
  run("shellExecute(" + document + ", );");
  EXPECT_EQ(host.associatedOpens, std::vector<std::string>{document});

  // The old output is removed, so the wait below sees only the new write.
  QFile::remove(QString::fromStdString(out));
  host.externalPrograms = detached;
  // With host.externalPrograms naming the script, navigBrowser for chrome runs it with the
  // document as its one argument.
  run("navigBrowser(" + document + ", chrome);");
  EXPECT_TRUE(comesToHold(out, document + "\n")) << contents(out);
  EXPECT_EQ(host.calls.back(), "external Chrome");
  host.externalPrograms.clear();
  // With no external programs listed, the same statement only logs.
  run("navigBrowser(" + document + ", chrome);");
  EXPECT_TRUE(host.logged("navigBrowser: No browser found for Chrome"));
}

TEST_F(MacroTest, TidyFileRunsTidyOverAFreshTemporaryFile) {
  host.registers[1] = "<title>t</title><p>Straße \"x\"";
  run("tidyFile({txt1}, {txt3}, -q -asxml);");
  EXPECT_NE(host.registers[3].find("<html xmlns=\"http://www.w3.org/1999/xhtml\">"), std::string::npos);
  EXPECT_NE(host.registers[3].find("<p>Straße \"x\"</p>"), std::string::npos);
  // The temporary file is gone once tidy has run.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("temp.html"))));

  // Tidy's messages arrive with its output unless they are silenced.
  run("tidyFile({txt1}, {txt2}, -asxml);");
  EXPECT_NE(host.registers[2].find("Warning"), std::string::npos);

  const QByteArray pathVariable = qgetenv("PATH");
  // A PATH without tidy makes the statement throw gs::Error. PATH is restored afterwards, because
  // EXPECT_THROW does not end the test.
  qputenv("PATH", "/nonexistent");
  EXPECT_THROW(run("tidyFile({txt1}, {txt3}, );"), gs::Error);
  qputenv("PATH", pathVariable);
}

TEST_F(MacroTest, WaitSleepsForANumberOnly) {
  const auto start = std::chrono::steady_clock::now();
  run("wait(120);");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
  // The window is handled again and again while it waits: a pause of ten
  // minutes ends at the Stop of its third look at the window's events.
  host.pumps = 0;
  // Stops the run at the third event pump of the long pause.
  host.onPump = [this] {
    if (host.pumps == 3) engine.Stop();
  };
  run("wait(600000);setValue(x, {v1}, =, );");
  host.onPump = nullptr;
  EXPECT_EQ(host.pumps, 3);
  EXPECT_NE(state.v1, "x");
  // A missing, non-number or negative pause ends without an exception.
  for (const char* statement : {"wait();", "wait(x);", "wait(-5);"}) EXPECT_NO_THROW(run(statement)) << statement;
}

// Stop pressed a while into a long statement: the statement ends before
// its own end (30 s or more) and the next one does not run. How soon Stop
// takes effect is measured in bench/.
class StoppedStatement : public MacroTest {
 protected:
  // The time the commands below would take when not stopped; a stopped statement must end before
  // it.
  static constexpr std::chrono::milliseconds KStopBound{30000};

  // The pump callback captures start and after by reference. Clearing onPump before returning
  // keeps it from using them once they are gone.
  std::chrono::milliseconds runStoppedAfter(const std::string& script, std::chrono::milliseconds after) {
    const auto start = std::chrono::steady_clock::now();
    host.onPump = [&] {
      if (std::chrono::steady_clock::now() - start >= after) engine.Stop();
    };
    run(script);
    host.onPump = nullptr;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }
};

TEST_F(StoppedStatement, StopKillsAnOutsideProgramAndEndsTheRun) {
  const std::string marker = path("after.txt");
  const std::chrono::milliseconds took =
      runStoppedAfter("runCommandLine(sleep 30, );runCommandLine('touch " + marker + "', );", std::chrono::milliseconds(500));
  EXPECT_LT(took, KStopBound);
  EXPECT_TRUE(host.logged("runCommandLine: stopped sleep 30"));
  // No marker shows that the second statement never ran.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(marker)));
}

TEST_F(StoppedStatement, StopEndsAPauseAndAWebRequest) {
  EXPECT_LT(runStoppedAfter("wait(30000);setValue(x, {v1}, =, );", std::chrono::milliseconds(100)),
            KStopBound);
  EXPECT_NE(state.v1, "x");

  gs::test::DictTestServer silent;
  // The server is scripted so that the request is still waiting when Stop comes at 100 ms.
  silent.ScriptNext({200, "", 60000, std::nullopt});
  EXPECT_LT(runStoppedAfter("getUrl(" + silent.BaseUrl() + "/page, {txt1}, );setValue(x, {v1}, =, );",
                            std::chrono::milliseconds(100)),
            KStopBound);
  EXPECT_TRUE(host.logged("getUrl: stopped " + silent.BaseUrl() + "/page"));
  EXPECT_NE(state.v1, "x");
  // A stopped request writes nothing into {txt1}.
  EXPECT_TRUE(host.registers[1].empty());
}

TEST_F(MacroTest, OutsideProgramsEndAtTheirTimeOut) {
  // The global configuration is loaded for this test and destroyed at its end.
  LoadGlobalConf();
  SetConfVal(gs::KMacroProgramTimeoutKey, "2", false);
  const std::string marker = path("after.txt");
  // sleep 30 outlasts the 2 s time-out.
  run("runCommandLine(sleep 30, );runCommandLine('touch " + marker + "', );");
  EXPECT_TRUE(host.logged("runCommandLine: sleep 30 ran past the time-out of 2 s and was stopped"));
  // What came after it may need its work: the run ended.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(marker)));
  // A program that ends in time runs as before (given time enough however
  // busy the machine is).
  SetConfVal(gs::KMacroProgramTimeoutKey, "600", false);
  run("runCommandLine('touch " + marker + "', );");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(marker)));
  DestroyGlobalConf();
}

// Each test gets its own scripted server. answer() queues the same reply count times.
class GetUrl : public MacroTest {
 protected:
  gs::test::DictTestServer server;
  void answer(int status, const std::string& body, const std::string& location = {}, int count = 1) {
    gs::test::ScriptedAnswer a;
    a.status = status;
    a.body = body;
    a.location = location;
    server.ScriptNext(a, count);
  }
};

TEST_F(GetUrl, BringsThePageIntoTheTargetFollowingRedirects) {
  // The first request is answered with a redirect to /moved, and the second with the page.
  answer(302, "", server.BaseUrl() + "/moved");
  answer(200, "<html><p>صفحه</p></html>");
  run("getUrl(" + server.BaseUrl() + "/page?a=1&b=2, {txt1}, );");
  EXPECT_EQ(host.registers[1], "<html><p>صفحه</p></html>");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The query string reaches the server as written, "&" included.
  EXPECT_EQ(requests[0].target, "/page?a=1&b=2");
  EXPECT_EQ(requests[1].target, "/moved");
  EXPECT_EQ(requests[0].header("User-Agent"), "Mozilla/3.0 (compatible)");
  EXPECT_EQ(requests[0].header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
}

TEST_F(GetUrl, AFailedRequestEndsTheRunWithItsReason) {
  // The message the run ends with, empty when it did not end with one.
  const auto failure = [this](const std::string& url) -> std::string {
    try {
      run("getUrl(" + url + ", {txt1}, );setValue(1, {v1}, =, );");
    } catch (const gs::Error& e) {
      return e.what();
    }
    return {};
  };
  answer(404, "gone");
  EXPECT_NE(failure(server.BaseUrl() + "/x").find("404"), std::string::npos);
  EXPECT_EQ(state.v1, "");

  // Eleven redirects to /loop: the server sees twelve requests before the run ends with a message
  // about redirects.
  answer(302, "", server.BaseUrl() + "/loop", 11);
  EXPECT_NE(failure(server.BaseUrl() + "/loop").find("redirects"), std::string::npos);
  EXPECT_EQ(server.Requests().size(), 12u);

  // A server that never answers meets the total time-out of the settings.
  LoadGlobalConf();
  // The total time-out is 1 s against a server that answers only after 3000 ms.
  SetConfVal("http.timeoutSeconds", "1", false);
  gs::test::ScriptedAnswer slow;
  slow.delayMs = 3000;
  server.ScriptNext(slow);
  EXPECT_NE(failure(server.BaseUrl() + "/slow").find("timed out"), std::string::npos);
  DestroyGlobalConf();

  // Nothing listens on port 1, so the message names the failed connect.
  EXPECT_NE(failure("http://127.0.0.1:1/x").find("connect"), std::string::npos);
  EXPECT_FALSE(failure("file:///etc/passwd").empty());
  // None of these failures wrote the register or ran the setValue that follows.
  EXPECT_EQ(host.registers[1], "");
  EXPECT_EQ(state.v1, "");
}
