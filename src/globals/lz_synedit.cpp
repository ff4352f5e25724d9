#include "lz_synedit.h"

#include <QKeyEvent>
#include <cstring>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerxml.h>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_types.h"

namespace {

// Every LF, CR LF and lone CR becomes CR LF.
std::string withCrLfBreaks(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 32);
  gs::AppendWithCrLfBreaks(out, s);
  return out;
}

// Where a slice of about SliceBytes from At ends, so that each converts
// alone as the whole text would: after a line break, or, in a line much
// longer than a slice, before a character and not between CR and LF.
size_t sliceEnd(const std::string& s, size_t At, size_t SliceBytes) {
  if (s.size() - At <= SliceBytes) return s.size();
  const size_t lf = s.find('\n', At + SliceBytes);
  if (lf != std::string::npos && lf - At < 2 * SliceBytes) return lf + 1;
  size_t end = At + SliceBytes;
  while (end > At + 1 && ((static_cast<unsigned char>(s[end]) & 0xC0) == 0x80 || s[end - 1] == '\r')) --end;
  return end;
}

// Every LF follows a CR and every CR comes before an LF: then each byte is
// an LF exactly when the byte before it is a CR. One pass without branches
// (the compiler runs it over many bytes at once); a search per line break
// cost more than the compare of the text it guards.
bool hasOnlyCrLfBreaks(std::string_view s) {
  if (s.empty()) return true;
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  if (b[0] == '\n' || b[n - 1] == '\r') return false;
  unsigned char mismatch = 0;
  for (size_t i = 1; i < n; ++i) mismatch |= static_cast<unsigned char>((b[i] == '\n') != (b[i - 1] == '\r'));
  return mismatch == 0;
}

[[noreturn]] void lineIndexError(int i) {
  throw gs::Error("Line index out of bounds (" + std::to_string(i) + ")");
}

// Colours the pane's text up to byte end before the view moves there. The
// lexer goes on from the last coloured line, and each line it passes
// changes that line's state, for which the pane asks to be repainted: a
// move to the end of a page of 100,000 lines spent half its time in those
// requests. They are held meanwhile; the pane repaints once, when shown.
void StyleThrough(QsciScintilla& pane, long end) {
  const long styled = pane.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
  QWidget* view = pane.viewport();
  if (end <= styled || !pane.lexer() || !view->updatesEnabled()) return;
  const long from = pane.SendScintilla(
      QsciScintillaBase::SCI_POSITIONFROMLINE,
      static_cast<unsigned long>(pane.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled))));
  view->setUpdatesEnabled(false);
  pane.SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(from), end);
  view->setUpdatesEnabled(true);
}

}  // namespace

// ---------------------------------------------------------------- lines

int TSynEditLines::Count() const {
  if (pane_->LengthBytes() == 0) return pane_->oneEmptyLine_ ? 1 : 0;
  return pane_->SciLineCount();
}

std::string TSynEditLines::Strings(int i) const {
  if (i < 0 || i >= Count()) return std::string();
  return pane_->ByteRange(pane_->LineStartByte(i), pane_->LineEndByte(i));
}

QString TSynEditLines::WideStrings(int i) const { return QString::fromStdString(Strings(i)); }

void TSynEditLines::SetString(int i, const std::string& s) {
  if (i < 0 || i >= Count()) lineIndexError(i);
  pane_->ReplaceByteRange(pane_->LineStartByte(i), pane_->LineEndByte(i), withCrLfBreaks(s));
}

void TSynEditLines::Add(const std::string& s) {
  const bool wasEmpty = Count() == 0;
  const long end = pane_->LengthBytes();
  pane_->ReplaceByteRange(end, end, wasEmpty ? withCrLfBreaks(s) : "\r\n" + withCrLfBreaks(s));
  if (wasEmpty && pane_->LengthBytes() == 0) pane_->oneEmptyLine_ = true;
}

