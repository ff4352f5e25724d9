/*
 * Builds renamed paths from a template and a running number, marks lines that repeat earlier ones
 * without regard to case, compares two file lists position by position, and turns one .txt or .xml
 * file into one page of a merged document. The functions keep no state between calls.
 * MarkDuplicateLines uses FoldedKey from the batch XML helpers, so it compares lines the same way
 * de-duplication compares keys. MergedPage reads the file through ReadDocumentText, and its caller
 * collects the pages and the Problem texts.
 */
#include "batch_files.h"

#include <algorithm>
#include <unordered_map>

#include "batch_xml.h"
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit_xml.h"
#include "lz_xml.h"
#include "lz_xmltext.h"

namespace gs::batch {

std::string PaddedNumber(int64_t Value, int64_t Digits, const std::string& Filler) {
  std::string number = std::to_string(Value);
  // The count of missing characters comes from the decimal digits, and one Filler is added for
  // each, so a filler of several bytes still counts as one character. PaddedNumber(7, 3, "0")
  // gives "007". PaddedNumber(1234, 3, "0") gives "1234". An empty Filler pads with "0".
  const int64_t width = std::min(Digits, KMaxNumberWidth);
  const std::string& fill = Filler.empty() ? std::string("0") : Filler;
  std::string padding;
  for (int64_t n = static_cast<int64_t>(number.size()); n < width; ++n) padding += fill;
  return padding + number;
}

std::vector<std::string> NewFileNames(const std::vector<std::string>& Files, const std::string& Templ,
                                      const RunningNumber& Number, const std::string& Blank) {
  // A template is a path: a backslash in it is read as "/".
  const std::string templ = R_("\\", "/", Templ);
  std::vector<std::string> names;
  names.reserve(Files.size());
  int64_t number = Number.initial;
  for (const std::string& file : Files) {
    std::string name = R_("{fd}", ExtractFileDirectory_(file), templ);
    name = R_("{fn}", ExtractFileName_(file), name);
    name = R_(" ", Blank, name);
    // "{fd}" and "{fn}" are filled in before blanks are replaced, so blanks in folders and file
    // names become Blank too. "{rn}" comes last, so a blank filler in the number stays.
    name = R_("{rn}", PaddedNumber(number, Number.digits, Number.filler), name);
    names.push_back(std::move(name));
    number += Number.step;
  }
  return names;
}

int MarkDuplicateLines(std::vector<std::string>& Lines) {
  std::unordered_map<std::string, size_t> first;
  int marked = 0;
  for (size_t i = 0; i < Lines.size(); ++i) {
    // emplace keeps the index of the first line with this key, so every later equal line points
    // back to it. With "Ab", "x", "ab", the third becomes "** 0** ab". Keys are taken from the
    // lines as read, before any marking.
    const auto [at, isNew] = first.emplace(FoldedKey(Lines[i]), i);
    if (isNew) continue;
    Lines[i] = "** " + std::to_string(at->second) + "** " + Lines[i];
    ++marked;
  }
  return marked;
}

int FirstDifferingName(const std::vector<std::string>& A, const std::vector<std::string>& B) {
  const size_t common = std::min(A.size(), B.size());
  for (size_t i = 0; i < common; ++i)
    if (ExtractFileName_(A[i]) != ExtractFileName_(B[i])) return static_cast<int>(i);
  return -1;
}

std::string MergedPage(const std::string& Path, const std::string& FacsExtension, std::string& Problem) {
  Problem.clear();
  const bool xml = HasExt(Path, {"xml"});
  if (!(xml || HasExt(Path, {"txt"}))) return {};
  std::string text, error;
  DocumentFormat format;
  const bool read = ReadDocumentText(Path, xml, text, format, error);
  // Whether the file is there is asked only when it could not be read.
  if (!read && !FileExists_(Path)) return {};
  // An .xml file that exists but cannot be read gets no Problem; it goes on, and the failed read
  // keeps its paragraphs out at the parse below.
  if (!read && !xml) {
    Problem = Path + ": " + error;
    return {};
  }
  if (NotStrExists(text)) return {};

  std::string page = "<pb facs=\"" + MakeXmlAttributeSafe(ReplExt(ExtractFileName_(Path), FacsExtension)) + "\" />" + L1;
  if (!xml) {
    const std::string paragraph = "<p>" + MakeXmlSafe(text) + "</p>";
    // The escaped text is checked inside its <p>, so characters that escaping cannot make legal
    // are caught here rather than in the merged document.
    const XmlParseError parseError = CheckWellFormedText(paragraph);
    if (parseError.errorCode != 0) {
      Problem = Path + ": " + parseError.reason;
      return {};
    }
    return page + paragraph + L1;
  }
  // The page's own layout stays: "<hi>a</hi> <hi>b</hi>" keeps its blank.
  const XmlDocument doc = X_CreateDoc();
  doc.setPreserveWhiteSpace(true);
  if (read && doc.loadXML(text))
    for (const XmlNode& paragraph : doc.selectNodes("//p")) page += paragraph.xml() + L1;
  return page;
}

}  // namespace gs::batch
