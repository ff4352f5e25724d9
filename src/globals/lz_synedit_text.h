// Routines that read or change the text of a pane without knowing its
// window: the head of a document, elements and tags around the caret,
// replacing, sorting and wrapping the text, the caret marker and scrolling.
// Caret lines count from 1, line indexes from 0; a position in the whole
// text counts characters from 1 with each line break counting two.
#pragma once

#include <QPoint>
#include <string>

class TSynEdit;

// Head of a document; each gives an empty text when nothing is found.
// The value of Attr="..." on the first of the first 16 lines that begins
// with "<?" + Name + " " (letter case ignored).
std::string Syn_GetPI(const TSynEdit* Pane, const std::string& Name, const std::string& Attr);
// href of the first <?xml-stylesheet type="text/xsl" ...?> in the first 16 lines.
std::string Syn_GetXSLTPath(const TSynEdit* Pane);
// href of the last <link ... rel="stylesheet" ...> in the first 101 lines.
std::string Syn_GetCSSPath(const TSynEdit* Pane);
// src of the first <script ...> line that is no jquery- one, in lines 0
// to 100 (all but the last line of a shorter text).
std::string Syn_GetJSPath(const TSynEdit* Pane);

// Loading. A file ending in txt, css or js is read as plain text, one in
// xml, xsl or xslt with Syn_LoadXML (indented); any other extension says
// "Unknown extension: lz_synedit:syn_load" and leaves the pane.
void Syn_Load(TSynEdit* Pane, const std::string& FilePath);
// The pane gets the file's text as it stands (see LoadPaneFile); with
// Indent a document held on one line is laid out. A missing file is
// reported and leaves the pane; a file that is not well-formed is reported
// with the parser's reason and loaded as plain text. True when loaded as
// well-formed XML.
bool Syn_LoadXML(TSynEdit* Pane, const std::string& FilePath, bool Indent);

// Around the caret.
// Position of the nearest start tag before the selection start, -1 when none.
int Syn_FindPrecOpenElementPos(const TSynEdit* Pane);
// Column and line (from 1) of the "<" of the end tag that closes Element,
// counting nested ones, from the caret on; with Mode "endPos" the column of
// the end tag's last character. (-1, -1) when there is none.
QPoint Syn_FindElementEnd(const TSynEdit* Pane, const std::string& Element, const std::string& Mode);
// Index of the nearest blank line at or above the caret's line, -1 when none.
int Syn_PrevBlankLine(const TSynEdit* Pane);
// Upwards from the caret's line (to the second line; the first only when
// the caret is on it), the first line holding "<name>" or "<name " for one
// of the "|"-separated Elements: its text, its index and the index of the
// (last matching) name; an empty text and -1s when none.
std::string Syn_PrevLineWithEle(const TSynEdit* Pane, const std::string& Elements, int& LineIndex,
                                int& ElementIndex);
// Over the same lines, the first non-empty xml:id="..." value and its line.
std::string Syn_PrevXMLID(const TSynEdit* Pane, int& LineIndex);
// The colour text "rgb(...)" that starts at the selection start or up to
// 16 characters before it, through its ")" within 22 characters (")" added
// when there is none); empty when there is none.
std::string Syn_CheckForRGB(const TSynEdit* Pane);
// Walking backwards through markup: for a position j (from 1) on the ">"
// that ends a comment, the position of the comment's "<", so that tags
// inside comments are passed over; otherwise j.
int StartOfCommentEndingAt(const std::string& text, int j);
// The caret's position in the whole text.
int Syn_Pos(const TSynEdit* Pane);

// Changing the text.
// Every Search replaced (case-sensitive); caret and top line stay.
void Syn_ReplaceText(TSynEdit* Pane, const std::string& Search, const std::string& Replacement);
// Sorts the lines without regard to case; Options containing
// "noduplicates" (any case) keeps only the first of equal lines.
void Syn_Sort(TSynEdit* Pane, const std::string& Options);
// The text re-broken into lines of about 80 characters (each followed by
// CR LF); the pane is not changed.
std::string WrapLines(const TSynEdit* Pane);
// Removes the first "{caret}" and leaves the caret there.
void Syn_PositionCaret(TSynEdit* Pane);
// Scrolls until the caret's line stands in the middle of the visible lines.
void Syn_ScrollToMiddle(TSynEdit* Pane);
