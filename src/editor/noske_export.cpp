/*
 * Turns the export stylesheet's output into NoSketchEngine vertical text and decides where it may
 * be written. VerticalText splits the transformed text at LF, trims each line with
 * trimmedKeepingTabs and rewrites the doc tag on the first non-empty line. ExportPathForDocument
 * proposes an output path, and RefusedOutput checks that path against the document before anything
 * is written.
 */
#include "noske_export.h"

#include <QDir>
#include <QFileInfo>

#include "lz_globals.h"
#include "lz_strings.h"

namespace gs::noske {

std::string StylesheetPath() { return MakeApplicationPath({"xsl", "tei_2_noske__v002.xsl"}); }

namespace {

// A line without the blanks and control characters at its ends; tabs
// stay, as they separate the columns of a token line, empty ones too.
std::string_view trimmedKeepingTabs(std::string_view line) {
  // Bytes up to 32 other than tab count as blanks, which also removes the CR left before each LF.
  // The unsigned cast keeps UTF-8 bytes above 127 from being trimmed.
  const auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 32 && c != '\t'; };
  size_t from = 0, to = line.size();
  while (from < to && trimmed(line[from])) ++from;
  while (to > from && trimmed(line[to - 1])) --to;
  return line.substr(from, to - from);
}

}  // namespace

std::string VerticalText(const std::string& Transformed, const std::string& OutputName) {
  std::string out;
  out.reserve(Transformed.size() + Transformed.size() / 8);
  bool first = true;
  size_t start = 0;
  while (start < Transformed.size()) {
    size_t end = Transformed.find('\n', start);
    if (end == std::string::npos) end = Transformed.size();
    std::string line(trimmedKeepingTabs(std::string_view(Transformed).substr(start, end - start)));
    start = end + 1;
    if (line.empty()) continue;
    // Only the first non-empty line is tried. With OutputName a.vert, <doc url="" lang="de"> loses
    // url="" and becomes <doc id="a.vert"  lang="de">, with two blanks kept.
    if (first && StrHasStr(line, "<doc"))
      line = R_("<doc", "<doc id=\"" + OutputName + "\"", R_("url=\"\"", "", line));
    first = false;
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string ExportPathForDocument(const std::string& Document) {
  return R_("\\103_tei_w\\", "\\302_annot_ske\\", R_("/103_tei_w/", "/302_annot_ske/", Document));
}

std::string RefusedOutput(const std::string& Output, const std::string& Document) {
  if (NotStrExists(Output)) return "No file name for the export given.";
  // The same file under another spelling (a link, "..") counts too.
  const auto fullPath = [](const std::string& Path) {
    const QFileInfo file(QString::fromStdString(Path));
    return file.exists() ? file.canonicalFilePath() : QDir::cleanPath(file.absoluteFilePath());
  };
  // An existing file compares by canonical path, so links and ".." resolve; a missing one compares
  // by its cleaned absolute path. The comparison is case-sensitive.
  const QString outputPath = fullPath(Output), documentPath = fullPath(Document);
  if (StrExists(Document) && outputPath == documentPath)
    return "The export would overwrite the document itself: " + Output;
  return {};
}

}  // namespace gs::noske
