// Counting what texts and documents contain: word-form statistics with an
// optional lemma lookup, value counts over the documents of a file list,
// and a tagging list from a dictionary.
#include <QString>
#include <algorithm>
#include <map>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_globals.h"
#include "lz_sls.h"
#include "lz_strings.h"
#include "lz_xml.h"
#include "lz_xmltext.h"
#include "macro_engine.h"
#include "macro_io.h"

namespace gs {
namespace {

// Counts what texts and documents contain. DoWFStatistics tokenises the text of each node an XPath
// selects. When a tab-separated match file is found, it maps tokens to lemmas, then gathers counts
// and word forms in a FrequencyList and renders them as XML or through a line template.
// DoStatistics counts node values over the host's file list. CreateTaggingList writes a form,
// part-of-speech and lemma line for each form of a dictionary entry that has a lemma form. Every
// map here folds case through caseKey, so the first spelling met is the one kept.
QString caseKey(const std::string& s) { return QString::fromStdString(s).toCaseFolded(); }

// A frequency item: the key as first met, its count and the collected word
// forms (each preceded by CR LF).
struct FrequencyItem {
  std::string key;
  int64_t count = 0;
  std::string forms;
};

// Items by their key, letter case ignored.
class FrequencyList {
 public:
  // Counts one occurrence of Inf with the word form Infl.
  void InsertMatch(const std::string& Inf, const std::string& Infl) {
    // Trimming comes before folding, so " Haus" and "haus" land in one item whose key is the
    // trimmed spelling met first.
    const std::string key = TrimBlanks(Inf);
    auto [it, added] = items_.try_emplace(caseKey(key), FrequencyItem{key, 0, {}});
    ++it->second.count;
    // Forms accepted by StrExists are appended on every occurrence, so a form met three times is
    // listed three times.
    if (StrExists(Infl)) it->second.forms += "\r\n" + Infl;
  }
  // In key order (letter case ignored), or by count then key.
  std::vector<const FrequencyItem*> Ordered(bool byNumber) const {
    std::vector<const FrequencyItem*> items;
    for (const auto& [key, item] : items_) items.push_back(&item);
    // Ascending count, least frequent first; the sort is stable, so equal counts keep the
    // folded-key order of the map: counts a=3, b=1, c=3 give b, a, c.
    if (byNumber)
      std::stable_sort(items.begin(), items.end(),
                       [](const FrequencyItem* a, const FrequencyItem* b) { return a->count < b->count; });
    return items;
  }

