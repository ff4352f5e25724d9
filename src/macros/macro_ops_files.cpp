// File operations: saving a source's text to a file under a derived name,
// copying and renaming files, saving the global string list and the global
// document, and listing the names of file list 1.
#include <QString>

#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit_keys.h"
#include "lz_xml.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

std::string programFolder() { return MakeApplicationPath({}); }

// "{progDir}" and "{previewFNpath}" filled in, doubled backslashes made
// single, as a path of this system.
std::string saveFilePath(MacroEngine& engine, const std::string& path) {
  std::string p = R_("{progDir}", programFolder(), path);
  p = R_("{previewFNpath}", ExtractFileDirectory_(ScriptPath(engine.Host().PreviewFileName())), p);
  return ScriptPath(R_("\\\\", "\\", p));
}

// Replaces every ReplX of Name by ReplBy when both are given. A
// replacement that leaves the name as it was is logged: the caller must
// not then write over its own source.
std::string replacedName(MacroEngine& engine, const std::string& name, const std::string& replX,
                         const std::string& replBy, bool& unchanged) {
  unchanged = false;
  if (NotStrExists(replX) || NotStrExists(replBy)) return name;
  const std::string replaced = R_(replX, replBy, name);
  if (replaced == name) {
    unchanged = true;
    engine.LogFor("\"" + replX + "\" does not occur in " + name + "; the name stays as it is");
  }
  return replaced;
}

bool isOwnSource(const std::string& out, const std::string& source) {
  return StrExists(source) && ScriptPath(out) == ScriptPath(source);
}

void saveFile(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &src = a[0], &replX = a[2], &replBy = a[3], &fileType = a[4], &opts = a[5];
  std::string path = saveFilePath(engine, a[1]);
  // Without a path only the source's own file names the output: the file
  // the inspector happens to show would make the statement write a file
  // it does not name.
  if (NotStrExists(path) && NotStrExists(RegisterFN(engine, src))) {
    engine.LogFor("\"saveFile(" + TrimBlanks(argText) + "\" names no file: its path is empty and \"" + src +
                  "\" has no file name; nothing is written");
    return;
  }
  const std::string ownFile = ScriptPath(GetFN(engine, src));
  std::string out;
  if (StrExists(ownFile)) {
    if (NotStrExists(path)) path = ExtractFileDirectory_(ownFile);
    std::string name = ExtractFileName_(ownFile);
    if (HasOption(opts, "normaliseFN")) name = NormaliseFN(name);
    out = MkPath({path, name});
  } else {
    // A source without a file of its own is saved under path itself.
    out = HasOption(opts, "normaliseFN") ? MkPath({ExtractFileDirectory_(path), NormaliseFN(ExtractFileName_(path))})
                                         : path;
  }
  bool unchanged = false;
  out = replacedName(engine, out, replX, replBy, unchanged);
  if (fileType == "xml" || fileType == "txt" || fileType == "exb" || fileType == "html") out = ReplExt(out, fileType);
  out = OutputPath(out);
  const bool xml = fileType == "xml" || fileType == "exb";
  const bool text = fileType == "txtMode" || fileType == "txt" || fileType.empty() || fileType == "html";
  if (!xml && !text) {
    engine.LogFor("unknown file type \"" + fileType + "\"; nothing is written");
    return;
  }
  if (unchanged && isOwnSource(out, ownFile)) {
    engine.LogFor("not written over its own source " + out);
    return;
  }
  const MacroSource source = GetSourceText(engine, src);
  if (source.failed) return;
  EnsureDirectories(out);
  if (text) {
    WriteTextFile(engine, source.text, out, true);
    return;
  }
  // A declaration must stand at the very start of an XML file.
  const size_t first = source.text.find_first_not_of(" \t\r\n");
  const std::string body = first == std::string::npos ? std::string() : source.text.substr(first);
  std::string msg;
  int32_t line = 0, pos = 0;
  if (X_IsWellFormed(TrimBlanks(body), msg, line, pos)) {
    WriteXmlFile(engine, body, out, true);
  } else {
    const std::string report = "not wellformed: " + TrimBlanks(msg) + "  (" + Int2Str(pos) + ", " + Int2Str(line) + ")";
    engine.Host().Log(report);
    if (HasOption(opts, "showXMLErrors")) MessBox(report);
  }
  if (HasOption(opts, "setFN")) SetFN(engine, out, src);
}

// The two file names of copyDocument and renameFile with their
// placeholders filled in; false (logged) when the first file is missing.
bool existingFileAndTarget(MacroEngine& engine, const std::string& argText, std::string& src, std::string& trg) {
  const MacroArgs a = ReadAttributes(argText);
  src = DoPathReplacements(engine.State(), a[0]);
  trg = OutputPath(DoPathReplacements(engine.State(), a[1]));
  if (FileExists_(src)) return true;
  engine.LogFor("file not found: " + src);
  return false;
}