void TSynEditLines::Insert(int i, const std::string& s) {
  const int count = Count();
  if (i < 0 || i > count) lineIndexError(i);
  if (i == count) {
    Add(s);
    return;
  }
  const long at = pane_->LineStartByte(i);
  pane_->ReplaceByteRange(at, at, withCrLfBreaks(s) + "\r\n");
}

void TSynEditLines::Delete(int i) {
  const int count = Count();
  if (i < 0 || i >= count) lineIndexError(i);
  if (count == 1) {
    Clear();
    return;
  }
  if (i < count - 1)
    pane_->ReplaceByteRange(pane_->LineStartByte(i), pane_->LineStartByte(i + 1), std::string());
  else
    pane_->ReplaceByteRange(pane_->LineEndByte(i - 1), pane_->LineEndByte(i), std::string());
  if (count == 2 && pane_->LengthBytes() == 0) pane_->oneEmptyLine_ = true;
}

void TSynEditLines::Clear() { pane_->SetAllText(std::string(), true); }

std::string TSynEditLines::Text() const { return Count() == 0 ? std::string() : pane_->Text() + "\r\n"; }

void TSynEditLines::SetText(const std::string& s) {
  // Text whose breaks are all CR LF already goes in without a copy.
  std::string converted;
  std::string_view joined(s);
  if (!hasOnlyCrLfBreaks(joined)) {
    converted = withCrLfBreaks(s);
    joined = converted;
  }
  if (joined.size() >= 2 && joined.substr(joined.size() - 2) == "\r\n") joined.remove_suffix(2);
  pane_->SetAllText(joined, s.empty());
}

TStringList TSynEditLines::ToStringList() const {
  TStringList list;
  list.SetCaseSensitive(true);
  const int count = Count();
  for (int i = 0; i < count; ++i) list.Add(Strings(i));
  return list;
}

void TSynEditLines::Assign(const TStringList& list) { SetText(list.Text()); }

bool TSynEditLines::LoadFromFile(const QString& path) {
  std::string bytes;
  if (!gs::ReadFileBytes(path, bytes)) return false;
  SetText(bytes);
  return true;
}

bool TSynEditLines::SaveToFile(const QString& path) const { return gs::WriteFileAtomically(path, Text()); }

// ---------------------------------------------------------------- pane

TSynEdit::TSynEdit(QWidget* parent, const QString& name) : QsciScintilla(parent), lines_(this) {
  setObjectName(name);
  setUtf8(true);
  setEolMode(EolWindows);
  sci(SCI_SETPASTECONVERTENDINGS, 1);
  font_ = QFont("Courier New", 10);
  setFont(font_);
  SetGutterVisible(true);
  ClearCollidingBindings();
  connect(this, &QsciScintilla::linesChanged, this, [this] { FitGutter(); });
  connect(this, &QsciScintilla::textChanged, this, [this] {
    if (LengthBytes() > 0) oneEmptyLine_ = false;
  });
}

TSynEdit::~TSynEdit() {
  if (characterIndex_) sci(SCI_RELEASELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
}

void TSynEdit::EnsureCharacterIndex() const {
  if (characterIndex_) return;
  // Whole-text positions then convert without scanning the text from its
  // start.
  sci(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
  characterIndex_ = true;
}

// The shared editor keys (Ctrl+L reload among them) belong to the program's
// key handler; QScintilla must not also act on them.
void TSynEdit::ClearCollidingBindings() {
  const QKeyCombination sharedKeys[] = {Qt::CTRL | Qt::Key_L,  Qt::CTRL | Qt::Key_Q, Qt::CTRL | Qt::Key_S,
                                        QKeyCombination(Qt::Key_F3), Qt::CTRL | Qt::Key_F5, QKeyCombination(Qt::Key_F9),
                                        Qt::CTRL | Qt::Key_F9};
  for (const QKeyCombination combination : sharedKeys) {
    const int key = combination.toCombined();
    while (QsciCommand* command = standardCommands()->boundTo(key)) {
      if (command->key() == key)
        command->setKey(0);
      else
        command->setAlternateKey(0);
    }
  }
}

long TSynEdit::LengthBytes() const { return sci(SCI_GETLENGTH); }
int TSynEdit::SciLineCount() const { return static_cast<int>(sci(SCI_GETLINECOUNT)); }
long TSynEdit::LineStartByte(int line) const { return sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)); }
long TSynEdit::LineEndByte(int line) const { return sci(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)); }

