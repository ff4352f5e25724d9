// The text work behind an editor window's stylesheet runs and side editors,
// free of widgets: placeholders of a run's stylesheet, the Saxon command
// line, the output file's name, the fragment around the caret, and the
// navigation lists of the stylesheet, CSS and script editors.
#pragma once

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace gs::xslt {

// Every X in In becomes Y, with each backslash of Y written "/". The rest
// of the stylesheet keeps its backslashes (a pattern such as "\s" means
// what it says).
std::string AdjustXSLPathes(const std::string& In, const std::string& X, const std::string& Y);

// The values a run puts into its stylesheet: "{basePath}" the folder of the
// run's document file (empty when none is written), "{fn}" and "{fp}" the
// document's file name and folder, "{fontsize}" FontSize + "pt".
struct StylesheetValues {
  std::string basePath, fileName, filePath, fontSize;
};
std::string PrepareXSLT(const std::string& Xsl, const StylesheetValues& Values);

// The Java program named in the list of outside programs: the first line
// whose file name is "java" or "java.exe" (any letter case), trimmed and
// without surrounding double quotes; "java" (looked up on the PATH) when
// no line names one.
std::string FindJavaPath(const std::vector<std::string>& ProgramLines);
// The Java program as a file to start: an absolute path as it stands, a
// bare name looked up on the PATH; empty when there is no such program.
std::string ResolveProgram(const std::string& Program);
// The Saxon jar: "saxon-he-10.3.jar" in the program folder when it is
// there, else the system's Saxon HE jar.
std::string SaxonJarPath();
// Saxon's arguments: the jar, the document and the stylesheet, each one
// argument of its own, the result written to standard output, Java's quick
// compiler only. Saxon runs
// with its extension functions off (which also turns xsl:result-document
// off) and reads DTDs of local files only. With a PolicyFile, Java's
// security manager holds the run to that policy (see SaxonPolicy).
QStringList SaxonArguments(const std::string& Jar, const std::string& XmlFN, const std::string& XslFN,
                           const std::string& PolicyFile = std::string());

// What a confined Saxon run may touch: it reads ReadFiles and whatever lies
// in ReadFolders, writes nothing and reaches no network. Java compares the
// paths as written, so they are given with their links resolved (and a
// folder that holds a link leading out is refused before the run, see
// LinkLeadingOut).
struct SaxonConfinement {
  std::vector<std::string> readFiles, readFolders;
};
// The Java security policy for the confinement; empty, with Refusal saying
// why, when a path cannot be written into a policy ("${" in it).
std::string SaxonPolicy(const SaxonConfinement& Confinement, std::string& Refusal);

// The first symbolic link inside Folders (resolved folders, subfolders
// included) whose target lies outside all of them (or names nothing),
// written "link -> target"; empty when every link stays inside. A program
// that compares paths as written (Java's file permissions) would follow
// such a link out of the folders it was given.
std::string LinkLeadingOut(const std::vector<std::string>& Folders);
// Saxon's error output as the user reads it: Java's notes on the security
// manager and the stack frames of a Java exception left out; a refusal
// of the security manager said in words.
std::string ReadableSaxonErrors(const std::string& Errors);

// The HTML output of a run for the document name: its extension replaced
// by "html", then every InPath (when both segments are given) replaced by
// OutPath. Refusal says why there is none: an output path that is the
// document itself or that does not end in ".html".
std::string HtmlOutputPath(const std::string& DocumentFN, const std::string& InPath, const std::string& OutPath,
                           std::string& Refusal);

// The lines of the elements named Ele around line Start (1-based) of a text
// of Last lines, Line(i) giving line i: the one around the caret with up to
// Max of its siblings of that name before and after, each line preceded by
// CR LF; empty when no such block is found. Tags are told by line: "<Ele "
// or "<Ele>" opens, "</Ele>" closes, so an element on one line counts for
// nothing.
std::string ElementsBeforeAfter(const std::function<std::string(int)>& Line, int Start, int Last,
                                const std::string& Ele, const std::string& Max);

// The TEI-namespace wrapper of a fragment: a div that declares it as the
// default namespace.
std::string WrapFragment(const std::string& Fragment);

// The match patterns of the stylesheet's templates in document order (the
// value of the first match attribute in each template's XML, in either
// quotes; empty for a template without one). A text that does not parse
// gives none.
std::vector<std::string> TemplateMatches(const std::string& Xsl);
// For each line holding "{", the text before its first "{" and CR LF.
std::string ExtractCSSLabels(const std::string& Css);

// A line of the script editor's lists: the label, its 0-based line and
// whether it is an event binding ("$(" ... ".on(") rather than a function.
struct ScriptEntry {
  std::string label;
  int line = -1;
  bool binding = false;
};
std::vector<ScriptEntry> ScriptEntries(const std::vector<std::string>& Lines);

// The distinct values of class="..." attributes (preceded by a blank) in
// S, sorted, one a line (CR LF between them).
std::string FindAllClasses(const std::string& S);

// The line index (0-based) of the first line holding a match attribute
// whose value is Pattern, written in double or single quotes (entities
// resolved), -1 when none.
int FindTemplateLine(const std::vector<std::string>& Lines, const std::string& Pattern);
// The first line holding Label followed by a blank or by "{", -1 when none.
int FindCSSLabelLine(const std::vector<std::string>& Lines, const std::string& Label);

// Every xml:space="preserve" removed from Text (the blank before it stays).
std::string RemovePreserve(const std::string& Text);

}  // namespace gs::xslt
