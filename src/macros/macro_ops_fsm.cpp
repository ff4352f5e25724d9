// Converters between the TEI material and a finite-state morphology
// toolchain and the NoSketchEngine corpus manager: lexicon lines in lexc
// format from a dictionary, word lists with a lookup script from vertical
// corpus files, the lookup results merged back, and a lookup result
// reshaped.
#include <QFile>
#include <QString>
#include <cctype>
#include <string_view>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_strings.h"
#include "lz_synedit_xml.h"
#include "lz_xml.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

// ---------------------------------------------------------------- lexc lines

struct LexcType {
  // The name is compared with argument 2 of CreateLexcInput.
  const char* name;
  const char* entryGram;  // the gram texts that select the entries
  // The column the pair is padded to before the continuation.
  int width;
  const char* continuation;
};

// A null entryGram marks the two verb types, which select entries by their verb grams instead.
const LexcType kLexcTypes[] = {
    {"vowelVerbs", nullptr, 80, "verbalSuffixes ;"}, {"verbs", nullptr, 80, "verbalSuffixes ;"},
    {"relatives", "relative", 80, "# ;"},            {"adverbs", "adverb", 80, "# ;"},
    {"toponyms", "toponym", 90, "nounSuffixes ;"},   {"nouns", "noun", 90, "nounSuffixes ;"},
};

// Only entries marked released through a feature symbol are read.
const char* const kReleased = "//tei:entry[.//tei:f/tei:symbol/@value=\"released\"]";
const char* const kLemmaForms = ".//tei:form[@type=\"lemma\"]/tei:orth | .//tei:form[@type=\"lemmaVariant\"]/tei:orth";
const char* const kPluralForms = ".//tei:form[@type=\"inflected\"][@ana=\"#n_pl\"]/tei:orth";

// The entry's part of speech: "dv" for a deficient verb, else "vs".
std::string ReadPos(const XmlNode& entry) {
  // Any other part-of-speech text, including none, gives "vs".
  return X_SelectSingleNode(entry, ".//tei:gram[@type=\"pos\"]", KTxt) == "deficient verb" ? "dv" : "vs";
}

// Text as a lexc entry spells it: what lexc reads as syntax (white space,
// "!" comments, ":" between the sides, ";" ending the entry, "<" ">"
// around expressions, '"' around info texts, "0" the empty string and
// the escape "%" itself) stands after a "%", so a form "ka khulu" or a
// class "Cl. 7" stays one symbol string.
std::string lexcEscaped(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    // "ka khulu" becomes "ka% khulu" and "10" becomes "1%0". The dot of "Cl. 7" is not escaped.
    const bool syntax = std::string_view("!:;<>\"0%").find(c) != std::string_view::npos;
    if (syntax || std::isspace(static_cast<unsigned char>(c))) out += '%';
    out += c;
  }
  return out;
}

std::string entryClass(const XmlNode& entry) {
  std::string cls = X_SelectSingleNode(entry, ".//tei:gram[@type=\"subc\"]", KTxt);
  // "cl. 7" becomes "7".
  if (StrHasStr(cls, "cl.", false)) cls = TrimBlanks(R_("cl.", "", cls));
  return cls;
}

// Text without its first and/or last character (characters, not bytes).
std::string cut(const std::string& s, int fromStart, int fromEnd) {
  const QString q = QString::fromStdString(s);
  // Text shorter than the two cuts gives an empty string, so cut("a", 1, 1) is "". cut("-bona", 1,
  // 1) is "bon".
  if (q.size() < fromStart + fromEnd) return {};
  return q.mid(fromStart, q.size() - fromStart - fromEnd).toStdString();
}

bool startsWithAny(const std::string& s, const char* letters) {
  // Only the first byte is compared.
  return !s.empty() && std::string(letters).find(s[0]) != std::string::npos;
}

