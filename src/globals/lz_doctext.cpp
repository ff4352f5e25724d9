#include "lz_doctext.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>

#include <functional>
#include <unordered_map>

#include "lz_files.h"

namespace gs {
namespace {

std::string upperNoDashes(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != '-' && c != '_') out.push_back(static_cast<char>(toupper(static_cast<unsigned char>(c))));
  return out;
}

bool isUtf8(const std::string& encoding) { return upperNoDashes(encoding) == "UTF8"; }
bool isUtf16(const std::string& encoding) { return upperNoDashes(encoding).rfind("UTF16", 0) == 0; }
bool isUtf32(const std::string& encoding) { return upperNoDashes(encoding).rfind("UTF32", 0) == 0; }

// A converter that is closed when it goes out of scope.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts as much of [in, in + inLeft) as it can, appending to out; stops
// at the first byte sequence the conversion refuses (in then points at it).
// Returns errno of the stop, or 0 when all input was converted.
int convertRun(iconv_t cd, const char*& in, size_t& inLeft, std::string& out) {
  char buffer[16384];
  while (inLeft > 0) {
    char* src = const_cast<char*>(in);
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t result = iconv(cd, &src, &inLeft, &dst, &dstLeft);
    out.append(buffer, sizeof buffer - dstLeft);
    in = src;
    if (result != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    return errno;
  }
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, sizeof buffer - dstLeft);
  return 0;
}

// The length of the UTF-8 sequence at p and its code point; 0 when the
// bytes are not valid UTF-8.
size_t utf8Char(const unsigned char* p, size_t left, uint32_t& code) {
  if (left == 0) return 0;
  const unsigned char b = p[0];
  size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || n > left) return 0;
  code = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (p[i] & 0x3F);
  }
  return n;
}

// Where a character stands in XML text, read forward through a document
// that is well-formed: only text and attribute values may hold character
// references.
class XmlPlaceReader {
 public:
  enum Place { Text, AttributeValue, Tag, Comment, CData, ProcessingInstruction, DocumentType };

  explicit XmlPlaceReader(const std::string& text) : text_(text) {}

  // The place of the character at byte `at` and its line (from 1); calls
  // must come with growing positions.
  Place PlaceOf(size_t at, int& line) {
    while (pos_ < at) Step();
    line = line_;
    return place_;
  }

  static const char* Name(Place place) {
    switch (place) {
      case Tag: return "a name or tag";
      case Comment: return "a comment";
      case CData: return "a CDATA section";
      case ProcessingInstruction: return "a processing instruction or the XML declaration";
      case DocumentType: return "the document type declaration";
      default: return "text";
    }
  }

 private:
  bool At(const char* token) const { return text_.compare(pos_, strlen(token), token) == 0; }