std::string TSynEdit::ByteRange(long start, long end) const {
  if (end <= start) return std::string();
  std::string buffer(static_cast<size_t>(end - start + 1), '\0');
  SendScintilla(SCI_GETTEXTRANGE, start, end, buffer.data());
  buffer.resize(static_cast<size_t>(end - start));
  return buffer;
}

void TSynEdit::ReplaceByteRange(long start, long end, const std::string& s) {
  sci(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(s.size()), s.c_str());
}

void TSynEdit::SetAllText(std::string_view joined, bool noLines) {
  // Setting the whole text starts the pane afresh: Ctrl+Z must never take
  // back what was loaded.
  sci(SCI_SETUNDOCOLLECTION, 0);
  sci(SCI_CLEARALL);
  SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(joined.size()), joined.data());
  sci(SCI_EMPTYUNDOBUFFER);
  sci(SCI_SETUNDOCOLLECTION, 1);
  // The caret to the start without making it visible, which would lay out
  // the first line before it is coloured: the next paint lays it out again,
  // and a line of megabytes takes a second each time.
  sci(SCI_SETEMPTYSELECTION, 0);
  sci(SCI_SETXOFFSET, 0);
  oneEmptyLine_ = joined.empty() && !noLines;
}

void TSynEdit::SetTextInSlices(const std::string& s, size_t SliceBytes, const std::function<void()>& Between) {
  if (s.size() <= SliceBytes) {
    SetText(s);
    return;
  }
  const bool readOnly = isReadOnly();
  sci(SCI_SETUNDOCOLLECTION, 0);
  sci(SCI_CLEARALL);
  // Room for the whole text at once (line breaks become two bytes): grown
  // slice by slice, the buffer would be copied whole again and again.
  sci(SCI_ALLOCATE, static_cast<unsigned long>(s.size() + s.size() / 16));
  for (size_t at = 0; at < s.size();) {
    const size_t end = sliceEnd(s, at, SliceBytes);
    std::string slice = withCrLfBreaks(s.substr(at, end - at));
    if (end == s.size() && slice.ends_with("\r\n")) slice.resize(slice.size() - 2);
    setReadOnly(false);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(slice.size()), slice.data());
    at = end;
    if (at == s.size()) break;
    setReadOnly(true);
    Between();
  }
  setReadOnly(readOnly);
  sci(SCI_EMPTYUNDOBUFFER);
  sci(SCI_SETUNDOCOLLECTION, 1);
  // As SetAllText: the caret to the start without laying out its line.
  sci(SCI_SETEMPTYSELECTION, 0);
  sci(SCI_SETXOFFSET, 0);
  oneEmptyLine_ = LengthBytes() == 0;
}

std::string TSynEdit::Text() const { return std::string(TextView()); }

std::string_view TSynEdit::TextView() const {
  const long length = LengthBytes();
  if (length == 0) return {};
  const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  return std::string_view(data, static_cast<size_t>(length));
}

QString TSynEdit::WideText() const { return QString::fromStdString(Text()); }
void TSynEdit::SetText(const std::string& s) { lines_.SetText(s); }
void TSynEdit::SetWideText(const QString& s) { lines_.SetText(s.toStdString()); }
void TSynEdit::setText(const QString& text) { SetWideText(text); }

long TSynEdit::BytePosInLine(int line, int col) const {
  const long start = LineStartByte(line);
  return start + static_cast<long>(gs::Utf8OffsetOfUtf16(ByteRange(start, LineEndByte(line)), col));
}

int TSynEdit::ColumnOfBytePos(long bytePos) const {
  const int line = static_cast<int>(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(bytePos)));
  return gs::Utf16Length(ByteRange(LineStartByte(line), bytePos));
}

