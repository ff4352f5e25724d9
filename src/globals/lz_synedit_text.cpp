/*
 * Reads and edits an XML or text pane line by line. It finds processing-instruction, stylesheet
 * and script references near the top and loads files by extension. It searches backward or forward
 * from the caret for start tags, element ends, blank lines, xml:id values and rgb() values. It
 * also replaces, sorts and wraps the whole text, places the caret and scrolls. Caret rows and
 * columns are 1-based, line indexes 0-based, and several helpers mix byte and UTF-16 positions.
 */
#include "lz_synedit_text.h"

#include <QStringList>

#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_synedit.h"
#include "lz_types.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_synedit_xml.h"
#include "lz_xmltext.h"
#include "lz_xslt.h"

namespace {

// Only a double-quoted value is found.
std::string valueAfter(const std::string& line, const std::string& attribute) {
  return ExtractStrBetween(line, attribute + "=\"", "\"", false);
}

// The line indexes the upward searches look at: the caret's line and those
// above it down to the second line; the first line only with the caret on it.
template <typename Test>
int searchUpwards(const TSynEdit* Pane, Test test) {
  // CaretY is 1-based; the start is clamped to the last line.
  const int caretLine = Pane->CaretY() - 1;
  const int lowest = caretLine == 0 ? 0 : 1;
  for (int i = std::min(caretLine, Pane->Lines().Count() - 1); i >= lowest; --i)
    if (test(i, Pane->Lines()[i])) return i;
  return -1;
}

}  // namespace

std::string Syn_GetPI(const TSynEdit* Pane, const std::string& Name, const std::string& Attr) {
  // Only the first 16 lines are searched, and the first line with the opening decides, even when
  // Attr is missing there.
  const int count = std::min(Pane->Lines().Count(), 16);
  const std::string opening = "<?" + Name + " ";
  for (int i = 0; i < count; ++i) {
    const std::string line = Pane->Lines()[i];
    if (SSOS(opening, line, false)) return valueAfter(line, Attr);
  }
  return std::string();
}

std::string Syn_GetXSLTPath(const TSynEdit* Pane) {
  const int count = std::min(Pane->Lines().Count(), 16);
  for (int i = 0; i < count; ++i) {
    const std::string line = Pane->Lines()[i];
    if (StrHasStr(line, "<?xml-stylesheet type=\"text/xsl\" ", false)) return valueAfter(line, "href");
  }
  return std::string();
}

std::string Syn_GetCSSPath(const TSynEdit* Pane) {
  // Up to 101 lines are searched; each match overwrites path, so the last stylesheet link wins.
  const int count = std::min(Pane->Lines().Count(), 101);
  std::string path;
  for (int i = 0; i < count; ++i) {
    const std::string line = Pane->Lines()[i];
    if (StrHasStr(line, "<link ", false) && StrHasStr(line, " rel=\"stylesheet\"", false))
      path = valueAfter(line, "href");
  }
  return path;
}

std::string Syn_GetJSPath(const TSynEdit* Pane) {
  const int count = Pane->Lines().Count();
  // With fewer than 100 lines, every line but the last is searched. Script lines that mention
  // jquery- are passed over, and the first other script's src is returned.
  const int last = count < 100 ? count - 2 : 100;
  for (int i = 0; i <= last; ++i) {
    const std::string line = Pane->Lines()[i];
    if (StrHasStr(line, "<script", false) && !StrHasStr(line, "jquery-", false)) return valueAfter(line, "src");
  }
  return std::string();
}

void Syn_Load(TSynEdit* Pane, const std::string& FilePath) {
  if (HasExt(FilePath, {"txt", "css", "js"}))
    LoadPlainText(Pane, FilePath);
  else if (HasExt(FilePath, {"xml", "xsl", "xslt"}))
    Syn_LoadXML(Pane, FilePath, true);
  else
    MessBox("Unknown extension: lz_synedit:syn_load");
}

