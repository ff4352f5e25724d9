#include "ling_annotate.h"

#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <string_view>

#include "lz_doctext.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "uniteditor_annot_text.h"

namespace gs::ling {

namespace {

// How often a long walk reports its position.
constexpr int64_t KReportEvery = 2000;

// Text case-folded, as UTF-8.
std::string folded(std::string_view Text) {
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())).toCaseFolded().toStdString();
}

// Appends the reduced line of Line to Out (nothing for a line that is no
// token line).
void appendReducedLine(std::string_view Line, std::string& Out) {
  const std::string_view trimmed = TrimmedView(Line);
  if (trimmed.empty() || trimmed.front() != '<') return;
  const std::string name = ElementName(trimmed);
  for (const std::string_view part : {"w", "pc", "seg"})
    if (name.find(part) != std::string::npos) {
      // A reference and its character are one text, as in the list.
      if (trimmed.find('&') == std::string_view::npos) {
        AppendWithoutTags(trimmed, Out);
      } else {
        std::string plain;
        AppendWithoutTags(trimmed, plain);
        Out += gs::annot::WithCharacters(plain, true);
      }
      return;
    }
}

// The value of attribute Name (written Name="...") in Tag: its offset and
// length; npos when the tag has none. Name must stand after a blank, so
// that "start" does not match inside "restart".
std::pair<size_t, size_t> attributeValue(std::string_view Tag, std::string_view Name) {
  const std::string pattern = " " + std::string(Name) + "=\"";
  const size_t at = Tag.find(pattern);
  if (at == std::string_view::npos) return {std::string_view::npos, 0};
  const size_t start = at + pattern.size();
  const size_t end = Tag.find('"', start);
  if (end == std::string_view::npos) return {std::string_view::npos, 0};
  return {start, end - start};
}

std::string attributeText(std::string_view Tag, std::string_view Name) {
  const auto [at, length] = attributeValue(Tag, Name);
  return at == std::string_view::npos ? std::string() : std::string(Tag.substr(at, length));
}

}  // namespace

void AnnotationLookup::Add(const std::string& DisplayText, const std::string& Identifier) {
  std::string key = folded(DisplayText);
  longest_ = std::max(longest_, key.size());
  ids_.try_emplace(std::move(key), Identifier);
}

std::string AnnotationLookup::Reference(const std::string& Text) const {
  if (Text.empty()) return {};
  const std::string* id = FindFolded(folded(Text));
  return id ? "#" + *id : std::string();
}

const std::string* AnnotationLookup::FindFolded(std::string_view Folded) const {
  const auto found = ids_.find(Folded);
  return found == ids_.end() ? nullptr : &found->second;
}