int TSynEdit::CharPosFromBytePos(long bytePos) const {
  bytePos = std::clamp(bytePos, 0L, LengthBytes());
  EnsureCharacterIndex();
  const int line = static_cast<int>(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(bytePos)));
  const long lineIndex = sci(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), SC_LINECHARACTERINDEX_UTF16);
  return static_cast<int>(lineIndex) + gs::Utf16Length(ByteRange(LineStartByte(line), bytePos)) + 1;
}

long TSynEdit::BytePosFromCharPos(int pos) const {
  const long index = std::max(pos - 1, 0);
  const long length = LengthBytes();
  if (index >= CharPosFromBytePos(length) - 1) return length;
  EnsureCharacterIndex();
  const int line =
      static_cast<int>(sci(SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(index), SC_LINECHARACTERINDEX_UTF16));
  const long lineIndex = sci(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), SC_LINECHARACTERINDEX_UTF16);
  // A position between CR and LF stands at the end of its line.
  return BytePosInLine(line, static_cast<int>(index - lineIndex));
}

int TSynEdit::CaretX() const { return ColumnOfBytePos(sci(SCI_GETCURRENTPOS)) + 1; }

int TSynEdit::CaretY() const {
  return static_cast<int>(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(sci(SCI_GETCURRENTPOS)))) + 1;
}

void TSynEdit::SetCaretXY(int x, int y) {
  const int line = std::clamp(y, 1, SciLineCount()) - 1;
  // A caret outside the view scrolls it, which colours the text up to the
  // new view's end: done first, the cheaper way.
  const int top = TopLine() - 1;
  if (line < top || line >= top + LinesInWindow())
    StyleThrough(*this, LineEndByte(std::min(line + LinesInWindow() + 1, SciLineCount() - 1)));
  sci(SCI_GOTOPOS, static_cast<unsigned long>(BytePosInLine(line, std::max(x, 1) - 1)));
  sci(SCI_CHOOSECARETX);
}

int TSynEdit::SelStart() const { return CharPosFromBytePos(sci(SCI_GETSELECTIONSTART)); }
int TSynEdit::SelEnd() const { return CharPosFromBytePos(sci(SCI_GETSELECTIONEND)); }

void TSynEdit::SetSelStart(int pos) {
  sci(SCI_GOTOPOS, static_cast<unsigned long>(BytePosFromCharPos(pos)));
  sci(SCI_CHOOSECARETX);
}

void TSynEdit::SetSelEnd(int pos) {
  const long anchor = sci(SCI_GETSELECTIONSTART);
  sci(SCI_SETSEL, static_cast<unsigned long>(anchor), BytePosFromCharPos(std::max(pos, 1)));
}

void TSynEdit::SetSelection(int start, int end) {
  sci(SCI_SETSEL, static_cast<unsigned long>(BytePosFromCharPos(start)), BytePosFromCharPos(end));
}

std::string TSynEdit::SelText() const { return ByteRange(sci(SCI_GETSELECTIONSTART), sci(SCI_GETSELECTIONEND)); }
QString TSynEdit::WideSelText() const { return QString::fromStdString(SelText()); }

void TSynEdit::SetSelText(const std::string& s) {
  const std::string text = withCrLfBreaks(s);
  SendScintilla(SCI_REPLACESEL, text.c_str());
}

void TSynEdit::SetWideSelText(const QString& s) { SetSelText(s.toStdString()); }

int TSynEdit::CaretBytePos() const { return static_cast<int>(sci(SCI_GETCURRENTPOS)) + 1; }
int TSynEdit::SelStartByte() const { return static_cast<int>(sci(SCI_GETSELECTIONSTART)) + 1; }
int TSynEdit::SelEndByte() const { return static_cast<int>(sci(SCI_GETSELECTIONEND)) + 1; }

void TSynEdit::SetSelectionBytes(int start, int end) {
  const long length = LengthBytes();
  sci(SCI_SETSEL, static_cast<unsigned long>(std::clamp<long>(start - 1, 0, length)),
      std::clamp<long>(end - 1, 0, length));
}