  void Advance(size_t n) {
    for (size_t i = 0; i < n && pos_ < text_.size(); ++i, ++pos_) {
      const char c = text_[pos_];
      if (c == '\n' || (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) ++line_;
    }
  }

  void Step() {
    const char c = text_[pos_];
    switch (place_) {
      case Text:
        if (c == '<') {
          if (At("<!--")) return Enter(Comment, 4);
          if (At("<![CDATA[")) return Enter(CData, 9);
          if (At("<?")) return Enter(ProcessingInstruction, 2);
          if (At("<!")) return Enter(DocumentType, 2);
          return Enter(Tag, 1);
        }
        break;
      case Tag:
        if (c == '"' || c == '\'') {
          quote_ = c;
          return Enter(AttributeValue, 1);
        }
        if (c == '>') return Enter(Text, 1);
        break;
      case AttributeValue:
        if (c == quote_) return Enter(Tag, 1);
        break;
      case Comment:
        if (At("-->")) return Enter(Text, 3);
        break;
      case CData:
        if (At("]]>")) return Enter(Text, 3);
        break;
      case ProcessingInstruction:
        if (At("?>")) return Enter(Text, 2);
        break;
      case DocumentType:
        if (quote_ != 0) {
          if (c == quote_) quote_ = 0;
        } else if (c == '"' || c == '\'') {
          quote_ = c;
        } else if (c == '[') {
          inSubset_ = true;
        } else if (c == ']') {
          inSubset_ = false;
        } else if (c == '>' && !inSubset_) {
          return Enter(Text, 1);
        }
        break;
    }
    Advance(1);
  }

  void Enter(Place place, size_t tokenLength) {
    Advance(tokenLength);
    place_ = place;
    if (place != AttributeValue && place != DocumentType) quote_ = 0;
  }

  const std::string& text_;
  size_t pos_ = 0;
  int line_ = 1;
  Place place_ = Text;
  char quote_ = 0;
  bool inSubset_ = false;
};

uint64_t lineHash(std::string_view line) { return std::hash<std::string_view>()(line); }

// The break that ends a line of text at `end`.
MixedLineBreaks::Break breakAt(std::string_view text, size_t end) {
  if (end >= text.size()) return MixedLineBreaks::None;
  if (text[end] == '\n') return MixedLineBreaks::Lf;
  return end + 1 < text.size() && text[end + 1] == '\n' ? MixedLineBreaks::CrLf : MixedLineBreaks::Cr;
}

std::string_view breakText(MixedLineBreaks::Break kind) {
  static constexpr std::string_view texts[] = {"", "\n", "\r\n", "\r"};
  return texts[kind];
}

// The lines of a file that uses more than one kind of line break; none for
// a file that uses one kind or none.
std::shared_ptr<const MixedLineBreaks> mixedLineBreaksOf(std::string_view text) {
  const size_t lf = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  const size_t cr = static_cast<size_t>(std::count(text.begin(), text.end(), '\r'));
  size_t crlf = 0;
  if (lf > 0 && cr > 0)
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string_view::npos; at += 2) ++crlf;
  const int kinds = (lf > crlf) + (cr > crlf) + (crlf > 0);
  if (kinds < 2) return nullptr;
  auto record = std::make_shared<MixedLineBreaks>();
  for (const std::string_view line : TextLines(text)) {
    const size_t end = static_cast<size_t>(line.data() - text.data()) + line.size();
    record->lineHashes.push_back(lineHash(line));
    record->breaks.push_back(breakAt(text, end));
  }
  return record;
}

// For each of `lines`, the line of the file as read that it still is, or
// -1: the lines both begin and end with stay paired, and in between each
// line is paired with the next unpaired read line of the same text.
std::vector<int64_t> pairedReadLines(const std::vector<std::string_view>& lines, const MixedLineBreaks& read) {
  const size_t count = lines.size(), readCount = read.lineHashes.size();
  std::vector<uint64_t> hashes(count);
  for (size_t i = 0; i < count; ++i) hashes[i] = lineHash(lines[i]);
  std::vector<int64_t> paired(count, -1);
  size_t head = 0;
  while (head < count && head < readCount && hashes[head] == read.lineHashes[head]) {
    paired[head] = static_cast<int64_t>(head);
    ++head;
  }
  size_t tail = 0;
  while (tail < count - head && tail < readCount - head &&
         hashes[count - 1 - tail] == read.lineHashes[readCount - 1 - tail]) {
    paired[count - 1 - tail] = static_cast<int64_t>(readCount - 1 - tail);
    ++tail;
  }
  std::unordered_map<uint64_t, std::vector<size_t>> readLinesOf;
  for (size_t r = head; r < readCount - tail; ++r) readLinesOf[read.lineHashes[r]].push_back(r);
  size_t after = head;
  for (size_t i = head; i < count - tail; ++i) {
    const auto found = readLinesOf.find(hashes[i]);
    if (found == readLinesOf.end()) continue;
    const auto next = std::lower_bound(found->second.begin(), found->second.end(), after);
    if (next == found->second.end()) continue;
    paired[i] = static_cast<int64_t>(*next);
    after = *next + 1;
  }
  return paired;
}

// Text with each line's break as the file had it where the line is still
// the one read. A changed line takes the break of the read line that stood
// in its place, a new line the break of the line above it; lineBreak where
// there is neither.
std::string withEachLinesOwnBreak(const std::string& text, const std::string& lineBreak,
                                  const MixedLineBreaks& read) {
  const std::vector<std::string_view> lines = TextLines(text);
  const std::vector<int64_t> paired = pairedReadLines(lines, read);
  const int64_t readCount = static_cast<int64_t>(read.breaks.size());
  std::vector<bool> readTaken(read.breaks.size());
  for (const int64_t r : paired)
    if (r >= 0) readTaken[static_cast<size_t>(r)] = true;
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  int64_t readAbove = -1;
  std::string_view above = lineBreak;
  for (size_t i = 0; i < lines.size(); ++i) {
    out.append(lines[i]);
    const size_t end = static_cast<size_t>(lines[i].data() - text.data()) + lines[i].size();
    if (breakAt(text, end) == MixedLineBreaks::None) break;
    MixedLineBreaks::Break own = MixedLineBreaks::None;
    if (paired[i] >= 0) {
      readAbove = paired[i];
      own = read.breaks[static_cast<size_t>(readAbove)];
    } else if (readAbove + 1 < readCount && !readTaken[static_cast<size_t>(readAbove + 1)]) {
      ++readAbove;
      own = read.breaks[static_cast<size_t>(readAbove)];
    }
    if (own != MixedLineBreaks::None || paired[i] >= 0) above = own == MixedLineBreaks::None ? lineBreak : breakText(own);
    out.append(above);
  }
  return out;
}