bool AppendFolded(std::string_view Text, std::string& Out) {
  // Plain ASCII folds byte by byte; anything else goes through the same
  // folding as the display texts.
  if (std::all_of(Text.begin(), Text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (const char c : Text) Out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    return true;
  }
  if (!QByteArrayView(Text.data(), static_cast<qsizetype>(Text.size())).isValidUtf8()) return false;
  Out += folded(Text);
  return true;
}

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  for (const std::string_view line : TextLines(Text)) lines.emplace_back(line);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& Lines) {
  size_t size = 0;
  for (const std::string& line : Lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : Lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

int AnnotateWords(std::vector<std::string>& Lines, const AnnotationLookup& Entries, const Progress& Report) {
  const int64_t last = static_cast<int64_t>(Lines.size()) - 6;
  int count = 0;
  for (int64_t i = 0; i <= last; ++i) {
    if (Report && i % KReportEvery == 0) Report(i, static_cast<int64_t>(Lines.size()));
    std::string& line = Lines[static_cast<size_t>(i)];
    const std::string trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() != '<') continue;
    const std::string tag = GetTagFromInitialPos(trimmed, 1);
    if (ElementName(tag) != "w") continue;
    const std::string reference = Entries.Reference(gs::annot::TokenKeyOf(trimmed).display);
    if (reference.empty()) continue;
    if (const auto [at, length] = attributeValue(line, "ana"); at != std::string::npos && at < line.find('>'))
      line.replace(at, length, reference);
    else
      line = R_("<w", "<w ana=\"" + reference + "\"", line);
    ++count;
  }
  return count;
}

std::string ReducedLine(const std::string& Line) {
  std::string reduced;
  appendReducedLine(Line, reduced);
  return reduced;
}

namespace {

// Lines First to Last stand inside a phr element that points to Reference:
// its start tag on the line before, its end tag on the next line that is
// not blank.
bool wrappedBy(const std::vector<std::string_view>& lines, int64_t first, int64_t last, const std::string& reference) {
  if (first == 0) return false;
  const std::string before = TrimBlanks(lines[static_cast<size_t>(first - 1)]);
  if (before.rfind("<phr", 0) != 0 || before.find("ana=\"" + reference + "\"") == std::string::npos) return false;
  for (size_t k = static_cast<size_t>(last) + 1; k < lines.size(); ++k) {
    const std::string after = TrimBlanks(lines[k]);
    if (!after.empty()) return after.rfind("</phr>", 0) == 0;
  }
  return false;
}

}  // namespace

std::vector<PhraseRun> FindPhraseRuns(std::string_view Text, const AnnotationLookup& Entries, std::string& Reduced,
                                      const Progress& Report) {
  // The reduced lines of every line go into Reduced, and case-folded and
  // joined without separators into folded, so that the span of any run is
  // a piece of it. Where a reduced line is not valid UTF-8 the spans are
  // joined and folded whole instead.
  const std::vector<std::string_view> lines = TextLines(Text);
  const int64_t count = static_cast<int64_t>(lines.size());
  struct Ends {
    size_t reduced = 0, folded = 0;  // where the line ends in Reduced and in folded
  };
  std::vector<Ends> ends(static_cast<size_t>(count));
  std::string folded;
  bool foldedByLine = true;
  Reduced.clear();
  for (int64_t k = 0; k < count; ++k) {
    const size_t start = Reduced.size();
    appendReducedLine(lines[static_cast<size_t>(k)], Reduced);
    if (foldedByLine) foldedByLine = AppendFolded(std::string_view(Reduced).substr(start), folded);
    ends[static_cast<size_t>(k)] = {Reduced.size(), folded.size()};
    Reduced += "\r\n";
  }
  const auto endOf = [&](int64_t k) { return ends[static_cast<size_t>(k)]; };
  const auto startOf = [&](int64_t k) { return k == 0 ? Ends{} : Ends{endOf(k - 1).reduced + 2, endOf(k - 1).folded}; };
  const auto empty = [&](int64_t k) { return endOf(k).reduced == startOf(k).reduced; };
  // The reference to the entry of the span of lines From to Last.
  const auto entryOf = [&](int64_t From, int64_t Last) -> std::string {
    if (foldedByLine) {
      const size_t start = startOf(From).folded;
      const std::string* id = Entries.FindFolded(std::string_view(folded).substr(start, endOf(Last).folded - start));
      return id ? "#" + *id : std::string();
    }
    std::string span;
    for (int64_t k = From; k <= Last; ++k)
      span.append(Reduced, startOf(k).reduced, endOf(k).reduced - startOf(k).reduced);
    return Entries.Reference(span);
  };

  std::vector<PhraseRun> runs;
  int64_t i = 0;
  do {
    if (i < count && !empty(i)) {
      for (int length = 3; length <= 6; ++length) {
        const int64_t last = i + length - 1;
        // A span past the reduced lines, over an empty one or longer than
        // every display text never counts, nor does any longer span.
        if (last >= count || empty(i + 1) || empty(last)) break;
        if (foldedByLine && endOf(last).folded - startOf(i).folded > Entries.LongestFolded()) break;
        std::string reference = entryOf(i, last);
        if (reference.empty()) continue;
        // A run this phrase wraps already stays as it is.
        if (!wrappedBy(lines, i, last, reference)) runs.push_back({i, length, std::move(reference)});
        i = last;
        break;
      }
    }
    ++i;
    if (Report && i % KReportEvery == 0) Report(i, count);
  } while (i < count);
  return runs;
}

std::vector<LineInsertion> PhraseMarks(const std::vector<PhraseRun>& Runs) {
  std::vector<LineInsertion> marks;
  marks.reserve(Runs.size() * 2);
  for (const PhraseRun& run : Runs) {
    marks.push_back({run.line, false, "<phr ana=\"" + run.reference + "\" xml:id=\"{id}\">\r\n"});
    marks.push_back({run.line + run.length - 1, true, run.length == 3 ? "\r\n</phr>" : "\r\n\r\n</phr>"});
  }
  return marks;
}

std::string AudioAnchorBefore(const std::string& Text, size_t Offset) {
  // The tag reader leaves the last character unread.
  const std::string text = Text + " ";
  for (size_t i = std::min(Offset, Text.size()); i-- > 0;) {
    if (text[i] != '<') continue;
    const std::string tag = GetTagFromInitialPos(text, static_cast<int>(i) + 1);
    const std::string name = ElementName(tag);
    if (name != "anchor" && name != "annotationBlock") continue;
    std::string id = attributeText(tag, "start");
    if (id.empty()) id = attributeText(tag, "synch");
    id = R_("#", "", id);
    if (!id.empty()) return id;
  }
  return {};
}

std::optional<AudioStretch> FindAudioStretch(const std::string& Xml, const std::string& Identifier,
                                             const std::string& DocumentFolder) {
  const XmlDocument doc = X_CreateDoc_TX(Xml, true);
  if (!X_IsLoaded(doc)) return std::nullopt;
  // Compared in code: the identifier comes from the document's text.
  XmlNode when;
  for (const XmlNode& point : doc.selectNodes("//tei:when"))
    if (point.getAttribute("xml:id") == Identifier) {
      when = point;
      break;
    }
  if (!when || !when.getAttributeNode("interval")) return std::nullopt;
  const XmlNode url = doc.selectSingleNode("//tei:media/@url");
  if (!url) return std::nullopt;
  std::string file = url.nodeValue();
  if (SSOS("file:", file, false)) {
    const QString local = QUrl(QString::fromStdString(file)).toLocalFile();
    file = local.isEmpty() ? file.substr(5) : local.toStdString();
  } else if (StrHasStr(file, "..") && !QDir::isAbsolutePath(QString::fromStdString(file))) {
    file = QDir::cleanPath(QString::fromStdString(DocumentFolder + "/" + file)).toStdString();
  }
  return AudioStretch{file, when.getAttribute("interval")};
}

}  // namespace gs::ling
