#include "macro_engine.h"

#include "lz_globals.h"
#include "lz_strings.h"
#include "macro_io.h"
#include "unitmacros_funcs.h"

namespace gs {

// One run of a statement list: the list, the next statement to run, and how
// many identical suspended runs this entry stands for. A loop's passes
// nest, each waiting for the statements after its restartMacro; waiting
// passes at the same place share one entry, so a loop of any length keeps
// a bounded stack.
struct MacroEngine::Frame {
  std::shared_ptr<const std::vector<MacroStatement>> list;
  size_t next = 0;
  uint64_t copies = 1;
};

namespace {

// Clears the run state when a run ends, also by an operation's error, and
// tells the host.
class RunScope {
 public:
  RunScope(bool& running, MacroHost& host) : running_(running), host_(host) { running_ = true; }
  ~RunScope() {
    running_ = false;
    host_.RunEnded();
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  bool& running_;
  MacroHost& host_;
};

bool inRange(int id, int from, int to) { return id >= from && id <= to; }

}  // namespace

MacroIdKind MacroKindOfId(int ID) {
  if (inRange(ID, 53, 69) || inRange(ID, 71, 74) || inRange(ID, 81, 86) || ID == 90 || ID == 91 ||
      inRange(ID, 93, 96) || inRange(ID, 101, 107) || ID == 117 || ID == 119 || inRange(ID, 121, 141) ||
      ID == 143 || ID == 145 || ID == 146 || ID == 150 || ID == 152 || ID == 155)
    return MacroIdKind::EditorCommand;
  // Ids that carry no name, and the two names accepted without effect.
  static const int silent[] = {1, 16, 24, 42, 75, 76, 77, 78, 79, 80, 87, 88, 89, 92, 97, 98, 100, 115, 120, 149, 154};
  for (const int id : silent)
    if (id == ID) return MacroIdKind::Silent;
  return MacroIdKind::Operation;
}

const MacroOperationTable& MacroOperations() {
  static const MacroOperationTable table = [] {
    MacroOperationTable t;
    t.ops[26] = [](MacroEngine& engine, const std::string&) { engine.RestartMacro(); };
    RegisterSourceTargetOperations(t);
    RegisterEditorOperations(t);
    RegisterConverterOperations(t);
    RegisterStatisticsOperations(t);
    RegisterTransformOperations(t);
    RegisterExportOperations(t);
    RegisterTextOperations(t);
    RegisterFileOperations(t);
    RegisterWindowOperations(t);
    RegisterEditingOperations(t);
    return t;
  }();
  return table;
}

MacroEngine::MacroEngine(MacroHost& Host) : host_(Host) {
  state_.actXD = NewGlobalDocument();
  state_.actStyle = NewGlobalDocument();
}

XmlDocument NewGlobalDocument() {
  XmlDocument doc = XmlDocument::create();
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  // The global document's text is shown and written: it keeps its layout.
  doc.setPreserveWhiteSpace(true);
  return doc;
}

MacroEngine::~MacroEngine() = default;

bool MacroEngine::BeginRun() {
  if (!running_) return true;
  host_.ShowProgress("A macro is running: Stop it first");
  return false;
}

bool MacroEngine::RunScript(const std::string& Script, int StartLine) {
  if (!BeginRun()) return false;
  RunScope scope(running_, host_);
  state_.globalStop = false;
  auto statements = std::make_shared<std::vector<MacroStatement>>(SplitScript(Script));
  for (MacroStatement& statement : *statements) statement.line += StartLine;
  frames_.clear();
  frames_.push_back({std::move(statements), 0, 1});
  RunFrames();
  return true;
}

bool MacroEngine::RunStatement(const std::string& Statement) {
  if (!BeginRun()) return false;
  RunScope scope(running_, host_);
  state_.globalStop = false;
  MacroStatement statement;
  statement.text = TrimBlanks(Statement);
  statement.line = -1;
  frames_.clear();
  frames_.push_back({std::make_shared<std::vector<MacroStatement>>(1, statement), 0, 1});
  RunFrames();
  return true;
}

bool MacroEngine::RunScriptOverFileList(const std::string& Script) {
  if (!BeginRun()) return false;
  RunScope scope(running_, host_);
  state_.globalStop = false;
  const auto statements = std::make_shared<const std::vector<MacroStatement>>(SplitScript(Script));
  const std::vector<std::string> files = host_.FileList();
  for (size_t i = 0; i < files.size() && !state_.globalStop; ++i) {
    LoadGlobalDocument(ScriptPath(files[i]));
    host_.ShowProgress(ProgressText(static_cast<int64_t>(i) + 1, static_cast<int64_t>(files.size())));
    host_.Pump();
    frames_.clear();
    frames_.push_back({statements, 0, 1});
    RunFrames();
  }
  return true;
}

void MacroEngine::LoadGlobalDocument(const std::string& File) {
  state_.actFN = File;
  // A fresh document each time: a document handle keeps every tree it ever
  // held, so reloading one handle in a loop over many files would keep them all.
  state_.actXD = NewGlobalDocument();
  if (state_.actXD.load(File)) return;
  const XmlParseError error = state_.actXD.parseError();
  host_.Log(File + ": not well-formed: " + TrimBlanks(error.reason) + " (" + std::to_string(error.line) + ", " +
            std::to_string(error.linepos) + ")");
}

void MacroEngine::RunFrames() {
  // An operation's error ends the whole run, every waiting pass included.
  struct ClearFrames {
    std::vector<Frame>& frames;
    ~ClearFrames() { frames.clear(); }
  } clearFrames{frames_};
  while (!frames_.empty()) {
    if (state_.globalStop) break;
    Frame& top = frames_.back();
    if (top.next >= top.list->size()) {
      frames_.pop_back();
      continue;
    }
    if (top.copies > 1) {
      // One of the waiting passes goes on; the others keep waiting below it.
      --top.copies;
      Frame resumed{top.list, top.next, 1};
      frames_.push_back(std::move(resumed));
      continue;
    }
    const std::shared_ptr<const std::vector<MacroStatement>> list = top.list;
    const MacroStatement& statement = (*list)[top.next++];
    if (statement.line >= 0) host_.MarkRunLine(statement.line);
    host_.Pump();
    ExecMacro(statement.text);
  }
}

void MacroEngine::ExecMacro(const std::string& Statement) {
  if (state_.globalStop) return;
  std::string name, argText;
  SplitStatement(TrimBlanks(Statement), name, argText);
  const std::string trimmedName = TrimBlanks(name);
  if (trimmedName.empty()) return;
  // The loop marker is part of the language, not an operation: reaching it
  // is no failure worth a log line.
  if (trimmedName == "restartFromHere") return;
  const int id = FuncNameToID(trimmedName);
  if (id < 0) {
    host_.Log(name + " not found.");
    return;
  }
  const MacroOperation& operation = MacroOperations().ops[static_cast<size_t>(id)];
  if (operation) {
    currentName_ = trimmedName;
    // A broken statement still runs, as far as its arguments can be read.
    if (const std::string problem = ArgumentTextProblem(argText); !problem.empty()) LogFor(problem);
    operation(*this, argText);
    return;
  }
  switch (MacroKindOfId(id)) {
    case MacroIdKind::EditorCommand: host_.Log(trimmedName + ": not a macro operation"); break;
    case MacroIdKind::Operation: host_.Log(trimmedName + ": not available in this build"); break;
    case MacroIdKind::Silent: break;
  }
}

void MacroEngine::RestartMacro() {
  if (state_.globalStop || frames_.empty()) return;
  std::shared_ptr<const std::vector<MacroStatement>> body = CollectLoopBody();
  if (!body || body->empty()) return;
  Frame& current = frames_.back();
  if (current.next >= current.list->size()) {
    // Nothing follows restartMacro here: the finished pass need not wait.
    frames_.pop_back();
  } else if (frames_.size() >= 2) {
    Frame& below = frames_[frames_.size() - 2];
    if (below.list == current.list && below.next == current.next) {
      ++below.copies;
      frames_.pop_back();
    }
  }
  frames_.push_back({std::move(body), 0, 1});
}

bool MacroEngine::MarkerHolds(const std::string& MarkerLine) {
  std::string name, argText;
  SplitStatement(MarkerLine, name, argText);
  const std::string condition = ReadAttributes(argText)[0];
  const size_t less = condition.find('<');
  if (condition.empty() || less == std::string::npos) return true;
  const std::string left = condition.substr(0, less);
  if (left != "{v1}") {
    host_.Log("restartFromHere: the condition " + condition + " does not compare {v1}; the loop ends");
    return false;
  }
  return STI(state_.v1) < STI(condition.substr(less + 1));
}

std::shared_ptr<const std::vector<MacroStatement>> MacroEngine::CollectLoopBody() {
  const std::string pane = host_.ScriptText();
  const bool wrapped = IsWrappedScript(pane);
  const std::vector<std::string> lines = TextLines(pane);
  bool collecting = false;
  std::string body;
  std::vector<int> bodyLines;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string trimmed = TrimBlanks(lines[i]);
    if (trimmed.rfind("restartFromHere(", 0) == 0)
      collecting = MarkerHolds(wrapped ? DecodePredefinedEntities(trimmed) : trimmed);
    if (!collecting) continue;
    body += lines[i];
    body += '\n';
    bodyLines.push_back(static_cast<int>(i));
  }
  if (bodyLines.empty()) return nullptr;
  const std::string key = std::to_string(bodyLines.front()) + '\n' + body;
  if (lastBody_ && key == lastBodySource_) return lastBody_;
  auto statements = std::make_shared<std::vector<MacroStatement>>(SplitScript(body, wrapped));
  for (MacroStatement& statement : *statements) statement.line = bodyLines[static_cast<size_t>(statement.line)];
  lastBodySource_ = key;
  lastBody_ = std::move(statements);
  return lastBody_;
}

void MacroEngine::LogFor(const std::string& Text) { host_.Log(currentName_ + ": " + Text); }

XmlDocument MacroEngine::ParseSource(const std::string& Text, bool KeepWhitespace) {
  XmlDocument doc = XmlDocument::create();
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  doc.setPreserveWhiteSpace(KeepWhitespace);
  if (doc.loadXML(Text)) return doc;
  const XmlParseError error = doc.parseError();
  LogFor("not well-formed: " + TrimBlanks(error.reason) + " (" + std::to_string(error.line) + ", " +
         std::to_string(error.linepos) + ")");
  return {};
}

}  // namespace gs