// The upper:lower pair of one form, or empty when the form gives no line.
// Cls and Id come escaped for lexc; the form is escaped here.
std::string lexcPair(const std::string& type, const std::string& rawForm, const std::string& pos,
                     const std::string& cls, const std::string& id) {
  // For "-bona", the stem is "bona" and the root is "bon".
  const std::string rawStem = cut(rawForm, 1, 0), rawRoot = cut(rawForm, 1, 1);
  const std::string form = lexcEscaped(rawForm), stem = lexcEscaped(rawStem), root = lexcEscaped(rawRoot);
  if (type == "vowelVerbs") {
    if (!startsWithAny(rawRoot, "aeio")) return {};
    // The root must start with a, e, i or o. "o" takes "%;uk" and the others "%;ukw". With pos vs
    // and id e1, "-enza" gives "enz(vs%;ukwenza%;e1)%-:enz".
    const std::string tag = rawRoot[0] == 'o' ? "%;uk" : "%;ukw";
    return root + "(" + pos + tag + stem + "%;" + id + ")%-:" + root;
  }
  if (type == "verbs") {
    // The root must be non-empty and start with a consonant. With pos vs and id e2, "-bona" gives
    // "bon(vs%;ukubona%;e2)%-:bon".
    if (rawRoot.empty() || startsWithAny(rawRoot, "aeiou")) return {};
    return root + "(" + pos + "%;uku" + stem + "%;" + id + ")%-:" + root;
  }
  // Relatives use the stem and adverbs the whole form, both with an empty result when that part is
  // empty.
  if (type == "relatives") return stem.empty() ? std::string() : stem + "(rl%;" + stem + "%;" + id + "):" + stem;
  if (type == "adverbs") return form.empty() ? std::string() : form + "(adv%;" + form + "%;" + id + "):" + form;
  if (root.empty()) return {};
  // Nouns and toponyms use the class. With class "1" and id n1, "umuntu" gives
  // "munt(c%.1%;umuntu%;n1)%-:munt".
  return root + "(c%." + cls + "%;" + form + "%;" + id + ")%-:" + root;
}

// Reads the dictionary in argument 0, selects the released entries of the type named in argument
// 2, and puts one padded lexc line per form on the clipboard. An unknown type leaves the clipboard
// empty.
void CreateLexcInput(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string src = ScriptPath(a[0]), &type = a[2];
  if (!FileExists_(src)) {
    engine.LogFor("source not found: " + src);
    return;
  }
  const LexcType* lexcType = nullptr;
  for (const LexcType& t : kLexcTypes)
    if (type == t.name) lexcType = &t;
  std::vector<std::string> lines;
  if (lexcType) {
    std::string text, error;
    DocumentFormat format;
    if (!ReadDocumentText(src, true, text, format, error)) {
      engine.LogFor("cannot read " + src + ": " + error);
      return;
    }
    const XmlDocument doc = engine.ParseSource(text, false);
    if (!doc) return;
    const bool verbs = !lexcType->entryGram;
    // For nouns this gives kReleased followed by [.//tei:gram="noun"].
    const std::string entriesXPath =
        std::string(kReleased) +
        (verbs ? "[.//tei:gram=\"verb\" or .//tei:gram=\"deficient verb\"]"
               : std::string("[.//tei:gram=\"") + lexcType->entryGram + "\"]");
    const XmlNodeList entries = doc.selectNodes(entriesXPath);
    for (int n = 0; n < entries.length(); ++n) {
      engine.Host().ShowProgress(ProgressText(n, entries.length()));
      engine.Host().Pump();
      const XmlNode entry = entries.item(n);
      const std::string rawId = X_SelectAttribute(entry, "xml:id");
      if (rawId.empty()) {
        engine.LogFor("an entry without xml:id is left out");
        continue;
      }
      // The id and class are escaped once per entry, and the raw id is kept for messages.
      const std::string id = lexcEscaped(rawId), pos = ReadPos(entry), cls = lexcEscaped(entryClass(entry));
      auto addForms = [&](const char* xpath, const std::string& formClass) {
        for (const XmlNode& orth : entry.selectNodes(xpath)) {
          const std::string form = orth.text();
          if (form.empty()) {
            engine.LogFor("entry " + rawId + " has an empty form");
            continue;
          }
          // Verb forms are expected to start with "-". A form without one is shown in a message
          // box and still processed.
          if (verbs && form[0] != '-') MessBox("Missing initial dash: " + form);
          const std::string pair = lexcPair(type, form, pos, formClass, id);
          // The pair is padded with blanks to the type's width, and then the continuation, such as
          // "nounSuffixes ;", is added.
          if (!pair.empty()) lines.push_back(FillRight(pair, " ", lexcType->width) + lexcType->continuation);
        }
      };
      addForms(kLemmaForms, cls);
      // Only nouns also take their plural forms, with the class "%-".
      if (type == "nouns") addForms(kPluralForms, "%-");
    }
  }
  // The clipboard is replaced even when there are no lines.
  engine.Host().SetClipboardText(JoinLinesCrLf(lines));
}