std::string withLineBreaks(const std::string& text, const DocumentFormat& format) {
  const std::string& lineBreak = format.lineBreak;
  std::string out = format.mixedBreaks ? withEachLinesOwnBreak(text, lineBreak, *format.mixedBreaks)
                                       : WithLineBreaks(text, lineBreak);
  if (!format.finalLineBreak && !out.empty() && (out.back() == '\n' || out.back() == '\r')) {
    const bool crlf = out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0;
    out.resize(out.size() - (crlf ? 2 : 1));
  }
  return out;
}

// The whole file in one read, without an intermediate copy.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error, int64_t* modifiedNs = nullptr) {
  // O_NONBLOCK: opening a pipe does not wait for a writer; it is then
  // refused as what it is.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "Cannot read " + path + ": " + (fd < 0 ? strerror(errno) : "not a regular file");
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (modifiedNs) *modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  // One byte more than the file holds: the read that finds the end needs
  // room, and growing the string for it would copy the whole text.
  bytes.resize(static_cast<size_t>(info.st_size) + 1);
  size_t done = 0;
  while (true) {
    if (done == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file grew meanwhile
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "Cannot read " + path + ": " + strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return true;
}

// The break the text uses most; LF when it has none.
std::string mostUsedLineBreak(const std::string& text, bool& finalLineBreak) {
  finalLineBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  const std::string lineBreak = MostUsedLineBreak(text);
  return lineBreak.empty() ? "\n" : lineBreak;
}

std::string byteOrderMark(const std::string& encoding) {
  const std::string e = upperNoDashes(encoding);
  if (e == "UTF8") return "\xEF\xBB\xBF";
  if (e == "UTF16LE") return "\xFF\xFE";
  if (e == "UTF16BE") return "\xFE\xFF";
  if (e == "UTF32LE") return std::string("\xFF\xFE\0\0", 4);
  if (e == "UTF32BE") return std::string("\0\0\xFE\xFF", 4);
  return {};
}

// The encoding the bytes of a file start with, told by a byte-order mark
// or, without one, by the first characters of an XML file.
std::string encodingFromStart(const std::string& bytes, bool xml, size_t& markLength) {
  const auto starts = [&](const std::string& head) { return bytes.compare(0, head.size(), head) == 0; };
  markLength = 0;
  for (const char* name : {"UTF-8", "UTF-32LE", "UTF-32BE", "UTF-16LE", "UTF-16BE"}) {
    const std::string mark = byteOrderMark(name);
    if (starts(mark)) {
      markLength = mark.size();
      return name;
    }
  }
  if (xml && starts(std::string("<\0?\0", 4))) return "UTF-16LE";
  if (xml && starts(std::string("\0<\0?", 4))) return "UTF-16BE";
  return {};
}

// The encoding to write XML text in: its declaration's, unless that names
// the family the file already has (UTF-16 keeps its byte order).
void xmlTargetEncoding(const std::string& text, const DocumentFormat& format, std::string& encoding, bool& mark) {
  encoding = format.encoding;
  mark = format.byteOrderMark;
  const std::string declared = DeclaredXmlEncoding(text);
  if (declared.empty()) return;
  if (isUtf8(declared)) {
    if (!isUtf8(format.encoding)) mark = false;
    encoding = "UTF-8";
  } else if (isUtf16(declared)) {
    if (isUtf16(format.encoding)) return;
    const std::string e = upperNoDashes(declared);
    encoding = e == "UTF16BE" ? "UTF-16BE" : "UTF-16LE";
    mark = e == "UTF16";
  } else if (isUtf32(declared)) {
    if (isUtf32(format.encoding)) return;
    const std::string e = upperNoDashes(declared);
    encoding = e == "UTF32BE" ? "UTF-32BE" : "UTF-32LE";
    mark = e == "UTF32";
  } else if (upperNoDashes(declared) != upperNoDashes(format.encoding)) {
    encoding = declared;
    mark = false;
  }
}

std::string hex(uint32_t code) {
  char buffer[16];
  snprintf(buffer, sizeof buffer, "%X", code);
  return buffer;
}

std::string codeName(uint32_t code, const std::string& character) {
  char buffer[16];
  snprintf(buffer, sizeof buffer, "U+%04X", code);
  return std::string(buffer) + " \"" + character + "\"";
}

}  // namespace

