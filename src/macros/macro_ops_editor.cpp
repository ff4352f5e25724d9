// Operations that drive editor windows: open files or empty editors, save
// an editor's document, remember and restore the caret, insert snippets,
// tables and templates, and build an editor's list.
#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

// The caption a name stands for ("{lastEditor}": the last editor's), when
// it begins with "EDITOR:" (upper-cased) or, for CaseInsensitive callers,
// "editor:" in any case; empty otherwise.
std::string findEditorCaption(MacroEngine& engine, const std::string& name) {
  // Only "{lastEditor}" is resolved through the engine state; any other name is taken as the
  // caption itself.
  const std::string caption = name == "{lastEditor}" ? engine.State().lastEditorCaption : name;
  // An empty return is the signal every caller tests before touching the host.
  if (UC_(caption).rfind("EDITOR:", 0) != 0) {
    engine.LogFor("\"" + name + "\" names no editor window");
    return {};
  }
  if (!engine.Host().EditorExists(caption)) {
    engine.LogFor("no editor window \"" + caption + "\"");
    return {};
  }
  return caption;
}

void saveCaretPos(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string caption = findEditorCaption(engine, a[0]);
  MacroCaret caret;
  // The remembered caret is overwritten only when the host reports one; otherwise the earlier
  // value stays for restoreCaretPos.
  if (!caption.empty() && engine.Host().EditorCaret(caption, caret)) engine.State().memCaretPos = caret;
}

void restoreCaretPos(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string caption = findEditorCaption(engine, a[0]);
  if (caption.empty()) return;
  // "scrollToMiddle" is found as a substring of the upper-cased option text, in any case.
  engine.Host().SetEditorCaret(caption, engine.State().memCaretPos, StrHasStr(UC_(a[1]), "SCROLLTOMIDDLE"));
}

void insertCodeSnippet(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  // Both arguments must be exactly "{lastEditor}", case included; anything else is logged and
  // nothing is inserted.
  if (a[0] != "{lastEditor}" || a[1] != "{lastEditor}") {
    engine.LogFor("acts only on {lastEditor}, given \"" + a[0] + "\" and \"" + a[1] + "\"");
    return;
  }
  const std::string caption = findEditorCaption(engine, a[0]);
  if (!caption.empty()) engine.Host().InsertCodeSnippet(caption, a[2], a[3], a[4], a[5], a[6]);
}

void insertTableFromClipboard(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &trg = a[0], &marker = a[1];
  // The target is also read as the source, so the table goes into that window's or register's own
  // text.
  const MacroSource source = GetSourceText(engine, trg);
  if (source.failed) return;
  if (marker.empty()) {
    engine.LogFor("no marker given");
    return;
  }
  const std::string table = engine.Host().TableFromClipboard();
  // The marker stays in place, followed by CR LF and the table.
  Res2Target(engine, R_(marker, marker + "\r\n" + table, source.text), trg, std::string(), source.fileName);
}

// The template file: as named when it exists, else under the program
// folder's data/templates/, else under templates/.
std::string templatePath(const std::string& name) {
  const std::string path = ScriptPath(name);
  // Lookup order: the name as given, then data/templates/, then templates/ under the program
  // folder.
  if (FileExists_(path)) return path;
  const std::string data = MakeApplicationPath({"data", "templates", path});
  if (FileExists_(data)) return data;
  // This last candidate is returned without a check; insertTextInTemplate tests that it exists.
  return MakeApplicationPath({"templates", path});
}

void insertTextInTemplate(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &src = a[0], &trg = a[1], &marker = a[3];
  const MacroSource source = GetSourceText(engine, src);
  if (source.failed) return;
  const std::string path = templatePath(a[2]);
  if (!FileExists_(path)) {
    engine.LogFor("template not found: " + a[2]);
    return;
  }
  std::string templ;
  {
    std::string error;
    DocumentFormat format;
    // The template is read as XML and must parse before anything is written.
    if (!ReadDocumentText(path, true, templ, format, error)) {
      engine.LogFor("cannot read " + path + ": " + error);
      return;
    }
  }
  if (!engine.ParseSource(templ, true)) return;
  // An empty marker writes the template unchanged, without the source text.
  Res2Target(engine, marker.empty() ? templ : R_(marker, source.text, templ), trg, std::string(), source.fileName);
}

void createListInEditor(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &listNode = a[0], &contentNodes = a[1], &caption = a[2], &filterNode = a[3], &list = a[4];
  // The caption is used as given, with no "{lastEditor}" resolution.
  if (!engine.Host().EditorExists(caption)) {
    engine.LogFor("no editor window \"" + caption + "\"");
    return;
  }
  engine.Host().CreateListInEditor(caption, listNode, contentNodes, filterNode, list);
}

void loadDocumentInEditor(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  // Placeholders are filled in and the path normalised before the host opens it.
  engine.Host().OpenFileFromFN(DoPathReplacements(engine.State(), a[0]), a[1], a[2]);
}

void saveDocumentInEditor(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string& caption = a[0];
  if (!engine.Host().EditorExists(caption)) {
    engine.LogFor("no editor window \"" + caption + "\"");
    return;
  }
  // An empty name keeps the document's own path.
  engine.Host().SaveEditorDocument(caption, a[1].empty() ? std::string() : ScriptPath(a[1]), a[2]);
}

void openEmptyEditor(MacroEngine& engine, const std::string& argText) {
  // Only the first argument is read.
  engine.Host().OpenEmptyEditor(ReadAttributes(argText)[0]);
}

void fillSynchroniseBoxes(MacroEngine& engine, const std::string&) { engine.Host().FillSynchroniseBoxes(); }

}  // namespace

void RegisterEditorOperations(MacroOperationTable& Table) {
  // Each slot number is the operation's number in the macro language's table.
  Table.ops[5] = createListInEditor;
  Table.ops[17] = insertTextInTemplate;
  Table.ops[18] = fillSynchroniseBoxes;
  Table.ops[20] = loadDocumentInEditor;
  Table.ops[29] = saveDocumentInEditor;
  Table.ops[70] = openEmptyEditor;
  Table.ops[99] = insertTableFromClipboard;
  Table.ops[144] = insertCodeSnippet;
  Table.ops[147] = saveCaretPos;
  Table.ops[148] = restoreCaretPos;
}

}  // namespace gs