int TSynEdit::LogicalCaretX() const {
  const long pos = sci(SCI_GETCURRENTPOS);
  return static_cast<int>(pos - LineStartByte(static_cast<int>(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))))) + 1;
}

bool TSynEdit::ReplaceWholeText(const std::string& joined) {
  // Text whose breaks are all CR LF already is compared without a copy.
  std::string converted;
  const bool crLfOnly = hasOnlyCrLfBreaks(joined);
  if (!crLfOnly) converted = withCrLfBreaks(joined);
  const std::string_view text = crLfOnly ? std::string_view(joined) : std::string_view(converted);
  const std::string_view old = TextView();
  if (old == text) return false;
  // Only the part between the common start and the common end is
  // replaced: the undo step stays small and the rest keeps its folds.
  const size_t shorter = std::min(old.size(), text.size());
  size_t head = gs::CommonPrefixLength(old, text);
  size_t tail = gs::CommonSuffixLength(old, text, shorter - head);
  // A cut never splits a character or a CR LF pair.
  while (head > 0 && ((static_cast<unsigned char>(text[head]) & 0xC0) == 0x80 || text[head] == '\n')) --head;
  while (tail > 0 && ((static_cast<unsigned char>(text[text.size() - tail]) & 0xC0) == 0x80 ||
                      text[text.size() - tail] == '\n'))
    --tail;
  const long end = static_cast<long>(old.size() - tail);
  const std::string_view middle = text.substr(head, text.size() - tail - head);
  const QPoint caret = CaretXY();
  const int top = TopLine();
  BeginUndoBlock();
  // The new part goes in from where it stands (it may be megabytes long).
  sci(SCI_SETTARGETRANGE, head, end);
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(middle.size()), middle.data());
  EndUndoBlock();
  SetCaretXY(caret);
  SetTopLine(top);
  return true;
}

void TSynEdit::InsertAtLines(const std::vector<gs::LineInsertion>& Insertions) {
  if (Insertions.empty()) return;
  const QPoint caret = CaretXY();
  const int top = TopLine();
  BeginUndoBlock();
  // From the last place back: the places before stay where they are.
  for (auto at = Insertions.rbegin(); at != Insertions.rend(); ++at) {
    const int line = static_cast<int>(at->line);
    const long place = at->atEnd ? LineEndByte(line) : LineStartByte(line);
    SendScintilla(SCI_INSERTTEXT, static_cast<uintptr_t>(place), at->text.c_str());
  }
  EndUndoBlock();
  SetCaretXY(caret);
  SetTopLine(top);
}

int TSynEdit::RowColToCharPos(const QPoint& colLine) const {
  const int line = std::clamp(colLine.y(), 1, SciLineCount()) - 1;
  return CharPosFromBytePos(BytePosInLine(line, std::max(colLine.x(), 1) - 1));
}

QPoint TSynEdit::CharPosToRowCol(int pos) const {
  const long bytePos = BytePosFromCharPos(pos);
  const int line = static_cast<int>(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(bytePos)));
  return QPoint(ColumnOfBytePos(bytePos) + 1, line + 1);
}

int TSynEdit::TopLine() const {
  return static_cast<int>(sci(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(sci(SCI_GETFIRSTVISIBLELINE)))) + 1;
}

void TSynEdit::SetTopLine(int line) {
  const long visible = sci(SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(std::max(line, 1) - 1));
  sci(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(visible));
}

int TSynEdit::LinesInWindow() const { return static_cast<int>(sci(SCI_LINESONSCREEN)); }
int TSynEdit::LineHeight() const { return static_cast<int>(sci(SCI_TEXTHEIGHT, 0)); }
void TSynEdit::ScrollLines(int lines) { sci(SCI_LINESCROLL, 0, lines); }

bool TSynEdit::Modified() const { return forcedModified_ || isModified(); }

void TSynEdit::SetModified(bool modified) {
  forcedModified_ = modified;
  if (!modified) QsciScintilla::setModified(false);
}