std::vector<std::string_view> TextLines(std::string_view Text) {
  std::vector<std::string_view> lines;
  // Room for every line at once: a list of millions of lines is never
  // copied to grow. (A CR LF counts twice here; reserved room that is never
  // written costs nothing.)
  lines.reserve(static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n') + std::count(Text.begin(), Text.end(), '\r')) + 1);
  size_t start = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(Text.substr(start, i - start));
    if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < Text.size()) lines.push_back(Text.substr(start));
  return lines;
}

std::string WithLineBreaks(std::string_view Text, std::string_view Break) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 32);
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    out.append(Break);
  }
  return out;
}

void AppendWithCrLfBreaks(std::string& Out, std::string_view Text) {
  const char* at = Text.data();
  const char* const end = at + Text.size();
  // Most texts have no CR at all: then only LF ends a line, and the scan
  // jumps from one LF to the next.
  const bool anyCr = memchr(at, '\r', Text.size()) != nullptr;
  const char* start = at;
  while (at < end) {
    const char* lineEnd = static_cast<const char*>(memchr(at, '\n', static_cast<size_t>(end - at)));
    if (anyCr) {
      const char* cr = static_cast<const char*>(memchr(at, '\r', static_cast<size_t>((lineEnd ? lineEnd : end) - at)));
      if (cr) lineEnd = cr;
    }
    if (!lineEnd) break;
    // The text between line ends goes over in one piece.
    Out.append(start, static_cast<size_t>(lineEnd - start));
    Out += "\r\n";
    at = lineEnd + 1;
    if (*lineEnd == '\r' && at < end && *at == '\n') ++at;
    start = at;
  }
  Out.append(start, static_cast<size_t>(end - start));
}

LongestLine FindLongestLineInFile(const std::string& Path) {
  LongestLine longest;
  const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd < 0) return longest;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return longest;
  }
  std::vector<char> buffer(1 << 20);
  size_t line = 0, length = 0;
  bool afterCr = false;
  for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    for (const char* p = buffer.data(); p < buffer.data() + n; ++p) {
      const bool lf = *p == '\n', cr = *p == '\r';
      if (!lf && !cr) {
        ++length;
      } else if (!(lf && afterCr)) {  // the LF of a CR LF ends no second line
        if (length > longest.bytes) longest = {line, length};
        ++line;
        length = 0;
      }
      afterCr = cr;
    }
  }
  ::close(fd);
  if (length > longest.bytes) longest = {line, length};
  return longest;
}

std::string MostUsedLineBreak(std::string_view Text) {
  size_t crlf = 0, lf = 0, cr = 0;
  const char* data = Text.data();
  const char* end = data + Text.size();
  for (const char* p = data; (p = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p))));
       ++p)
    (p > data && p[-1] == '\r') ? ++crlf : ++lf;
  for (const char* p = data; (p = static_cast<const char*>(memchr(p, '\r', static_cast<size_t>(end - p))));
       ++p)
    if (p + 1 == end || p[1] != '\n') ++cr;
  if (crlf >= lf && crlf >= cr && crlf > 0) return "\r\n";
  if (cr > lf) return "\r";
  return lf > 0 ? "\n" : "";
}

std::string DeclaredXmlEncoding(const std::string& text) {
  std::string head = text.substr(0, 512);
  if (head.compare(0, 3, "\xEF\xBB\xBF") == 0) head.erase(0, 3);
  if (head.compare(0, 5, "<?xml") != 0 || head.size() < 6 || !strchr(" \t\r\n", head[5])) return {};
  const size_t close = head.find("?>");
  if (close == std::string::npos) return {};
  const std::string decl = head.substr(0, close);
  const size_t key = decl.find("encoding");
  if (key == std::string::npos) return {};
  size_t p = decl.find_first_not_of(" \t\r\n", key + 8);
  if (p == std::string::npos || decl[p] != '=') return {};
  p = decl.find_first_not_of(" \t\r\n", p + 1);
  if (p == std::string::npos || (decl[p] != '"' && decl[p] != '\'')) return {};
  const size_t q = decl.find(decl[p], p + 1);
  if (q == std::string::npos) return {};
  return decl.substr(p + 1, q - p - 1);
}

