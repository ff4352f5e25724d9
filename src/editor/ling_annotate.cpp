#include "ling_annotate.h"

#include <QDir>
#include <QUrl>
#include <string_view>

#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace gs::ling {

namespace {

// How often a long walk reports its position.
constexpr int64_t KReportEvery = 2000;

QString folded(const std::string& S) { return QString::fromStdString(S).toCaseFolded(); }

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
  const QString key = folded(DisplayText);
  if (!ids_.contains(key)) ids_.insert(key, Identifier);
}

std::string AnnotationLookup::Reference(const std::string& Text) const {
  if (Text.empty()) return {};
  const auto found = ids_.constFind(folded(Text));
  return found == ids_.constEnd() ? std::string() : "#" + *found;
}

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  const std::string_view text(Text);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    lines.emplace_back(text.substr(start, end - start));
    start = next;
  }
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
    const std::string reference = Entries.Reference(DelAllTags(trimmed));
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
  const std::string trimmed = TrimBlanks(Line);
  if (trimmed.empty() || trimmed.front() != '<') return {};
  if (!SCSS__(ElementName(trimmed), {"w", "pc", "seg"})) return {};
  return DelAllTags(trimmed);
}

void AnnotatePhrases(std::vector<std::string>& Lines, const AnnotationLookup& Entries,
                     std::vector<std::string>& Reduced, const Progress& Report) {
  const int64_t total = static_cast<int64_t>(Lines.size());
  Reduced.clear();
  for (int64_t k = 0; k <= total - 6; ++k) Reduced.push_back(ReducedLine(Lines[static_cast<size_t>(k)]));
  const int64_t reduced = static_cast<int64_t>(Reduced.size());
  // The joined text of Length reduced lines from From; empty when one of
  // them is empty.
  const auto span = [&](int64_t From, int64_t Length) -> std::string {
    std::string joined;
    for (int64_t k = From; k < From + Length; ++k) {
      if (k >= reduced || Reduced[static_cast<size_t>(k)].empty()) return {};
      joined += Reduced[static_cast<size_t>(k)];
    }
    return joined;
  };
  int64_t i = 0;
  do {
    if (i < reduced && !Reduced[static_cast<size_t>(i)].empty()) {
      for (int64_t length = 3; length <= 6; ++length) {
        const std::string reference = Entries.Reference(span(i, length));
        if (reference.empty()) continue;
        std::string& first = Lines[static_cast<size_t>(i)];
        std::string& end = Lines[static_cast<size_t>(i + length - 1)];
        first = "<phr ana=\"" + reference + "\" xml:id=\"{id}\">\r\n" + first;
        end += length == 3 ? "\r\n</phr>" : "\r\n\r\n</phr>";
        i += length - 1;
        break;
      }
    }
    ++i;
    if (Report && i % KReportEvery == 0) Report(i, reduced - 6);
  } while (i <= reduced - 6);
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
