// A macro host that records what scripts do, so the interpreter runs
// headless: registers, editors, file lists and the clipboard are plain
// values; every call to a window is recorded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gs_test.h"
#include "macro_engine.h"
#include "macro_host.h"

namespace gs::test {

struct FakeEditor {
  std::string text;
  std::string fileName;
  std::string html;
  MacroCaret caret{1, 1};
  int lineCount = 100;
  // When false, both caret calls fail and leave caret untouched.
  bool documentPageActive = true;
  // One entry per successful SaveEditorDocument call: the file name in force after that save.
  std::vector<std::string> savedAs;
  std::vector<std::pair<std::string, std::string>> listItems;
};

// Each override only reads or writes the public members below, so a test arranges input by
// assigning them and checks the result by inspecting them; calls, opened and the other vectors
// keep the order in which the engine made its calls.
class FakeHost : public MacroHost {
 public:
  // Every line passed to Log, in order; logged and loggedContaining search it.
  std::vector<std::string> log;
  std::vector<std::string> progress, logProgress;
  std::vector<int> markedLines;
  int pumps = 0;
  std::string clipboard;
  // Registers and labels are indexed directly by the N the engine passes, so N must be 0 to 3.
  std::string registers[4];
  std::string labels[4];
  std::string previewFN;
  bool inspectorShown = false;
  std::map<std::string, FakeEditor> editors;
  std::vector<std::string> fileList;
  // Index of the next fileList entry that NextFile hands out; NextFile only ever increments it.
  size_t nextFile = 0;
  std::vector<std::string> opened, calls;
  std::string table;
  std::string browserSource, browserHtml, shownHtml, shownAddress, geoArrows;
  std::string script;
  std::vector<std::string> separators;
  int appends = 0;
  // The control window's folder view; the outside program every ID names.
  std::string rootPath, rootFilter, externalPrograms;
  bool filePreview = false;
  std::vector<int> copiedToLists;
  // Windows by name, the screen, what was opened and navigated to.
  std::map<std::string, MacroRect> windows;
  MacroRect screen{0, 0, 1024, 768};
  std::vector<std::string> shown, associatedOpens, navigations;
  bool scriptFocused = false;
  // Called on every pump, e.g. to press Stop during a run.
  std::function<void()> onPump;

