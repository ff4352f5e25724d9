// A user's document as text: read from its file with the encoding and line
// ends it has, and written back the same way, so that nothing but the
// user's own edits changes the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct FileStamp;

// The lines of a file that ends its lines in more than one way: a hash of
// each line's text and the break that ended it, so that a save writes each
// line it still holds with its own break.
struct MixedLineBreaks {
  enum Break : uint8_t { None, Lf, CrLf, Cr };  // None: a last line without a break
  std::vector<uint64_t> lineHashes;
  std::vector<Break> breaks;
};

// How a document's file holds its text.
struct DocumentFormat {
  // The encoding as iconv names it ("UTF-8", "UTF-16LE", "ISO-8859-1", ...).
  std::string encoding = "UTF-8";
  bool byteOrderMark = false;
  // The line break the whole file is written with: "\n", "\r\n" or "\r".
  std::string lineBreak = "\n";
  // Whether the last line ends with a line break.
  bool finalLineBreak = true;
  // Set only for a file that mixes line breaks: its lines as read. A line
  // written back unchanged keeps its own break; other lines take lineBreak.
  std::shared_ptr<const MixedLineBreaks> mixedBreaks;
};

// A text (CR LF breaks) to put in at the start of a line (its index from
// 0) or at its end, before its break.
struct LineInsertion {
  int64_t line = 0;
  bool atEnd = false;
  std::string text;
};

// The lines of a text: CR LF, LF and CR each end one; a break at the very
// end adds no empty line. The views point into Text.
std::vector<std::string_view> TextLines(std::string_view Text);
// Text with every line break (CR LF, CR or LF) written as Break.
std::string WithLineBreaks(std::string_view Text, std::string_view Break);
// Text added to the end of Out with every line break (CR LF, CR or LF)
// written CR LF; the runs between breaks go over in one piece.
void AppendWithCrLfBreaks(std::string& Out, std::string_view Text);
// The longest line of a file (0-based) and its length in bytes, breaks
// not counted; read in pieces, so a file of any size costs little memory.
// Nothing (0, 0) when the file cannot be read.
struct LongestLine {
  size_t line = 0;
  size_t bytes = 0;
};
LongestLine FindLongestLineInFile(const std::string& Path);
// The line break Text uses most ("\r\n", "\n" or "\r"); empty when it has
// none.
std::string MostUsedLineBreak(std::string_view Text);

// The encoding an XML declaration at the start of UTF-8 (or other
// ASCII-compatible) text names; empty when there is none.
std::string DeclaredXmlEncoding(const std::string& text);

// Reads the file and decodes it to UTF-8: a byte-order mark tells UTF-8,
// UTF-16 or UTF-32; otherwise an XML file's declaration names the encoding
// (UTF-8 when it names none). The line break the file uses most becomes its
// format's line break. False, with the reason, when the file cannot be read
// or its bytes are not valid in its encoding; `utf8` then holds the raw
// bytes and `format` says UTF-8. With `stamp`, what the file held is
// stamped for the check before a save (see MayWriteOver).
bool ReadDocumentText(const std::string& path, bool xml, std::string& utf8, DocumentFormat& format,
                      std::string& error, FileStamp* stamp = nullptr);

// The file's bytes for UTF-8 text whose lines may end with any break: every
// break becomes the format's (in a file that mixed breaks, a line that was
// read as it stands keeps its own), the last one only when the file had it. For
// XML text the encoding its declaration names governs (the format's when it
// names none or names the same family); a character that encoding cannot
// hold becomes a character reference in text and attribute values, and
// anywhere else (names, comments, CDATA, processing instructions) refuses
// the write with a message naming the line and the character. False, with
// that message, when refused.
bool EncodeDocumentText(const std::string& utf8, const DocumentFormat& format, bool xml, std::string& bytes,
                        std::string& error);

}  // namespace gs