bool Syn_LoadXML(TSynEdit* Pane, const std::string& FilePath, bool Indent) {
  if (!FileExists_(FilePath)) {
    MessBox("File not found: " + FilePath);
    return false;
  }
  if (!LoadPaneFile(Pane, FilePath, true)) return false;
  const std::string xml = Pane->Text();
  // A document that does not parse stays loaded in the pane; only the return value reports the
  // failure.
  if (gs::CheckWellFormedText(xml).errorCode != 0) return false;
  // The file's own layout stays; only a document written on one line is
  // laid out, so that it can be read.
  if (Indent && Pane->Lines().Count() == 1) Pane->SetText(IndentXML(xml));
  return true;
}

int Syn_FindPrecOpenElementPos(const TSynEdit* Pane) {
  const std::string text = Pane->Text();
  // Walks back from the selection start, skipping comments and end tags. The first start tag found
  // wins, without being matched against later end tags, and the '<' at byte j - 1 is converted to
  // a character position.
  for (int j = Pane->SelStartByte() - 1; j >= 1; --j) {
    j = StartOfCommentEndingAt(text, j);
    if (text[j - 1] != '<' || (j < static_cast<int>(text.size()) && text[j] == '/')) continue;
    if (TagType(GetTagFromInitialPos(text, j)) == KStartTag) return Pane->CharPosFromBytePos(j - 1);
  }
  return -1;
}

QPoint Syn_FindElementEnd(const TSynEdit* Pane, const std::string& Element, const std::string& Mode) {
  const int count = Pane->Lines().Count();
  int depth = 0;
  for (int line = Pane->CaretY() - 1; line < count; ++line) {
    const std::string s = Pane->Lines()[line];
    // On the caret's line the scan starts at the caret column, elsewhere at column 0. The last
    // byte of a line is never examined.
    const int first = line == Pane->CaretY() - 1 ? Pane->LogicalCaretX() - 1 : 0;
    for (int j = first; j < static_cast<int>(s.size()) - 1; ++j) {
      if (s[j] != '<') continue;
      const std::string tag = GetTagFromInitialPos(s, j + 1);
      if (ElementName(tag) != Element) continue;
      const int16_t type = TagType(tag);
      if (type == KStartTag) ++depth;
      // Start tags of Element raise depth, and an end tag that leaves depth below 1 ends the
      // search. Example: scanning from before a <p>, the <p> makes depth 1 and the following </p>
      // makes it 0.
      if (type != KEndTag || --depth >= 1) continue;
      // The column is 1-based in UTF-16 units: for "x</p>" it is 2, and in endPos mode 2 + 4 - 1 =
      // 5, the '>'.
      int column = gs::Utf16Length(std::string_view(s).substr(0, static_cast<size_t>(j))) + 1;
      if (Mode == "endPos") column += gs::Utf16Length(tag) - 1;
      return QPoint(column, line + 1);
    }
  }
  return QPoint(-1, -1);
}

int Syn_PrevBlankLine(const TSynEdit* Pane) {
  // Starts at the caret's line (CaretY - 1), clamped to the last line, and gives the index of the
  // first line that NotStrExists accepts.
  for (int i = std::min(Pane->CaretY(), Pane->Lines().Count()) - 1; i >= 0; --i)
    if (NotStrExists(Pane->Lines()[i])) return i;
  return -1;
}

std::string Syn_PrevLineWithEle(const TSynEdit* Pane, const std::string& Elements, int& LineIndex,
                                int& ElementIndex) {
  const QStringList names = QString::fromStdString(Elements).split('|');
  ElementIndex = -1;
  std::string found;
  LineIndex = searchUpwards(Pane, [&](int, const std::string& line) {
    for (int k = 0; k < names.size(); ++k) {
      const std::string name = names[k].toStdString();
      // A name must be followed by '>' or a blank. When several names occur on one line, the last
      // of them in Elements sets ElementIndex.
      if (StrHasStr(line, "<" + name + ">") || StrHasStr(line, "<" + name + " ")) ElementIndex = k;
    }
    if (ElementIndex >= 0) found = line;
    return ElementIndex >= 0;
  });
  return found;
}

std::string Syn_PrevXMLID(const TSynEdit* Pane, int& LineIndex) {
  std::string id;
  LineIndex = searchUpwards(Pane, [&](int, const std::string& line) {
    id = valueAfter(line, "xml:id");
    return !id.empty();
  });
  return LineIndex >= 0 ? id : std::string();
}