// Copies Src to Trg; a file already at Trg is backed up first, as every
// writer of this system does before it replaces a file.
void copyWithBackup(MacroEngine& engine, const std::string& src, const std::string& trg) {
  if (FileExists_(trg)) Syn_Backup(engine.Host().BackupFolder(), trg);
  CopyFile(src, trg);
}

void copyDocument(MacroEngine& engine, const std::string& argText) {
  std::string src, trg;
  if (existingFileAndTarget(engine, argText, src, trg)) copyWithBackup(engine, src, trg);
}

// A file name as copyFileToDir's "normaliseFilename" makes it: lower case,
// without quotes and "?", blanks as "_", no doubled "_".
std::string normalisedCopyName(const std::string& name) {
  QString n = QString::fromStdString(name).toLower();
  for (const QString& drop : {QString("\""), QString("“"), QString("”"), QString("'"), QString("?")}) n.remove(drop);
  n.replace(' ', '_');
  n.replace("__", "_");
  n.replace("__", "_");
  return n.toStdString();
}

void copyFileToDir(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string src = ScriptPath(a[0]), &opts = a[2];
  std::string name = ExtractFileName_(src);
  if (HasOption(opts, "normaliseFilename")) name = normalisedCopyName(name);
  const std::string target = OutputPath(MkPath({ScriptPath(a[1]), name}));
  if (!FileExists_(src)) {
    engine.LogFor("file not found: " + src);
    return;
  }
  copyWithBackup(engine, src, target);
  if (HasOption(opts, "fn2v1")) engine.State().v1 = target;
  if (HasOption(opts, "fn2v2")) engine.State().v2 = target;
}

void renameFile(MacroEngine& engine, const std::string& argText) {
  std::string src, trg;
  if (!existingFileAndTarget(engine, argText, src, trg)) return;
  if (FileExists_(trg) || DE_(trg)) {
    engine.LogFor(trg + " exists already; " + src + " keeps its name");
    return;
  }
  EnsureDirectories(trg);
  if (!RenameFile_(src, trg)) engine.LogFor(src + " could not be renamed to " + trg);
}

void saveTo(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  MacroState& state = engine.State();
  const bool list = UCTrimComp(a[0], "{globalSL}"), doc = UCTrimComp(a[0], "{globalDoc}");
  if (!list && !doc) {
    engine.LogFor("the source \"" + a[0] + "\" is neither {globalSL} nor {globalDoc}");
    return;
  }
  const std::string name = a[1] == "{lastDoc}" ? state.actFN : a[1];
  if (NotStrExists(name)) {
    engine.LogFor("no file name given");
    return;
  }
  bool unchanged = false;
  const std::string out = OutputPath(replacedName(engine, ScriptPath(name), a[2], a[3], unchanged));
  if (unchanged && isOwnSource(out, state.actFN)) {
    engine.LogFor("not written over its own source " + out);
    return;
  }
  EnsureDirectories(out);
  if (list) {
    WriteTextFile(engine, JoinLinesCrLf(state.slGlobal), out, true);
    return;
  }
  if (!X_IsLoaded(state.actXD)) {
    engine.LogFor("the global document is empty; nothing is written");
    return;
  }
  WriteXmlFile(engine, state.actXD.xml(), out, true);
}

// The name without its extension (dots in folders do not count).
std::string withoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void createList(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &src = a[0], &opts = a[2], &x = a[3], &byY = a[4];
  std::vector<std::string>& list = engine.State().slGlobal;
  list.clear();
  if (src == "{fileList}") {
    for (const std::string& file : engine.Host().FileList()) {
      std::string name = ExtractFileName_(ScriptPath(file));
      if (HasOption(opts, "normaliseFNs")) name = R_("_", "", R_("-", "", NormaliseFN(name)));
      if (HasOption(opts, "noExtension")) name = withoutExtension(name);
      if (!x.empty()) name = R_(x, byY, name);
      list.push_back(name);
    }
    SortLinesNoCase(list, true);
  } else {
    engine.LogFor("the source \"" + src + "\" is not {fileList}; the list is empty");
  }
  Res2Target(engine, JoinLinesCrLf(list), a[1], opts, std::string());
}

}  // namespace

void RegisterFileOperations(MacroOperationTable& Table) {
  Table.ops[2] = copyDocument;
  Table.ops[3] = copyFileToDir;
  Table.ops[22] = renameFile;
  Table.ops[27] = saveFile;
  Table.ops[28] = saveTo;
  Table.ops[50] = createList;
}

}  // namespace gs
