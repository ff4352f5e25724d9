/*
 * Text and command-line helpers for the stylesheet runs and side editors; none of them touches a
 * widget or keeps state between calls. A Saxon run is put together from several of them:
 * FindJavaPath feeds ResolveProgram, SaxonJarPath names the jar, LinkLeadingOut checks the folders
 * before SaxonPolicy writes a policy from them, SaxonArguments builds the command line, and
 * ReadableSaxonErrors rewrites what the run printed. PrepareXSLT fills a stylesheet's
 * placeholders, and HtmlOutputPath names the result file. The rest feed the side editors:
 * TemplateMatches and FindTemplateLine, ExtractCSSLabels and FindCSSLabelLine, ScriptEntries,
 * FindAllClasses and ElementsBeforeAfter.
 */
#include "uniteditor_xslt_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <set>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xml.h"

namespace gs::xslt {

namespace {

// Declared by WrapFragment as the default namespace, so a bare fragment's elements parse as TEI
// elements.
constexpr const char* KTeiNamespace = "http://www.tei-c.org/ns/1.0";
// Debian's Saxon HE (package libsaxonhe-java).
constexpr const char* KSystemSaxonJar = "/usr/share/java/Saxon-HE.jar";

// compare clamps to the string's length, so a string shorter than the prefix compares unequal, and
// an empty prefix matches any string.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string unquoted(std::string s) {
  // A quote pair is stripped only when both ends are double quotes: "\"/opt/jdk/bin/java\"" gives
  // /opt/jdk/bin/java, while a lone "\"" stays as it is.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// The values of the match attributes written on one line of a stylesheet
// as the file has them (in double or single quotes, blanks around "=" or
// not), read as a parser reads them (entities resolved).
std::vector<std::string> writtenMatchValues(const std::string& Line) {
  std::vector<std::string> values;
  // Each step searches again five characters past the last hit. The blank before "match" is
  // required, so "nomatch=" is skipped. A value is read only when its closing quote is on the same
  // line.
  for (size_t at = Line.find("match"); at != std::string::npos; at = Line.find("match", at + 5)) {
    if (at > 0 && !std::isspace(static_cast<unsigned char>(Line[at - 1]))) continue;
    size_t p = Line.find_first_not_of(" \t", at + 5);
    if (p == std::string::npos || Line[p] != '=') continue;
    p = Line.find_first_not_of(" \t", p + 1);
    if (p == std::string::npos || (Line[p] != '"' && Line[p] != '\'')) continue;
    const size_t close = Line.find(Line[p], p + 1);
    if (close == std::string::npos) continue;
    const std::string written = Line.substr(p, close - p + 1);
    // Without an entity, the text between the quotes is taken as written. With one, a
    // one-attribute document is parsed so that "&lt;" reads "<"; if that document does not load,
    // the value is dropped.
    if (written.find('&') == std::string::npos) {
      values.push_back(written.substr(1, written.size() - 2));
    } else {
      const XmlDocument doc = X_CreateDoc_TX("<a v=" + written + "/>");
      if (X_IsLoaded(doc)) values.push_back(doc.documentElement().getAttribute("v"));
    }
  }
  return values;
}

}  // namespace

// Only Y's backslashes change, so "{fp}" with "C:\docs" becomes "C:/docs".
std::string AdjustXSLPathes(const std::string& In, const std::string& X, const std::string& Y) {
  return R_(X, R_("\\", "/", Y), In);
}

// The placeholders are replaced one after another on the growing text. Font size gets no slash
// conversion, only "pt": "12" becomes "12pt".
std::string PrepareXSLT(const std::string& Xsl, const StylesheetValues& Values) {
  std::string xsl = AdjustXSLPathes(Xsl, "{basePath}", Values.basePath);
  xsl = AdjustXSLPathes(xsl, "{fn}", Values.fileName);
  xsl = AdjustXSLPathes(xsl, "{fp}", Values.filePath);
  return R_("{fontsize}", Values.fontSize + "pt", xsl);
}

// The first matching line wins, and the name is compared in lower case, so "
// \"C:\\jdk\\bin\\Java.EXE\" " returns C:\jdk\bin\Java.EXE.
std::string FindJavaPath(const std::vector<std::string>& ProgramLines) {
  for (const std::string& line : ProgramLines) {
    const std::string program = unquoted(TrimBlanks(line));
    const std::string name = LowerAscii(ExtractFileName_(program));
    if (name == "java" || name == "java.exe") return program;
  }
  return "java";
}

std::string ResolveProgram(const std::string& Program) {
  // A name holding any "/", relative or absolute, is checked as a file and yields "" when not
  // executable. A bare name yields "" when the PATH has none.
  if (Program.find('/') != std::string::npos) return QFileInfo(QString::fromStdString(Program)).isExecutable() ? Program : "";
  return QStandardPaths::findExecutable(QString::fromStdString(Program)).toStdString();
}

// The jar in the program folder is preferred. The system path is returned without checking that it
// exists.
std::string SaxonJarPath() {
  const std::string own = MakeApplicationPath({"saxon-he-10.3.jar"});
  return FileExists_(own) ? own : KSystemSaxonJar;
}

QStringList SaxonArguments(const std::string& Jar, const std::string& XmlFN, const std::string& XslFN,
                           const std::string& PolicyFile) {
  // The JVM options must come before "-jar", because everything after the jar goes to Saxon
  // itself.
  QStringList arguments;
  // A run lasts seconds: the quick compiler alone has Saxon's code ready
  // sooner, and the optimising compiler's work would not pay back within
  // the run (a third less time for a 4 MB dictionary, less for 50 MB too).
  arguments << "-XX:TieredStopAtLevel=1";
  // "==": the policy replaces Java's own instead of adding to it.
  if (!PolicyFile.empty())
    arguments << "-Djava.security.manager" << "-Djava.security.policy==" + QString::fromStdString(PolicyFile);
  // Limits DTD and schema fetches to the file protocol.
  arguments << "-Djavax.xml.accessExternalDTD=file" << "-Djavax.xml.accessExternalSchema=file";
  arguments << "-jar" << QString::fromStdString(Jar) << "-ext:off" << "-s:" + QString::fromStdString(XmlFN)
            << "-xsl:" + QString::fromStdString(XslFN);
  return arguments;
}

namespace {

// A path as a string of a Java policy file: in double quotes, with its
// backslashes and double quotes escaped.
std::string policyString(const std::string& path) {
  // Example: C:\a"b becomes "C:\\a\"b".
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string filePermission(const std::string& path, const char* actions) {
  return "  permission java.io.FilePermission " + policyString(path) + ", \"" + actions + "\";\n";
}

// A folder without its trailing slashes ("/" stays).
std::string folderPath(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Example: "/data//" becomes "/data".
  return folder;
}

}  // namespace

// Refusal is cleared first, so an empty Refusal means success. Every path is checked before any
// policy text is written.
std::string SaxonPolicy(const SaxonConfinement& Confinement, std::string& Refusal) {
  Refusal.clear();
  std::vector<std::string> paths = Confinement.readFiles;
  paths.insert(paths.end(), Confinement.readFolders.begin(), Confinement.readFolders.end());
  for (const std::string& path : paths) {
    // Java expands "${...}" in a policy's strings, with no way to escape it.
    if (path.find("${") != std::string::npos) {
      Refusal = "Saxon cannot be confined to " + path + " (the path holds \"${\").";
      return std::string();
    }
  }
  // Any system property may be read.
  std::string policy = "grant {\n  permission java.util.PropertyPermission \"*\", \"read\";\n";
  for (const std::string& file : Confinement.readFiles) policy += filePermission(file, "read");
  for (const std::string& folder : Confinement.readFolders) {
    policy += filePermission(folderPath(folder), "read");
    // Each folder gets two grants, one for the folder itself and one for "/-" (everything below
    // it, at any depth). The root gives "/-" directly instead of "//-". For example,
    // "/home/u/docs/" yields "/home/u/docs" and "/home/u/docs/-".
    policy += filePermission(folderPath(folder) == "/" ? "/-" : folderPath(folder) + "/-", "read");
  }
  return policy + "};\n";
}

std::string LinkLeadingOut(const std::vector<std::string>& Folders) {
  // A link from one given folder into another given folder counts as inside.
  const auto inside = [&](const std::string& path) {
    return std::any_of(Folders.begin(), Folders.end(),
                       [&](const std::string& folder) { return gs::LiesInside(path, folder); });
  };
  for (const std::string& folder : Folders) {
    // Links are reported, not followed: a link to a folder is checked as
    // one entry.
    QDirIterator entries(QString::fromStdString(folder),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
      const QFileInfo entry(entries.next());
      if (!entry.isSymLink()) continue;
      // Qt gives an empty canonical path when the target does not exist, so a dangling link is
      // reported with its raw target. The scan ends at the first link reported.
      const QString canonical = entry.canonicalFilePath();
      const std::string target =
          canonical.isEmpty() ? entry.symLinkTarget().toStdString() : canonical.toStdString();
      if (canonical.isEmpty() || !inside(target)) return entry.filePath().toStdString() + " -> " + target;
    }
  }
  return std::string();
}

std::string ReadableSaxonErrors(const std::string& Errors) {
  std::string readable;
  std::string refused;
  for (const std::string_view line : TextLines(Errors)) {
    const std::string text(line);
    // Drops Java's warning lines about the security manager.
    if (startsWith(text, "WARNING: ") && text.find("Security Manager") != std::string::npos) continue;
    const std::string trimmed = TrimBlanks(text);
    // Drops stack frames such as "at x.y(...)" and "... 12 more".
    if (startsWith(trimmed, "at ") || (startsWith(trimmed, "...") && text.find(" more") != std::string::npos))
      continue;
    const size_t denied = text.find("access denied (");
    // Only the first refusal is kept, from "access denied (" to the end of its line; it then heads
    // the text with an explanation.
    if (refused.empty() && denied != std::string::npos) refused = text.substr(denied);
    readable += text + "\r\n";
  }
  if (!refused.empty())
    readable = "Saxon was refused: " + refused +
               ": the stylesheet the document names may read only in the document's folder, writes no file and "
               "reaches no network.\r\n" + readable;
  return readable;
}

std::string HtmlOutputPath(const std::string& DocumentFN, const std::string& InPath, const std::string& OutPath,
                           std::string& Refusal) {
  Refusal.clear();
  std::string output = ReplExt(DocumentFN, ".html");
  // The replacement applies only when both segments are given. For example, "/d/t.xml" with "/d"
  // and "/w" gives "/w/t.html".
  if (StrExists(InPath) && StrExists(OutPath)) output = R_(InPath, OutPath, output);
  // An empty name is returned with Refusal left empty.
  if (NotStrExists(output)) return output;
  // A document already ending in ".html" maps to itself and is refused, and so is an OutPath that
  // changes the extension.
  if (output == DocumentFN || LowerAscii(FileExt(output)) != ".html") {
    Refusal = "The output path " + output + " is not an HTML file beside the document: nothing was written.";
    return std::string();
  }
  return output;
}

std::string ElementsBeforeAfter(const std::function<std::string(int)>& Line, int Start, int Last,
                                const std::string& Ele, const std::string& Max) {
  // The element around the caret plus Max siblings, so Max "1" wants 2.
  const int64_t wanted = STI(Max) + 1;
  const std::string open1 = "<" + Ele + " ", open2 = "<" + Ele + ">", close = "</" + Ele + ">";
  auto opens = [&](const std::string& s) { return StrHasStr(s, open1) || StrHasStr(s, open2); };

  // Scanning upward, a closing line raises the depth and an opening line lowers it; each time the
  // depth reaches 0, a start at the caret's level is found. A negative depth means the parent's
  // opening line was reached. For example, with Max "1", <p> on 3, </p> on 5, <p> on 6 and the
  // caret on 7, the starts are 6 and then 3, so first is 3.
  int depth = 1, count = 0, first = -1;
  for (int i = Start; i >= 1; --i) {
    const std::string line = TrimBlanks(Line(i));
    if (StrHasStr(line, close)) ++depth;
    if (opens(line) && --depth == 0) {
      ++count;
      first = i;
    }
    if (count == wanted || depth < 0) break;
  }
  depth = 1;
  count = 0;
  int final = -1;
  // The mirror scan downward, counting ends at the caret's level. It stops at the parent's closing
  // line, where depth goes below 0.
  for (int i = Start; i < Last - 1; ++i) {
    const std::string line = TrimBlanks(Line(i));
    if (opens(line)) ++depth;
    if (StrHasStr(line, close) && --depth == 0) {
      ++count;
      final = i;
    }
    if (count == wanted || depth < 0) break;
  }
  // Empty when no start was found or the last end lies before the first start.
  if (first < 0 || final < first) return std::string();
  std::string result;
  for (int i = first; i <= final; ++i) result += "\r\n" + Line(i);
  return result;
}

// The fragment is inserted unescaped and not parsed here.
std::string WrapFragment(const std::string& Fragment) {
  return std::string("<div xmlns=\"") + KTeiNamespace + "\">" + Fragment + "</div>";
}

std::vector<std::string> TemplateMatches(const std::string& Xsl) {
  std::vector<std::string> matches;
  // The first match attribute in the template's XML: its own, else that
  // of an element inside it; its value as parsed, whichever quotes the
  // file has.
  for (const XmlNode& node : X_SelectNodes(Xsl, "//node()[local-name()=\"template\"]")) {
    // The first match in document order, the template's own before any of its descendants. An
    // empty string keeps one entry per template.
    const XmlNode match = node.selectSingleNode(".//@match");
    matches.push_back(match.isNull() ? std::string() : match.nodeValue());
  }
  return matches;
}

// The text before "{" keeps its trailing blanks. A selector spread over several lines contributes
// only its line with "{".
std::string ExtractCSSLabels(const std::string& Css) {
  std::string labels;
  for (const std::string_view line : TextLines(Css)) {
    const size_t brace = line.find('{');
    if (brace != std::string::npos) labels += std::string(line.substr(0, brace)) + "\r\n";
  }
  return labels;
}

std::vector<ScriptEntry> ScriptEntries(const std::vector<std::string>& Lines) {
  std::vector<ScriptEntry> entries;
  for (int i = 0; i < static_cast<int>(Lines.size()); ++i) {
    const std::string line = TrimBlanks(Lines[i]);
    // Up to the first "{", or the whole trimmed line when there is none.
    const std::string label = line.substr(0, line.find('{'));
    // "function" is tested in any letter case; "$(" and ".on(" are tested as written.
    if (startsWith(LowerAscii(line), "function"))
      entries.push_back({label, i, false});
    else if (startsWith(line, "$(") && StrHasStr(line, ".on("))
      entries.push_back({label, i, true});
  }
  return entries;
}

std::string FindAllClasses(const std::string& S) {
  static const std::string opening = " class=\"";
  std::set<std::string> values;
  // A missing closing quote takes the rest of the text. The set sorts values and drops duplicates,
  // and values are kept untrimmed. For example, class="b", class="a", class="b" gives "a\r\nb".
  for (size_t at = S.find(opening); at != std::string::npos; at = S.find(opening, at + 1)) {
    const size_t from = at + opening.size();
    const size_t to = S.find('"', from);
    const std::string value = S.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (StrExists(TrimBlanks(value))) values.insert(value);
  }
  std::string result;
  for (const std::string& value : values) result += (result.empty() ? "" : "\r\n") + value;
  return result;
}

// Exact comparison, first line first. Within a line, the first matching value is taken.
int FindTemplateLine(const std::vector<std::string>& Lines, const std::string& Pattern) {
  for (int i = 0; i < static_cast<int>(Lines.size()); ++i)
    for (const std::string& value : writtenMatchValues(Lines[i]))
      if (value == Pattern) return i;
  return -1;
}

// A label that ends a longer word also matches, so "p" finds "top {".
int FindCSSLabelLine(const std::vector<std::string>& Lines, const std::string& Label) {
  for (int i = 0; i < static_cast<int>(Lines.size()); ++i)
    if (StrHasStr(Lines[i], Label + " ") || StrHasStr(Lines[i], Label + "{")) return i;
  return -1;
}

// Only the double-quoted form is removed.
std::string RemovePreserve(const std::string& Text) { return R_("xml:space=\"preserve\"", "", Text); }

}  // namespace gs::xslt
