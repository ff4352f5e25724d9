// The text pane of every editor page, side pane and list pane: a
// QScintilla control that speaks the coordinates the program's routines
// use and converts to QScintilla's UTF-8 byte positions inside.
//
// Coordinates:
// - lines are numbered from 1 for the caret and from 0 in Lines();
// - columns count characters (UTF-16 code units, as QString does) from 1;
// - a position in the whole text counts characters from 1, each line break
//   counting two (the text is held with CR LF breaks);
// - line texts and the whole text are UTF-8 byte text (std::string), with
//   QString forms for wide text.
#pragma once

#include <QPoint>
#include <Qsci/qsciscintilla.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lz_doctext.h"
#include "lz_keys.h"

class TSynEdit;
class TStringList;

// The lines of a pane, used like a string list. A pane holds no lines
// until text is set or a line is added; an empty pane to which an empty
// line was added holds one.
class TSynEditLines {
 public:
  explicit TSynEditLines(TSynEdit* pane) : pane_(pane) {}

  int Count() const;
  std::string operator[](int i) const { return Strings(i); }
  // Line i (0-based) without its line break; empty when out of range.
  std::string Strings(int i) const;
  QString WideStrings(int i) const;
  void SetString(int i, const std::string& s);
  void Add(const std::string& s);
  void Insert(int i, const std::string& s);
  void Delete(int i);
  void Clear();
  // Every line followed by CR LF.
  std::string Text() const;
  // Replaces the lines by those of s: CR LF, LF and CR each end a line; a
  // break at the very end adds no empty line.
  void SetText(const std::string& s);
  TStringList ToStringList() const;
  void Assign(const TStringList& list);
  // Reads a UTF-8 file (a byte-order mark is skipped); false when it
  // cannot be read, the lines are then unchanged.
  bool LoadFromFile(const QString& path);
  // Writes Text() through a temporary file in the same folder; false when
  // the write failed (the old file then stays as it was).
  bool SaveToFile(const QString& path) const;

 private:
  TSynEdit* pane_;
};

enum class TSynHighlighter { None, Xml, Html, Css, JavaScript, CLike };

class TSynEdit : public QsciScintilla {
  Q_OBJECT
  // Whole text, for SetText(QObject*, ...) and the settings routines.
  Q_PROPERTY(QString text READ WideText WRITE SetWideText)

 public:
  explicit TSynEdit(QWidget* parent = nullptr, const QString& name = QString());
  ~TSynEdit() override;

  // How the file the pane shows holds its text; its save keeps it.
  gs::DocumentFormat FileFormat;

  TSynEditLines& Lines() { return lines_; }
  const TSynEditLines& Lines() const { return lines_; }

  // The lines joined with CR LF (no break after the last one).
  std::string Text() const;
  // The same text without a copy; valid until the pane changes.
  std::string_view TextView() const;
  QString WideText() const;
  // Sets the lines as TSynEditLines::SetText does; the caret goes to 1,1.
  // The pane starts afresh: its undo history is emptied.
  void SetText(const std::string& s);
  void SetWideText(const QString& s);
  // Sets the text as SetText does, a slice of about SliceBytes (cut after a
  // line break) at a time, calling Between after each slice: the window
  // handles its events while a large text goes in. The pane takes no typing
  // meanwhile.
  void SetTextInSlices(const std::string& s, size_t SliceBytes, const std::function<void()>& Between);
  // QScintilla's own setter, kept to the pane's CR LF lines.
  void setText(const QString& text) override;

  // Caret: column and line from 1. Setting clamps to the text and clears
  // the selection; a column past the end of its line goes to the end.
  int CaretX() const;
  int CaretY() const;
  QPoint CaretXY() const { return QPoint(CaretX(), CaretY()); }
  void SetCaretX(int x) { SetCaretXY(x, CaretY()); }
  void SetCaretY(int y) { SetCaretXY(CaretX(), y); }
  void SetCaretXY(int x, int y);
  void SetCaretXY(const QPoint& p) { SetCaretXY(p.x(), p.y()); }
  std::string LineText() const { return lines_.Strings(CaretY() - 1); }