  // Matches one whole logged line exactly.
  bool logged(const std::string& line) const {
    for (const std::string& l : log)
      if (l == line) return true;
    return false;
  }
  // Matches any logged line that contains part, for messages that also carry paths or counts.
  bool loggedContaining(const std::string& part) const {
    for (const std::string& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  void Log(const std::string& Line) override { log.push_back(Line); }
  void ShowProgress(const std::string& Text) override { progress.push_back(Text); }
  void ShowLogProgress(const std::string& Text) override { logProgress.push_back(Text); }
  // The count is raised before the hook runs, so onPump sees a count that includes the current
  // pump.
  void Pump() override {
    ++pumps;
    if (onPump) onPump();
  }
  std::string ClipboardText() override { return clipboard; }
  void SetClipboardText(const std::string& Text) override { clipboard = Text; }
  std::string RegisterText(int N) override { return registers[N]; }
  // The unnamed parameters are ignored; only the text and a sort request are kept, and a sort is
  // recorded in calls rather than carried out.
  void WriteRegister(int N, const std::string& Text, bool Sort, const std::string&, bool) override {
    registers[N] = Text;
    if (Sort) calls.push_back("sort " + std::to_string(N));
  }
  // A CRLF always goes before the new text, so appending "x" to an empty register gives "\r\nx",
  // and appending it to "a" gives "a\r\nx".
  void AppendToRegister(int N, const std::string& Text, bool) override {
    registers[N] += "\r\n" + Text;
    ++appends;
  }
  std::string RegisterLabel(int N) override { return labels[N]; }
  void SetRegisterLabel(int N, const std::string& FileName) override { labels[N] = FileName; }
  std::string PreviewFileName() override { return previewFN; }
  void SetPreviewFileName(const std::string& FileName) override { previewFN = FileName; }
  void ShowInspector() override { inspectorShown = true; }

  // Returns a pointer into the editors map, or null for an unknown caption; the pointer stays
  // valid as long as that entry remains in the map.
  FakeEditor* editor(const std::string& caption) {
    auto it = editors.find(caption);
    return it == editors.end() ? nullptr : &it->second;
  }
  bool EditorExists(const std::string& Caption) override { return editor(Caption) != nullptr; }
  // Here and in the other getters, an unknown caption reads as empty, so a missing editor looks
  // like an empty one; EditorExists tells the two apart.
  std::string EditorText(const std::string& Caption, bool) override {
    return editor(Caption) ? editor(Caption)->text : std::string();
  }
  std::string EditorFileName(const std::string& Caption) override {
    return editor(Caption) ? editor(Caption)->fileName : std::string();
  }
  bool SetEditorText(const std::string& Caption, const std::string& Text, const std::string&) override {
    // An unknown caption is refused and no editor is created.
    if (!editor(Caption)) return false;
    editor(Caption)->text = Text;
    return true;
  }
  std::string EditorHtmlText(const std::string& Caption) override {
    return editor(Caption) ? editor(Caption)->html : std::string();
  }
  bool SaveEditorDocument(const std::string& Caption, const std::string& FileName, const std::string&) override {
    FakeEditor* e = editor(Caption);
    if (!e) return false;
    // With an empty FileName the document keeps its current name, so savedAs then repeats the
    // previous entry.
    if (!FileName.empty()) e->fileName = FileName;
    e->savedAs.push_back(e->fileName);
    return true;
  }
  bool EditorCaret(const std::string& Caption, MacroCaret& Caret) override {
    FakeEditor* e = editor(Caption);
    if (!e || !e->documentPageActive) return false;
    Caret = e->caret;
    return true;
  }
  bool SetEditorCaret(const std::string& Caption, const MacroCaret& Caret, bool ScrollToMiddle) override {
    FakeEditor* e = editor(Caption);
    if (!e || !e->documentPageActive) return false;
    // Only the line is clamped, not the column: y 0 becomes 1, a y above lineCount becomes
    // lineCount, and x is stored as given.
    e->caret = {Caret.x, std::min(std::max(Caret.y, 1), e->lineCount)};
    if (ScrollToMiddle) calls.push_back("scroll " + Caption);
    return true;
  }
  void InsertCodeSnippet(const std::string& Caption, const std::string& HashLabel, const std::string&,
                         const std::string&, const std::string&, const std::string&) override {
    calls.push_back("snippet " + Caption + " " + HashLabel);
  }
  void CreateListInEditor(const std::string& Caption, const std::string& ListNode, const std::string&,
                          const std::string&, const std::string&) override {
    calls.push_back("list " + Caption + " " + ListNode);
  }
  std::vector<std::pair<std::string, std::string>> EditorListItems(const std::string& Caption) override {
    return editor(Caption) ? editor(Caption)->listItems : std::vector<std::pair<std::string, std::string>>{};
  }
  // Hands out the fileList entries in order, one per call, and only for the type "fileList";
  // Position is the zero-based index of the returned file and Count is the list size.
  std::string NextFile(const std::string& Type, int& Position, int& Count) override {
    // Both out values stay -1 whenever the returned name is empty, that is, for any other type and
    // after the last file.
    Position = Count = -1;
    if (Type != "fileList" || nextFile >= fileList.size()) return {};
    Position = static_cast<int>(nextFile);
    Count = static_cast<int>(fileList.size());
    return fileList[nextFile++];
  }
  std::vector<std::string> FileList() override { return fileList; }
  void OpenFileFromFN(const std::string& FileName, const std::string& SplitPos, const std::string&) override {
    opened.push_back(FileName + "|" + SplitPos);
  }
  void OpenEmptyEditor(const std::string& Options) override { calls.push_back("empty editor " + Options); }
  void FillSynchroniseBoxes() override { calls.push_back("synchronise"); }
  std::string TableFromClipboard() override { return table; }
  std::vector<std::string> SentenceSeparators(const std::string&) override { return separators; }
  std::string BackupFolder() override { return {}; }
  void SetRootPath(const std::string& Folder, const std::string& Filter) override {
    rootPath = Folder;
    rootFilter = Filter;
  }
  void SetFilePreview() override { filePreview = true; }
  void CopyFolderViewToFileList(int List) override { copiedToLists.push_back(List); }
  // Each lookup is recorded, and every ID gets back the same externalPrograms value.
  std::string ExternalProgramPath(const std::string& ID) override {
    calls.push_back("external " + ID);
    return externalPrograms;
  }
  void DoScreenshot(const std::string& Window, const std::string& File, const std::string& Width,
                    const std::string& Height, const std::string& Delay) override {
    calls.push_back("screenshot " + Window + " " + File + " " + Width + "x" + Height + " " + Delay);
  }
  bool ShowWindow(const std::string& Name) override {
    // Only names already in windows can be shown; a failed show is not recorded.
    if (!windows.count(Name)) return false;
    shown.push_back(Name);
    return true;
  }
  // operator[] adds a default rectangle for an unknown name, so after this call ShowWindow accepts
  // that name.
  MacroRect WindowBounds(const std::string& Name) override { return windows[Name]; }
  void SetWindowBounds(const std::string& Name, const MacroRect& Bounds) override { windows[Name] = Bounds; }
  MacroRect ScreenBounds(const std::string&) override { return screen; }
  bool OpenWithAssociatedProgram(const std::string& Target) override {
    associatedOpens.push_back(Target);
    return true;
  }
  void NavigateBrowser(const std::string& Address) override { navigations.push_back(Address); }
  void FocusScript() override { scriptFocused = true; }
  std::string BrowserPageSource() override { return browserSource; }
  void SetBrowserHtml(const std::string& Text) override { browserHtml = Text; }
  void ShowHtmlInBrowser(const std::string& Html, const std::string& Address) override {
    shownHtml = Html;
    shownAddress = Address;
  }
  void AddGeoArrows(const std::string& MarkerLines) override { geoArrows = MarkerLines; }
  std::string ScriptText() override { return script; }
  void MarkRunLine(int Line) override { markedLines.push_back(Line); }
};

// A program folder, a fake host and an engine over it.
class MacroTest : public ProgramFolderTest {
 protected:
  FakeHost host;
  // Declared after host so that host is fully constructed when the engine receives it; state also
  // depends on engine already existing.
  MacroEngine engine{host};
  MacroState& state = engine.State();

  // Runs Script as the script pane's whole text (F8).
  void run(const std::string& Script) {
    // Stored first so that ScriptText, if asked during the run, returns the text being run.
    host.script = Script;
    engine.RunScript(Script, 0);
  }
  // A file under the program folder; returns its absolute path.
  std::string file(const std::string& relative, const std::string& content) {
    return writeProgramFile(QString::fromStdString(relative), QByteArray::fromStdString(content)).toStdString();
  }
  // Only builds the absolute path and writes nothing, unlike file, so it can also name files a
  // test expects to be created or to be absent.
  std::string path(const std::string& relative) const {
    return programPath(QString::fromStdString(relative)).toStdString();
  }
};

}  // namespace gs::test