void TSynEdit::BeginUndoBlock() { sci(SCI_BEGINUNDOACTION); }
void TSynEdit::EndUndoBlock() { sci(SCI_ENDUNDOACTION); }
void TSynEdit::ClearUndo() { sci(SCI_EMPTYUNDOBUFFER); }

void TSynEdit::SetHighlighter(TSynHighlighter kind) {
  if (kind == highlighter_) return;
  QsciLexer* old = lexer();
  QsciLexer* next = nullptr;
  switch (kind) {
    case TSynHighlighter::None: break;
    case TSynHighlighter::Xml: next = new QsciLexerXML(this); break;
    case TSynHighlighter::Html: next = new QsciLexerHTML(this); break;
    case TSynHighlighter::Css: next = new QsciLexerCSS(this); break;
    case TSynHighlighter::JavaScript: next = new QsciLexerJavaScript(this); break;
    case TSynHighlighter::CLike: next = new QsciLexerCPP(this); break;
  }
  highlighter_ = kind;
  if (next) {
    next->setDefaultFont(font_);
    next->setFont(font_);
    next->setDefaultPaper(background_);
    next->setPaper(background_);
  }
  setLexer(next);
  // The panes show no fold margin: the lexer need not work out fold levels
  // (each changed level asks the pane for a repaint of its margin).
  if (next) SendScintilla(SCI_SETPROPERTY, "fold", "0");
  if (!next) ApplyLexerFont();
  delete old;
}

void TSynEdit::ApplyLexerFont() {
  if (QsciLexer* current = lexer()) {
    current->setDefaultFont(font_);
    current->setFont(font_);
  } else {
    setFont(font_);
  }
  setMarginsFont(font_);
}

void TSynEdit::SetFontNameSize(const QString& family, int pointSize) {
  font_ = QFont(family, pointSize > 0 ? pointSize : font_.pointSize());
  ApplyLexerFont();
}

void TSynEdit::SetColor(const QColor& background) {
  background_ = background;
  setPaper(background);
  if (QsciLexer* current = lexer()) {
    current->setDefaultPaper(background);
    current->setPaper(background);
  }
}

void TSynEdit::SetActiveLineColor(const QColor& color) {
  setCaretLineVisible(true);
  setCaretLineBackgroundColor(color);
}

void TSynEdit::SetGutterVisible(bool visible) {
  gutterVisible_ = visible;
  gutterDigits_ = 0;
  setMarginLineNumbers(0, visible);
  if (!visible) setMarginWidth(0, 0);
  FitGutter();
}

// The line-number margin is wide enough for the pane's last line number,
// five digits at least: a page of 100,000 lines and more shows them whole.
void TSynEdit::FitGutter() {
  if (!gutterVisible_) return;
  const int digits = std::max(5, static_cast<int>(std::to_string(SciLineCount()).size()));
  if (digits == gutterDigits_) return;
  gutterDigits_ = digits;
  setMarginWidth(0, QString(digits, '0'));
}

void TSynEdit::keyPressEvent(QKeyEvent* event) {
  if (OnKeyDown) {
    uint16_t key = VirtualKeyFromEvent(event);
    if (key != 0) {
      OnKeyDown(this, key, ShiftStateFromEvent(event));
      if (key == 0) {
        event->accept();
        return;
      }
    }
  }
  const QString typed = event->text();
  const bool printable = !typed.isEmpty() && typed.at(0) >= QChar(0x20) && typed.at(0) != QChar(0x7F);
  // Alt with a key is a command key, as on Windows: it never types its
  // letter, also when no command takes it (the third level, AltGr, is no
  // Alt here).
  if (printable && event->modifiers().testFlag(Qt::AltModifier)) {
    event->accept();
    return;
  }
  if (OnKeyPress && printable && !isReadOnly()) {
    QString key = typed;
    OnKeyPress(this, key);
    if (key != typed) {
      if (!key.isEmpty()) SetWideSelText(key);
      event->accept();
      return;
    }
  }
  QsciScintilla::keyPressEvent(event);
}
