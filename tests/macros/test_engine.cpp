// Runs of scripts: dispatch by name, the loop, the stop flag and refusals.
#include <gtest/gtest.h>

#include "fake_host.h"

using gs::test::MacroTest;

TEST_F(MacroTest, NamesResolveOrAreLogged) {
  run("setvalue(1, {v1}, =, );"       // names ignore letter case
      "noSuchThing(1);"
      "restartMacro;"                  // no "(": the whole text is the name
      "goToNextSearchResult();"        // an editor command
      "addDocID(x);"                   // accepted without effect
      "replaceSingleNumberInLine(1);");
  EXPECT_EQ(state.v1, "1");
  EXPECT_EQ(host.log, (std::vector<std::string>{"noSuchThing not found.", "restartMacro; not found.",
                                                "goToNextSearchResult: not a macro operation"}));
}

TEST_F(MacroTest, EveryStatementPumpsAndMarksItsLine) {
  run("setValue(1, {v1}, =, );\r\n\r\nsetValue(2, {v2}, =, );\r\n");
  EXPECT_EQ(host.markedLines, (std::vector<int>{0, 2}));
  EXPECT_EQ(host.pumps, 2);
  host.markedLines.clear();
  engine.RunScript("setValue(3, {v1}, =, );", 3);
  EXPECT_EQ(host.markedLines, (std::vector<int>{3}));
}

TEST_F(MacroTest, LoopRunsPassesInNestedOrder) {
  // Statements after restartMacro run once per pass, after the loop ends.
  run("setValue(0, {v2}, =, );\n"
      "restartFromHere({v1}<3);\n"
      "setValue(1, {v1}, +, showInLog);\n"
      "restartMacro();\n"
      "setValue(1, {v2}, +, showInLog);\n");
  EXPECT_EQ(state.v1, "3");
  // v1 starts empty (-1) and counts to 3: the script and three passes each
  // finish with their own last statement, innermost first.
  EXPECT_EQ(state.v2, "4");
  std::vector<std::string> counts;
  for (const std::string& line : host.log)
    if (line.rfind("{v", 0) == 0) counts.push_back(line);
  EXPECT_EQ(counts, (std::vector<std::string>{"{v1}: 0", "{v1}: 1", "{v1}: 2", "{v1}: 3", "{v2}: 1", "{v2}: 2",
                                              "{v2}: 3", "{v2}: 4"}));
  // The marker itself writes nothing; its name in the wrong case is no marker.
  EXPECT_FALSE(host.loggedContaining("restartFromHere"));
  run("RestartFromHere();");
  EXPECT_TRUE(host.logged("RestartFromHere not found."));
}

TEST_F(MacroTest, ConditionEdgesAndMarkerCase) {
  struct Case {
    const char* v1;
    const char* marker;
    bool runs;
  } cases[] = {
      {"", "restartFromHere({v1}<0);", true},   // empty v1 counts as -1
      {"3", "restartFromHere({v1}<3);", false},
      {"2", "restartFromHere({v1}<3);", true},
      {"abc", "restartFromHere({v1}<0);", true},
      {"9", "restartFromHere();", true},
      {"9", "RestartFromHere({v1}<3);", false},  // the marker is case-sensitive
  };
  for (const Case& c : cases) {
    state.v1 = c.v1;
    state.globVar.clear();
    host.script = std::string(c.marker) + "\nsetValue(ran, {globvar}, =, );\n";
    engine.RunStatement("restartMacro();");
    EXPECT_EQ(state.globVar == "ran", c.runs) << c.marker << " with v1=" << c.v1;
  }
}

TEST_F(MacroTest, ConditionOnAnotherVariableIsLoggedAndFalse) {
  host.script = "restartFromHere({v2}<3);\nsetValue(ran, {globvar}, =, );";
  engine.RunStatement("restartMacro();");
  EXPECT_EQ(state.globVar, "");
  EXPECT_TRUE(host.loggedContaining("does not compare {v1}"));
}

TEST_F(MacroTest, WrappedScriptConditionWithEntityWorks) {
  run("<macros>\nrestartFromHere({v1}&lt;2);\nsetValue(1, {v1}, +, );\nrestartMacro();\n</macros>");
  EXPECT_EQ(state.v1, "2");
}

TEST_F(MacroTest, LongLoopKeepsABoundedStack) {
  // 100,000 passes: without shared waiting passes this would need as many
  // nested runs.
  run("restartFromHere({v1}<100000);\nsetValue(1, {v1}, +, );\nrestartMacro();\nsetValue(1, {v2}, +, );");
  EXPECT_EQ(state.v1, "100000");
  // v2 starts at -1; 100,001 passes finish after the loop.
  EXPECT_EQ(state.v2, "100000");
}

TEST_F(MacroTest, StopEndsEveryPass) {
  int seen = 0;
  host.onPump = [&] {
    if (++seen == 5) engine.Stop();
  };
  run("restartFromHere();\nsetValue(1, {v1}, +, );\nrestartMacro();\nsetValue(after, {globvar}, =, );");
  EXPECT_TRUE(state.globalStop);
  EXPECT_EQ(state.globVar, "");
  EXPECT_FALSE(engine.Running());
  // The next run clears the flag and runs again from the first statement.
  host.onPump = nullptr;
  run("setValue(x, {globvar}, =, );");
  EXPECT_EQ(state.globVar, "x");
}

TEST_F(MacroTest, RunWhileRunningIsRefused) {
  bool refused = false;
  host.onPump = [&] {
    if (!refused) refused = !engine.RunScript("setValue(nested, {globvar}, =, );", 0);
  };
  run("setValue(outer, {v1}, =, );");
  EXPECT_TRUE(refused);
  EXPECT_EQ(state.globVar, "");
  EXPECT_EQ(state.v1, "outer");
  EXPECT_FALSE(host.progress.empty());
}

TEST_F(MacroTest, BrokenStatementIsLoggedAndRunsOn) {
  run("setValue('x, {globvar}, =, );setValue(y, {v2}, =, );");
  EXPECT_TRUE(host.logged("setValue: unbalanced single quotes"));
  EXPECT_EQ(state.v2, "y");
}

TEST_F(MacroTest, FileListRunLoadsEachFileAndStopsOnFlag) {
  host.fileList = {file("a/1.xml", "<TEI><p>1</p></TEI>"), file("a/2.xml", "<TEI><p>2</p></TEI>"),
                   file("a/3.xml", "<x")};
  host.script = "setValue(1, {v1}, +, );";
  engine.RunScriptOverFileList(host.script);
  EXPECT_EQ(state.v1, "2");  // -1 + 3
  EXPECT_EQ(state.actFN, host.fileList[2]);
  EXPECT_TRUE(host.loggedContaining("3.xml: not well-formed"));
  EXPECT_EQ(host.progress.back(), "3:3 (100.00%)");
  // Once Stop is pressed the remaining files are not run.
  state.v1.clear();
  int seen = 0;
  host.onPump = [&] {
    if (++seen == 2) engine.Stop();
  };
  engine.RunScriptOverFileList(host.script);
  EXPECT_EQ(state.v1, "");
}