bool ReadDocumentText(const std::string& path, bool xml, std::string& utf8, DocumentFormat& format,
                      std::string& error, FileStamp* stamp) {
  format = DocumentFormat();
  utf8.clear();
  std::string bytes;
  int64_t modified = 0;
  if (!readWholeFile(path, bytes, error, &modified)) return false;
  if (stamp) *stamp = StampOfBytes(path, bytes, modified);

  size_t markLength = 0;
  std::string encoding = encodingFromStart(bytes, xml, markLength);
  format.byteOrderMark = markLength > 0;
  if (encoding.empty() && xml) encoding = DeclaredXmlEncoding(bytes);
  if (encoding.empty() || isUtf8(encoding)) encoding = "UTF-8";
  // A declaration that names a two- or four-byte encoding in a file written
  // in single bytes cannot be true: the bytes are read as they are.
  if (markLength == 0 && (isUtf16(encoding) || isUtf32(encoding)) && bytes.size() > 1 && bytes[0] != '\0' &&
      bytes[1] != '\0')
    encoding = "UTF-8";

  if (isUtf8(encoding)) {
    utf8 = std::move(bytes);
    utf8.erase(0, markLength);
  } else {
    Converter converter("UTF-8", encoding);
    if (!converter.ok()) {
      error = "The encoding " + encoding + " of " + path + " is not supported.";
      utf8 = std::move(bytes);
      return false;
    }
    const char* in = bytes.data() + markLength;
    size_t left = bytes.size() - markLength;
    if (convertRun(converter.get(), in, left, utf8) != 0) {
      error = path + " is not valid " + encoding + " text at byte " +
              std::to_string(static_cast<size_t>(in - bytes.data())) + ".";
      utf8 = std::move(bytes);
      return false;
    }
  }
  format.encoding = encoding;
  format.lineBreak = mostUsedLineBreak(utf8, format.finalLineBreak);
  format.mixedBreaks = mixedLineBreaksOf(utf8);
  return true;
}

bool EncodeDocumentText(const std::string& utf8, const DocumentFormat& format, bool xml, std::string& bytes,
                        std::string& error) {
  const std::string text = withLineBreaks(utf8, format);
  std::string encoding = format.encoding;
  bool mark = format.byteOrderMark;
  if (xml) xmlTargetEncoding(text, format, encoding, mark);

  bytes = mark ? byteOrderMark(encoding) : std::string();
  if (isUtf8(encoding)) {
    bytes += text;
    return true;
  }
  Converter converter(encoding, "UTF-8");
  if (!converter.ok()) {
    error = "The encoding " + encoding + " is not supported. Nothing was saved.";
    return false;
  }
  XmlPlaceReader places(text);
  const char* in = text.data();
  size_t left = text.size();
  while (convertRun(converter.get(), in, left, bytes) != 0) {
    const size_t at = static_cast<size_t>(in - text.data());
    uint32_t code = 0;
    const size_t length = utf8Char(reinterpret_cast<const unsigned char*>(in), left, code);
    int line = 0;
    const XmlPlaceReader::Place place = places.PlaceOf(at, line);
    if (length == 0) {
      error = "The text is not valid UTF-8 on line " + std::to_string(line) + ". Nothing was saved.";
      return false;
    }
    const std::string character(in, length);
    if (!xml || (place != XmlPlaceReader::Text && place != XmlPlaceReader::AttributeValue)) {
      error = "The encoding " + encoding + " cannot hold the character " + codeName(code, character) + " on line " +
              std::to_string(line) + (xml ? std::string(", which stands in ") + XmlPlaceReader::Name(place) : "") +
              ". Nothing was saved.";
      return false;
    }
    const std::string reference = "&#x" + hex(code) + ";";
    const char* refIn = reference.data();
    size_t refLeft = reference.size();
    convertRun(converter.get(), refIn, refLeft, bytes);
    in += length;
    left -= length;
  }
  return true;
}

}  // namespace gs