 private:
  std::map<QString, FrequencyItem> items_;
};

// The match strings: word form (lower case) to lemma.
std::map<QString, std::string> readMatchStrings(MacroEngine& engine, const std::string& path) {
  std::map<QString, std::string> lookup;
  std::string text, error;
  DocumentFormat format;
  if (!ReadDocumentText(path, false, text, format, error)) {
    engine.LogFor("cannot read " + path + ": " + error);
    return lookup;
  }
  // Sorted, so that of two lines for one form the one that sorts first wins.
  std::vector<std::string> lines;
  for (const std::string& line : TextLines(text))
    if (StrExists(line)) lines.push_back(line);
  // Whole lines are compared, tab and lemma included: of "haus\tB" and "Haus\tA" the second sorts
  // first, and try_emplace keeps it.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return caseKey(a) < caseKey(b); });
  for (const std::string& line : lines) {
    const size_t tab = line.find('\t');
    // A line without a tab maps its whole text to an empty lemma, which DoWFStatistics treats like
    // a missing form.
    lookup.try_emplace(caseKey(line.substr(0, tab)), tab == std::string::npos ? std::string() : line.substr(tab + 1));
  }
  return lookup;
}

std::string lowerFirst(const std::string& token) {
  QString q = QString::fromStdString(token);
  if (!q.isEmpty()) q[0] = q[0].toLower();
  return q.toStdString();
}

}  // namespace

void DoWFStatistics(MacroEngine& Engine, const std::string& Src, const std::string& Trg,
                    const std::string& ChunkingXPath, const std::string& Punctuations, const std::string& Opts,
                    const std::string& OutputFormat, const std::string& MatchStringsPath) {
  MacroHost& host = Engine.Host();
  const bool byNumber = HasOption(Opts, "byNumber"), xml = HasOption(Opts, "xml"),
             initialLowerCase = HasOption(Opts, "initialLowerCase"), showWfs = HasOption(Opts, "showWfs");
  const MacroSource source = GetSourceText(Engine, Src, Opts);
  if (source.failed) return;
  std::string matchPath = ScriptPath(MatchStringsPath);
  // A path not found as given is tried again with {progDir} replaced by the application path.
  if (!FileExists_(matchPath)) matchPath = ScriptPath(R_("{progDir}", MakeApplicationPath({}), MatchStringsPath));
  // No match file at either place means plain token counting, with tokens as keys and no word
  // forms.
  const bool withLookup = FileExists_(matchPath);
  const std::map<QString, std::string> lookup =
      withLookup ? readMatchStrings(Engine, matchPath) : std::map<QString, std::string>{};

  const XmlDocument doc = Engine.ParseSource(source.text, true);
  if (!doc) return;
  FrequencyList list;
  const XmlNodeList chunks = doc.selectNodes(ChunkingXPath);
  const QString punctuations = QString::fromStdString(Punctuations);
  for (int n = 0; n < chunks.length(); ++n) {
    host.ShowProgress(ProgressText(n, chunks.length()));
    host.Pump();
    // The chunk's text with its markup removed and its entities read, so
    // that "&amp;" counts as "&".
    const std::string text =
        DecodePredefinedEntities(Remove1310DoubleBlanks(DelAllTags(TrimBlanks(chunks.item(n).xml()))));
    TStringList* tokens = Tokenise_(QString::fromStdString(text), punctuations);
    for (int t = 0; tokens && t < tokens->Count(); ++t) {
      // Lowering comes before the lookup, but the lookup key is folded anyway, so the option
      // changes only the spellings kept as keys or word forms.
      const std::string token = initialLowerCase ? lowerFirst(tokens->Strings(t)) : tokens->Strings(t);
      if (!withLookup) {
        list.InsertMatch(token, std::string());
        continue;
      }
      const auto found = lookup.find(caseKey(token));
      const std::string lemma = found == lookup.end() || NotStrExists(found->second) ? "???" : found->second;
      list.InsertMatch(lemma, token);
    }
    DestroyStringList(tokens);
  }

  std::string itemLines, doubt;
  int64_t tokenCount = 0, typeCount = 0;
  for (const FrequencyItem* item : list.Ordered(byNumber)) {
    std::string line;
    if (xml) {
      line = "<item><w>" + MakeXmlSafe(item->key) + "</w><note type=\"freq\">" + Int2Str(item->count);
      line += showWfs ? "</note><note type=\"wfs\">" + MakeXmlSafe(item->forms) + "</note></item>" : "</note></item>";
    } else {
      // The template's {lem}, {freq} and {wfs} are filled in turn; since each form begins with CR
      // LF, {wfs} puts every form on its own line.
      line = R_("{lem}", item->key, OutputFormat);
      line = R_("{freq}", Int2Str(item->count), line);
      line = TrimBlanks(R_("{wfs}", item->forms, line));
    }
    itemLines += "\r\n" + line;
    if (item->key.rfind("??", 0) == 0) {
      if (byNumber) {
        doubt += "\r\n" + line + "\t" + line + "\r\n";
      } else {
        doubt.clear();
        for (const std::string& form : TextLines(item->forms))
          if (!form.empty()) doubt += form + "\t" + form + "\r\n";
        doubt = "\r\n" + doubt;
      }
      continue;
    }
    ++typeCount;
    // Counts 3 and 2 on counted items give 5 tokens and 2 types.
    tokenCount += item->count;
  }
  std::string result = itemLines;
  // Only the XML output gets the totals and the doubt text; plain output is the item lines alone,
  // beginning with a line break.
  if (xml)
    result = "<div type=\"statistics\">\r\n  <note type=\"tokens\">" + Int2Str(tokenCount) +
             "</note>\r\n  <note type=\"types\">" + Int2Str(typeCount) + "</note>\r\n  <list>" + itemLines +
             "\r\n  </list>\r\n</div>\r\n" + doubt;
  host.ShowHtmlInBrowser("<p>" + result + "</p>", "source://html");
  Res2Target(Engine, result, Trg, Opts, source.fileName);
}

namespace {

void doWFStatisticsOperation(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  DoWFStatistics(engine, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
}

void DoStatistics(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string &src = a[0], &trg = a[1], &xpath = a[2];
  const int64_t width = STI(a[4]);
  int64_t nodeCount = 0;
  // Values in the order first met, each counted without regard to case.
  std::vector<std::pair<std::string, int64_t>> values;
  std::map<QString, size_t> index;
  // The source is compared exactly, case included; for anything else the mismatch is logged and an
  // empty list is still written.
  if (src == "{fileList}") {
    const std::vector<std::string> files = engine.Host().FileList();
    for (size_t n = 0; n < files.size(); ++n) {
      engine.Host().ShowProgress(ProgressText(static_cast<int64_t>(n), static_cast<int64_t>(files.size())));
      engine.Host().Pump();
      const std::string file = ScriptPath(files[n]);
      if (!FileExists_(file)) {
        engine.LogFor("file not found: " + file);
        continue;
      }
      const XmlDocument doc = X_CreateDoc_FN(file);
      doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
      if (!X_IsLoaded(doc)) {
        engine.LogFor(file + ": not well-formed: " + TrimBlanks(doc.parseError().reason));
        continue;
      }
      for (const XmlNode& node : doc.selectNodes(xpath)) {
        // Every selected node counts toward n, empty ones included; only non-empty values are
        // listed.
        ++nodeCount;
        const std::string value = node.text();
        if (NotStrExists(value)) continue;
        // index maps the folded value to its slot in values, so "Noun", "noun" and "NOUN" give one
        // line "Noun" with count 3.
        const auto [it, added] = index.try_emplace(caseKey(value), values.size());
        if (added)
          values.emplace_back(value, 1);
        else
          ++values[it->second].second;
      }
    }
  } else {
    engine.LogFor("the source must be {fileList}");
  }
  // The value lines sorted by their text, letter case ignored.
  std::vector<std::string> valueLines;
  for (const auto& [value, count] : values)
    valueLines.push_back(FormattedIntToStr_(count, static_cast<int>(width), '0') + " " + MakeXmlSafe(value));
  // Each line starts with its padded count, so this sorts by count first: with width 3, "002 x"
  // precedes "010 y", while unpadded "10 y" would precede "2 x".
  std::stable_sort(valueLines.begin(), valueLines.end(),
                   [](const std::string& a, const std::string& b) { return caseKey(a) < caseKey(b); });
  const std::string text =
      "<list n=\"" + Int2Str(nodeCount) + "\">\r\n" + JoinLinesCrLf(valueLines) + "\r\n</list>";
  if (trg == "{clipBoard}")
    engine.Host().SetClipboardText(text);
  else
    WriteXmlFile(engine, text, OutputPath(trg), false);
}

void CreateTaggingList(MacroEngine& engine, const std::string& argText) {
  const MacroArgs a = ReadAttributes(argText);
  const std::string src = ScriptPath(a[0]);
  if (!FileExists_(src)) {
    engine.LogFor("dictionary not found: " + src);
    return;
  }
  const XmlDocument doc = X_CreateDoc_FN(src);
  doc.setProperty("SelectionNamespaces", TEI_SELECTION_NAMESPACES);
  if (!X_IsLoaded(doc)) {
    engine.LogFor(src + ": not well-formed: " + TrimBlanks(doc.parseError().reason));
    return;
  }
  std::string lines;
  // Entries without a lemma form are counted and reported in one line: a
  // dictionary that marks no lemma forms would otherwise log every entry.
  const XmlNodeList entries = doc.selectNodes("//tei:entry");
  int skipped = 0;
  std::string firstSkipped;
  for (int n = 0; n < entries.length(); ++n) {
    const XmlNode entry = entries.item(n);
    const std::string pos = X_SelectSingleNode(entry, ".//tei:gram[@type=\"pos\"]", KTxt);
    // The union yields whichever lemma or multi-word form comes first in document order.
    const XmlNode lemmaForm = entry.selectSingleNode("tei:form[@type=\"lemma\"] | tei:form[@type=\"multiWordUnit\"]");
    if (lemmaForm.isNull()) {
      if (++skipped <= 3) {
        const std::string id = X_SelectAttribute(entry, "xml:id");
        // Only the first three skipped entries are named, each by its xml:id or else by its
        // 1-based position.
        firstSkipped += (skipped > 1 ? ", " : "") + (id.empty() ? "entry " + Int2Str(n + 1) : id);
      }
      continue;
    }
    const std::string lemma = lemmaForm.text();
    // Every form of the entry, the lemma form itself included, gives one "form pos lemma" line.
    for (const XmlNode& form : entry.selectNodes(".//tei:form")) lines += form.text() + " " + pos + " " + lemma + "\r\n";
  }
  if (skipped > 0)
    engine.LogFor(Int2Str(skipped) + " of " + Int2Str(entries.length()) +
                  " entries have no lemma form (form type \"lemma\" or \"multiWordUnit\") and are left out" +
                  (skipped > 3 ? ", the first: " : ": ") + firstSkipped);
  if (NotStrExists(a[1])) return;
  WriteExportFile(OutputPath(a[1]), lines);
}

}  // namespace

void RegisterStatisticsOperations(MacroOperationTable& Table) {
  Table.ops[4] = CreateTaggingList;
  Table.ops[12] = DoStatistics;
  Table.ops[116] = doWFStatisticsOperation;
}

}  // namespace gs