// ---------------------------------------------------------------- vertical files

// The lines of a vertical file, or nothing when it cannot be read or is
// not well-formed XML.
std::vector<std::string> verticalLines(MacroEngine& engine, const std::string& path) {
  std::string text, error;
  DocumentFormat format;
  // A missing or unreadable file gives no lines and no log entry.
  if (!FileExists_(path) || !ReadDocumentText(path, true, text, format, error)) return {};
  const XmlParseError parseError = gs::CheckWellFormedText(text);
  // A file that is not well-formed is logged with its line and position.
  if (parseError.errorCode != 0) {
    engine.LogFor(path + ": not well-formed: " + TrimBlanks(parseError.reason) + " (" +
                  std::to_string(parseError.line) + ", " + std::to_string(parseError.linepos) + ")");
    return {};
  }
  return TextLines(text);
}

// The word form of a token line; empty for structure and blank lines.
std::string wordForm(const std::string& line) {
  const std::string trimmed = TrimBlanks(line);
  if (trimmed.empty() || trimmed[0] == '<') return {};
  // The word form is the first column before the tab, so "umuntu\tN" gives "umuntu".
  return trimmed.substr(0, trimmed.find('\t'));
}

std::string afterFirstTab(const std::string& line) {
  const size_t tab = line.find('\t');
  return tab == std::string::npos ? std::string() : line.substr(tab + 1);
}

// A list file written with LF line ends.
void writeLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last included, ends with LF.
  for (const std::string& line : lines) text += line + "\n";
  WriteExportFile(path, text);
}

// A path quoted for the POSIX shell.
std::string shellQuoted(const std::string& path) { return "'" + R_("'", "'\\''", path) + "'"; }

// The same progress text goes to the log and the status display, and then host events are pumped.
void showFileProgress(MacroEngine& engine, size_t n, size_t count) {
  const std::string text = ProgressText(static_cast<int64_t>(n), static_cast<int64_t>(count));
  engine.Host().ShowLogProgress(text);
  engine.Host().ShowProgress(text);
  engine.Host().Pump();
}