std::string Syn_CheckForRGB(const TSynEdit* Pane) {
  const QString text = Pane->WideText();
  const int start = Pane->SelStart();
  // Looks for "rgb(" starting at most 16 characters before the selection start. The 22-character
  // window is cut after its first ')', or gets one appended. Example: a caret inside rgb(1,2,3);
  // gives rgb(1,2,3).
  for (int p = start; p >= std::max(1, start - 16); --p) {
    if (text.mid(p - 1, 4) != "rgb(") continue;
    const QString window = text.mid(p - 1, 22);
    const int close = static_cast<int>(window.indexOf(')'));
    return (close >= 0 ? window.left(close + 1) : window + ")").toStdString();
  }
  return std::string();
}

int StartOfCommentEndingAt(const std::string& text, int j) {
  // Example: in "a<!--x-->b" with j 9, bytes 6..8 are "-->" and the comment opens at 1, so 2 comes
  // back. Then text[j - 1] is the comment's '<', and the callers' next step goes before it,
  // passing over any tags inside the comment.
  if (j < 3 || text.compare(static_cast<size_t>(j) - 3, 3, "-->") != 0) return j;
  const size_t open = text.rfind("<!--", static_cast<size_t>(j) - 3);
  return open == std::string::npos ? j : static_cast<int>(open) + 1;
}

int Syn_Pos(const TSynEdit* Pane) { return Pane->RowColToCharPos(Pane->CaretXY()); }

void Syn_ReplaceText(TSynEdit* Pane, const std::string& Search, const std::string& Replacement) {
  const std::string text = Pane->Text();
  const std::string replaced = R_(Search, Replacement, text);
  // Unchanged text leaves the pane untouched, so a search that matches nothing changes nothing.
  if (replaced != text) Pane->ReplaceWholeText(replaced);
}

void Syn_Sort(TSynEdit* Pane, const std::string& Options) {
  std::vector<std::string> lines;
  const int count = Pane->Lines().Count();
  for (int i = 0; i < count; ++i) lines.push_back(Pane->Lines()[i]);
  // The flag passed is false exactly when Options contains noduplicates.
  Pane->ReplaceWholeText(SortedLinesJoined(lines, !StrHasStr(Options, "noduplicates", false)));
}

std::string WrapLines(const TSynEdit* Pane) {
  std::string out;
  const int count = Pane->Lines().Count();
  for (int i = 0; i < count; ++i) {
    QString piece;
    for (const QString& word : Pane->Lines().WideStrings(i).split(' ')) {
      // Words are added until a piece passes 80 UTF-16 units, so an output line can exceed 80 and
      // always ends with a blank; an empty pane line comes out as a single blank.
      piece += word + ' ';
      if (piece.size() > 80) {
        out += piece.toStdString() + "\r\n";
        piece.clear();
      }
    }
    if (!piece.isEmpty()) out += piece.toStdString() + "\r\n";
  }
  return out;
}

void Syn_PositionCaret(TSynEdit* Pane) {
  const qsizetype at = Pane->WideText().indexOf("{caret}");
  if (at < 0) return;
  // SetSelection's positions are one above the 0-based index. The 7 characters of {caret} are
  // selected and deleted, leaving the caret where the marker was.
  Pane->SetSelection(static_cast<int>(at) + 1, static_cast<int>(at) + 8);
  Pane->SetSelText(std::string());
}

void Syn_ScrollToMiddle(TSynEdit* Pane) {
  const int lineHeight = Pane->LineHeight();
  if (lineHeight <= 0) return;
  // rows is how many lines fit in the pane. The loop scrolls one line at a time until the caret
  // reaches the middle row, and stops after at most rows steps, so it ends even where scrolling
  // cannot move. Example: rows 30, TopLine 100, caret 103 give middle 115, and 12 upward steps
  // bring the middle to 103.
  const int rows = Pane->height() / lineHeight;
  auto middle = [&] { return Pane->TopLine() + rows / 2; };
  const bool up = Pane->CaretY() < middle();
  for (int step = 0; step < rows; ++step) {
    if (up ? Pane->CaretY() >= middle() : Pane->CaretY() <= middle()) break;
    Pane->ScrollLines(up ? -1 : 1);
  }
}
