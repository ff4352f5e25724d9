// The second editor: a larger window over a piece of an editor window's
// text. In text mode it holds the selection, which F1 writes back; in line
// mode it holds one line, mirrored into the document while the user types,
// and steps up and down through the document. It offers the editor
// window's typing aids meanwhile (translation keys, save, well-formedness
// check, key language).
#pragma once

#include <QPointer>
#include <cstdint>
#include <string>

#include "lz_keys.h"
#include "lz_synedit.h"
#include "lz_widgets_app.h"

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TStatusBar;
class TfrEditor;

class TfrSecEditor : public TForm {
  Q_OBJECT
 public:
  enum TMode { KTextMode = 0, KLineMode = 1 };

  TfrSecEditor();
  ~TfrSecEditor() override;
  void FormCreate();
  void FormDestroy();

  // Opens the window at Top over Text of ActEditorForm: Type 0 a
  // selection (text mode), 1 the caret line of its active page (line
  // mode); another Type keeps the mode.
  void GetText(int Top, int Type, TfrEditor* ActEditorForm, const std::string& Text);
  // Text, without line breaks at its ends, replaces the selection of the
  // target page when it has one; then the window hides.
  void ReturnText(const std::string& Text);
  // Line mode: one line up / down in the target page (over page ends);
  // both panes then show that line.
  void MoveUp();
  void MoveDown();
  // Between the "XML" and "Memo" tabs, with the text and the caret.
  void SwitchControl();
  // Type 0 or 1 sets the mode with its colour and line buttons.
  void DealWithVisuals(int Type);
  TMode Mode() const { return mode_; }
  // The line taken in line mode: its page and index (-1 when none).
  TSynEdit* LinePage() const { return linePage_; }
  int LineIndex() const { return line_; }

  // Line mode: the first line of the focused pane goes into the line taken.
  void MirrorLine(const std::string& FirstLine);

  void smSecEditorKeyDown(uint16_t& Key, TShiftState Shift);
  void smSecEditorKeyPress(QString& Key);
  void meSecEditorKeyDown(uint16_t& Key, TShiftState Shift);
  void meSecEditorKeyUp();
  void edFontSizeChange();

  QTabWidget* PageControl1 = nullptr;
  QWidget* tsSynEdit = nullptr;
  QWidget* tsMemo = nullptr;
  QWidget* tsConfig = nullptr;
  TSynEdit* smSecEditor = nullptr;
  QPlainTextEdit* meSecEditor = nullptr;
  QLineEdit* edFontSize = nullptr;
  QFrame* Panel1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  TStatusBar* sb1 = nullptr;

  QPointer<TfrEditor> ActEditorForm;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildDesign();
  // The active page of the target window; nullptr (after the message
  // "No assigned editor found" when Report) without one.
  TSynEdit* TargetPage(bool Report) const;
  // Both panes show Text.
  void SetPaneTexts(const std::string& Text);
  // Takes the line Index of Page: the target's caret goes there and both
  // panes show it.
  void TakeLine(TSynEdit* Page, int Index);
  void Step(int Delta);

  TMode mode_ = KTextMode;
  QPointer<TSynEdit> linePage_;
  int line_ = -1;
};

extern TfrSecEditor* frSecEditor;
