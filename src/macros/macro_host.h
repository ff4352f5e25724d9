// Everything a macro script reaches outside the interpreter goes through
// this interface: the log and status bars, the clipboard, the inspector's
// text registers, editor windows named by caption, the control window's
// file lists and services, the browser window and the script pane. The
// macro window binds it to the real windows; tests run scripts headless
// against a recording host.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gs {

// A caret place of a text pane: column and line, both from 1.
struct MacroCaret {
  int x = 0;
  int y = 0;
};

// A window's place and size on the screen.
struct MacroRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class MacroHost {
 public:
  virtual ~MacroHost() = default;

  // ---- log, progress and the event loop
  // One line of the log window.
  virtual void Log(const std::string& Line) = 0;
  // The first panel of the macro window's status bar.
  virtual void ShowProgress(const std::string& Text) = 0;
  // The first panel of the log window's status bar.
  virtual void ShowLogProgress(const std::string& Text) = 0;
  // Lets the window system handle what is pending (repaints, the Stop
  // button, other windows).
  virtual void Pump() = 0;

  // ---- clipboard
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& Text) = 0;

  // ---- the inspector's text registers, N from 1 to 3
  virtual std::string RegisterText(int N) = 0;
  // Replaces the register's text; with Sort its lines are sorted by the
  // options (duplicates dropped); the register's status bar shows its line
  // count; with BringToFront its page comes forward.
  virtual void WriteRegister(int N, const std::string& Text, bool Sort, const std::string& SortOptions,
                             bool BringToFront) = 0;
  // Adds "\r\n" and Text after the register's text (the register's lines
  // each end with a line break, so an empty line comes between), without
  // reading the register's text back: a register filled file by file grows
  // at its end only.
  virtual void AppendToRegister(int N, const std::string& Text, bool BringToFront) = 0;
  virtual std::string RegisterLabel(int N) = 0;
  virtual void SetRegisterLabel(int N, const std::string& FileName) = 0;
  // The inspector's file field.
  virtual std::string PreviewFileName() = 0;
  virtual void SetPreviewFileName(const std::string& FileName) = 0;
  // Shows the inspector window.
  virtual void ShowInspector() = 0;

  // ---- editor windows, named by caption ("EDITOR: " and the file name)
  virtual bool EditorExists(const std::string& Caption) = 0;
  // The whole document; empty when there is no such window.
  virtual std::string EditorText(const std::string& Caption, bool WithAnnotations) = 0;
  // The text of the window's file-name field.
  virtual std::string EditorFileName(const std::string& Caption) = 0;
  // The document becomes Text (one undo step); false when there is no such
  // window.
  virtual bool SetEditorText(const std::string& Caption, const std::string& Text, const std::string& SplitSize) = 0;
  // The window's HTML pane; empty when there is no such window.
  virtual std::string EditorHtmlText(const std::string& Caption) = 0;
  // Puts FileName into the window's file-name field and saves its document.
  virtual bool SaveEditorDocument(const std::string& Caption, const std::string& FileName,
                                  const std::string& Options) = 0;
  // The caret of the window's active page; false when the window is missing
  // or its active page is not a document page.
  virtual bool EditorCaret(const std::string& Caption, MacroCaret& Caret) = 0;
  // Moves that caret (clamped to the text); with ScrollToMiddle its line
  // comes to the middle of the view. False as above.
  virtual bool SetEditorCaret(const std::string& Caption, const MacroCaret& Caret, bool ScrollToMiddle) = 0;
  // The editor's snippet insertion (label, receiving node, identifier
  // template, minimum length, options).
  virtual void InsertCodeSnippet(const std::string& Caption, const std::string& HashLabel,
                                 const std::string& InsertElement, const std::string& IDTempl,
                                 const std::string& MinLen, const std::string& Options) = 0;
  // The editor's list builder.
  virtual void CreateListInEditor(const std::string& Caption, const std::string& ListNode,
                                  const std::string& ContentNodes, const std::string& FilterNode,
                                  const std::string& List) = 0;
  // The entries of the editor's XPath list: display text and the XML of the
  // listed node.
  virtual std::vector<std::pair<std::string, std::string>> EditorListItems(const std::string& Caption) = 0;

  // ---- the control window
  // The next file of a loop over "fileList" (file list 1) or "files" (the
  // folder view), with its position and the item count (-1 when none).
  virtual std::string NextFile(const std::string& Type, int& Position, int& Count) = 0;
  // The items of file list 1, in list order.
  virtual std::vector<std::string> FileList() = 0;
  virtual void OpenFileFromFN(const std::string& FileName, const std::string& SplitPos,
                              const std::string& XslPath) = 0;
  virtual void OpenEmptyEditor(const std::string& Options) = 0;
  virtual void FillSynchroniseBoxes() = 0;
  // The clipboard's lines as a TEI table.
  virtual std::string TableFromClipboard() = 0;
  // The sentence separators for Seps (the configured ones when empty).
  virtual std::vector<std::string> SentenceSeparators(const std::string& Seps) = 0;
  // The backup folder for dated copies of files about to be replaced.
  virtual std::string BackupFolder() = 0;
  // The folder view shows Folder with the file filter Filter.
  virtual void SetRootPath(const std::string& Folder, const std::string& Filter) = 0;
  // Switches the file preview on.
  virtual void SetFilePreview() = 0;
  // File list 1 or 2 gets the full paths of the folder view's files.
  virtual void CopyFolderViewToFileList(int List) = 0;
  // The line of the list of outside programs that names ID (the last one);
  // empty when none does.
  virtual std::string ExternalProgramPath(const std::string& ID) = 0;
  // A picture of the control window ("{controlForm}") or of the editor
  // window with that caption, saved to File at the given size after Delay
  // seconds.
  virtual void DoScreenshot(const std::string& Window, const std::string& File, const std::string& Width,
                            const std::string& Height, const std::string& Delay) = 0;

  // ---- windows named "{prot}", "{browser}", "{controlForm}",
  // "{inspector}" or by an editor's caption
  // Shows the window (an editor window is not brought to the front); false
  // when there is no such window.
  virtual bool ShowWindow(const std::string& Name) = 0;
  virtual MacroRect WindowBounds(const std::string& Name) = 0;
  virtual void SetWindowBounds(const std::string& Name, const MacroRect& Bounds) = 0;
  // The size of the screen the window stands on.
  virtual MacroRect ScreenBounds(const std::string& Name) = 0;
  // Opens Target (a file or an address) with the program the desktop
  // associates with it.
  virtual bool OpenWithAssociatedProgram(const std::string& Target) = 0;

  // ---- the browser window
  virtual std::string BrowserPageSource() = 0;
  // The browser window's HTML pane.
  virtual void SetBrowserHtml(const std::string& Text) = 0;
  // Shows the browser window with Html loaded under Address.
  virtual void ShowHtmlInBrowser(const std::string& Html, const std::string& Address) = 0;
  // Clears the map and draws one marker per line ("lat lng colour").
  virtual void AddGeoArrows(const std::string& MarkerLines) = 0;

  // Shows the browser window with Address loaded in its main browser.
  virtual void NavigateBrowser(const std::string& Address) = 0;

  // ---- the script pane
  virtual std::string ScriptText() = 0;
  // The script pane gets the focus (the macro window is shown).
  virtual void FocusScript() = 0;
  // The run indicator marks pane line Line (from 0).
  virtual void MarkRunLine(int Line) = 0;

  // A run has ended (also by an operation's error): whatever the host held
  // back from the windows during the run shows now.
  virtual void RunEnded() {}
};

}  // namespace gs
