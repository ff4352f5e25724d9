// The macro host of the running program: the macro interpreter's outside
// effects bound to the real windows (control window, log, inspector,
// editor windows, browser). Calls whose window is not part of this build
// say so in the log instead of acting.
//
// While a run goes on, what it shows (the registers' texts, their labels
// and line counts, the inspector's file field, the progress panels, the run
// marker) is held here and reaches the windows at most every 100 ms and
// when the run ends: a run over a thousand files would otherwise spend
// most of its time laying out and painting every file's text. The run
// itself reads and writes the held texts, so it sees every write at once.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <array>
#include <optional>

#include "macro_host.h"

class TSynEdit;

class TfrMacros;

namespace gs {

class QtMacroHost : public MacroHost {
 public:
  explicit QtMacroHost(TfrMacros& Window);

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
  void RunEnded() override;

  // How often a run's changes reach the windows at most (settable for
  // tests).
  static inline int ShowIntervalMs = 100;

 private:
  // A register as the run has written it since the window last took it.
  struct HeldRegister {
    // The lines (macro_registers.h), when held here; else the pane has them.
    std::string lines;
    bool held = false;
    // The pane needs the whole text (it was replaced), or only what was
    // added after its first `shown` bytes.
    bool whole = false;
    size_t shown = 0;
    // The room given to the pane's buffers for a growing text.
    size_t allocated = 0;
    // The lines of `lines` up to `shown` (the count the status bar shows):
    // a text that only grows is counted only where it grew.
    int64_t shownLineCount = 0;
    bool bringToFront = false;
    std::optional<std::string> label;
    // The pane whose changes by other windows are followed.
    QPointer<TSynEdit> watched;
  };
  // The register's held lines, read from its pane first when not held.
  HeldRegister* Held(int N);
  // After a change: shown at once outside a run, else at most every
  // ShowIntervalMs (less often when showing takes long).
  void Changed();
  // Everything held goes to the windows.
  void ShowHeld();
  // Another window changed register N's pane.
  void ChangedOutside(int N);

  // Logs that What needs a window this build does not have yet.
  void NotAvailable(const std::string& What);
  TfrMacros& window_;
  // The run marker and the line it stands on.
  int markerHandle_ = -1;
  int markedLine_ = -1;
  std::array<HeldRegister, 3> registers_;
  std::optional<std::string> previewFileName_, progress_, logProgress_;
  std::optional<int> runLine_;
  bool showInspector_ = false;
  // Set while the held changes go to the windows.
  bool showing_ = false;
  QElapsedTimer sinceShown_;
  qint64 nextShowMs_ = ShowIntervalMs;
  QTimer showTimer_;
};

}  // namespace gs