// For each file of the host's list, writes its word forms and their line indices to files whose
// paths come from fragment replacement, and collects one lookup command per file into a shell
// script. Argument 4 is the command prefix and argument 5 the dictionary.
void Noske2Fsm(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  if (a[0] != "{fileList}") {
    engine.LogFor("the source must be {fileList}");
    return;
  }
  const std::string &noskeFragment = a[1], &fsmInFragment = a[2], &fsmOutFragment = a[3], &lookupPrefix = a[4];
  const std::string dictPath = ScriptPath(a[5]);
  const std::vector<std::string> files = engine.Host().FileList();
  std::vector<std::string> lookupLines{"#!/bin/sh"};
  std::string lastWordList;
  for (size_t n = 0; n < files.size(); ++n) {
    showFileProgress(engine, n, files.size());
    const std::string vertical = ScriptPath(files[n]);
    // With fragments "noske" and "fsmIn", "/c/noske/a.vert" gives "/c/fsmIn/a.txt". With "fsmOut"
    // as the third fragment, the line numbers go to "/c/fsmOut/a.lnn" and the analyses to
    // "/c/fsmOut/a.txt".
    const std::string wordList = ReplExt(R_(noskeFragment, fsmInFragment, vertical), "txt");
    const std::string lineNumbers = ReplExt(R_(fsmInFragment, fsmOutFragment, wordList), "lnn");
    const std::string analyses = R_(fsmInFragment, fsmOutFragment, wordList);
    // A fragment that does not occur leaves the path as it was, and writing would then replace the
    // input, so the file is skipped.
    if (wordList == vertical || lineNumbers == vertical || analyses == vertical) {
      engine.LogFor("skipped: an output path equals the input " + vertical + " (path fragment not found?)");
      continue;
    }
    std::vector<std::string> words, numbers;
    const std::vector<std::string> lines = verticalLines(engine, vertical);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string word = wordForm(lines[i]);
      if (word.empty()) continue;
      words.push_back(word);
      // The index counts every line, structure lines included, so the numbers point into the full
      // vertical file, as Fsm2Noske needs.
      numbers.push_back(std::to_string(i));
    }
    EnsureDirectories(wordList);
    if (words.empty()) {
      engine.Host().Log("output is empty: " + vertical);
      continue;
    }
    writeLines(wordList, words);
    writeLines(lineNumbers, numbers);
    // Each command reads the word list on standard input and writes the analyses. All three paths
    // are quoted.
    lookupLines.push_back(lookupPrefix + " " + shellQuoted(dictPath) + " < " + shellQuoted(wordList) + " > " +
                          shellQuoted(analyses));
    lastWordList = wordList;
  }
  if (lastWordList.empty()) {
    engine.LogFor("no word list written, so no lookup script");
    return;
  }
  // The script is named lookup.sh, goes into the folder of the last word list, and is made
  // executable for all users.
  const std::string script = MkPath({ExtractFileDirectory_(lastWordList), "lookup.sh"});
  writeLines(script, lookupLines);
  QFile::setPermissions(QString::fromStdString(script),
                        QFile::permissions(QString::fromStdString(script)) | QFile::ExeOwner | QFile::ExeGroup |
                            QFile::ExeOther);
}

// The analysis lines of one file joined per word form: "form TAB a1 TAB a2".
std::vector<std::string> joinAnalyses(std::vector<std::string> lines) {
  auto blank = [](const std::string& s) { return TrimBlanks(s).empty(); };
  // Walking backwards, each non-blank line that follows a non-blank line is added, minus its first
  // column, to the line before it, so a block folds into its first line. For "bona\tbona+V",
  // "bona\tbona+N", "" the result is "bona\tbona+V\tbona+N".
  for (size_t i = lines.size(); i-- > 1;) {
    if (blank(lines[i]) || blank(lines[i - 1])) continue;
    lines[i - 1] += "\t" + afterFirstTab(lines[i]);
    lines[i].clear();
  }
  std::vector<std::string> groups;
  for (const std::string& line : lines)
    if (!blank(line)) groups.push_back(line);
  return groups;
}