  // Selection as positions in the whole text (from 1); empty when
  // SelStart equals SelEnd. SetSelStart moves the caret there and clears
  // the selection; SetSelEnd selects from SelStart to the given position.
  int SelStart() const;
  int SelEnd() const;
  int SelLength() const { return SelEnd() - SelStart(); }
  // By bytes: no character index of a large page is built for it.
  bool SelAvail() const { return SelEndByte() > SelStartByte(); }
  void SetSelStart(int pos);
  void SetSelEnd(int pos);
  void SetSelLength(int length) { SetSelEnd(SelStart() + length); }
  // Selects from start to end (positions from 1); the caret ends at end.
  void SetSelection(int start, int end);
  std::string SelText() const;
  QString WideSelText() const;
  // Replaces the selection (or inserts at the caret); the caret ends after
  // the new text. One undo step.
  void SetSelText(const std::string& s);
  void SetWideSelText(const QString& s);

  // The same places as byte positions (from 1) in Text(), for routines that
  // read markup in the UTF-8 text; LogicalCaretX is the caret's byte column
  // (from 1) in its line.
  int CaretBytePos() const;
  int SelStartByte() const;
  int SelEndByte() const;
  void SetSelectionBytes(int start, int end);
  int LogicalCaretX() const;

  // Replaces the whole text by joined (any line breaks, held as CR LF) as
  // one undo step; the caret's column and line and the top line stay
  // (within the new text). False, changing nothing, when the text is the
  // same.
  bool ReplaceWholeText(const std::string& joined);

  // Puts every insertion in as one undo step; they come in the order of
  // their places. The caret's column and line and the top line stay. Many
  // small insertions into a large text cost what they insert, not the
  // whole text.
  void InsertAtLines(const std::vector<gs::LineInsertion>& Insertions);

  // Whole-text position (from 1) <-> caret column and line (from 1).
  int RowColToCharPos(const QPoint& colLine) const;
  QPoint CharPosToRowCol(int pos) const;

  // The first visible line (from 1), lines shown and line height in pixels.
  int TopLine() const;
  void SetTopLine(int line);
  int LinesInWindow() const;
  int LineHeight() const;
  // Scrolls the view by lines (negative: up); the caret stays.
  void ScrollLines(int lines);

  bool Modified() const;
  void SetModified(bool modified);

  // Edits between these form one undo step (they nest).
  void BeginUndoBlock();
  void EndUndoBlock();
  void ClearUndo();

  void SetHighlighter(TSynHighlighter kind);
  TSynHighlighter Highlighter() const { return highlighter_; }
  void SetFontNameSize(const QString& family, int pointSize);
  void SetColor(const QColor& background);
  void SetActiveLineColor(const QColor& color);
  void SetGutterVisible(bool visible);

  // Key hooks, called before the pane handles a key. OnKeyDown gets the
  // virtual-key code and modifiers: setting Key to 0 consumes the key.
  // OnKeyPress gets the typed text: emptying it inserts nothing, changing
  // it inserts the changed text instead.
  std::function<void(TSynEdit*, uint16_t& Key, TShiftState Shift)> OnKeyDown;
  std::function<void(TSynEdit*, QString& Key)> OnKeyPress;

  // Conversions for the routines of this layer (byte positions are
  // QScintilla's, from 0).
  long BytePosFromCharPos(int pos) const;
  int CharPosFromBytePos(long bytePos) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class TSynEditLines;

  long sci(unsigned int msg, unsigned long w = 0, long l = 0) const { return SendScintilla(msg, w, l); }
  long LengthBytes() const;
  int SciLineCount() const;
  long LineStartByte(int line) const;
  long LineEndByte(int line) const;
  std::string ByteRange(long start, long end) const;
  void ReplaceByteRange(long start, long end, const std::string& s);
  // Byte position of column col (from 0, UTF-16 units) in line; past the
  // end of the line gives the line end.
  long BytePosInLine(int line, int col) const;
  int ColumnOfBytePos(long bytePos) const;
  // The UTF-16 index of the line starts, built on the first conversion
  // between character and byte positions and kept in step from then on:
  // a page filled at load and never asked for a position costs no index.
  void EnsureCharacterIndex() const;
  void SetAllText(std::string_view joined, bool noLines);
  void ApplyLexerFont();
  void ClearCollidingBindings();
  void FitGutter();

  TSynEditLines lines_;
  // A pane whose text is empty holds no lines unless a line was set.
  bool oneEmptyLine_ = false;
  bool forcedModified_ = false;
  mutable bool characterIndex_ = false;
  TSynHighlighter highlighter_ = TSynHighlighter::None;
  QFont font_;
  QColor background_ = Qt::white;
  bool gutterVisible_ = false;
  // Digits the line-number margin is wide enough for.
  int gutterDigits_ = 0;
};
