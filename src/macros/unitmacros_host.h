// The macro host of the running program: the macro interpreter's outside
// effects bound to the real windows (control window, log, inspector,
// editor windows, browser). Calls whose window is not part of this build
// say so in the log instead of acting.
#pragma once

#include "macro_host.h"

class TfrMacros;

namespace gs {

class QtMacroHost : public MacroHost {
 public:
  explicit QtMacroHost(TfrMacros& Window) : window_(Window) {}

  void Log(const std::string& Line) override;
  void ShowProgress(const std::string& Text) override;
  void ShowLogProgress(const std::string& Text) override;
  void Pump() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& Text) override;
  std::string RegisterText(int N) override;
  void WriteRegister(int N, const std::string& Text, bool Sort, const std::string& SortOptions,
                     bool BringToFront) override;
  void AppendToRegister(int N, const std::string& Text, bool BringToFront) override;
  std::string RegisterLabel(int N) override;
  void SetRegisterLabel(int N, const std::string& FileName) override;
  std::string PreviewFileName() override;
  void SetPreviewFileName(const std::string& FileName) override;
  void ShowInspector() override;
  bool EditorExists(const std::string& Caption) override;
  std::string EditorText(const std::string& Caption, bool WithAnnotations) override;
  std::string EditorFileName(const std::string& Caption) override;
  bool SetEditorText(const std::string& Caption, const std::string& Text, const std::string& SplitSize) override;
  std::string EditorHtmlText(const std::string& Caption) override;
  bool SaveEditorDocument(const std::string& Caption, const std::string& FileName,
                          const std::string& Options) override;
  bool EditorCaret(const std::string& Caption, MacroCaret& Caret) override;
  bool SetEditorCaret(const std::string& Caption, const MacroCaret& Caret, bool ScrollToMiddle) override;
  void InsertCodeSnippet(const std::string& Caption, const std::string& HashLabel, const std::string& InsertElement,
                         const std::string& IDTempl, const std::string& MinLen, const std::string& Options) override;
  void CreateListInEditor(const std::string& Caption, const std::string& ListNode, const std::string& ContentNodes,
                          const std::string& FilterNode, const std::string& List) override;
  std::vector<std::pair<std::string, std::string>> EditorListItems(const std::string& Caption) override;
  std::string NextFile(const std::string& Type, int& Position, int& Count) override;
  std::vector<std::string> FileList() override;
  void OpenFileFromFN(const std::string& FileName, const std::string& SplitPos, const std::string& XslPath) override;
  void OpenEmptyEditor(const std::string& Options) override;
  void FillSynchroniseBoxes() override;
  std::string TableFromClipboard() override;
  std::vector<std::string> SentenceSeparators(const std::string& Seps) override;
  std::string BackupFolder() override;
  void SetRootPath(const std::string& Folder, const std::string& Filter) override;
  void SetFilePreview() override;
  void CopyFolderViewToFileList(int List) override;
  std::string ExternalProgramPath(const std::string& ID) override;
  void DoScreenshot(const std::string& Window, const std::string& File, const std::string& Width,
                    const std::string& Height, const std::string& Delay) override;
  bool ShowWindow(const std::string& Name) override;
  MacroRect WindowBounds(const std::string& Name) override;
  void SetWindowBounds(const std::string& Name, const MacroRect& Bounds) override;
  MacroRect ScreenBounds(const std::string& Name) override;
  bool OpenWithAssociatedProgram(const std::string& Target) override;
  void NavigateBrowser(const std::string& Address) override;
  void FocusScript() override;
  std::string BrowserPageSource() override;
  void SetBrowserHtml(const std::string& Text) override;
  void ShowHtmlInBrowser(const std::string& Html, const std::string& Address) override;
  void AddGeoArrows(const std::string& MarkerLines) override;
  std::string ScriptText() override;
  void MarkRunLine(int Line) override;

 private:
  // Logs that What needs a window this build does not have yet.
  void NotAvailable(const std::string& What);
  // After a register's text changed: its page forward when asked, its line
  // count in its status bar.
  void ShowRegisterChange(int N, bool BringToFront);
  TfrMacros& window_;
  // The run marker and the line it stands on.
  int markerHandle_ = -1;
  int markedLine_ = -1;
};

}  // namespace gs