// For each file of the host's list, reads the analyses and line numbers of the lookup step and
// adds each word's joined analyses as extra columns to its vertical line. The result is written
// where noskeIn is replaced by fsmOut.
void Fsm2Noske(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  if (a[0] != "{fileList}") {
    engine.LogFor("the source must be {fileList}");
    return;
  }
  const std::string &noskeIn = a[1], &noskeOut = a[2], &fsmOut = a[3];
  const std::vector<std::string> files = engine.Host().FileList();
  for (size_t n = 0; n < files.size(); ++n) {
    showFileProgress(engine, n, files.size());
    const std::string vertical = ScriptPath(files[n]);
    const std::string analysisPath = R_(noskeIn, noskeOut, vertical);
    // The line-number file sits next to the analyses with the extension "lnn".
    const std::string numbersPath = ReplExt(analysisPath, "lnn");
    const std::string merged = R_(noskeIn, fsmOut, vertical);
    if (merged == vertical) {
      engine.LogFor("skipped: the merged path equals the input " + vertical + " (path fragment not found?)");
      continue;
    }
    if (!FileExists_(analysisPath) || !FileExists_(numbersPath)) {
      // Names whichever of the two files is missing, the analyses first.
      engine.Host().Log("Problems with " + (FileExists_(analysisPath) ? numbersPath : analysisPath));
      continue;
    }
    // A vertical file that cannot be read gives no lines, so every number is out of range and
    // skipped.
    std::vector<std::string> vert = verticalLines(engine, vertical);
    std::string analysisText, numbersText, error;
    DocumentFormat format;
    if (!ReadDocumentText(analysisPath, false, analysisText, format, error) ||
        !ReadDocumentText(numbersPath, false, numbersText, format, error)) {
      engine.Host().Log("Problems with " + analysisPath + ": " + error);
      continue;
    }
    const std::vector<std::string> groups = joinAnalyses(TextLines(analysisText));
    const std::vector<std::string> numbers = TextLines(numbersText);
    // More groups than numbers would read past the number list. Fewer groups are allowed.
    if (groups.size() > numbers.size()) {
      engine.LogFor(analysisPath + ": " + std::to_string(groups.size()) + " word groups but " +
                    std::to_string(numbers.size()) + " line numbers; nothing written for " + vertical);
      continue;
    }
    bool aligned = true;
    std::vector<std::pair<size_t, std::string>> appends;
    for (size_t k = 0; k < groups.size() && aligned; ++k) {
      const int64_t line = STI(numbers[k]);
      // Numbers outside the file's lines are skipped.
      if (line < 0 || line >= static_cast<int64_t>(vert.size())) continue;
      const std::string form = groups[k].substr(0, groups[k].find('\t'));
      // Each group's form must equal the word form at its line. A mismatch stops the file with
      // nothing written, so no analysis lands on the wrong token.
      if (form != wordForm(vert[static_cast<size_t>(line)])) {
        engine.LogFor(analysisPath + ": the analyses of \"" + form + "\" do not belong to line " +
                      std::to_string(line) + "; nothing written for " + vertical);
        aligned = false;
      }
      // Appends are collected first and applied only after every group has been checked.
      appends.emplace_back(static_cast<size_t>(line), afterFirstTab(groups[k]));
    }
    if (!aligned) continue;
    for (const auto& [line, analysis] : appends) vert[line] += "\t" + analysis;
    std::string text;
    for (const std::string& line : vert) text += line + "\n";
    // The merged text is checked again before it is saved.
    if (gs::CheckWellFormedText(text).errorCode != 0) {
      engine.Host().Log("Error: " + merged);
      continue;
    }
    SaveDocumentFile(text, FormatOfFile(merged, true), true, merged);
  }
}

// Reshapes lookup output from the source in argument 0. With the option extractLemma, each line
// containing "(" is cut to the text between its first two ";", so "bon(vs;ukubona;e2)" gives
// "ukubona". Then each block of consecutive non-blank lines is joined by tabs into one line.
// Unlike joinAnalyses, the whole lines are kept.
void ModifyFsmOutput(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const MacroSource source = GetSourceText(engine, a[0]);
  if (source.failed) return;
  if (NotStrExists(source.text)) {
    engine.Host().Log("Nothing loaded. src=" + a[0]);
    return;
  }
  std::vector<std::string> lines = TextLines(source.text);
  if (HasOption(a[2], "extractLemma"))
    for (std::string& line : lines)
      if (line.find('(') != std::string::npos) line = ExtractStrBetween(line, ";", ";", false);
  auto blank = [](const std::string& s) { return TrimBlanks(s).empty(); };
  for (size_t i = lines.size(); i-- > 1;) {
    if (blank(lines[i]) || blank(lines[i - 1])) continue;
    lines[i - 1] += "\t" + lines[i];
    lines[i].clear();
  }
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (!blank(line)) kept.push_back(line);
  // The result goes to the target in argument 1 with the options of argument 2.
  Res2Target(engine, JoinLinesCrLf(kept), a[1], a[2], source.fileName);
}

}  // namespace

// Registers the four converter operations in the engine's table.
void RegisterConverterOperations(MacroOperationTable& Table) {
  Table.ops[110] = Noske2Fsm;
  Table.ops[111] = Fsm2Noske;
  Table.ops[112] = CreateLexcInput;
  Table.ops[114] = ModifyFsmOutput;
}

}  // namespace gs
